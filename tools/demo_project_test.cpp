/*
 * Builds demo projects into a temporary folder with make_project, reads them back with
 * read_project and checks the song they hold. The dense song's notes are counted again from its
 * Standard MIDI file by a python3 script run through a pipe. The gain recipes are checked by the
 * automation curve they leave, and bad recipes by their error text.
 */
#include "tools/demo_project.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "document/project/opened_project.hpp"
#include "model/project.hpp"

namespace morvalet::tools {
namespace {

namespace fs = std::filesystem;

TEST(DemoProject, TheDenseSongHasSixteenPartsAndTheSameNotesAsAMidiFile) {
    base::testing::TemporaryFolder folder;
    SongRecipe recipe;
    recipe.bars = 2;
    recipe.dense = true;
    const fs::path midi = folder / "dense.mid";
    const auto made = make_project(recipe, folder / "Dense", {.midi = midi});
    ASSERT_TRUE(made.has_value()) << made.error();

    auto read = document::read_project(folder / "Dense", 9, document::load_project_history);
    ASSERT_TRUE(read.has_value());
    const model::ProjectRecord& song = read->history->current_song();
    EXPECT_EQ(song.tracks.size(), 18u);  // the master, sixteen parts and the reverb
    // Two bars must end exactly at 8, four to a bar.
    EXPECT_EQ(model::song_end(song), rational::exact(8, 1));
    std::size_t notes = 0;
    for (const auto& [id, content] : song.contents)
        if (content.notes()) notes += content.notes()->size();

    // python3 counts the note-ons of every part, running status included.
    const std::string script = R"(
import sys
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'MThd' and data[8:10] == b'\x00\x01'
at, ons = 14, 0
while at < len(data):
    assert data[at:at + 4] == b'MTrk'
    end = at + 8 + int.from_bytes(data[at + 4:at + 8], 'big')
    at, status = at + 8, 0
    while at < end:
        while data[at] & 0x80: at += 1
        at += 1
        if data[at] & 0x80: status, at = data[at], at + 1
        if status == 0xFF:
            at += 1
            n = 0
            while data[at] & 0x80: n, at = (n << 7) | (data[at] & 0x7F), at + 1
            n, at = (n << 7) | data[at], at + 1
            at += n
        elif status >> 4 in (0xC, 0xD): at += 1
        else:
            if status >> 4 == 0x9 and data[at + 1] > 0: ons += 1
            at += 2
print(ons)
)";
    // The script checks for format 1 and skips the 14-byte header. In each track it skips the
    // variable-length delta times, keeps running status and skips meta events by their length. It
    // counts only note-ons with a velocity above zero, since a zero-velocity note-on ends a note.
    const fs::path reader = folder / "count.py";
    std::ofstream(reader) << script;
    FILE* pipe = ::popen(("python3 '" + reader.string() + "' '" + midi.string() + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::size_t counted = 0;
    EXPECT_EQ(std::fscanf(pipe, "%zu", &counted), 1);
    ::pclose(pipe);
    // Every note in the song must be exactly one note-on in the file.
    EXPECT_EQ(counted, notes);
    // Above 128 notes is more than eight per part on average, so the song really is dense.
    EXPECT_GT(notes, 16u * 8);
}

TEST(DemoProject, ASongHasAtLeastOneBar) {
    base::testing::TemporaryFolder folder;
    EXPECT_EQ(make_project({.bars = 0}, folder / "None").error(), "a song has 1 to 10000 bars");
    // The refusal leaves no project folder behind.
    EXPECT_FALSE(fs::exists(folder / "None"));
}

// Either gain's knob can be ramped from its least value, or held; a value
// the knob cannot take is refused with the rule that refused it.
TEST(DemoProject, TheGainsKnobIsAutomatedInEitherFormat) {
    base::testing::TemporaryFolder folder;
    struct Case {
        const char* name;
        SongRecipe::Gain gain;
        std::vector<double> points;
    };
    // Ramps start at the knob's least value, -60 for CLAP and 0 for VST3, and end at the chosen
    // value; holds put both points at the value.
    const Case cases[] = {
        {"ClapRamp", {.vst3 = false, .value = -6.0, .ramp = true}, {-60.0, -6.0}},
        {"Vst3Ramp", {.vst3 = true, .value = 0.5, .ramp = true}, {0.0, 0.5}},
        {"ClapHold", {.vst3 = false, .value = -12.0, .hold = true}, {-12.0, -12.0}},
        {"Vst3Hold", {.vst3 = true, .value = 0.25, .hold = true}, {0.25, 0.25}},
    };
    for (const Case& c : cases) {
        const auto made = make_project({.gain = c.gain}, folder / c.name);
        ASSERT_TRUE(made.has_value()) << c.name << ": " << made.error();
        auto read = document::read_project(folder / c.name, 9, document::load_project_history);
        ASSERT_TRUE(read.has_value()) << c.name;
        const model::ProjectRecord& song = read->history->current_song();
        // Each recipe leaves exactly one automation lane, whose point values are compared in
        // order.
        ASSERT_EQ(song.automation.size(), 1u) << c.name;
        std::vector<double> values;
        for (const auto& point : model::curve_points(song, song.automation.begin()->first)) values.push_back(point.value);
        EXPECT_EQ(values, c.points) << c.name;
    }
    EXPECT_EQ(make_project({.gain = SongRecipe::Gain{.vst3 = true, .value = 2.0}}, folder / "TooLoud").error(),
              "the edit change-setting was refused: a value or a position lies outside what it allows");
}

}  // namespace
}  // namespace morvalet::tools
