// Where playback starts when the first sound opens the audio output: the
// playhead a person put down stays where the transport bar shows it, and
// the song plays from there, on a studio whose sound goes to a device that
// takes it at real time, as a sound card does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/process/process.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace playhead_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;
using namespace std::chrono_literals;

// Places in the 1600 × 1000 window at scale 1 with the project maker's
// song: 8 bars of 4/4 at 120 beats per minute, bar 1 at x 385 and 88 px a
// bar in the arrangement's ruler.
constexpr Point ruler_at_bar_6{826, 64};
constexpr Box position_box{250, 6, 96, 22};
constexpr Point keyboard_tab{138, 674};
constexpr Box panel_body{0, 690, 1600, 290};
constexpr Point middle_of_piano{800, 930};
constexpr Box status_bar{0, 980, 1600, 20};

constexpr double rate = 48000;

// The power of one frequency in the mono sum of interleaved stereo samples
// from `first` frame on, over `frames` frames (Goertzel).
double power_at(const std::vector<float>& stereo, std::size_t first, std::size_t frames, double frequency) {
    const double w = 2 * std::numbers::pi * frequency / rate, k = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = first; i < first + frames && 2 * i + 1 < stereo.size(); ++i) {
        const double x = 0.5 * (static_cast<double>(stereo[2 * i]) + stereo[2 * i + 1]);
        const double s = x + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// How much the chord of A minor (bar 6) outweighs that of C major (bar 1)
// in a stretch of sound, in dB: A3 against G4, the notes one chord has and
// the other lacks, their overtones included.
double minor_over_major_db(const std::vector<float>& stereo, std::size_t first, std::size_t frames) {
    return 10 * std::log10(power_at(stereo, first, frames, 220.0) / power_at(stereo, first, frames, 392.0));
}

// The interleaved samples of a 32-bit float stereo WAV file; empty when it
// is not one.
std::vector<float> float_wav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0 && at + 8 + size <= bytes.size()) {
            std::vector<float> samples(size / 4);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 4);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace playhead_test

TEST(Playhead, AKeyThatOpensTheOutputLeavesThePlayheadAndPlayStartsThere) {
    using namespace playhead_test;
    using morvalet::scripted::changed_pixels;
    morvalet::scripted::StartOptions options;
    options.paced_output = true;
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    (*studio)->click(keyboard_tab);
    const auto keyboard = (*studio)->wait_for_change(*before, panel_body, 5000);
    ASSERT_TRUE(keyboard) << "no keyboard in the panel; " << (*studio)->keep("keyboard-tab", &*before);
    (*studio)->click(ruler_at_bar_6);
    const auto placed = (*studio)->wait_for_change(*keyboard, position_box);
    ASSERT_TRUE(placed) << "the playhead did not move; " << (*studio)->keep("ruler", &*keyboard);

    // The first sound opens the audio device, which the status bar shows;
    // the position it shows stays as it was.
    (*studio)->click(middle_of_piano);
    const auto opened =
        (*studio)->wait_until([&](const Image& now) { return changed_pixels(now, *placed, status_bar) > 0; });
    ASSERT_TRUE(opened) << "the audio did not open; " << (*studio)->keep("key", &*placed);
    std::vector<float> played;
    // The note and its reverb die away: a quarter second of silence.
    EXPECT_TRUE(morvalet::base::testing::eventually([&] {
        (*studio)->take_played(played, 50ms);
        std::size_t quiet = 0;
        for (std::size_t i = played.size(); i-- > 0 && std::fabs(played[i]) < 1e-4f;) ++quiet;
        return quiet >= static_cast<std::size_t>(2 * rate / 4);
    })) << "the played key did not fall silent";
    const auto after_key = (*studio)->wait_for_quiet();
    ASSERT_TRUE(after_key);
    EXPECT_EQ(changed_pixels(*after_key, *placed, position_box), 0)
        << "the position moved; " << (*studio)->keep("after-key", &*placed);

    // Space plays from the playhead: the sound that comes is bar 6's.
    played.clear();
    (*studio)->key("space");
    std::size_t onset = 0;
    const std::size_t heard = static_cast<std::size_t>(1.5 * rate);
    EXPECT_TRUE(morvalet::base::testing::eventually([&] {
        (*studio)->take_played(played, 50ms);
        for (onset = 0; 2 * onset < played.size() && std::fabs(played[2 * onset]) < 1e-3f; ++onset) {
        }
        return played.size() >= 2 * (onset + heard);
    })) << "nothing was played: " << played.size() << " samples";
    const double live = minor_over_major_db(played, onset, heard);

    // Stop goes back to the playhead.
    (*studio)->key("space");
    const auto stopped = (*studio)->wait_until(
        [&](const Image& now) { return changed_pixels(now, *placed, position_box) == 0; });
    EXPECT_TRUE(stopped) << "Stop did not go back to bar 6; " << (*studio)->keep("stopped", &*placed);
    EXPECT_EQ((*studio)->journal().find("not performed"), std::string::npos) << (*studio)->journal();
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();

    // The offline render of the same song tells bar 6 from bar 1 by the same
    // measure, and the live sound sides with bar 6.
    const auto file = (*studio)->home() / "render.wav";
    auto render = morvalet::process::Child::start(
        {"/usr/bin/env",
         {"HOME=" + (*studio)->home().native(), MORVALET_CLI_PROGRAM, "render", (*studio)->project().native(),
          file.native(), "--float"},
         morvalet::process::Input::null_device, false, false, true});
    ASSERT_TRUE(render);
    const auto ended = render->wait();
    ASSERT_TRUE(ended && ended->success());
    const std::vector<float> rendered = float_wav(file);
    ASSERT_GT(rendered.size(), static_cast<std::size_t>(2 * 12 * rate));
    const double bar_1 = minor_over_major_db(rendered, 0, heard);
    const double bar_6 = minor_over_major_db(rendered, static_cast<std::size_t>(10 * rate), heard);
    const std::string figures = "bar 1 " + std::to_string(bar_1) + " dB, bar 6 " + std::to_string(bar_6) +
                                " dB, played " + std::to_string(live) + " dB";
    EXPECT_GT(bar_6 - bar_1, 12.0) << figures;
    // The render's bar 6 carries bar 5's reverb, which a cold start lacks:
    // nearer to it than to bar 1 is the test.
    EXPECT_LT(std::fabs(live - bar_6), std::fabs(live - bar_1)) << figures;
}
