/*
 * Tests how waveform overviews are filed and named. Each test delivers a decoder result through a
 * feeder mailbox and takes it with take_decoded_recordings. The allocations that step makes are
 * counted, so the tests can check that one more overview costs the same however many are held.
 * They check that the peaks are lent from `Studio::analyses` rather than copied, and that a
 * trusted tempo is shown and an untrusted one is not. They also check that the frame's view model
 * borrows the studio's map, and that names follow renames, undo and deletion of the clip that
 * plays a recording.
 */
#include "application/studio/view_data/audio_overviews.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "application/studio/jobs/playback_results.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "base/allocation_counter_for_tests.hpp"
#include "model/project.hpp"

namespace morvalet::studio {
namespace audio_overviews_test {

namespace edit = command::edit;

units::ContentHash hash_of(std::uint8_t byte) {
    units::ContentHash hash;
    // A hash whose bytes all equal `byte`; distinct bytes give distinct recordings.
    hash.bytes.fill(byte);
    return hash;
}

// What the fixture song's "Take" clip plays.
const units::ContentHash take_recording = hash_of(7);

// Ten seconds of peaks at 200 a second rising to `top`.
dsp::PeakOverview rising_waveform(float top) {
    dsp::PeakOverview waveform;
    waveform.pairs_per_second = 200;
    waveform.sample_rate = 48000;
    for (int i = 0; i < 2000; ++i) {
        // Rises linearly from 0, so the last of the 2000 pairs is top × 1999/2000, never top
        // itself. 2000 pairs at 200 a second make ten seconds.
        const float level = top * static_cast<float>(i) / 2000;
        waveform.peaks.push_back({-level, level});
    }
    return waveform;
}

analysis::Record tempo_of(double bpm, float confidence) {
    analysis::Record record;
    // A tempo with the given confidence and the whole-bar flag set.
    record.tempo = analysis::TempoRecord{bpm, confidence, 0.0, true};
    return record;
}

struct Overviews : ::testing::Test {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio = fixture.open();
    testing::FeederWithoutThread feeder = testing::attach_feeder(*studio);

    // The decoder's delivery of `recording`, taken by the job results.
    base::testing::AllocationCount deliver(const units::ContentHash& recording, dsp::PeakOverview waveform,
                                           analysis::Record record = {}) {
        // The mailbox is filled before the scope opens, so only the taking of the result is
        // counted.
        feeder.mailboxes.recording_overviews->append({std::move(waveform), record, recording});
        base::testing::AllocationScope scope;
        EXPECT_TRUE(take_decoded_recordings(*studio));
        return scope.count();
    }
    model::ObjectId clip_named(std::string_view name) const {
        for (const auto& [id, clip] : studio->song()->clips)
            if (clip.name == name) return id;
        ADD_FAILURE() << "no clip " << name;
        return {};
    }
};

TEST_F(Overviews, ADecodedRecordingLendsItsPeaksAndTrustedTempo) {
    deliver(take_recording, rising_waveform(0.5f), tempo_of(96, 0.9f));
    ASSERT_TRUE(studio->audio_overviews.contains(take_recording));
    const AudioOverview& overview = studio->audio_overviews.at(take_recording);
    const dsp::PeakOverview& kept = studio->analyses.at(take_recording).waveform;
    EXPECT_EQ(overview.peaks.data(), kept.peaks.data()) << "lent, not copied";
    EXPECT_EQ(overview.peaks.size(), 2000u);
    EXPECT_EQ(overview.peaks_per_second, 200);
    EXPECT_EQ(overview.sample_rate, 48000);
    EXPECT_EQ(overview.tempo, 96);
    EXPECT_EQ(overview.name, "Take") << "named after the clip that plays it";

    // Decoded again (a tempo it is less sure of this time): the overview
    // lends the new peaks, never the freed ones.
    deliver(take_recording, rising_waveform(0.25f), tempo_of(96, 0.1f));
    const AudioOverview& again = studio->audio_overviews.at(take_recording);
    EXPECT_EQ(again.peaks.data(), studio->analyses.at(take_recording).waveform.peaks.data());
    // The last peak of the second delivery, 0.25 × 1999/2000, shows that the new peaks are lent.
    EXPECT_FLOAT_EQ(again.peaks.back().high, 0.25f * 1999 / 2000);
    // The same 96, at a confidence of 0.1, is no longer shown.
    EXPECT_EQ(again.tempo, std::nullopt) << "an untrusted tempo is not shown";
    EXPECT_EQ(again.name, "Take");
}

TEST_F(Overviews, AnArrivingOverviewLeavesTheOthersAndTheFramesCopyNone) {
    // One more overview costs the same however many are held, and the
    // held ones keep the very peaks they lent before.
    deliver(hash_of(1), rising_waveform(1));
    const base::testing::AllocationCount second = deliver(hash_of(2), rising_waveform(1));
    for (std::uint8_t n = 3; n <= 20; ++n) deliver(hash_of(n), rising_waveform(1));
    std::vector<const Peak*> lent;
    for (const auto& [recording, overview] : studio->audio_overviews) lent.push_back(overview.peaks.data());
    const base::testing::AllocationCount twenty_first = deliver(hash_of(21), rising_waveform(1));
    // The 21st delivery allocates as much as the 2nd, so the cost does not grow with the overviews
    // already held.
    EXPECT_EQ(twenty_first, second);
    std::size_t i = 0;
    for (const auto& [recording, overview] : studio->audio_overviews) {
        if (recording == hash_of(21)) continue;
        // The map keeps its hash order, so the earlier overviews come in the order their pointers
        // were collected, with the new one skipped.
        EXPECT_EQ(overview.peaks.data(), lent[i++]);
    }

    // A view model made for a frame or an event lends the studio's map: it
    // costs the same with twenty-one overviews as with none.
    StudioUi ui(std::move(studio), 1.0f, 1.0f);
    const ViewModel model = ui.view_context(1.0);
    EXPECT_EQ(model.audio_overviews, &ui.studio->audio_overviews);
    ASSERT_NE(model.audio_overview(hash_of(21)), nullptr);
    EXPECT_EQ(model.audio_overview(hash_of(21))->peaks.size(), 2000u);
    EXPECT_EQ(model.audio_overview(hash_of(99)), nullptr);
    base::testing::AllocationCount full, empty;
    {
        base::testing::AllocationScope scope;
        const ViewModel made = ui.view_context(2.0);
        full = scope.count();
    }
    // Moves the overviews out, so the peaks they lend stay alive while a view model is made with
    // none.
    AudioOverviews held = std::exchange(ui.studio->audio_overviews, {});
    {
        base::testing::AllocationScope scope;
        const ViewModel made = ui.view_context(3.0);
        empty = scope.count();
    }
    // Equal counts show that the view model borrows the map instead of copying any overview.
    EXPECT_EQ(full, empty);
}

TEST_F(Overviews, NamesFollowTheClipsThatPlayTheRecordings) {
    deliver(take_recording, rising_waveform(1));
    deliver(hash_of(8), rising_waveform(1));
    // A recording no clip plays gets an overview all the same, but without a name.
    EXPECT_EQ(studio->audio_overviews.at(hash_of(8)).name, std::nullopt) << "no clip plays it";

    ASSERT_TRUE(studio->apply_edit(edit::RenameClip{clip_named("Take"), "Lead vocal"}));
    EXPECT_EQ(studio->audio_overviews.at(take_recording).name, "Lead vocal");
    studio->undo();
    EXPECT_EQ(studio->audio_overviews.at(take_recording).name, "Take");
    ASSERT_TRUE(studio->apply_edit(edit::DeleteClip{{clip_named("Take")}}));
    // Deleting the only clip that plays the recording removes its name, but keeps its overview and
    // peaks.
    EXPECT_EQ(studio->audio_overviews.at(take_recording).name, std::nullopt);
    EXPECT_TRUE(studio->audio_overviews.contains(take_recording)) << "kept for a clip that plays it again";
}

}  // namespace audio_overviews_test
}  // namespace morvalet::studio
