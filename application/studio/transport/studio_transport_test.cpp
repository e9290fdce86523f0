/*
 * Tests the transport: the count-in's length, what play, stop, toggle, seek and home send to the
 * engine, how an armed track starts an audio or a note take, what happens when a take or an input
 * cannot start, and what a newly opened engine is told. Messages are checked through the fake
 * engine's taken() list, which returns what was sent since the last call, so each check sees only
 * the requests just made. Marker seeking, the count-in setting's cycle and tap tempo follow, the
 * latter both through the studio and through tempo_from_taps directly.
 */
#include "application/studio/transport/studio_transport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "application/studio/view_data/status_view_data.hpp"
#include "model/project.hpp"
#include "playback/audio_output.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {
namespace studio_transport_test {

using namespace std::chrono_literals;
using testing::EngineTap;
using testing::tap_engine;
using request_testing::track_named;
using testing::StudioWithOutput;

TEST(CountIn, IsWholeBarsOfTheSignatureAtTheSongsOwnTempo) {
    struct Case {
        std::uint8_t bars;
        std::uint8_t beats_per_bar;
        units::NoteValue unit;
        double tempo;
        units::Rational beats;
        double seconds;
    };
    using units::NoteValue;
    // Bars × beats × 4 ÷ the unit's divisor gives the quarter notes, then seconds at the tempo: 2
    // × 6 × 4 ÷ 8 is 6 beats, 3 s at 120; 7 × 4 ÷ 16 is 7/4, 1.75 s at 60; 2 × 3 × 4 ÷ 2 is 12,
    // 4.8 s at 150; a zero tempo keeps 0 seconds.
    const std::vector<Case> cases{
        {2, 6, NoteValue::eighth, 120, rational::exact(6, 1), 3.0},
        {1, 4, NoteValue::quarter, 90, rational::exact(4, 1), 4.0 / 1.5},
        {1, 7, NoteValue::sixteenth, 60, rational::exact(7, 4), 1.75},
        {2, 3, NoteValue::half, 150, rational::exact(12, 1), 4.8},
        {1, 4, NoteValue::quarter, 0, rational::exact(4, 1), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} bars of {}/{} at {}", c.bars, c.beats_per_bar,
                                 units::note_value_divisor(c.unit), c.tempo));
        const auto count_in = count_in_length(c.bars, {c.beats_per_bar, c.unit}, c.tempo);
        ASSERT_TRUE(count_in);
        EXPECT_EQ(count_in->beats, c.beats);
        EXPECT_DOUBLE_EQ(count_in->seconds, c.seconds);
    }
}

TEST(Transport, TogglePlaysFromTheCursorAndStopsBackToIt) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    studio.handle_transport_request({TransportRequest::Seek{rational::exact(9, 2)}});
    // A seek with nothing playing only moves the engine.
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"locate 9/2"}));

    // Stale loop state that play must clear through forget_position.
    studio.previous_position = rational::exact(3, 1);
    studio.playhead_wrapped = true;
    studio.handle_transport_request({TransportRequest::Toggle{}});
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"play 9/2"}));
    EXPECT_FALSE(studio.previous_position);
    EXPECT_FALSE(studio.playhead_wrapped);

    // The engine reports that it plays and where it got to; the cursor
    // stays where playback started.
    studio.output->output->snapshot.playing = true;
    studio.output->output->snapshot.position = 12.0;
    studio.previous_position = rational::exact(12, 1);
    // With the snapshot saying it plays, toggle stops, and stop sends the engine back to the
    // cursor where playback began, not to the reported 12.
    studio.handle_transport_request({TransportRequest::Toggle{}});
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"stop", "locate 9/2"}));
    EXPECT_FALSE(studio.previous_position);
    EXPECT_EQ(studio.cursor, rational::exact(9, 2));

    studio.handle_transport_request({TransportRequest::Home{}});
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"locate 0/1"}));
    EXPECT_EQ(studio.cursor, units::Rational());
}

TEST(Transport, PlayOpensTheOutputAndStopsWhenItCannot) {
    testing::StudioFixture fixture;
    fixture.with_output = true;
    // A single queued device error makes only the first opening fail.
    fixture.devices->output_errors = {hardware::no_device()};
    auto studio = fixture.open();
    studio->cursor = rational::exact(2, 1);
    studio->handle_transport_request({TransportRequest::Play{}});
    EXPECT_FALSE(studio->output->output);
    EXPECT_EQ(studio->output->open_error, "no audio output is connected");
    // The failure is kept as the output's open_error and not pushed as a status.
    EXPECT_TRUE(studio->status.empty());

    studio->handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio->output->output);
    EXPECT_FALSE(studio->output->open_error);
    EXPECT_EQ(fixture.devices->outputs.size(), 1u);
}

TEST(Transport, SeekWithoutAnOutputSetsTheCursorAndOpensNothing) {
    testing::StudioFixture fixture;
    fixture.with_output = true;
    auto studio = fixture.open();
    // Seeking never opens the output; only the cursor moves.
    studio->handle_transport_request({TransportRequest::Seek{rational::exact(7, 1)}});
    EXPECT_EQ(studio->cursor, rational::exact(7, 1));
    EXPECT_FALSE(studio->output->output);
    EXPECT_TRUE(fixture.devices->outputs.empty());
}

TEST(Transport, AnArmedAudioTrackRecordsAfterTheCountInAndASecondPlayLeavesTheTakeAlone) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    // Six eighths a bar, two bars of count-in: 6 quarter notes, which the test expects to last 3 s
    // at the song's tempo.
    ASSERT_TRUE(studio.apply_edit(command::edit::SetTimeSignature{{6, units::NoteValue::eighth}}));
    studio.settings.count_in_bars = 2;
    studio.armed_track = track_named(studio, "Voice");
    studio.cursor = rational::exact(8, 1);
    studio.handle_transport_request({TransportRequest::Play{}});

    ASSERT_TRUE(studio.audio_take);
    EXPECT_DOUBLE_EQ(studio.audio_take->count_in_seconds, 3.0);
    EXPECT_EQ(studio.audio_take->record.track, *studio.armed_track);
    EXPECT_EQ(studio.audio_take->record.start, (units::RationalParts{8, 1}));
    EXPECT_EQ(studio.audio_take->record.project, studio.project.open->identity());
    EXPECT_EQ(studio.audio_take->writer.path.parent_path(), studio.project.open->folder() / "takes");
    EXPECT_TRUE(std::filesystem::exists(studio.audio_take->writer.path));
    // Arming sends a message to hear nothing before play, and play carries the count-in in beats
    // after the start.
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"hear nothing", "play 8/1 after 6/1"}));
    EXPECT_EQ(t.fixture.devices->input_requests.size(), 1u);
    EXPECT_FALSE(studio.output->input) << "the take holds the input";

    const std::filesystem::path first = studio.audio_take->writer.path;
    // A second play while the take runs starts nothing new and sends a plain play without a
    // count-in.
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.audio_take);
    EXPECT_EQ(studio.audio_take->writer.path, first);
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"play 8/1"}));
    EXPECT_EQ(t.fixture.devices->input_requests.size(), 1u) << "no second input";
    // The takes folder holds just the first take's two files, so no second take was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(first.parent_path()),
                            std::filesystem::directory_iterator()),
              2) << "one take's sound and record";
    EXPECT_TRUE(studio.status.empty());
}

TEST(Transport, AnArmedInstrumentTrackStartsOneNoteTakeWithoutAPosition) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    // One bar of the default signature makes "after 4/1" below, since the count-in is kept for a
    // note take as well.
    studio.settings.count_in_bars = 1;
    const model::ObjectId keys = track_named(studio, "Keys");
    studio.armed_track = keys;
    studio.clocks.monotonic = [] { return Instant{} + 5h; };
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.note_take);
    EXPECT_EQ(studio.note_take->track, keys);
    EXPECT_EQ(studio.note_take->started, Instant{} + 5h);
    // The clock has no position until the first report reaches it.
    EXPECT_FALSE(studio.note_take->clock.last);
    EXPECT_TRUE(studio.note_take->clock.take.notes.empty());
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"play 0/1 after 4/1"}));
    EXPECT_TRUE(t.fixture.devices->input_requests.empty());

    // Playing again while the take runs keeps what it holds.
    note_take::finish_note(studio.note_take->clock.take, 6000, rational::exact(0, 1), 100, rational::exact(1, 1));
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.note_take);
    EXPECT_EQ(studio.note_take->clock.take.notes.size(), 1u);
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"play 0/1"}));
}

TEST(Transport, SeekingClosesTheNoteTakesHeldNotesWhereItLastWas) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    studio.armed_track = track_named(studio, "Keys");
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.note_take);
    auto& clock = studio.note_take->clock;
    note_take::PlayedEvent on;
    on.kind = note_take::PlayedEvent::Kind::NoteOn;
    on.key = 6000;
    on.velocity = 0.5f;
    note_take::record_event(clock.take, rational::exact(1, 1), on);
    // The clock last stood at beat 3 while a note started at beat 1 is still held.
    clock.last = rational::exact(3, 1);

    studio.handle_transport_request({TransportRequest::Seek{rational::exact(16, 1)}});
    ASSERT_EQ(clock.take.notes.size(), 1u);
    // The held note is closed where the clock last was: 3 − 1 is 2 beats.
    EXPECT_EQ(clock.take.notes[0].length, rational::exact(2, 1));
    EXPECT_TRUE(clock.take.held.empty());
    EXPECT_FALSE(clock.last);
    EXPECT_EQ(studio.cursor, rational::exact(16, 1));
}

TEST(Transport, PlayWithoutATakeWhereTheArmedTrackOrItsInputIsGone) {
    struct Case {
        const char* name;
        bool delete_track;
        std::optional<hardware::DeviceError> input_error;
        std::vector<std::string> status;
        std::vector<std::string> sent;
    };
    // A deleted track unarms and sends the hear-nothing message before a plain play; a failing
    // input pushes its error and also plays without the count-in, since no take started.
    const std::vector<Case> cases{
        {"deleted track", true, std::nullopt, {}, {"hear nothing", "play 0/1"}},
        {"input fails", false, hardware::device_gone("Default Audio Device"),
         {"the input could not open: the device Default Audio Device is no longer connected"},
         {"play 0/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioWithOutput t;
        Studio& studio = *t.studio;
        const model::ObjectId voice = track_named(studio, "Voice");
        studio.armed_track = voice;
        // Without a take there is nothing to count in to.
        studio.settings.count_in_bars = 1;
        if (c.delete_track) {
            ASSERT_TRUE(studio.apply_edit(command::edit::DeleteTrack{{voice}}));
        }
        if (c.input_error) t.fixture.devices->input_errors = {c.input_error};
        studio.handle_transport_request({TransportRequest::Play{}});
        EXPECT_FALSE(studio.audio_take);
        // Only the deleted track clears armed_track; a failed input leaves it armed.
        EXPECT_EQ(studio.armed_track.has_value(), !c.delete_track);
        EXPECT_EQ(std::vector<std::string>(studio.status.begin(), studio.status.end()), c.status);
        EXPECT_EQ(t.engine.taken(), c.sent);
    }
}

TEST(Transport, ATakeThatCannotStartGivesItsInputBackAndPlaybackGoesOn) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    // Something that is not a folder stands where the takes go.
    const std::filesystem::path takes = studio.project.open->folder() / "takes";
    std::filesystem::create_directories(takes.parent_path());
    // A file where the takes folder should be makes the take fail to start.
    std::ofstream(takes) << "in the way";
    studio.settings.input_monitoring = true;
    studio.settings.count_in_bars = 2;
    studio.armed_track = track_named(studio, "Voice");
    studio.handle_transport_request({TransportRequest::Play{}});
    EXPECT_FALSE(studio.audio_take);
    ASSERT_EQ(studio.status.size(), 1u);
    EXPECT_TRUE(studio.status[0].starts_with("the take has nowhere to be written: ")) << studio.status[0];
    // The failed take hands its input back to playback, which keeps capturing from it.
    ASSERT_TRUE(studio.output->input) << "the input is the open input again";
    EXPECT_TRUE(studio.output->input->capture);
    // The input is not requested a second time.
    EXPECT_EQ(t.fixture.devices->input_requests.size(), 1u);
    // With no take the count-in is dropped, so the last message is a plain play.
    EXPECT_EQ(t.engine.taken().back(), "play 0/1");
}

TEST(Transport, AMonoCheckLeftOnIsSentToANewlyOpenedEngine) {
    // The new output's ring to the audio thread is reached only through the
    // device's callback, so the messages are counted by the room they took:
    // the armed-input message, the locate and play, and mono before play
    // when it is on.
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono);
        testing::StudioFixture fixture;
        fixture.with_output = true;
        auto studio = fixture.open();
        studio->mono = mono;
        studio->handle_transport_request({TransportRequest::Play{}});
        ASSERT_TRUE(studio->output->output);
        // Room left in the ring: three messages without mono, four with it.
        EXPECT_EQ(studio->output->output->control_producer.room(), audio::message_ring_slots - (mono ? 4 : 3));
    }
}

TEST(Transport, WhateverOpensTheOutputLeavesThePlayheadWhereItIs) {
    // The engine behind the fake device runs when the test renders a block;
    // its report is what the transport bar and a played note's time read.
    const units::Rational playhead = rational::exact(23, 1);  // bar 6, beat 4
    struct Opener {
        const char* name;
        void (*open)(Studio&, model::ObjectId);
        bool plays;
    };
    const std::vector<Opener> openers{
        {"a played note", [](Studio& s, model::ObjectId keys) { s.play_note_event(NoteEvent::preview(6000, 0.8f, keys)); },
         false},
        {"the project's own request", [](Studio& s, model::ObjectId) {
             s.audio_open_requested = true;
             s.open_requested_output();
         }, false},
        {"play", [](Studio& s, model::ObjectId) { s.handle_transport_request({TransportRequest::Play{}}); }, true},
    };
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        testing::StudioFixture fixture;
        fixture.with_output = true;
        auto studio = fixture.open();
        studio->handle_transport_request({TransportRequest::Seek{playhead}});
        opener.open(*studio, track_named(*studio, "Keys"));
        ASSERT_TRUE(studio->output->output);
        // Before the engine's first report, and after it.
        EXPECT_EQ(studio->transport_view_data().position, 23.0);
        // Renders up to 64 blocks of 256 frames and polls until the engine's first report arrives.
        for (int block = 0; block < 64 && !studio->output->output->snapshot.instant; ++block) {
            fixture.devices->open_output_stream()->render_chunk(256);
            audio::poll_output(*studio->output);
        }
        ASSERT_TRUE(studio->output->output->snapshot.instant);
        const double shown = studio->transport_view_data().position;
        // Only play moves the position on; the other openers must report the located 23 unchanged.
        if (opener.plays) {
            // Moved on by the time since the report, at most a quarter second.
            EXPECT_GE(shown, 23.0);
            EXPECT_LE(shown, 23.6);
        } else {
            EXPECT_EQ(shown, 23.0);
        }
        // None of the openers moves the cursor.
        EXPECT_EQ(studio->cursor, playhead);
    }
}

TEST(Markers, NextAndPreviousAreStrictlyAfterAndBeforeTheCursor) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    ASSERT_TRUE(studio.apply_edit(command::edit::AddMarker{rational::exact(16, 1), "Chorus"}));
    ASSERT_TRUE(studio.apply_edit(command::edit::AddMarker{rational::exact(8, 1), "Verse"}));
    studio.cursor = rational::exact(8, 1);
    // The only marker at or before beat 8 is at 8 itself, and previous needs one strictly before,
    // so nothing moves and nothing is sent.
    studio.seek_adjacent_marker(false);
    EXPECT_EQ(studio.cursor, rational::exact(8, 1));
    EXPECT_TRUE(t.engine.taken().empty());
    studio.seek_adjacent_marker(true);
    EXPECT_EQ(studio.cursor, rational::exact(16, 1));
    // No marker lies after 16, so the cursor stays.
    studio.seek_adjacent_marker(true);
    EXPECT_EQ(studio.cursor, rational::exact(16, 1));
    studio.seek_adjacent_marker(false);
    EXPECT_EQ(studio.cursor, rational::exact(8, 1));
    // Only the two seeks that found a marker reached the engine.
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"locate 16/1", "locate 8/1"}));
}

TEST(CountInSetting, CyclesThroughNoneOneAndTwoBarsAndSavesEachStep) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    struct Step {
        std::uint8_t before;
        std::uint8_t after;
        const char* text;
    };
    // 0 goes to 1, 1 to 2, and 2 or any other stored value to 0.
    const std::vector<Step> steps{
        {0, 1, "Takes start after one bar of count-in"},
        {1, 2, "Takes start after 2 bars of count-in"},
        {2, 0, "Takes start without a count-in"},
        {7, 0, "Takes start without a count-in"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.before));
        studio->settings.count_in_bars = step.before;
        studio->cycle_count_in();
        EXPECT_EQ(studio->settings.count_in_bars, step.after);
        ASSERT_FALSE(fixture.home_services.saved_settings.empty());
        EXPECT_EQ(fixture.home_services.saved_settings.back().count_in_bars, step.after);
        EXPECT_EQ(studio->status.back(), step.text);
    }

    fixture.home_services.save_failure = "No space left on device";
    // The cycle still moves 0 to 1 when saving fails.
    studio->cycle_count_in();
    EXPECT_EQ(studio->settings.count_in_bars, 1);
    ASSERT_GE(studio->status.size(), 2u);
    // The failure is pushed while saving, before the count-in's own status, so it is the second to
    // last.
    EXPECT_EQ(studio->status[studio->status.size() - 2], "The settings could not be saved: No space left on device");
}

std::size_t transactions(Studio& studio) {
    // Counts the transactions recorded in the session of the line in use.
    return versioning::line_in_use(*studio.history()).session.transactions.size();
}

TEST(TapTempo, ARunOfTapsSetsTheTempoFromTheSecondTapAndBecomesOneTransaction) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    Instant now = Instant{} + 10h;
    studio->clocks.monotonic = [&now] { return now; };
    ASSERT_TRUE(studio->apply_edit(command::edit::SetTempo{100}));
    const std::size_t before = transactions(*studio);

    struct Tap {
        std::chrono::milliseconds at;  // since the first tap
        double tempo;                  // the song's tempo after it
        std::size_t taps;              // kept
    };
    // The first tap gives no tempo, so 100 stays; 500 ms intervals then give 60 ÷ 0.5 = 120, and
    // each later tap keeps 120.
    const std::vector<Tap> run{{0ms, 100, 1}, {500ms, 120, 2}, {1000ms, 120, 3}, {1500ms, 120, 4}};
    const Instant first = now;
    for (const Tap& tap : run) {
        SCOPED_TRACE(tap.at.count());
        now = first + tap.at;
        studio->tap_tempo();
        EXPECT_DOUBLE_EQ(studio->song()->tempo_map.tempo, tap.tempo);
        EXPECT_EQ(studio->taps.size(), tap.taps);
    }
    EXPECT_TRUE(studio->tap_gesture_open);
    EXPECT_EQ(transactions(*studio), before) << "nothing recorded while the run goes on";

    // Two seconds later a new run starts: the last one is recorded once and
    // the new first tap sets nothing.
    now += 2s;
    studio->tap_tempo();
    EXPECT_EQ(transactions(*studio), before + 1);
    EXPECT_FALSE(studio->tap_gesture_open);
    EXPECT_EQ(studio->taps.size(), 1u);
    EXPECT_DOUBLE_EQ(studio->song()->tempo_map.tempo, 120);
    studio->undo();
    // Undo takes back all the run's steps at once, back to the tempo set before it.
    EXPECT_DOUBLE_EQ(studio->song()->tempo_map.tempo, 100) << "the whole run is one step back";
}

TEST(TapTempo, KeepsTheNewestEightTapsAndIgnoresTemposOutOfRange) {
    using application::tempo_from_taps;
    const Instant start = Instant{} + 1h;
    std::vector<Instant> taps;
    // The first three taps come 1 s apart, the next six 0.25 s apart: only
    // the newest eight count, seven intervals over 2.5 s.
    std::optional<double> tempo;
    // Nine taps with room for eight drop the one at 0 ms; from 1000 ms to 3500 ms is 2.5 s over
    // seven intervals, 168 beats a minute.
    for (const auto at : {0ms, 1000ms, 2000ms, 2250ms, 2500ms, 2750ms, 3000ms, 3250ms, 3500ms})
        tempo = tempo_from_taps(taps, start + at);
    EXPECT_EQ(taps.size(), 8u);
    EXPECT_EQ(taps.front(), start + 1000ms);
    EXPECT_EQ(tempo, std::round(7 * 60 / 2.5));

    taps.clear();
    // The first tap of a run gives no tempo.
    EXPECT_EQ(tempo_from_taps(taps, start), std::nullopt);
    EXPECT_EQ(tempo_from_taps(taps, start), std::nullopt) << "no time passed";
    EXPECT_EQ(tempo_from_taps(taps, start + 2s), std::nullopt) << "a pause starts a new run";
    EXPECT_EQ(taps.size(), 1u);
    // 60 ÷ 0.7 is 85.71, which rounds to 86.
    EXPECT_EQ(tempo_from_taps(taps, start + 2s + 700ms), 86.0) << "85.71 rounded";

    // Taps 0.1 s apart ask for 600 beats per minute: the song keeps its
    // tempo and no gesture opens, though the taps are kept.
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    Instant now = start;
    studio->clocks.monotonic = [&now] { return now; };
    const double tempo_before = studio->song()->tempo_map.tempo;
    // Four taps 100 ms apart ask for 600 beats a minute, above the 400 limit tap_tempo accepts.
    for (int i = 0; i < 4; ++i, now += 100ms) studio->tap_tempo();
    EXPECT_DOUBLE_EQ(studio->song()->tempo_map.tempo, tempo_before);
    EXPECT_FALSE(studio->tap_gesture_open);
    EXPECT_FALSE(studio->gesture_running);
    EXPECT_EQ(studio->taps.size(), 4u);
}

}  // namespace studio_transport_test
}  // namespace morvalet::studio
