/*
 * Tests `watch_spectrum` on a studio with an open output whose monotonic clock reads a shared
 * Instant the test advances. `WatchedTrack` fills "Voice" with equalisers plus a compressor after
 * the first. It computes the expected candidates with no running plug-ins and drains the engine's
 * messages, so each test sees only those from the watch. `report` fakes the engine's latest
 * snapshot. The cases cover moving round on window passes, the quarter-second hold on job passes,
 * a single equaliser staying watched until bypassed, and no shown track.
 */
#include "application/studio/view_data/spectrum_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "playback/plan/devices.hpp"

namespace morvalet::studio {
namespace spectrum_watch_test {

using namespace std::chrono_literals;

// A studio with its output open, showing the track "Voice" with
// `equalisers` equalisers and a compressor between the first two.
struct WatchedTrack {
    testing::StudioWithOutput with;
    Studio& studio = *with.studio;
    // Held by shared_ptr so the lambda stored in the studio's clock reads each change the test
    // makes.
    std::shared_ptr<Instant> now = std::make_shared<Instant>(Instant{} + std::chrono::hours(1));
    model::ObjectId voice{};
    std::vector<SpectrumCandidate> candidates;

    explicit WatchedTrack(int equalisers) {
        studio.clocks.monotonic = [now = now] { return *now; };
        for (const auto& [id, record] : studio.song()->tracks)
            if (record.name == "Voice") voice = id;
        const auto add = [&](model::DeviceKind kind) {
            EXPECT_TRUE(studio.apply_edit(command::edit::AddDevice{voice, command::Placement::last(),
                                                                   static_cast<std::uint8_t>(kind), {}}));
        };
        // With 3 the chain is equaliser, compressor, equaliser, equaliser, giving three
        // candidates.
        for (int i = 0; i < equalisers; ++i) {
            add(model::DeviceKind::equalizer);
            if (i == 0) add(model::DeviceKind::compressor);
        }
        studio.shown_track = voice;
        candidates = spectrum_candidates(*studio.song(), voice, plan::StudioPlanSource({}));
        // Discards messages sent during setup.
        with.engine.taken();
    }

    // The engine's latest report analysed `target`, with every band at `level`.
    void report(const engine::MeterSelection& target, float level) {
        // Setting the selection is what lets the watch's `same_target` check accept the bands.
        studio.output->output->snapshot.selection = target;
        studio.output->output->snapshot.device_spectrum.fill(level);
    }
};

TEST(WatchSpectrum, MovesRoundTheEqualisersOnEveryWindowPass) {
    WatchedTrack shown(3);
    Studio& studio = shown.studio;
    ASSERT_EQ(shown.candidates.size(), 3u);  // the compressor shows none
    // The first pass takes the front; later passes advance and wrap after the third.
    const std::size_t order[] = {0, 1, 2, 0, 1};
    for (const std::size_t expected : order) {
        studio.watch_spectrum(true);
        EXPECT_EQ(studio.watched_device, shown.candidates[expected].device);
        // Each move changes the target, so exactly one message reaches the engine per pass.
        EXPECT_EQ(shown.with.engine.taken(), std::vector<std::string>{"kind 18"});
        EXPECT_TRUE(same_target(*studio.output->last_live_setting, shown.candidates[expected].target));
        // Reported after the move; the next pass files it under this device before moving on, and
        // the level tells the devices apart.
        shown.report(shown.candidates[expected].target, -40.0f - static_cast<float>(expected));
    }
    // Each kept the spectrum of the report made for it.
    ASSERT_EQ(studio.spectra.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(studio.spectra.at(shown.candidates[i].device).values,
                  std::vector<float>(engine::spectrum_bands, -40.0f - static_cast<float>(i)));
}

TEST(WatchSpectrum, FromTheJobPassMovesAtMostEveryQuarterSecond) {
    WatchedTrack shown(3);
    Studio& studio = shown.studio;
    // A job pass still moves when nothing is watched yet.
    studio.watch_spectrum(false);  // nothing watched yet: the first
    EXPECT_EQ(studio.watched_device, shown.candidates[0].device);
    *shown.now += 200ms;
    // 200 ms is under the hold, so the watch stays.
    studio.watch_spectrum(false);
    EXPECT_EQ(studio.watched_device, shown.candidates[0].device);
    *shown.now += 50ms;
    // 250 ms in total is no longer under the hold, so the watch moves to the second.
    studio.watch_spectrum(false);
    EXPECT_EQ(studio.watched_device, shown.candidates[1].device);
}

TEST(WatchSpectrum, OneEqualiserStaysWatchedUntilItIsBypassed) {
    WatchedTrack shown(1);
    Studio& studio = shown.studio;
    const SpectrumCandidate only = shown.candidates.at(0);
    studio.watch_spectrum(true);
    // Reported after the first pass; later passes keep storing it because the selection matches.
    shown.report(only.target, -12.0f);
    for (int pass = 0; pass < 3; ++pass) {
        // Alternates window and job passes; neither changes a single candidate.
        studio.watch_spectrum(pass % 2 == 0);
        EXPECT_EQ(studio.watched_device, only.device);
    }
    EXPECT_EQ(studio.spectra.at(only.device).values, std::vector<float>(engine::spectrum_bands, -12.0f));
    // Told once, as the target never changed.
    EXPECT_EQ(shown.with.engine.taken(), std::vector<std::string>{"kind 18"});

    ASSERT_TRUE(studio.apply_edit(command::edit::BypassDevice{only.device, false}));
    // After the bypass the list is empty, so the spectrum is dropped and the watch cleared.
    studio.watch_spectrum(true);
    EXPECT_TRUE(studio.spectra.empty());
    EXPECT_FALSE(studio.watched_device);
    EXPECT_TRUE(same_target(*studio.output->last_live_setting, no_spectrum_target));
}

TEST(WatchSpectrum, WithNoShownTrackTellsTheEngineOnceToWatchNothing) {
    WatchedTrack shown(2);
    Studio& studio = shown.studio;
    studio.shown_track.reset();
    studio.watch_spectrum(true);
    // The second pass finds `no_spectrum_target` already sent and sends nothing more.
    studio.watch_spectrum(true);
    EXPECT_FALSE(studio.watched_device);
    EXPECT_EQ(shown.with.engine.taken(), std::vector<std::string>{"kind 18"});
    EXPECT_TRUE(same_target(*studio.output->last_live_setting, no_spectrum_target));
}

}  // namespace spectrum_watch_test
}  // namespace morvalet::studio
