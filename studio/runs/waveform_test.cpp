// Recordings as a person sees them in the arrangement of the real studio:
// once the recordings are decoded, a loud tone's clip shows its waveform
// across its body and a silent clip a line at the centre of its body; a
// take shows its waveform while it is recorded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace waveform_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::Rgba;
using morvalet::scripted::ScriptedStudio;
using namespace std::chrono_literals;

// In the 1600 × 1000 window at scale 1, the project maker's Audio track
// holds "Tone" (two seconds of a 440 Hz sine at −6 dBFS, fading out over
// its last tenth) on beats 1 to 4 and "Silence" on beats 5 to 8; below
// their name strips (from y 266) their bodies are 43 px high.
constexpr Box tone_body{385, 282, 87, 43};
constexpr Box silence_body{473, 282, 87, 43};
constexpr int centre = 303;  // the bodies' centre row
// In the tone's strip clear of its name, and in its body above the wave.
constexpr int strip_x = 440, strip_y = 270, clear_x = 395, clear_y = 286;

int distance(Rgba a, Rgba b) { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]); }

// The colours the picture itself gives: the track's, laid over the body's
// tint, makes the waveform's.
struct Colours {
    Rgba body;
    Rgba wave;
};
Colours colours_of(const Image& image) {
    const Rgba strip = image.at(strip_x, strip_y), body = image.at(clear_x, clear_y);
    Rgba wave = body;
    for (int i = 0; i < 3; ++i) wave[i] = static_cast<std::uint8_t>(0.85 * strip[i] + 0.15 * body[i] + 0.5);
    return {body, wave};
}

// The rows of column x from `top` up to `bottom` that are nearer the
// waveform's colour than the body's.
int wave_rows(const Image& image, int x, int top, int bottom) {
    const Colours c = colours_of(image);
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
        const Rgba pixel = image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (distance(pixel, c.wave) < distance(pixel, c.body)) ++rows;
    }
    return rows;
}

// The rows of column x from `top` up to `bottom` where anything is drawn
// over the body's tint.
int marked_rows(const Image& image, int x, int top, int bottom) {
    const Colours c = colours_of(image);
    int rows = 0;
    for (int y = top; y < bottom; ++y)
        if (distance(image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), c.body) > 24) ++rows;
    return rows;
}

// The tone's columns before its fade out and the silence's, clear of the
// fade handles at their ends.
bool tone_shows_its_waveform(const Image& image) {
    for (int x = tone_body.x + 5; x < tone_body.x + 70; x += 4)
        if (wave_rows(image, x, tone_body.y, tone_body.y + tone_body.height) < 15 ||
            wave_rows(image, x, tone_body.y, centre - 2) < 5 ||
            wave_rows(image, x, centre + 3, tone_body.y + tone_body.height) < 5)
            return false;
    return true;
}
// Silence reaches no row below the centre line, and above it no more than
// the gain line; without an overview it would have no centre line at all.
bool silence_shows_its_centre_line(const Image& image) {
    for (int x = silence_body.x + 5; x < silence_body.x + silence_body.width - 5; x += 4)
        if (marked_rows(image, x, centre - 1, centre + 2) < 1 ||
            marked_rows(image, x, centre + 2, silence_body.y + silence_body.height) != 0 ||
            marked_rows(image, x, silence_body.y, centre - 1) > 1)
            return false;
    return true;
}

// ALSA's file device for the studio's run, paced by the test: the output
// goes to a pipe that is read at 48000 stereo frames a second, and the
// input reads a pipe that is given a 440 Hz sine at half scale at that rate,
// in writes of PIPE_BUF bytes (which a pipe takes whole, so the device never
// reads half of what was given and pads it with silence).
class PacedPipes {
public:
    PacedPipes() {
        const auto out = folder_.path() / "out", in = folder_.path() / "in";
        if (::mkfifo(out.c_str(), 0600) != 0 || ::mkfifo(in.c_str(), 0600) != 0) return;
        // Read and write, so that the device's opening never waits for the
        // other end; without blocking, so that the pacing threads stop when
        // asked whatever the studio does.
        output_ = ::open(out.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        input_ = ::open(in.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        configuration_ = folder_.path() / "asound.conf";
        std::ofstream(configuration_) << "pcm.!default { type asym playback.pcm { type file slave.pcm { type null } file \""
                                      << out.string()
                                      << "\" format raw } capture.pcm { type file slave.pcm { type null } file \"/dev/null\" "
                                         "infile \""
                                      << in.string() << "\" format raw } }\n";
        drain_ = std::thread([this] { drain(); });
        feed_ = std::thread([this] { feed(); });
    }
    ~PacedPipes() {
        stop_ = true;
        if (drain_.joinable()) drain_.join();
        if (feed_.joinable()) feed_.join();
        for (int fd : {output_, input_})
            if (fd >= 0) ::close(fd);
    }
    bool ready() const { return output_ >= 0 && input_ >= 0; }
    std::string environment() const { return "ALSA_CONFIG_PATH=" + configuration_.string(); }

private:
    static constexpr double frames_per_second = 48000;
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count(); }
    void drain() {
        std::vector<char> buffer(65536);
        for (double taken = 0; !stop_;) {
            const double due = seconds() * frames_per_second * 2 * sizeof(float) - taken;
            const ssize_t n = due >= 1 ? ::read(output_, buffer.data(), std::min<std::size_t>(buffer.size(), due)) : 0;
            if (n > 0)
                taken += static_cast<double>(n);
            else
                std::this_thread::sleep_for(2ms);
        }
    }
    void feed() {
        std::vector<float> unit(PIPE_BUF / sizeof(float));
        for (std::uint64_t given = 0; !stop_;) {
            if (static_cast<double>(given) / frames_per_second > seconds()) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            for (std::size_t f = 0; f < unit.size() / 2; ++f) {
                const double t = static_cast<double>(given + f) / frames_per_second;
                unit[2 * f] = unit[2 * f + 1] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t));
            }
            // A full pipe takes the same piece again later.
            if (::write(input_, unit.data(), PIPE_BUF) == PIPE_BUF)
                given += unit.size() / 2;
            else
                std::this_thread::sleep_for(2ms);
        }
    }

    morvalet::base::testing::TemporaryFolder folder_;
    std::filesystem::path configuration_;
    int output_ = -1, input_ = -1;
    std::atomic<bool> stop_{false};
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::thread drain_, feed_;
};

// The Audio track's arm button; the take's body, as the clips' above.
constexpr Point arm_audio{272, 299};
constexpr Box audio_header{185, 286, 150, 26};
constexpr Box take_body{385, 282, 60, 43};

// Columns of the take's body in which at least `rows` rows are drawn in the
// track's own colour (`strip`), as the take's waveform is.
bool take_shows_its_waveform(const Image& image, Rgba strip, int rows) {
    for (int x = take_body.x + 5; x < take_body.x + take_body.width; x += 5) {
        int found = 0;
        for (int y = take_body.y; y < take_body.y + take_body.height; ++y)
            if (distance(image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), strip) < 30) ++found;
        if (found < rows) return false;
    }
    return true;
}

}  // namespace waveform_test

TEST(Waveforms, ALoudClipShowsItsWaveformAndASilentClipALineAtItsCentre) {
    using namespace waveform_test;
    morvalet::scripted::StartOptions options;
    options.project_maker_arguments = {"--audio", "--silence"};
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    // The recordings are decoded in the background after the song opens; a
    // loaded machine may take its time.
    const auto seen = (*studio)->wait_until(
        [](const Image& image) { return tone_shows_its_waveform(image) && silence_shows_its_centre_line(image); },
        60s);
    ASSERT_TRUE(seen) << "no waveforms in the clips; " << (*studio)->keep("waveforms");
    // The wave swings to −6 dBFS: about half of the body's 43 rows.
    const int rows = wave_rows(*seen, tone_body.x + 30, tone_body.y, tone_body.y + tone_body.height);
    EXPECT_GE(rows, 17) << (*studio)->keep("tone-rows");
    EXPECT_LE(rows, 23) << (*studio)->keep("tone-rows");
    EXPECT_EQ((*studio)->journal().find("could not be played"), std::string::npos) << (*studio)->journal();
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

TEST(Waveforms, AnAudioTakeShowsItsWaveformWhileItRecordsAndItsClipAfterwards) {
    using namespace waveform_test;
    PacedPipes device;
    ASSERT_TRUE(device.ready());
    morvalet::scripted::StartOptions options;
    options.project_maker_arguments = {"--silence"};
    options.environment = {device.environment()};
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";
    // The silent clip's strip is drawn in the track's colour.
    const Rgba strip = before->at(strip_x, strip_y);

    (*studio)->click(arm_audio);
    const auto armed = (*studio)->wait_for_change(*before, audio_header);
    ASSERT_TRUE(armed) << "the track was not armed; " << (*studio)->keep("take-arm", &*before);
    (*studio)->key("space");
    // The sine swings to half scale: about 19 of the body's 43 rows.
    const auto recording = (*studio)->wait_until(
        [&](const Image& image) { return take_shows_its_waveform(image, strip, 15); }, 60s);
    ASSERT_TRUE(recording) << "no waveform in the take being recorded; " << (*studio)->keep("take-recording", &*armed);

    // Stopped, the take becomes a clip, whose waveform shows once its
    // recording has been stored and decoded.
    (*studio)->key("space");
    const auto clip = (*studio)->wait_until(
        [&](const Image& image) {
            return !take_shows_its_waveform(image, strip, 5) && wave_rows(image, take_body.x + 30, take_body.y,
                                                                          take_body.y + take_body.height) >= 15;
        },
        60s);
    EXPECT_TRUE(clip) << "the take's clip shows no waveform; " << (*studio)->keep("take-clip", &*recording);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
