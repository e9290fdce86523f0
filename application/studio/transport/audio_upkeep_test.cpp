/*
 * Tests Studio::look_after_output and Studio::open_requested_output through studio fixtures with a
 * fake device layer and fake home services. They check that runaway-mute counts are reported once
 * per rise, that a lost device only sets the output's open error, and that an opening request is
 * acted on only with a project open. They also check that the sleep-inhibitor child lives while
 * playing or exporting. The keeping-awake tests read back the journal file that keep_awake's
 * warnings go to, and look in /proc to see that stopped children were reaped; each call to
 * look_after_output is one pass.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/types.h>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "diagnostics/journal.hpp"
#include "playback/audio_output.hpp"

namespace morvalet::studio {
namespace audio_upkeep_test {

using namespace std::chrono_literals;
using testing::StudioWithOutput;

// Counts the status lines equal to the text, so the same message pushed on two passes counts as
// two.
std::size_t count_of(const Studio& studio, const std::string& text) {
    return static_cast<std::size_t>(std::count(studio.status.begin(), studio.status.end(), text));
}

// What format gives for "status-audio-runaway" in the fixture's language.
const std::string runaway_text =
    "The sound was muted for a moment because the output became far too loud, to protect your ears and "
    "speakers. A plugin or an effect is the likely cause.";

// look_after_output pushes the message only when the count exceeds runaway_seen, and stores the
// new count every time. So the first pass at 3 reports once and asks for a redraw, and the second
// pass at 3 does neither.
TEST(OutputUpkeep, RunawayMutesAreReportedOncePerRiseAndALowerCountOnANewStreamIsTakenSilently) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    struct Pass {
        std::uint32_t count;
        std::size_t reports;  // so far
    };
    // Writes straight into the open stream's figures, which audio::runaway_count reads on the next
    // pass.
    const auto set_count = [&](std::uint32_t count) { studio.output->output->figures->runaway_count = count; };
    set_count(3);
    EXPECT_TRUE(studio.look_after_output());
    EXPECT_EQ(count_of(studio, runaway_text), 1u) << "three mutes, one message";
    EXPECT_FALSE(studio.look_after_output());
    EXPECT_EQ(count_of(studio, runaway_text), 1u);

    // The device goes away: its text waits for the views, nothing is pushed.
    const std::size_t pushed = studio.status.size();
    // The poll then reports output_lost. look_after_output only sets open_error to the
    // "status-audio-lost" text and returns a redraw, so the status list keeps its size.
    t.fixture.devices->open_output_stream()->status->device_lost = true;
    EXPECT_TRUE(studio.look_after_output());
    EXPECT_FALSE(studio.output->output);
    EXPECT_EQ(studio.output->open_error, "The audio device went away · press Space to reconnect");
    EXPECT_EQ(studio.status.size(), pushed);

    // The reopened stream counts from zero. Count 1 is below the runaway_seen of 3, so it is
    // stored silently; 1 again is no rise; 2 exceeds 1 and gives the second report.
    ASSERT_TRUE(audio::open_output(*studio.output));
    for (const Pass& pass : std::vector<Pass>{{1, 1}, {1, 1}, {2, 2}}) {
        SCOPED_TRACE(pass.count);
        set_count(pass.count);
        studio.look_after_output();
        EXPECT_EQ(count_of(studio, runaway_text), pass.reports);
    }
}

// open_requested_output always clears audio_open_requested, but only tries to open and returns
// true when a project is open. A failed opening turns the output's open error into a status
// problem.
TEST(OutputUpkeep, AnOpeningRequestNeedsAnOpenProject) {
    struct Case {
        const char* name;
        bool project;
        std::optional<hardware::DeviceError> failure;
        bool redraw;
        bool opened;
        std::vector<std::string> status;
    };
    const std::vector<Case> cases{
        {"no project", false, std::nullopt, false, false, {}},
        {"opens", true, std::nullopt, true, true, {}},
        {"fails", true, hardware::no_device(), true, false,
         {"Sound is off, the device did not open: no audio output is connected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        fixture.with_output = true;
        fixture.with_project = c.project;
        // Makes the fake device's output opening fail with no_device.
        if (c.failure) fixture.devices->output_errors = {c.failure};
        auto studio = fixture.open();
        // Mono is on so that the opened stream queues one more control message.
        studio->mono = true;
        studio->audio_open_requested = true;
        EXPECT_EQ(studio->open_requested_output(), c.redraw);
        EXPECT_FALSE(studio->audio_open_requested);
        EXPECT_EQ(studio->output->output.has_value(), c.opened);
        EXPECT_EQ(std::vector<std::string>(studio->status.begin(), studio->status.end()), c.status);
        if (c.opened) {
            EXPECT_EQ(studio->output->output->control_producer.room(), audio::message_ring_slots - 3)
                << "the armed-input message, the locate and mono";
        }
        // The first call cleared the request, so a second call returns false in every case.
        EXPECT_FALSE(studio->open_requested_output()) << "the request was taken";
    }
}

// Keeps the text after the warning-level "awake" prefix; 10 is the length of " W awake: ".
std::vector<std::string> awake_lines(const std::filesystem::path& journal) {
    std::ifstream in(journal / "journal.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (const auto at = line.find(" W awake: "); at != std::string::npos) lines.push_back(line.substr(at + 10));
    }
    return lines;
}

// Whether /proc still shows the process, running or as a zombie.
bool process_shown(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

// A studio with an open output, not playing, journalling into its folder.
struct Awake {
    // Opens the journal in the fixture's folder so that awake_lines can read back what keep_awake
    // writes.
    Awake() { EXPECT_TRUE(journal::open(journal, 64 << 20, 2)); }
    // Sets the flag that keeping_awake_needed reads from the output's snapshot.
    void playing(bool on) { t.studio->output->output->snapshot.playing = on; }
    StudioWithOutput t;
    Studio& studio = *t.studio;
    testing::FakeHome& home = t.fixture.home_services;
    std::filesystem::path journal = t.fixture.folder / "journal";
};

// keep_awake starts a child only when none is held, so the same pid survives repeated passes. An
// export whose end_noticed is unset keeps awake needed after playback stops.
TEST(KeepingAwake, OneChildLivesWhilePlayingOrExporting) {
    Awake a;
    a.playing(true);
    a.studio.look_after_output();
    ASSERT_TRUE(a.studio.sleep_inhibitor);
    const pid_t pid = a.studio.sleep_inhibitor->pid();
    EXPECT_EQ(a.home.inhibitor_reasons, (std::vector<std::string>{"Morvalet is playing, recording or exporting"}));
    a.studio.look_after_output();
    ASSERT_TRUE(a.studio.sleep_inhibitor);
    EXPECT_EQ(a.studio.sleep_inhibitor->pid(), pid);

    // Playback stops while an export runs: the child stays until the export
    // has ended.
    a.studio.exports.push_back(ExportEntry{});
    a.playing(false);
    a.studio.look_after_output();
    ASSERT_TRUE(a.studio.sleep_inhibitor);
    EXPECT_EQ(a.studio.sleep_inhibitor->pid(), pid);
    // Any value works, since keeping_awake_needed only asks whether end_noticed is set.
    a.studio.exports.back().end_noticed = Instant{};
    a.studio.look_after_output();
    EXPECT_FALSE(a.studio.sleep_inhibitor);
    // stop_inhibitor kills, closes the input pipe and then waits, so no zombie entry is left.
    EXPECT_FALSE(process_shown(pid)) << "killed and reaped";
    EXPECT_EQ(a.home.inhibitor_reasons.size(), 1u);
    // A stop made because keeping awake is no longer needed writes no warning.
    EXPECT_TRUE(awake_lines(a.journal).empty());
}

// Both failure kinds set sleep_inhibitor_failed, which keep_awake clears only on a pass where
// keeping awake is not needed. Until then it asks the home services for no new child.
TEST(KeepingAwake, AFailedInhibitorIsJournalledOnceAndTriedAgainOnlyAfterAnIdlePass) {
    struct Case {
        const char* name;
        bool ends_by_itself;
        std::string line;
    };
    const std::vector<Case> cases{
        {"ends by itself", true, "the system did not keep the computer awake"},
        {"cannot start", false, "the system could not be asked not to sleep: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Awake a;
        // /bin/true exits at once; try_wait then reports an end, which keep_awake treats as the
        // system not keeping the computer awake.
        if (c.ends_by_itself)
            a.home.inhibitor = process::StartOptions{"/bin/true", {}, process::Input::piped};
        else
            a.home.inhibitor_failure = c.line;
        a.playing(true);
        a.studio.look_after_output();
        if (c.ends_by_itself) {
            ASSERT_TRUE(a.studio.sleep_inhibitor);
            const pid_t pid = a.studio.sleep_inhibitor->pid();
            // Waits, bounded by hang_deadline, until the child has ended, so the next pass sees
            // the end.
            a.studio.sleep_inhibitor->pause_for_end(base::testing::hang_deadline());
            a.studio.look_after_output();
            EXPECT_FALSE(a.studio.sleep_inhibitor);
            EXPECT_FALSE(process_shown(pid)) << "reaped, no zombie";
        }
        // Further passes while still playing must neither start another child nor journal again.
        for (int pass = 0; pass < 3; ++pass) a.studio.look_after_output();
        EXPECT_TRUE(a.studio.sleep_inhibitor_failed);
        EXPECT_EQ(a.home.inhibitor_reasons.size(), 1u) << "no retry while still needed";
        EXPECT_EQ(awake_lines(a.journal), (std::vector<std::string>{c.line}));

        // The idle pass clears the failure flag, so the next pass that needs keeping awake starts
        // a second child.
        a.playing(false);
        a.studio.look_after_output();
        EXPECT_FALSE(a.studio.sleep_inhibitor_failed);
        a.playing(true);
        a.studio.look_after_output();
        EXPECT_EQ(a.home.inhibitor_reasons.size(), 2u);
    }
}

}  // namespace audio_upkeep_test
}  // namespace morvalet::studio
