// Recordings as a person sees them in the arrangement of the real studio:
// once the recordings are decoded, a loud tone's clip shows its waveform
// across its body and a silent clip a line at the centre of its body.
#include <gtest/gtest.h>

#include <cstdlib>

#include "studio/testing/scripted_studio.hpp"

namespace waveform_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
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
