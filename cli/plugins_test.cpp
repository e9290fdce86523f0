// morvalet-cli with real plug-ins: the host's test gains in --plugins
// folders, the host program beside morvalet-cli, every program a real
// process.
#include "cli/plugins.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/benchmark_command.hpp"
#include "cli/command_line.hpp"
#include "cli/program_for_tests.hpp"
#include "formats/audio/decode.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// The export's failure as its sentence.
const char* const echo_missing =
    "not rendered: the plugin \u201cExample Echo\u201d cannot be played into the file: "
    "it is not installed on this computer\n";

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The left channel of a wave file; none when it does not decode.
std::vector<float> left_samples(const fs::path& wav) {
    const std::string bytes = read_text(wav);
    auto decoded = decode::decode_audio(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "wav");
    EXPECT_TRUE(decoded.has_value()) << wav;
    return decoded ? decoded->channels[0] : std::vector<float>{};
}

// Region files of shared memory, where the bridges make them, that this
// process or a process that has ended made: other tests running at the same
// time keep theirs while they run.
std::set<std::string> left_regions(const fs::path& temporary) {
    std::set<std::string> found;
    const std::string prefix = "morvalet-plugin-";
    for (const fs::path& folder : {fs::path("/dev/shm"), temporary}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(prefix)) continue;
            const int maker = std::atoi(name.c_str() + prefix.size());
            if (maker == ::getpid() || (::kill(maker, 0) != 0 && errno == ESRCH)) found.insert(entry.path().string());
        }
    }
    return found;
}

// Host processes of this build that lost the program that started them.
std::vector<int> orphaned_hosts() {
    std::vector<int> orphans;
    const fs::path host = fs::weakly_canonical(MORVALET_PLUGIN_HOST_PROGRAM);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        if (fs::read_symlink(entry.path() / "exe", unreadable) != host) continue;
        const std::string stat = read_text(entry.path() / "stat");
        int parent = 0;
        if (const auto after = stat.rfind(')'); after != std::string::npos)
            std::sscanf(stat.c_str() + after + 1, " %*c %d", &parent);
        std::error_code gone;
        const std::string parent_program = fs::read_symlink("/proc/" + std::to_string(parent) + "/exe", gone).string();
        if (!parent_program.ends_with("_tests") && parent_program != fs::weakly_canonical(MORVALET_CLI).string())
            orphans.push_back(std::stoi(name));
    }
    return orphans;
}

class Plugins : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        const fs::path root = fixtures_->path();
        // One folder for each format, holding only the module with the gain.
        fs::create_directories(root / "clap");
        fs::copy_file(MORVALET_TEST_CLAP_MODULE, root / "clap" / "test-plugins.clap");
        fs::copy_file(MORVALET_TEST_CLAP_EFFECTS, root / "clap" / "test-effects.clap");
        const fs::path bundle = fs::path(MORVALET_TEST_VST3_LIBRARY).parent_path().parent_path().parent_path();
        fs::create_directories(root / "vst3" / bundle.filename());
        fs::copy(bundle, root / "vst3" / bundle.filename(), fs::copy_options::recursive);

        testing::make_project(root / "Tone", {"--tone-only"});
        testing::make_project(root / "Song", {});
        testing::make_project(root / "Clap", {"--gain", "clap", "-6"});
        testing::make_project(root / "ClapState", {"--gain", "clap", "-6", "--gain-in-state"});
        // −6 dB as a factor.
        testing::make_project(root / "Vst3", {"--gain", "vst3", "0.5011872336272722"});
        testing::make_project(root / "Plugged", {"--plugin"});
        testing::make_project(root / "ClapLevel", {"--gain", "clap", "0"});
        testing::make_project(root / "ClapDelay", {"--effect", "clap", "org.morvalet.test.delay", "Test Delay"});
        testing::make_project(root / "Vst3Delay",
                              {"--effect", "vst3", "DE1A0000000000000000000000000006", "Test VST3 Delay"});
        testing::make_project(root / "Ramp", {"--gain", "clap", "0", "--gain-ramp"});
        testing::make_project(root / "Vst3Ramp", {"--gain", "vst3", "1", "--gain-ramp"});
        testing::make_project(root / "ClapHold", {"--gain", "clap", "-12", "--gain-hold"});
        testing::make_project(root / "Vst3Hold", {"--gain", "vst3", "0.25", "--gain-hold"});
        testing::make_project(root / "Crash", {"--effect", "clap", "org.morvalet.test.crash", "Test Crash"});
        testing::make_project(root / "Hang", {"--effect", "clap", "org.morvalet.test.hang", "Test Hang"});
        testing::make_project(root / "BadBlock", {"--effect", "clap", "org.morvalet.test.nan-block", "Test Bad Block"});
        testing::make_project(root / "FailingBlock",
                              {"--effect", "clap", "org.morvalet.test.process-error", "Test Failing Block"});
        testing::make_project(root / "Steps",
                              {"--effect", "clap", "org.morvalet.test.steps", "Test Steps", "--divisor-ramp"});
    }
    static void TearDownTestSuite() { delete fixtures_; }
    static fs::path fixture(const std::string& name) { return fixtures_->path() / name; }
    static std::string clap_folder() { return fixture("clap").string(); }
    static std::string vst3_folder() { return fixture("vst3").string(); }

    void SetUp() override {
        fs::create_directory(temporary());
        regions_before_ = left_regions(temporary());
    }
    void TearDown() override {
        // Every process that started a host has ended by now.
        for (const std::string& region : left_regions(temporary()))
            EXPECT_TRUE(regions_before_.contains(region)) << region << " is left";
        // A host killed as its program ended may take a moment to go on a
        // busy machine; one that was left behind is still there at the hang
        // deadline.
        std::vector<int> left;
        base::testing::eventually([&] {
            left = orphaned_hosts();
            return left.empty();
        }, std::chrono::milliseconds(20));
        EXPECT_EQ(left, std::vector<int>{});
    }

    fs::path temporary() const { return work_.path() / "tmp"; }
    fs::path home() const { return work_.path() / "home"; }
    fs::path output(const std::string& name) const { return work_.path() / name; }

    // No plug-in folder of the computer itself is found in this HOME.
    std::vector<std::string> environment() const {
        auto environment = testing::sanitizer_environment();
        environment.push_back("TMPDIR=" + temporary().string());
        environment.push_back("HOME=" + (work_.path() / "user").string());
        return environment;
    }
    std::vector<std::string> with_home(std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--home", home().string()});
        return arguments;
    }
    testing::Ran cli(const std::vector<std::string>& arguments, std::vector<std::string> more_environment = {}) const {
        auto environment = this->environment();
        environment.insert(environment.end(), more_environment.begin(), more_environment.end());
        return testing::run(MORVALET_CLI, with_home(arguments), environment);
    }
    // Renders `project` with both plug-in folders into `project`.wav.
    testing::Ran render(const std::string& project, std::vector<std::string> more_environment = {}) const {
        return cli({"render", fixture(project).string(), output(project + ".wav").string(), "--plugins",
                    clap_folder(), "--plugins", vst3_folder()},
                   std::move(more_environment));
    }

    // Renders `project` with both plug-in folders and gives its loudness.
    double rendered_loudness(const std::string& project) const {
        const fs::path wav = output(project + ".wav");
        const auto ran = cli({"render", fixture(project).string(), wav.string(), "--plugins", clap_folder(),
                              "--plugins", vst3_folder()});
        EXPECT_EQ(ran.status, 0) << project << ": " << ran.err;
        return testing::ffmpeg_measure(wav).loudness;
    }

    TemporaryFolder work_;
    std::set<std::string> regions_before_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(Plugins, RendersThroughTheGainAsTheSongSavedIt) {
    const double plain = rendered_loudness("Tone");
    ASSERT_FALSE(std::isnan(plain));
    for (const char* project : {"Clap", "ClapState", "Vst3"})
        EXPECT_NEAR(plain - rendered_loudness(project), 6.0, 0.2) << project;
}

// Through a gain at 0 dB and through plug-ins that report a latency and
// delay by it, the file is the dry render, byte for byte: the latency is
// taken out from frame 0 and the end is not cut.
TEST_F(Plugins, RendersThroughPluginsLineUpWithTheDryRender) {
    ASSERT_EQ(render("Tone").status, 0);
    const std::string dry = read_text(output("Tone.wav"));
    ASSERT_GT(dry.size(), 96000u * 6);
    for (const char* project : {"ClapLevel", "ClapDelay", "Vst3Delay"}) {
        const auto ran = render(project);
        ASSERT_EQ(ran.status, 0) << project << ": " << ran.err;
        EXPECT_TRUE(read_text(output(std::string(project) + ".wav")) == dry) << project;
    }
}

// Plug-ins that print on standard output, without line feeds, when they
// are scanned, opened and switched on and in every block render the same
// bytes as quiet ones, in either format; the state they were saved with is
// given back to them.
TEST_F(Plugins, APluginThatPrintsRendersTheSameBytesAsAQuietOne) {
    for (const char* project : {"Clap", "ClapState", "Vst3"}) {
        const auto quiet = render(project);
        ASSERT_EQ(quiet.status, 0) << project << ": " << quiet.err;
        const std::string bytes = read_text(output(std::string(project) + ".wav"));
        // Scanned again, printing as it is opened.
        fs::remove(home() / "cache" / "plugins.json");
        const auto chatty = render(project, {"MORVALET_TEST_CHATTER=1"});
        ASSERT_EQ(chatty.status, 0) << project << ": " << chatty.err;
        EXPECT_GT(bytes.size(), 96000u) << project;
        EXPECT_TRUE(read_text(output(std::string(project) + ".wav")) == bytes) << project;
    }
}

// The file does not depend on how many threads render it: a song whose
// tracks share a reverb, and plug-ins, one with a latency.
TEST_F(Plugins, EveryThreadCountWritesTheSameFile) {
    for (const char* project : {"Song", "Clap", "ClapDelay", "Vst3Delay"}) {
        std::vector<std::string> files;
        for (const char* threads : {"1", "4"}) {
            const fs::path wav = output(std::string(project) + "-" + threads + ".wav");
            const auto ran = cli({"render", fixture(project).string(), wav.string(), "--plugins", clap_folder(),
                                  "--plugins", vst3_folder()},
                                 {std::string("MORVALET_RENDER_THREADS=") + threads});
            ASSERT_EQ(ran.status, 0) << project << ": " << ran.err;
            files.push_back(read_text(wav));
        }
        EXPECT_GT(files[0].size(), 96000u) << project;
        EXPECT_TRUE(files[0] == files[1]) << project;
    }
}

// The gain's knob automated from −60 dB at beat 0 to 0 dB at beat 4 (two
// seconds): the level of the render follows the curve.
TEST_F(Plugins, AnAutomatedPluginKnobRampsTheRender) {
    ASSERT_EQ(render("Tone").status, 0);
    const auto ran = render("Ramp");
    ASSERT_EQ(ran.status, 0) << ran.err;
    const auto decoded = [&](const std::string& name) {
        const std::string bytes = read_text(output(name + ".wav"));
        return decode::decode_audio(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "wav").value();
    };
    const auto dry = decoded("Tone");
    const auto ramp = decoded("Ramp");
    ASSERT_EQ(dry.channels[0].size(), ramp.channels[0].size());
    const auto rms = [](const std::vector<float>& samples, std::size_t from, std::size_t count) {
        double sum = 0;
        for (std::size_t i = from; i < from + count; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(count));
    };
    for (const double seconds : {0.25, 0.75, 1.25, 1.75}) {
        const auto centre = static_cast<std::size_t>(seconds * 48000);
        const double level =
            20 * std::log10(rms(ramp.channels[0], centre - 1200, 2400) / rms(dry.channels[0], centre - 1200, 2400));
        EXPECT_NEAR(level, -60.0 + 30.0 * seconds, 0.5) << seconds;
    }
}

// The gain's knob ramped, or held away from its default, in either format:
// three renders give the same bytes, and every frame plays at the value
// the song gives the knob where its 32-frame step begins (the ramp as the
// song computes it), from the first frame on. The VST3 gain takes one value
// per call: the host cuts its calls where the song sets a value, and
// nowhere else, so the plug-in is run over the render's blocks of 1024
// frames, in steps of 32 only while the ramp moves.
TEST_F(Plugins, AutomatedKnobsRenderTheSameEveryTimeWithEachValueAtItsFrame) {
    ASSERT_EQ(cli({"render", fixture("Tone").string(), output("Tone.wav").string(), "--float"}).status, 0);
    const std::vector<float> dry = left_samples(output("Tone.wav"));
    ASSERT_EQ(dry.size(), 96000u);

    // Beats at 120 beats per minute and 48000 Hz: 24000 frames each. The
    // ramps run from the knob's least value at beat 0 to its value at beat 4.
    const auto beat_of = [](std::size_t frame) { return double(frame - frame % 32) / 24000.0; };
    const auto ramp = [&](double from, double to, std::size_t frame) {
        return from + (to - from) * std::min(beat_of(frame) / 4.0, 1.0);
    };
    const auto decibels = [](double db) { return double(float(std::pow(10.0, db / 20.0))); };
    // The plug-in's calls over its first `frames`: a block of 1024 frames
    // each, cut every 32 frames while a ramp runs (to frame 96000).
    const auto calls = [](bool ramped, std::uint64_t frames) {
        std::vector<std::uint64_t> lengths;
        for (std::uint64_t at = 0; at < frames;) {
            std::uint64_t next = (at / 1024 + 1) * 1024;
            if (ramped && at < 96000) next = std::min(next, at + 32);
            lengths.push_back(next - at);
            at = next;
        }
        return lengths;
    };
    struct Case {
        const char* project;
        bool ramped;
        std::function<double(std::size_t)> factor;
    };
    const Case cases[] = {
        {"Ramp", true, [&](std::size_t f) { return decibels(ramp(-60.0, 0.0, f)); }},
        {"Vst3Ramp", true, [&](std::size_t f) { return ramp(0.0, 1.0, f); }},
        {"ClapHold", false, [&](std::size_t) { return decibels(-12.0); }},
        {"Vst3Hold", false, [&](std::size_t) { return 0.25; }},
    };
    for (const Case& c : cases) {
        // Past the song's end the render goes on for a quarter second of
        // quiet; what it took until then is the same every time.
        const std::vector<std::uint64_t> expected_calls = calls(c.ramped, 102 * 1024);
        std::vector<std::string> files;
        for (int round = 0; round < 3; ++round) {
            const std::string name = std::string(c.project) + std::to_string(round);
            const fs::path wav = output(name + ".wav");
            const fs::path journal = output(name + ".calls");
            const auto ran = cli({"render", fixture(c.project).string(), wav.string(), "--float", "--plugins",
                                  clap_folder(), "--plugins", vst3_folder()},
                                 {"MORVALET_TEST_PROCESS_JOURNAL=" + journal.string()});
            ASSERT_EQ(ran.status, 0) << c.project << ": " << ran.err;
            files.push_back(read_text(wav));

            std::vector<std::uint64_t> lengths;
            std::ifstream in(journal);
            for (std::uint64_t length = 0; in >> length;) lengths.push_back(length);
            ASSERT_GE(lengths.size(), expected_calls.size()) << name;
            const std::vector<std::uint64_t> first(lengths.begin(),
                                                   lengths.begin() + std::ptrdiff_t(expected_calls.size()));
            EXPECT_TRUE(first == expected_calls) << name;
            for (std::size_t i = expected_calls.size(); i < lengths.size(); ++i)
                EXPECT_LE(lengths[i], 1024u) << name << " call " << i;
        }
        EXPECT_TRUE(files[0] == files[1] && files[1] == files[2]) << c.project;

        const std::vector<float> played = left_samples(output(std::string(c.project) + "0.wav"));
        ASSERT_EQ(played.size(), dry.size()) << c.project;
        std::size_t compared = 0, wrong = 0;
        for (std::size_t f = 0; f < 96000; ++f) {
            if (std::fabs(dry[f]) < 1e-3f) continue;
            ++compared;
            const double expected = c.factor(f);
            const double heard = double(played[f]) / double(dry[f]);
            if (std::fabs(heard - expected) > 1e-5 * std::max(expected, 1e-3)) {
                if (wrong++ < 5) ADD_FAILURE() << c.project << " frame " << f << ": " << heard << ", not " << expected;
            }
        }
        EXPECT_GT(compared, 80000u) << c.project;
        EXPECT_EQ(wrong, 0u) << c.project;
    }
}

// A plug-in host that crashes, or hangs, in the middle of the song fails the
// render with the plug-in's name and the time, and leaves no file.
TEST_F(Plugins, APluginThatStopsInTheMiddleFailsTheRender) {
    const auto crashed = render("Crash", {"MORVALET_TEST_FAULT_BLOCK=60"});
    EXPECT_EQ(crashed.status, 1);
    EXPECT_TRUE(crashed.err.starts_with("not rendered: the plugin \u201cTest Crash\u201d stopped at 0:01: The plugin "
                                        "crashed ("))
        << crashed.err;
    EXPECT_TRUE(crashed.err.ends_with(").\n")) << crashed.err;
    EXPECT_FALSE(fs::exists(output("Crash.wav")));

    const auto hung = render("Hang", {"MORVALET_TEST_FAULT_BLOCK=60"});
    EXPECT_EQ(hung.status, 1);
    EXPECT_EQ(hung.err, "not rendered: the plugin \u201cTest Hang\u201d stopped at 0:01: "
                        "The plugin did not answer in time.\n");
    EXPECT_FALSE(fs::exists(output("Hang.wav")));
}

// One block a plug-in gives as not-a-number, or reports as failed while
// giving loud output: the file is written, that block is silence and the
// rest is the dry render, and the report says which plug-in on which track
// went silent, and from when (block 60 of 1024 frames begins at 1.28 s).
TEST_F(Plugins, ABlockAPluginSpoiltIsSilenceAndSaid) {
    ASSERT_EQ(cli({"render", fixture("Tone").string(), output("Tone.wav").string(), "--float"}).status, 0);
    const std::vector<float> dry = left_samples(output("Tone.wav"));
    ASSERT_EQ(dry.size(), 96000u);
    const struct {
        const char* project;
        const char* remark;
    } cases[] = {
        {"BadBlock", "Test Bad Block on Tone is silent in the file in places: it put out invalid samples, first at "
                     "0:01.\n"},
        {"FailingBlock", "Test Failing Block on Tone is silent in the file in places: it reported an error while "
                         "playing, first at 0:01.\n"},
    };
    for (const auto& c : cases) {
        const fs::path wav = output(std::string(c.project) + ".wav");
        const auto ran = cli({"render", fixture(c.project).string(), wav.string(), "--float", "--plugins",
                              clap_folder()},
                             {"MORVALET_TEST_FAULT_BLOCK=60"});
        ASSERT_EQ(ran.status, 0) << c.project << ": " << ran.err;
        EXPECT_TRUE(ran.out.starts_with("wrote ")) << ran.out;
        EXPECT_TRUE(ran.out.ends_with(c.remark)) << ran.out;
        const std::vector<float> played = left_samples(wav);
        ASSERT_EQ(played.size(), dry.size()) << c.project;
        std::vector<std::size_t> differing;
        for (std::size_t f = 0; f < dry.size(); ++f)
            if (played[f] != dry[f]) differing.push_back(f);
        ASSERT_FALSE(differing.empty()) << c.project;
        EXPECT_EQ(differing.front(), 60u * 1024) << c.project;
        EXPECT_LE(differing.back(), 61u * 1024 - 1) << c.project;
        for (std::size_t f = 60 * 1024; f < 61 * 1024; ++f) ASSERT_EQ(played[f], 0.0f) << c.project << " " << f;
    }
    // Without the fault, nothing is said.
    const auto clean = render("BadBlock", {"MORVALET_TEST_FAULT_BLOCK=100000"});
    ASSERT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out.find("silent"), std::string::npos) << clean.out;
}

// A stepped knob automated from 1 to 5 over two seconds: the plug-in is
// given whole values only, each once as the curve reaches it, and is not
// called anew every 32 frames between them. The sound follows: the input
// divided by the whole value nearest the curve.
TEST_F(Plugins, ASteppedKnobIsGivenWholeValuesOnly) {
    ASSERT_EQ(cli({"render", fixture("Tone").string(), output("Tone.wav").string(), "--float"}).status, 0);
    const fs::path values = output("steps.values"), calls = output("steps.calls");
    const auto ran = cli({"render", fixture("Steps").string(), output("Steps.wav").string(), "--float", "--plugins",
                          clap_folder()},
                         {"MORVALET_TEST_VALUE_JOURNAL=" + values.string(),
                          "MORVALET_TEST_PROCESS_JOURNAL=" + calls.string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    std::vector<double> given;
    std::ifstream in(values);
    std::uint32_t id = 0;
    for (double value = 0; in >> id >> value;) {
        EXPECT_EQ(id, 9u);
        given.push_back(value);
    }
    EXPECT_EQ(given, (std::vector<double>{1, 2, 3, 4, 5}));
    // Blocks of 1024 frames, cut only where one of the four changes falls.
    std::ifstream call_lines(calls);
    std::size_t count = 0, short_calls = 0;
    for (std::uint64_t length = 0; call_lines >> length; ++count)
        if (length != 1024) ++short_calls;
    EXPECT_GE(count, 94u);
    EXPECT_LE(short_calls, 8u);

    const std::vector<float> dry = left_samples(output("Tone.wav"));
    const std::vector<float> played = left_samples(output("Steps.wav"));
    ASSERT_EQ(played.size(), dry.size());
    // Away from the changes at 0.25, 0.75, 1.25 and 1.75 s.
    const std::pair<double, double> heard[] = {{0.1, 1.0}, {0.5, 2.0}, {1.0, 3.0}, {1.5, 4.0}, {1.9, 5.0}};
    for (const auto& [seconds, divisor] : heard) {
        for (std::size_t f = std::size_t((seconds - 0.05) * 48000); f < std::size_t((seconds + 0.05) * 48000); ++f) {
            if (std::fabs(dry[f]) < 1e-3f) continue;
            ASSERT_NEAR(played[f] / dry[f], 1.0 / divisor, 1e-5) << seconds << " s, frame " << f;
        }
    }
}

TEST_F(Plugins, TheCatalogueIsScannedOnceFromEveryFolderGiven) {
    const std::vector<std::string> arguments = with_home({"render", fixture("Clap").string(),
                                                          output("Song.wav").string(), "--plugins", clap_folder(),
                                                          "--plugins", vst3_folder()});
    const testing::Ran first = testing::run_on_terminal(MORVALET_CLI, arguments, environment());
    if (first.status == -1) GTEST_SKIP() << "no terminal to be had";
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("scanning test-plugins.clap"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("scanning TestEffects.vst3"), std::string::npos) << first.err;
    EXPECT_TRUE(first.err.ends_with("\r\x1b[K")) << first.err;

    const std::string catalogue = read_text(home() / "cache" / "plugins.json");
    EXPECT_NE(catalogue.find(clap_folder() + "/test-plugins.clap"), std::string::npos) << catalogue;
    EXPECT_NE(catalogue.find(vst3_folder() + "/TestEffects.vst3"), std::string::npos) << catalogue;

    const testing::Ran second = testing::run_on_terminal(MORVALET_CLI, arguments, environment());
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err.find("scanning"), std::string::npos) << second.err;
    EXPECT_EQ(read_text(home() / "cache" / "plugins.json"), catalogue);

    // Off a terminal nothing of the scan is shown.
    fs::remove(home() / "cache" / "plugins.json");
    const auto quiet = cli({"render", fixture("Clap").string(), output("Song.wav").string(), "--plugins", clap_folder()});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Plugins, ASongWhosePluginIsNotInstalledWritesNoFile) {
    const auto ran = cli({"render", fixture("Plugged").string(), output("Song.wav").string(), "--plugins", clap_folder()});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, echo_missing);
    EXPECT_FALSE(fs::exists(output("Song.wav")));
    // The catalogue was written all the same: the scan is not lost.
    EXPECT_TRUE(fs::exists(home() / "cache" / "plugins.json"));
}

// A plug-in file the loader refuses (a library it needs is missing) makes
// the render say why; once the library is put beside it, the unchanged
// file is scanned again and plays. The folder, given relative to where the
// program runs, is kept as an absolute path.
TEST_F(Plugins, AFileThatFailedToLoadSaysWhyAndLoadsOnceMended) {
    const fs::path folder = work_.path() / "mended";
    fs::create_directories(folder);
    fs::copy_file(MORVALET_TEST_CLAP_NEEDS_LIBRARY, folder / "test-gain-needs-library.clap");
    const std::string relative = fs::relative(folder, fs::current_path()).string();
    ASSERT_FALSE(relative.starts_with("/")) << relative;
    const std::vector<std::string> arguments{"render", fixture("Clap").string(), output("Song.wav").string(),
                                             "--plugins", relative};

    const auto refused = cli(arguments);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.starts_with("not rendered: the plugin \u201cTest Gain\u201d cannot be "
                                        "played into the file: test-gain-needs-library.clap could not be used: "
                                        "The file could not be loaded: "))
        << refused.err;
    EXPECT_NE(refused.err.find("libmorvalet-test-dependency.so"), std::string::npos) << refused.err;
    const std::string catalogue = read_text(home() / "cache" / "plugins.json");
    EXPECT_NE(catalogue.find('"' + (folder / "test-gain-needs-library.clap").string() + '"'), std::string::npos)
        << catalogue;

    fs::copy_file(MORVALET_TEST_CLAP_DEPENDENCY, folder / fs::path(MORVALET_TEST_CLAP_DEPENDENCY).filename());
    const auto mended = cli(arguments);
    EXPECT_EQ(mended.status, 0) << mended.err;
    EXPECT_TRUE(fs::exists(output("Song.wav")));
}

TEST_F(Plugins, TheBenchmarkAddsTheGainToEachTrackOfItsSongs) {
    // The made songs in small sizes, run here with the host named.
    std::optional<testing::ScopedVariable> host(std::in_place, "MORVALET_PLUGIN_HOST", MORVALET_PLUGIN_HOST_PROGRAM);
    std::optional<testing::ScopedVariable> temporary_folder(std::in_place, "TMPDIR", temporary().string());
    const auto options = [&](const std::string& id) {
        return parse_options(with_home({"benchmark", "--seconds", "0.05", "--block", "128", "--plugin", id,
                                        "--plugins", clap_folder()}))
            .value()
            .options;
    };
    SongPlan plan;
    plan.small = 1;
    plan.medium = 1;
    plan.large = 2;
    plan.sparse = 2;
    plan.sparse_playing = 1;
    plan.fader = 1;
    plan.edit_sizes[0] = 1;
    plan.edit_sizes[1] = 1;
    plan.edit_sizes[2] = 1;
    plan.device_seconds = 0.05;
    const Outcome played = benchmark_songs(options("org.morvalet.test.gain"), plan);
    const Outcome instrument = benchmark_songs(options("org.morvalet.test.tone"), plan);
    const Outcome unknown = benchmark_songs(options("org.morvalet.Test.Gain"), plan);
    temporary_folder.reset();
    host.reset();

    ASSERT_FALSE(played.failed) << played.text;
    const auto row = played.text.find("  1 tracks, Test Gain  ");
    ASSERT_NE(row, std::string::npos) << played.text;
    // The last column is the hosts' processor time, a share and not "?".
    const std::string line = played.text.substr(row, played.text.find('\n', row) - row);
    const std::string plugins_column = line.substr(line.find_last_of(' ') + 1);
    EXPECT_TRUE(plugins_column.ends_with('%') && plugins_column.size() > 1) << line;
    EXPECT_TRUE(instrument.failed);
    EXPECT_EQ(instrument.text, "org.morvalet.test.tone is an instrument; the benchmark adds an effect to each track");
    EXPECT_TRUE(unknown.failed);
    EXPECT_EQ(unknown.text, "no installed plugin has the id org.morvalet.Test.Gain");
}

TEST_F(Plugins, AProjectBenchmarksWithItsOwnPlugins) {
    const auto ran = cli({"benchmark", fixture("Clap").string(), "--seconds", "0.05", "--block", "128", "--plugins",
                          clap_folder()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("  the project "), std::string::npos) << ran.out;
}

}  // namespace
}  // namespace morvalet::cli
