/*
 * Tests of the scheduling stage, run through process_block on an engine at 48000 Hz: exact note-on
 * and note-off frames, sub-frame notes, loop wraps, spans split by a tempo change, auditions,
 * metronome accents and count-in, the click synthesiser, the stop fade, and a transport that keeps
 * pace when tempo changes outnumber the room for spans. Fixture installs one track whose
 * RecordingInstrument keeps every event it receives. received turns those into song frames. Each
 * test starts the transport with testing::start_playing before it renders. The last test also
 * checks that a block allocates nothing.
 */
#include "engine/schedule.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/allocation_counter_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/engine_for_tests.hpp"
#include "engine/messages.hpp"

namespace morvalet::engine {
namespace schedule_test {

using devices::TimedNoteEventKind;
using testing::RecordingInstrument;

// Positions are written as beats that land on chosen frames: 23900.0 / frames_per_beat is song
// frame 23900.
constexpr double frames_per_beat = 24000.0;  // 120 beats per minute at 48000 Hz

struct Fixture {
    Engine engine{48000, 2048};
    // Points at the kernel that the installed track owns through its unique_ptr, so it stays valid
    // while the engine keeps that track.
    RecordingInstrument* instrument = nullptr;

    // Notes go in as given, without the sort that build_track_content does, so every test lists
    // them in start order.
    explicit Fixture(std::vector<EngineNote> notes = {}) {
        auto kernel = std::make_unique<RecordingInstrument>();
        instrument = kernel.get();
        // Track id 1 is the one that auditions and other track references in the tests address.
        EngineTrack track = testing::make_track(1, std::move(kernel));
        track.notes = std::move(notes);
        std::vector<EngineTrack> tracks;
        tracks.push_back(std::move(track));
        testing::install_tracks(engine, std::move(tracks));
    }

    // Only the left channel is returned; the tests that compare channels read both buffers
    // themselves.
    std::vector<float> render(std::size_t n) {
        std::vector<float> left(n), right(n);
        EXPECT_TRUE(process_block(engine, left, right).has_value());
        return left;
    }

    // (kind, song frame) of every event the instrument received, the song
    // frame counted from where playing started.
    std::vector<std::pair<TimedNoteEventKind, std::uint64_t>> received(
        std::uint64_t start_frame) const {
        std::vector<std::pair<TimedNoteEventKind, std::uint64_t>> out;
        for (const auto& e : instrument->events)
            out.push_back({e.event.kind, start_frame + e.frame});
        return out;
    }
};

TEST(NoteScheduling, NotesStartAndEndAtTheirExactFrames) {
    // Playing starts 100 frames before beat 1, so the note-on falls on block frame 100; beat 2 is
    // song frame 48000, far outside the first 256-frame block.
    Fixture f({{1.0, 2.0, 6000, 0.8f}});
    testing::start_playing(f.engine, 23900.0 / frames_per_beat);
    f.render(256);
    ASSERT_EQ(f.instrument->events.size(), 1u);
    EXPECT_EQ(f.instrument->events[0].event.frame, 100u);
    EXPECT_EQ(f.instrument->events[0].event.kind, TimedNoteEventKind::note_on);
    EXPECT_EQ(f.instrument->events[0].event.end, 2.0);
    EXPECT_FLOAT_EQ(f.instrument->events[0].event.velocity, 0.8f);
    // The note ends from the sounding list in a later block, at frame 48000.
    while (f.engine.frames_rendered < 48000) f.render(2048);
    const auto events = f.received(23900);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::pair(TimedNoteEventKind::note_on, std::uint64_t{24000}));
    EXPECT_EQ(events[1], std::pair(TimedNoteEventKind::note_off, std::uint64_t{48000}));
    EXPECT_EQ(f.instrument->events[1].event.note_id, f.instrument->events[0].event.note_id);
}

TEST(NoteScheduling, ANoteShorterThanAFrameLastsOneFrame) {
    // The first note lasts a tenth of a frame and the second none. Both start at frame 10, and
    // ceil_frames puts both ends on frame 11, one frame later.
    Fixture f({{1.0, 1.0 + 0.1 / frames_per_beat, 6000, 1.0f}, {1.0, 1.0, 6100, 1.0f}});
    // Ten frames before beat 1, so beat 1 is block frame 10.
    testing::start_playing(f.engine, 1.0 - 10.0 / frames_per_beat);
    f.render(64);
    std::vector<std::pair<TimedNoteEventKind, std::uint64_t>> expected{
        {TimedNoteEventKind::note_on, 10},
        {TimedNoteEventKind::note_on, 10},
        {TimedNoteEventKind::note_off, 11},
        {TimedNoteEventKind::note_off, 11}};
    EXPECT_EQ(f.received(0), expected);
    // Sorted by frame, then note-offs before note-ons, then by order.
    EXPECT_LT(f.instrument->events[0].event.order, f.instrument->events[1].event.order);
}

TEST(NoteScheduling, TheLoopWrapEndsNotesAndReplaysTheLoopStart) {
    // A loop over beats 0 to 1 (24000 frames): a note on the loop start and
    // one running past the loop end.
    Fixture f({{0.0, 0.5, 6000, 1.0f}, {0.75, 3.0, 6200, 1.0f}});
    // Loop beats 0 to 1 are frames 0 to 24000, and every 2000-frame block boundary up to 48000 is
    // a multiple of 2000, so the wrap falls between blocks.
    f.engine.timeline.loop_on = true;
    f.engine.timeline.loop_start = 0.0;
    f.engine.timeline.loop_end = 1.0;
    testing::start_playing(f.engine, 0.0);
    while (f.engine.frames_rendered < 50000) f.render(2000);
    const auto events = f.received(0);
    // The note running past the loop end gets no note-off of its own: the wrap sends
    // end_all_sequenced at 24000, and the loop start's note-on follows on that same frame.
    std::vector<std::pair<TimedNoteEventKind, std::uint64_t>> expected{
        {TimedNoteEventKind::note_on, 0},     {TimedNoteEventKind::note_off, 12000},
        {TimedNoteEventKind::note_on, 18000}, {TimedNoteEventKind::end_all_sequenced, 24000},
        {TimedNoteEventKind::note_on, 24000}, {TimedNoteEventKind::note_off, 36000},
        {TimedNoteEventKind::note_on, 42000}, {TimedNoteEventKind::end_all_sequenced, 48000},
        {TimedNoteEventKind::note_on, 48000},
    };
    EXPECT_EQ(events, expected);
}

TEST(NoteScheduling, ATempoChangeSplitsTheSpan) {
    Fixture f({{1.0 + 0.5, 9.0, 6000, 1.0f}});
    // From beat 1 the tempo doubles: 12000 frames per beat.
    f.engine.timeline.segments.push_back({1.0, 2.0 / frames_per_beat, frames_per_beat});
    // Starting 100 frames before the change makes the first span 100 frames long and the second
    // begin at offset 100.
    testing::start_playing(f.engine, 1.0 - 100.0 / frames_per_beat);
    f.render(2048);
    ASSERT_EQ(f.engine.spans.size(), 2u);
    EXPECT_EQ(f.engine.spans[0].length, 100);
    EXPECT_EQ(f.engine.spans[1].offset, 100u);
    EXPECT_DOUBLE_EQ(f.engine.spans[1].beats_per_frame, 2.0 / frames_per_beat);
    // The remaining 1948 frames run at 12000 frames per beat.
    EXPECT_NEAR(current_position(f.engine), 1.0 + 1948.0 / 12000.0, 1e-9);
    while (f.engine.frames_rendered < 8192) f.render(2048);
    // Half a beat after the change is 6000 frames after it.
    ASSERT_FALSE(f.instrument->events.empty());
    // Beat 1.5 is song frame 24000 + 6000 = 30000, which is 6100 frames after the start at song
    // frame 23900.
    EXPECT_EQ(f.received(0)[0], std::pair(TimedNoteEventKind::note_on, std::uint64_t{6100}));
}

TEST(NoteScheduling, AuditionsBecomeTimedNotes) {
    Fixture f;
    // Fields are the track id, pitch, velocity and a fixed length in frames; no start_playing, so
    // auditions sound while the transport is stopped.
    f.engine.auditions.push_back({1, 6400, 0.5f, 14400});
    f.engine.auditions.push_back({99, 6400, 0.5f, 14400});  // no such track
    f.render(64);
    ASSERT_EQ(f.instrument->events.size(), 1u);
    const auto& event = f.instrument->events[0].event;
    EXPECT_EQ(event.fixed_length, std::optional<std::uint32_t>(14400));
    // An audition is ended by its fixed length, not by a beat, so its end is infinite.
    EXPECT_TRUE(std::isinf(event.end));
    EXPECT_EQ(event.pitch, 6400);
    // The audition naming no existing track sends nothing, yet the list is still emptied.
    EXPECT_TRUE(f.engine.auditions.empty());
}

// Metronome ------------------------------------------------------------------

std::vector<std::pair<std::uint64_t, ClickAccent>> clicks_over(Engine& engine,
                                                               std::uint64_t frames) {
    std::vector<std::pair<std::uint64_t, ClickAccent>> out;
    std::uint64_t done = 0;
    while (done < frames) {
        std::vector<float> left(2048), right(2048);
        EXPECT_TRUE(process_block(engine, left, right).has_value());
        for (const Click& click : engine.clicks) out.push_back({done + click.offset, click.accent});
        done += 2048;
    }
    return out;
}

TEST(Metronome, AccentsFollowTheMetre) {
    using A = ClickAccent;
    struct Case {
        double beat_length;
        std::uint8_t beats_per_bar;
        std::vector<ClickAccent> accents;
    };
    // beat_length is in quarter notes: 0.5 means eighth-note beats, 12000 frames apart. The 6/8
    // and 12/8 cases mark every third beat inside the bar as group_start, while 4/4 and 3/4 have
    // none.
    const Case cases[] = {
        {1.0, 4, {A::bar_start, A::beat, A::beat, A::beat, A::bar_start}},
        {0.5, 6, {A::bar_start, A::beat, A::beat, A::group_start, A::beat, A::beat, A::bar_start}},
        {0.5,
         12,
         {A::bar_start, A::beat, A::beat, A::group_start, A::beat, A::beat, A::group_start, A::beat,
          A::beat, A::group_start, A::beat, A::beat, A::bar_start}},
        {1.0, 3, {A::bar_start, A::beat, A::beat, A::bar_start}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.engine.timeline.metronome_on = true;
        f.engine.timeline.beat_length = c.beat_length;
        f.engine.timeline.beats_per_bar = c.beats_per_bar;
        testing::start_playing(f.engine, 0.0);
        const auto step = static_cast<std::uint64_t>(c.beat_length * frames_per_beat);
        // The last expected click sits exactly on step * (size - 1), so one extra frame is needed
        // to include it.
        const auto clicks = clicks_over(f.engine, step * (c.accents.size() - 1) + 1);
        ASSERT_GE(clicks.size(), c.accents.size());
        for (std::size_t i = 0; i < c.accents.size(); ++i) {
            EXPECT_EQ(clicks[i].first, i * step) << int(c.beats_per_bar) << " click " << i;
            EXPECT_EQ(clicks[i].second, c.accents[i]) << int(c.beats_per_bar) << " click " << i;
        }
    }
}

TEST(Metronome, ACountInClicksOnlyBeforeTheRecordStart) {
    Fixture f;
    f.engine.count_in_active = true;
    f.engine.count_in_end = 1.0;
    // Count-in from beat -3 to the record start at beat 1 gives clicks on beats -3, -2, -1 and 0.
    // metronome_on is false, so nothing clicks after the count-in.
    testing::start_playing(f.engine, -3.0);
    // Six beats reach frame 144000, past beats 1 and 2, so exactly four clicks shows that the
    // count-in stops at its end.
    const auto clicks = clicks_over(f.engine, 6 * 24000);
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].first, 0u);
    EXPECT_EQ(clicks[3].first, 3u * 24000);
    // Beat -3 is the second beat of the bar before 0 in 4/4; the record
    // start at beat 1 itself no longer clicks.
    EXPECT_EQ(clicks[0].second, ClickAccent::beat);
    EXPECT_EQ(clicks[3].second, ClickAccent::bar_start);
    EXPECT_FALSE(f.engine.count_in_active);
}

TEST(Metronome, ClicksOnOneFrameSoundOnceAsTheLast) {
    Engine engine(48000, 256);
    engine.clicks.push_back({10, ClickAccent::beat});
    engine.clicks.push_back({10, ClickAccent::bar_start});
    // The two clicks share frame 10, and only the last, bar_start, sounds: nothing is added before
    // frame 10, and there is a single tone at its pitch of 1760 Hz.
    std::vector<float> left(256), right(256);
    render_clicks(engine, engine.clicks, left, right);
    EXPECT_DOUBLE_EQ(engine.click.pitch, 1760.0);
    EXPECT_EQ(left[9], 0.0f);
    const double phase = 1760.0 / 48000.0;
    // The first sample already carries one phase step and amplitude 0.35. Each later sample is
    // multiplied once more by the decay.
    EXPECT_NEAR(left[10], std::sin(2 * M_PI * phase) * 0.35, 1e-6);
    EXPECT_NEAR(left[11], std::sin(2 * M_PI * 2 * phase) * 0.35 * engine.click.decay, 1e-6);
    EXPECT_EQ(left[11], right[11]);
}

TEST(Metronome, TheClickReachesTheOutput) {
    Fixture f;
    f.engine.timeline.metronome_on = true;
    testing::start_playing(f.engine, 0.0);
    const std::vector<float> out = f.render(256);
    // The bar-start click on song frame 0 reaches the mixed output on the very first frame.
    EXPECT_NEAR(out[0], std::sin(2 * M_PI * 1760.0 / 48000.0) * 0.35, 1e-6);
    // Frame 3 still carries the decaying tail.
    EXPECT_GT(std::fabs(out[3]), 0.05f);
}

// Stop fade -------------------------------------------------------------------

TEST(StopFade, ClipsFadeToSilenceWithin3ms) {
    Engine engine(48000, 256);
    EngineTrack track = testing::make_track(1);
    AudioClip clip;
    clip.start = 0.0;
    clip.end = 10.0;
    clip.audio_id = 5;
    track.clips.push_back(clip);
    std::vector<EngineTrack> tracks;
    tracks.push_back(std::move(track));
    testing::install_tracks(engine, std::move(tracks));
    auto audio = std::make_shared<devices::SampleData>();
    // One second of constant 1.0 samples, so the output level during the fade equals the fade gain
    // itself.
    audio->float_channels = {std::vector<float>(48000, 1.0f)};
    audio->frames = 48000;
    audio->rate = 48000;
    engine.shared_audio.put(5, audio);
    // 3 ms at 48000 Hz: 0.003 * 48000 = 144 frames.
    ASSERT_EQ(engine.stop_fade_length, 144u);

    testing::start_playing(engine, 0.0);
    std::vector<float> left(256), right(256);
    ASSERT_TRUE(process_block(engine, left, right).has_value());
    (void)apply_message(engine, message::Stop{});
    ASSERT_TRUE(process_block(engine, left, right).has_value());
    EXPECT_NEAR(left[0], 1.0f, 1e-6);
    // The fade falls linearly from 1 at frame 0 to 0 at frame 144, so halfway, frame 72, gives
    // 0.5.
    EXPECT_NEAR(left[72], 0.5f, 1e-6);
    for (std::size_t i = 144; i < 256; ++i) ASSERT_EQ(left[i], 0.0f) << i;
    EXPECT_FALSE(engine.stop_fade.running);
    // Once the fade has finished, the next block stays silent.
    ASSERT_TRUE(process_block(engine, left, right).has_value());
    EXPECT_EQ(left[0], 0.0f);
}

TEST(Transport, KeepsPaceWithTheAudioPastTheRoomForSpans) {
    // A tempo change every 1/512 beat, alternating between 24000 and 20000
    // frames per beat: about 45 frames apart, so a 2048-frame block holds
    // many more changes than there is room for spans.
    std::vector<TempoSegment> segments;
    double frame = 0.0;
    for (int i = 0; i < 4096; ++i) {
        const double per_beat = i % 2 == 0 ? 24000.0 : 20000.0;
        // Fields are start beat, beats per frame and start frame. The segments alternate between
        // 46.875 frames (24000 / 512) and 39.0625 frames (20000 / 512), and 4096 of them cover 8
        // beats.
        segments.push_back({i / 512.0, 1.0 / per_beat, frame});
        // Adding each segment's exact frame length keeps every start_frame consistent with the
        // segment before.
        frame += per_beat / 512.0;
    }
    struct Case {
        const char* name;
        bool loop;
    };
    for (const Case c : {Case{"no loop", false}, Case{"a loop inside the block", true}}) {
        SCOPED_TRACE(c.name);
        Engine engine(48000, 2048);
        std::vector<EngineTrack> tracks;
        tracks.push_back(testing::make_track(1, nullptr));
        // A note in every tempo segment, so passing over notes is exercised.
        for (int i = 0; i < 4096; ++i)
            tracks[0].notes.push_back({i / 512.0 + 1e-4, i / 512.0 + 0.01, 6000, 0.5f});
        testing::install_tracks(engine, std::move(tracks));
        engine.timeline.segments = segments;
        // 0.03 beats, not on a tempo change: about 670 frames.
        const double loop_end = 0.03;
        engine.timeline.loop_on = c.loop;
        engine.timeline.loop_start = 0.0;
        engine.timeline.loop_end = loop_end;
        // The loop starts at beat 0, frame 0, so the frame of loop_end is the length of one cycle
        // in frames.
        const auto cycle = static_cast<double>(frame_at(segments, loop_end));
        testing::start_playing(engine, 0.0);

        std::vector<float> left(2048), right(2048);
        for (int block = 1; block <= 3; ++block) {
            engine.tracks[0].events.clear();
            // Counts allocations made while the scope lives; the block must make none.
            base::testing::AllocationScope scope;
            ASSERT_TRUE(process_block(engine, left, right).has_value());
            EXPECT_EQ(scope.count(), base::testing::no_allocations);
            // The span list ends each block at its capacity, yet the checks below show the
            // position still advances by exactly 2048 frames per block.
            EXPECT_EQ(engine.spans.size(), most_spans);
            const double rendered = 2048.0 * block;
            const double expected =
                position_at_frame(segments, c.loop ? std::fmod(rendered, cycle) : rendered);
            EXPECT_NEAR(current_position(engine), expected, 1e-9) << block;
        }
        // Only without a loop: with one, the loop start's notes are replayed, so next_note does
        // not simply move forward.
        if (!c.loop) {
            // Notes of the passed-over stretch are not played late.
            const double position = current_position(engine);
            const EngineTrack& track = engine.tracks[0];
            ASSERT_LT(track.next_note, track.notes.size());
            // next_note is the first note at or after the position, and the note before it lies
            // behind the position: notes in the passed-over stretch are skipped rather than sent
            // late.
            EXPECT_GE(track.notes[track.next_note].start, position);
            if (track.next_note > 0) {
                EXPECT_LT(track.notes[track.next_note - 1].start, position);
            }
        }
    }
}

}  // namespace
}  // namespace morvalet::engine
