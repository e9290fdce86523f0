/*
 * Checks the one status message an export report becomes, and the pieces it is built from. The
 * table test pins the precedence: silence comes before clipping, clipping before being short of
 * the target, and that before turned down, turned up or merely measured. Two smaller tables pin
 * the one-decimal rounding the messages show and the file name taken from the path. The last test
 * feeds two reports through the studio's mailbox and expects one status line each, in the order
 * they were appended. Each table case runs under SCOPED_TRACE so that a failure names its case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "application/studio/jobs/export_results.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "commands/edit_command.hpp"

namespace morvalet::studio {
namespace export_results_test {

using testing::track_named;

// Fills every field the message reads except the loudest track, which each case sets afterwards.
// The path is fixed so that every expected message names song.wav.
exporting::ExportReport measured(float loudness, float peak, float change, float short_by, float over) {
    exporting::ExportReport report;
    report.path = "/music/exports/song.wav";
    report.loudness = loudness;
    report.peak = peak;
    report.change = change;
    report.short_by = short_by;
    report.over = over;
    return report;
}

TEST(ExportResults, OneMessageByPrecedence) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // Voice is deleted before the cases run. The "a deleted loudest track is not" case can then
    // hand over an id that no longer names a track, while Drums stays and is named.
    const model::ObjectId drums = track_named(*studio, "Drums");
    const model::ObjectId voice = track_named(*studio, "Voice");
    ASSERT_TRUE(studio->apply_edit(command::edit::DeleteTrack{{voice}}));

    struct Case {
        const char* name;
        exporting::ExportReport report;
        std::optional<model::ObjectId> loudest;
        std::string text;
    };
    // Only the path and a positive `over` are set here. With Drums as the loudest track it still
    // expects the silent sentence, which shows silence wins over clipping.
    exporting::ExportReport silent;
    silent.path = "/music/exports/song.wav";
    silent.over = 3.0f;
    // Clipping wins whenever over is positive, even at 0.04, which shows as "0 dB", and even when
    // short_by is 1. A short_by of 0.05 and a change of exactly -0.05 both give the plain measured
    // sentence, while -0.051 is reported as turned down by 0.1.
    const Case cases[] = {
        {"silent", silent, drums, "Exported song.wav. It is silent, so there was nothing to measure."},
        {"any positive over clips, whatever is short", measured(-20.0f, 0.04f, 0.0f, 1.0f, 0.04f), std::nullopt,
         "Exported song.wav, but it goes 0 dB over full scale and clips. Turn the master down or put a "
         "Limiter on it."},
        {"the loudest track is named", measured(-10.0f, 1.26f, 0.0f, 0.0f, 1.26f), drums,
         "Exported song.wav, but it goes 1.3 dB over full scale and clips. The loudest track is Drums. "
         "Turn the master down or put a Limiter on it."},
        {"a deleted loudest track is not", measured(-10.0f, 1.26f, 0.0f, 0.0f, 1.26f), voice,
         "Exported song.wav, but it goes 1.3 dB over full scale and clips. Turn the master down or put a "
         "Limiter on it."},
        {"short", measured(-16.5f, -1.0f, 2.0f, 2.5f, 0.0f), std::nullopt,
         "Exported song.wav at -16.5 LUFS: 2.5 dB quieter than streaming plays, because turning it up "
         "further would clip. A Limiter on the master makes it louder."},
        {"short by 0.05 is not short", measured(-14.0f, -3.0f, 0.0f, 0.05f, 0.0f), std::nullopt,
         "Exported song.wav at -14 LUFS, peaking at -3 dB."},
        {"change of exactly -0.05", measured(-14.0f, -3.0f, -0.05f, 0.0f, 0.0f), std::nullopt,
         "Exported song.wav at -14 LUFS, peaking at -3 dB."},
        {"turned down", measured(-14.0f, -3.0f, -0.051f, 0.0f, 0.0f), std::nullopt,
         "Exported song.wav, turned down by 0.1 dB to -14 LUFS, as streaming services would."},
        {"turned up", measured(-14.0f, -3.0f, 6.25f, 0.0f, 0.0f), std::nullopt,
         "Exported song.wav, turned up by 6.3 dB to -14 LUFS."},
        {"-14.04 shows -14.0", measured(-14.04f, -3.0f, 0.0f, 0.0f, 0.0f), std::nullopt,
         "Exported song.wav at -14 LUFS, peaking at -3 dB."},
        {"-14.05 shows -14.1", measured(-14.05f, -3.0f, 0.0f, 0.0f, 0.0f), std::nullopt,
         "Exported song.wav at -14.1 LUFS, peaking at -3 dB."},
    };
    // Each case copies its report and then sets loudest_track on the copy, which keeps the id
    // apart from the measurements in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exporting::ExportReport report = c.report;
        report.loudest_track = c.loudest;
        EXPECT_EQ(export_result_text(*studio, report), c.text);
    }
}

// Halves go away from zero on either side: 0.25 becomes 0.3 and -0.25 becomes -0.3. Values just
// under a half drop, so 0.04 becomes 0.0 and -14.04 becomes -14.0.
TEST(ExportResults, RoundingIsToOneDecimalHalvesAwayFromZero) {
    struct Case {
        float value;
        double shown;
    };
    for (const Case c : {Case{-14.04f, -14.0}, Case{-14.05f, -14.1}, Case{0.25f, 0.3}, Case{-0.25f, -0.3},
                         Case{0.04f, 0.0}, Case{-0.051f, -0.1}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(to_one_decimal(c.value), c.shown);
    }
}

// A trailing separator or a final "." falls back to the component before it. A root or empty path
// gives an empty name, and a byte that is not UTF-8 comes back replaced rather than dropped.
TEST(ExportResults, TheNameIsThePathsLastComponent) {
    struct Case {
        const char* path;
        std::string name;
    };
    for (const Case& c : {Case{"/music/song.wav", "song.wav"}, Case{"a/b/", "b"}, Case{"a/b//", "b"},
                          Case{"song.wav", "song.wav"}, Case{"", ""}, Case{"/", ""}, Case{"a/b/.", "b"},
                          Case{"/music/\xff.wav", "\xEF\xBF\xBD.wav"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(export_file_name(c.path), c.name);
    }
}

// Before a feeder is attached there is no mailbox to take from, and once it is attached an empty
// mailbox still gives false. Two appended reports then give true and two status lines in append
// order. The first line is silent because only its path was set.
TEST(ExportResults, EachArrivedResultIsPushedInOrder) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    EXPECT_FALSE(studio->take_export_results()) << "without an output";
    auto feeder = testing::attach_feeder(*studio);
    EXPECT_FALSE(studio->take_export_results());
    exporting::ExportReport first;
    first.path = "one.wav";
    exporting::ExportReport second = measured(-14.0f, -1.0f, 0.0f, 0.0f, 0.0f);
    second.path = "two.wav";
    feeder.mailboxes.export_results->append(first);
    feeder.mailboxes.export_results->append(second);
    EXPECT_TRUE(studio->take_export_results());
    EXPECT_EQ(std::vector<std::string>(studio->status.begin(), studio->status.end()),
              (std::vector<std::string>{"Exported one.wav. It is silent, so there was nothing to measure.",
                                        "Exported two.wav at -14 LUFS, peaking at -1 dB."}));
}

}  // namespace export_results_test
}  // namespace morvalet::studio
