/*
 * Tests the render command end to end: each case runs it either in this process through answer()
 * or as the built program under a user without an account, then checks what it printed and the
 * file it wrote. Three fixture projects are built once for the whole suite in one shared folder.
 * Each test gets its own work folder holding a private tmp folder that TMPDIR points at, so any
 * scratch file the command leaves behind can be found afterwards. Output files are checked with
 * ffprobe, and loudness with ffmpeg's own measurement. The last test drives report_lines directly.
 */
#include "cli/render_command.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "cli/opening.hpp"
#include "cli/program_for_tests.hpp"
#include "storage/store.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::command_output;
using base::testing::TemporaryFolder;

// codec,rate,channels,frames as ffprobe reads the file.
std::string probe(const fs::path& file) {
    // With csv=p=0 the answer is a single line such as "pcm_s24le,48000,2,<frames>"; the tests
    // compare its start and read the frame count after the last comma.
    return command_output("ffprobe -v error -select_streams a:0 -show_entries "
                          "stream=codec_name,sample_rate,channels,duration_ts -of csv=p=0 '" +
                          file.string() + "'");
}

using testing::ffmpeg_measure;
using testing::Measured;

// The two numbers of the report's loudness line.
Measured reported(const std::string& report) {
    Measured m;
    // When the report has no loudness line, m is returned as default-constructed. sscanf stops at
    // the first mismatch, so a partial line can fill loudness and leave peak as it was.
    const auto at = report.find("loudness ");
    // For "loudness -14.0 LUFS, true peak -1.2 dB" this reads loudness -14.0 and peak -1.2.
    if (at != std::string::npos) std::sscanf(report.c_str() + at, "loudness %lf LUFS, true peak %lf dB", &m.loudness, &m.peak);
    return m;
}

// The fixture projects are static and shared by every test, while work_ is created fresh for each
// test.
class Render : public ::testing::Test {
protected:
    // Demo holds audio and is also packed to Demo.morvalet, Plugged uses a plug-in, and Sampled
    // names instrument 42 and is packed to Sampled.morvalet. Tests that change a project work on a
    // copy, so these stay untouched.
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        const fs::path root = fixtures_->path();
        testing::make_project(root / "Demo", {"--audio", "--packed", (root / "Demo.morvalet").string()});
        testing::make_project(root / "Plugged", {"--plugin"});
        testing::make_project(root / "Sampled", {"--sampled", "42", "--packed", (root / "Sampled.morvalet").string()});
        // Readable by a user without an account, for the runs without a home.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    static void TearDownTestSuite() { delete fixtures_; }
    // Paths inside the shared fixture folder, such as "Demo" or "Demo.morvalet".
    static fs::path fixture(const std::string& name) { return fixtures_->path() / name; }

    // The work folder and its tmp are opened to everyone, so a run as the account-less user can
    // write its output and its scratch files there.
    void SetUp() override {
        fs::permissions(work_.path(), fs::perms::all);
        fs::create_directory(temporary());
        fs::permissions(temporary(), fs::perms::all);
    }
    fs::path temporary() const { return work_.path() / "tmp"; }
    fs::path output(const std::string& name = "Song.wav") const { return work_.path() / name; }
    // Any TMPDIR entry named morvalet-scratch-… after a run means the command did not clean up
    // after itself, whether it succeeded or failed.
    bool scratch_left() const {
        for (const auto& entry : fs::directory_iterator(temporary()))
            if (entry.path().filename().string().starts_with("morvalet-scratch-")) return true;
        return false;
    }

    // morvalet-cli with a private TMPDIR: run here, or as a program of its
    // own with no HOME and no XDG folders as a user without an account.
    testing::Ran cli(std::vector<std::string> arguments, bool as_stranger = false) const {
        // The built program is started with the sanitizer environment plus TMPDIR, with no HOME or
        // XDG variables; the final true asks testing::run to start it as the account-less user.
        if (as_stranger) {
            auto environment = testing::sanitizer_environment();
            environment.push_back("TMPDIR=" + temporary().string());
            return testing::run(MORVALET_CLI, arguments, environment, true);
        }
        // The in-process path changes this process's TMPDIR, so the old value is kept and put back
        // after the run, and the variable is removed if it was unset before.
        const char* old = std::getenv("TMPDIR");
        // The value is copied into a string before setenv runs, because setenv may overwrite the
        // memory that getenv's pointer refers to.
        const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("TMPDIR", temporary().c_str(), 1);
        const Answer a = answer(arguments);
        if (kept) ::setenv("TMPDIR", kept->c_str(), 1);
        else ::unsetenv("TMPDIR");
        return {a.out, a.err, a.status};
    }
    // Root, and a program that a user without an account may start.
    static bool stranger_can_run() {
        // Worked out once per process: the account-less user must be possible here, and the
        // program started that way must print its exact version line. Otherwise the two stranger
        // tests skip.
        static const bool can = testing::can_run_as_stranger() &&
                                testing::run(MORVALET_CLI, {"-v"}, testing::sanitizer_environment(), true).out ==
                                    "morvalet-cli 0.5.1\n";
        return can;
    }
    // A global option that goes before the command name; tests start from this vector and append
    // "render …" or "info …" after it.
    std::vector<std::string> home() const { return {"--home", (work_.path() / "home").string()}; }

    TemporaryFolder work_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(Render, APackedProjectRendersWithoutAnyHomeFolderButAFolderNeedsOne) {
    if (!stranger_can_run()) GTEST_SKIP() << "only root can run the program as a user without a home";
    // A packed project needs no home even when the program has no home folder at all. --float
    // switches the file to 32-bit float samples.
    const auto packed = cli({"render", fixture("Demo.morvalet").string(), output().string(), "--float"}, true);
    ASSERT_EQ(packed.status, 0) << packed.err;
    EXPECT_TRUE(packed.out.starts_with("wrote " + output().string() + "\n")) << packed.out;
    EXPECT_EQ(packed.err, "");
    EXPECT_TRUE(probe(output()).starts_with("pcm_f32le,48000,2,")) << probe(output());
    EXPECT_FALSE(scratch_left());

    // The same song as a folder project fails with status 1 and asks for --home, and it must do so
    // before any output file exists.
    const auto folder = cli({"render", fixture("Demo").string(), output("Other.wav").string()}, true);
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "this system names no home folder; say where to keep things with --home\n");
    EXPECT_FALSE(fs::exists(output("Other.wav")));
}

TEST_F(Render, ALibraryFolderWithoutASourceNeedsNoHome) {
    if (!stranger_can_run()) GTEST_SKIP() << "only root can run the program as a user without a home";
    // An empty --instruments-source together with an --instruments folder leaves nothing to fetch
    // from, so no home is asked for. The run gets as far as the library lookup and fails there
    // because instrument 42 is absent.
    const auto sampled = cli({"render", fixture("Sampled.morvalet").string(), output("Other.wav").string(),
                              "--instruments", (work_.path() / "instruments").string(), "--instruments-source", ""},
                             true);
    EXPECT_EQ(sampled.err, "not rendered: the instrument 42: it is not in the instrument library\n");
    // Without those options the default source is used, and that again needs a home folder.
    const auto sourced = cli({"render", fixture("Sampled.morvalet").string(), output("Other.wav").string()}, true);
    EXPECT_EQ(sourced.err, "this system names no home folder; say where to keep things with --home\n");
    EXPECT_FALSE(scratch_left());
}

TEST_F(Render, TheReportAgreesWithFfmpegAndTheStoreGetsNoAnalysis) {
    auto arguments = home();
    arguments.insert(arguments.end(), {"render", fixture("Demo").string(), output().string()});
    const auto ran = cli(arguments);
    ASSERT_EQ(ran.status, 0) << ran.err;
    // Without --streaming the level is left alone, so the report has no "level changed" line.
    EXPECT_TRUE(ran.out.starts_with("wrote " + output().string() + "\nloudness ")) << ran.out;
    EXPECT_EQ(ran.out.find("level changed"), std::string::npos);

    // One bar at 120 beats per minute, then the ringing tail.
    unsigned frames = 0;
    const std::string probed = probe(output());
    // The default output is 24-bit PCM at 48000 Hz in stereo.
    ASSERT_TRUE(probed.starts_with("pcm_s24le,48000,2,")) << probed;
    std::sscanf(probed.c_str() + probed.rfind(',') + 1, "%u", &frames);
    // 96000 frames is two seconds at 48000 Hz; the upper bound allows up to ten more seconds of
    // tail, 576000 frames in all.
    EXPECT_GE(frames, 96000u);
    EXPECT_LE(frames, 96000u + 48000u * 10);

    // The command's own measurement must stay within 0.2 of ffmpeg's for both loudness and true
    // peak.
    const Measured mine = reported(ran.out), theirs = ffmpeg_measure(output());
    EXPECT_NEAR(mine.loudness, theirs.loudness, 0.2) << ran.out;
    EXPECT_NEAR(mine.peak, theirs.peak, 0.2) << ran.out;
    // Measuring loudness for the report must not leave an analysis object in the project's store.
    EXPECT_FALSE(fs::exists(fixture("Demo") / "objects" / "analysis"));
}

TEST_F(Render, StreamingLevelsTheSongNearItsLoudness) {
    auto arguments = home();
    // The flag is given twice here, and the run must still succeed and level the song.
    arguments.insert(arguments.end(), {"render", fixture("Demo.morvalet").string(), output().string(), "--streaming",
                                       "--streaming"});
    const auto ran = cli(arguments);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("\nlevel changed by "), std::string::npos) << ran.out;
    const Measured mine = reported(ran.out), theirs = ffmpeg_measure(output());
    // Loudness is held at -14 only when the report does not say that reaching it would clip; the
    // true peak must stay at or below -1 dB either way, allowing 0.05 for rounding.
    if (ran.out.find("quieter than streaming plays") == std::string::npos) {
        EXPECT_NEAR(mine.loudness, -14.0, 0.15);
    }
    EXPECT_LE(mine.peak, -1.0 + 0.05);
    EXPECT_NEAR(theirs.loudness, mine.loudness, 0.2);
}

TEST_F(Render, SongsThatCannotBePlayedHereFailBeforeAnythingIsWritten) {
    auto plugged = home();
    plugged.insert(plugged.end(), {"render", fixture("Plugged").string(), output().string()});
    const auto no_host = cli(plugged);
    EXPECT_EQ(no_host.status, 1);
    // With no plug-in host beside the program, the run stops with this message and status 1.
    EXPECT_EQ(no_host.err, "the song has plugins, and the program that runs them is not beside this one\n");

    auto sampled = home();
    // An instruments folder that was never filled lacks instrument 42.
    sampled.insert(sampled.end(), {"render", fixture("Sampled").string(), output().string(), "--instruments",
                                   (work_.path() / "instruments").string()});
    const auto not_there = cli(sampled);
    EXPECT_EQ(not_there.status, 1);
    EXPECT_EQ(not_there.err, "not rendered: the instrument 42: it is not in the instrument library\n");

    auto blank = home();
    // A source made only of spaces is rejected, and the message quotes it as given, so the two
    // spaces run straight into the leading space of the sentence.
    blank.insert(blank.end(), {"render", fixture("Sampled").string(), output().string(), "--instruments-source", "  "});
    EXPECT_EQ(cli(blank).err, "   is neither a web address nor a folder\n");
    // None of the three failures may leave an output file behind.
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(Render, AMissingChunkOfARecordingIsToldInTheStoresOwnTerms) {
    const fs::path copy = work_.path() / "Copy";
    fs::copy(fixture("Demo"), copy, fs::copy_options::recursive);
    Options options;
    options.home = (work_.path() / "home").string();
    auto opened = open_project(options, copy.string());
    ASSERT_TRUE(opened.has_value()) << opened.error();
    units::ContentHash recording;
    // If the song holds several audio contents, the last one's recording is the one taken.
    for (const auto& [id, content] : opened->song.contents)
        if (content.audio()) recording = content.audio()->recording;
    const auto store = store::Store::open(opened->store_folder).value();
    // Deleting the recording's first chunk from the copy's store makes the render fail while
    // reading that recording.
    const units::ContentHash chunk = store.read_chunk_list(recording).value().chunks.front().hash;
    fs::remove(store.chunk_path(chunk));

    auto arguments = home();
    arguments.insert(arguments.end(), {"render", copy.string(), output().string()});
    const auto ran = cli(arguments);
    EXPECT_EQ(ran.status, 1);
    // The store's error text is passed on as it stands, with both hashes written in hex.
    EXPECT_EQ(ran.err, "not rendered: a recording the song plays: reading it: Corrupted { file: ContentHash(" +
                           units::content_hash_to_hex(recording) + "), corruption: ChunkMissing(ContentHash(" +
                           units::content_hash_to_hex(chunk) + ")) }\n");
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(Render, NeverWritesOverThePartsOfTheProjectItReads) {
    const fs::path copy = work_.path() / "Copy", packed = work_.path() / "Copy.morvalet";
    fs::copy(fixture("Demo"), copy, fs::copy_options::recursive);
    fs::copy_file(fixture("Demo.morvalet"), packed);
    fs::create_directory_symlink(copy, work_.path() / "Linked");
    fs::path project_file;
    for (const auto& entry : fs::directory_iterator(copy))
        if (entry.path().extension() == ".morvalet") project_file = entry.path();
    ASSERT_FALSE(project_file.empty());
    const std::string file_name = project_file.filename().string();
    fs::create_hard_link(packed, work_.path() / "Hard.morvalet");

    struct Case {
        fs::path project, output;
    };
    // Each output here points at something the project owns: the project file, the same file
    // reached through "." or through a symbolic link to the folder, a file inside objects reached
    // directly, through "..", or through the link, the lock file, the packed file itself, and a
    // hard link to it. All nine must be refused.
    const Case refused[] = {
        {copy, project_file},
        {project_file, fs::path(copy) / "." / file_name},
        {copy, work_.path() / "Linked" / file_name},
        {copy, copy / "objects" / "Song.wav"},
        {copy, copy / "objects" / "chunks" / "new" / ".." / "Song.wav"},
        {copy, work_.path() / "Linked" / "objects" / "Song.wav"},
        {copy, copy / "lock"},
        {packed, packed},
        {packed, work_.path() / "Hard.morvalet"},
    };
    for (const Case& c : refused) {
        auto arguments = home();
        arguments.insert(arguments.end(), {"render", c.project.string(), c.output.string()});
        const auto ran = cli(arguments);
        EXPECT_EQ(ran.status, 1) << c.output;
        // The message repeats the output path exactly as it was given, not a resolved form.
        EXPECT_EQ(ran.err, "not rendered: " + c.output.string() + " is part of the project\n");
        EXPECT_EQ(ran.out, "");
    }
    // A refused run must neither create the file nor leave scratch behind, and afterwards info
    // must still open both projects.
    EXPECT_FALSE(fs::exists(copy / "objects" / "Song.wav"));
    EXPECT_FALSE(scratch_left());
    for (const fs::path& project : {copy, packed}) {
        auto arguments = home();
        arguments.insert(arguments.end(), {"info", project.string()});
        const auto info = cli(arguments);
        EXPECT_EQ(info.status, 0) << info.err;
    }

    // Anything else in the project's folder is the person's own to replace.
    const fs::path beside = copy / "Mix.wav";
    { std::ofstream(beside) << "an older mix"; }
    // A file that is not one of the project's own parts is overwritten with the new render.
    auto arguments = home();
    arguments.insert(arguments.end(), {"render", copy.string(), beside.string()});
    const auto ran = cli(arguments);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(probe(beside).starts_with("pcm_s24le,48000,2,")) << probe(beside);
}

TEST_F(Render, OnATerminalProgressIsOneLineClearedBeforeTheReport) {
    int terminal = -1, side = -1;
    // The side of the pseudo-terminal becomes the child's standard error, so the program sees a
    // terminal there, while standard output goes to a pipe and carries only the report.
    if (::openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no terminal to be had";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string program = MORVALET_CLI, packed = fixture("Demo.morvalet").string(), wav = output().string();
    auto environment = testing::sanitizer_environment();
    environment.push_back("TMPDIR=" + temporary().string());
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("render"), const_cast<char*>(packed.c_str()),
                    const_cast<char*>(wav.c_str()), nullptr};
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // In the child, execve returns only when it fails, and then _exit(127) ends the child at once.
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(side, 2);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(side);
    // The parent has closed its own copies of the pipe's write end and the terminal side above, so
    // both reads below reach their end once the child exits.
    std::string report, shown;
    char buffer[4096];
    // Standard output is read to its end before waitpid, so the child can finish writing its
    // report into the pipe first.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(child, &status, 0);
    // The terminal side reads until the program's end has closed it.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::close(terminal);
    EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
    EXPECT_TRUE(report.starts_with("wrote " + wav + "\nloudness ")) << report;
    // The progress line starts by returning to the line's start, and the last thing written clears
    // that line, so nothing of the progress stays on screen.
    EXPECT_TRUE(shown.starts_with("\rrendering ")) << shown;
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
}

TEST(RenderReport, LinesFollowTheirConditions) {
    render::Report report;
    // No loudness line appears while loudness and peak have not both been set.
    EXPECT_EQ(report_lines("a.wav", report), "wrote a.wav\n");
    report.loudness = -14.04f;
    EXPECT_EQ(report_lines("a.wav", report), "wrote a.wav\n");
    report.peak = -1.25f;
    report.change = -3.06f;
    report.short_by = 0.05f;
    // Values are shown with one decimal: -14.04 gives -14.0, -1.25 gives -1.2 and -3.06 gives
    // -3.1. A shortfall of 0.05 adds no line.
    EXPECT_EQ(report_lines("a.wav", report),
              "wrote a.wav\nloudness -14.0 LUFS, true peak -1.2 dB\nlevel changed by -3.1 dB\n");
    report.change = NAN;
    report.short_by = 0.06f;
    report.over = 0.3f;
    // A NaN change is still printed, as "nan". A shortfall of 0.06 shows as 0.1 dB together with
    // its reason, and over adds the line about full scale.
    EXPECT_EQ(report_lines("a.wav", report),
              "wrote a.wav\nloudness -14.0 LUFS, true peak -1.2 dB\nlevel changed by nan dB\n"
              "0.1 dB quieter than streaming plays: turning it up further would clip\ngoes 0.3 dB over full scale\n");
}

}  // namespace
}  // namespace morvalet::cli
