/*
 * Exercises apply_message directly, checking Engine fields afterwards and, where sound matters,
 * the frames that process_block renders. with_track gives most tests a single track with id 1 at
 * index 0. make_state and Listener build a two-track state whose clips use audio id 1. The install
 * tests use them to compare sample for sample an engine left untouched with one that received a
 * new state. Disposals are checked by variant index: 0 Nothing, 1 State, 2 SpentMix, 3 Contents, 4
 * Audio.
 */
#include "engine/messages.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/engine_for_tests.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::engine {
namespace {

using testing::RecordingInstrument;

// The denominator defaults to 1, so beats(3) is three beats and beats(5, 2) is 2.5.
units::RationalParts beats(std::int64_t numerator, std::uint64_t denominator = 1) {
    return {numerator, denominator};
}

// A single track with id 1, a RecordingInstrument and the given gain, installed through the test
// helper.
Engine& with_track(Engine& engine, float gain = 1.0f) {
    std::vector<EngineTrack> tracks;
    tracks.push_back(testing::make_track(1, std::make_unique<RecordingInstrument>(), {}, gain));
    testing::install_tracks(engine, std::move(tracks));
    return engine;
}

// Play at -2 clamps to an anchor of 0. Stop while playing starts a fade. Locate to 5/2 while
// stopped moves the anchor to 2.5 but does not play. PlayAndRecord at 1 with a count-in of 4
// anchors at -3 and cancels the fade.
TEST(TransportMessages, PlayLocateAndPlayAndRecord) {
    Engine engine(48000, 256);
    with_track(engine);
    (void)apply_message(engine, message::Play{beats(-2)});
    EXPECT_TRUE(engine.playing);
    EXPECT_EQ(engine.anchor, 0.0);
    EXPECT_TRUE(engine.automation_resync);

    (void)apply_message(engine, message::Stop{});
    EXPECT_FALSE(engine.playing);
    EXPECT_TRUE(engine.stop_fade.running);
    (void)apply_message(engine, message::Locate{beats(5, 2)});
    EXPECT_FALSE(engine.playing);
    EXPECT_EQ(engine.anchor, 2.5);

    (void)apply_message(engine, message::PlayAndRecord{beats(1), beats(4)});
    EXPECT_TRUE(engine.playing);
    EXPECT_EQ(engine.anchor, -3.0);
    EXPECT_TRUE(engine.count_in_active);
    EXPECT_EQ(engine.count_in_end, 1.0);
    EXPECT_FALSE(engine.stop_fade.running);
    std::vector<float> left(256), right(256);
    // Renders 256-frame blocks until the clock reaches count_in_end at beat 1; by then
    // process_block has ended the count-in.
    while (current_position(engine) < 1.0)
        ASSERT_TRUE(process_block(engine, left, right).has_value());
    EXPECT_FALSE(engine.count_in_active);

    // A position with a zero denominator plays from the start.
    (void)apply_message(engine, message::Play{beats(1, 0)});
    EXPECT_EQ(engine.anchor, 0.0);
}

// The first track's notes start at 0, 2 and 2.5. Locating to 2 gives a next_note of 1, because the
// note at 2 is not strictly before it. Locating to 9/4 then gives 2. The entry for track 77
// matches nothing. The returned Contents holds the track's earlier, empty note list.
TEST(TransportMessages, SeekingSkipsNotesBeforeThePosition) {
    Engine engine(48000, 256);
    with_track(engine);
    auto contents = std::make_unique<ContentsList>();
    contents->push_back(
        {{{0.0, 1.0, 6000, 1.0f}, {2.0, 3.0, 6000, 1.0f}, {2.5, 3.0, 6000, 1.0f}}, {}, 1});
    contents->push_back({{{0.0, 1.0, 6000, 1.0f}}, {}, 77});  // no such track
    (void)apply_message(engine, message::Locate{beats(2)});
    Disposal spent = apply_message(engine, message::ReplaceContents{std::move(contents)});
    EXPECT_EQ(engine.tracks[0].notes.size(), 3u);
    EXPECT_EQ(engine.tracks[0].next_note, 1u);
    ASSERT_EQ(spent.index(), 3u);
    EXPECT_TRUE(std::get<disposal::Contents>(spent).contents->front().notes.empty());
    (void)apply_message(engine, message::Locate{beats(9, 4)});
    EXPECT_EQ(engine.tracks[0].next_note, 2u);
}

// An infinite gain and an inaudible track both end with zero targets, while gain 0.5 at centre pan
// targets 0.5 on each side. Track 42 does not exist and is skipped, and the NaN master gain leaves
// the master target at 1.
TEST(MixMessages, GainPanAndAudible) {
    struct Case {
        float gain;
        float pan;
        bool audible;
        float left;
        float right;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::infinity(), 0.0f, true, 0.0f, 0.0f},
        {0.5f, 0.0f, false, 0.0f, 0.0f},
        {0.5f, 0.0f, true, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        Engine engine(48000, 256);
        with_track(engine);
        message::MixUpdate update;
        update.tracks.push_back({{}, {}, {}, 1, c.gain, c.pan, c.audible});
        update.tracks.push_back({{}, {}, {}, 42, 0.0f, 0.0f, false});
        update.master_gain = std::numeric_limits<float>::quiet_NaN();
        const Disposal spent = apply_message(engine, std::move(update));
        EXPECT_EQ(spent.index(), 2u);
        EXPECT_NEAR(engine.tracks[0].left.target(), c.left, 1e-6);
        EXPECT_NEAR(engine.tracks[0].right.target(), c.right, 1e-6);
        EXPECT_EQ(engine.master_gain.target(), 1.0f);
    }
}

// The first audition lasts 0 s and gets the minimum of 1 frame, and the next fifteen get 0.3 ×
// 48000 = 14400 frames. The seventeenth is refused because 16 are pending, and track 8 is unknown.
TEST(AuditionMessages, SixteenPendingAtMostAndOneFrameAtLeast) {
    Engine engine(48000, 256);
    with_track(engine);
    for (int i = 0; i < 17; ++i)
        (void)apply_message(engine, message::Audition{1, i == 0 ? 0.0 : 0.3, 6000, 1.0f});
    (void)apply_message(engine, message::Audition{8, 0.3, 6000, 1.0f});  // no such track
    ASSERT_EQ(engine.auditions.size(), 16u);
    EXPECT_EQ(engine.auditions[0].frames, 1u);
    EXPECT_EQ(engine.auditions[1].frames, 14400u);
}

// The first PutAudio for id 4 displaces nothing. The second returns the first share as Audio.
// Removing unknown id 5 gives Nothing, and removing id 4 returns the second share and empties the
// table.
TEST(AudioMessages, PutAndRemoveHandSharesBack) {
    Engine engine(48000, 256);
    auto first = std::make_shared<const devices::SampleData>();
    auto second = std::make_shared<const devices::SampleData>();
    EXPECT_EQ(apply_message(engine, message::PutAudio{first, 4}).index(), 0u);
    Disposal replaced = apply_message(engine, message::PutAudio{second, 4});
    ASSERT_EQ(replaced.index(), 4u);
    EXPECT_EQ(std::get<disposal::Audio>(replaced).audio, first);
    EXPECT_EQ(engine.shared_audio.find(4), second.get());
    EXPECT_EQ(apply_message(engine, message::RemoveAudio{5}).index(), 0u);
    Disposal removed = apply_message(engine, message::RemoveAudio{4});
    EXPECT_EQ(std::get<disposal::Audio>(removed).audio, second);
    EXPECT_EQ(engine.shared_audio.size(), 0u);
}

TEST(AudioMessages, TheTableRefusesNewIdsWhenFull) {
    Engine engine(48000, 256);
    auto audio = std::make_shared<const devices::SampleData>();
    // The ids are multiples of 7919, and exactly most_entries of them fill the table.
    for (std::uint64_t id = 0; id < SharedAudioTable::most_entries; ++id) {
        ASSERT_EQ(apply_message(engine, message::PutAudio{audio, id * 7919}).index(), 0u);
    }
    auto newer = std::make_shared<const devices::SampleData>();
    // Id 1 is new and the table is full, so the message's own share comes back untouched.
    Disposal refused = apply_message(engine, message::PutAudio{newer, 1});
    EXPECT_EQ(std::get<disposal::Audio>(refused).audio, newer);
    EXPECT_EQ(apply_message(engine, message::PutAudio{newer, 7919}).index(), 4u);
    EXPECT_EQ(engine.shared_audio.find(7919), newer.get());
    // A share is a copy of the table's own.
    EXPECT_EQ(engine.shared_audio.find_shared(7919), newer);
    EXPECT_EQ(engine.shared_audio.find_shared(7919 * 3 + 1), nullptr);
    // Removing keeps every other entry reachable.
    for (std::uint64_t id = 0; id < SharedAudioTable::most_entries; id += 2)
        engine.shared_audio.remove(id * 7919);
    for (std::uint64_t id = 1; id < SharedAudioTable::most_entries; id += 2) {
        ASSERT_NE(engine.shared_audio.find(id * 7919), nullptr) << id;
    }
    EXPECT_EQ(engine.shared_audio.find_shared(2 * 7919), nullptr);
}

// Resending {1, 3, 0} keeps the planted -10. Changing the second field to 1 resets that level to
// -120 and stores the new selection.
TEST(MeterMessages, AnotherDeviceOfTheSameTrackResetsTheDeviceSpectrum) {
    Engine engine(48000, 256);
    ASSERT_TRUE(engine.device_spectrum.has_value());
    (void)apply_message(engine, message::SelectMeterSource{{1, 3, 0}});
    engine.device_spectrum->levels[2] = -10.0f;
    (void)apply_message(engine, message::SelectMeterSource{{1, 3, 0}});
    EXPECT_EQ(engine.device_spectrum->levels[2], -10.0f);
    (void)apply_message(engine, message::SelectMeterSource{{1, 3, 1}});
    EXPECT_EQ(engine.device_spectrum->levels[2], -120.0f);
    EXPECT_EQ(engine.meter_selection.second, 1u);
}

// Arming with present false clears it. SetMono stores its flag. ResetClipCount zeroes the count
// and clears the clipping flag.
TEST(SimpleMessages, ArmMonoAndClipCount) {
    Engine engine(48000, 256);
    (void)apply_message(engine, message::ArmTrack{true, 9});
    EXPECT_EQ(engine.armed_track, std::optional<std::uint64_t>(9));
    (void)apply_message(engine, message::ArmTrack{false, 9});
    EXPECT_FALSE(engine.armed_track);
    (void)apply_message(engine, message::SetMono{true});
    EXPECT_TRUE(engine.mono);
    engine.clip_count = 5;
    engine.clipping_now = true;
    (void)apply_message(engine, message::ResetClipCount{});
    EXPECT_EQ(engine.clip_count, 0u);
    EXPECT_FALSE(engine.clipping_now);
}

// Installing states ----------------------------------------------------------

// Two tracks: the first with an instrument that only counts frames, a clip
// and a latency-3 effect; the second a clip sent into the first. The
// second's path to the master is held back by delay lines, and the
// metronome through the click delay.
std::unique_ptr<EngineState> make_state(std::uint32_t rate = 48000, std::uint64_t block = 64) {
    auto state = std::make_unique<EngineState>();
    plan::PlaybackPlan timeline_plan;
    timeline_plan.metronome = true;
    state->timeline = build_tempo_segments(timeline_plan, rate, block);
    std::vector<KernelPointer> chain;
    chain.push_back(
        devices::make_effect_blueprint<devices::testing::GainKernel>()->build(rate, block));
    state->tracks.push_back(testing::make_track(
        1, std::make_unique<devices::testing::BareInstrument>(), std::move(chain), 0.5f));
    state->tracks.push_back(testing::make_track(2));
    for (EngineTrack& track : state->tracks) {
        AudioClip clip;
        clip.end = 100.0;
        clip.audio_id = 1;
        track.clips.push_back(clip);
    }
    std::vector<routing::RoutingTrack> wiring(2);
    // Track 1's routing entry carries the latency of 3, and track 2's entry holds its send into
    // track 1 at 0.5.
    wiring[0] = {std::nullopt, {}, {}, 1, 0, 3};
    wiring[1] = {std::nullopt, {{1, 0.5f}}, {}, 2, 0, 0};
    state->routing = routing::order_tracks(wiring, 0, rate, block);
    // Ids 1 and 2 map to indices 0 and 1, matching the order in which the tracks were pushed,
    // because index_of resolves ids through this map.
    routing::index_insert(state->track_map, 1, 0);
    routing::index_insert(state->track_map, 2, 1);
    // The rate must match the engine's: the 44100 test below shows that a state at another rate is
    // refused.
    state->sample_rate = rate;
    state->largest_block = block;
    return state;
}

// A 48000 Hz engine with 64-frame blocks. The order matters: the clips' audio id 1 is put in place
// before the state is installed, and the play from beat 0 comes last.
struct Listener {
    Engine engine{48000, 64};

    Listener() {
        std::vector<float> ramp(48000);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = std::sin(static_cast<float>(i) * 0.05f);
        auto audio = std::make_shared<devices::SampleData>();
        audio->float_channels = {ramp};
        audio->frames = ramp.size();
        audio->rate = 48000;
        (void)apply_message(engine, message::PutAudio{audio, 1});
        (void)apply_message(engine, message::InstallState{make_state()});
        (void)apply_message(engine, message::Play{beats(0)});
    }

    // Renders one block and returns the left channel only.
    std::vector<float> render() {
        std::vector<float> left(64), right(64);
        EXPECT_TRUE(process_block(engine, left, right).has_value());
        return left;
    }
};

// make_state with its song number set, so a play waiting for that song can tell it apart from
// other songs.
std::unique_ptr<EngineState> state_of_song(std::uint64_t song) {
    auto state = make_state();
    state->song = song;
    return state;
}

// In both cases the play names a song that has no installed state yet. For three blocks the engine
// stays silent at position 0 while still reporting playing, and a Stop then starts no fade. Once a
// state of the asked song is installed, the output matches a reference Listener that began at beat
// 0.
TEST(InstallState, APlayWaitsForAStateOfItsSongAndStartsAtItsFirstFrame) {
    struct Case {
        const char* name;
        std::uint64_t asked;                 // the song the play names
        std::vector<std::uint64_t> earlier;  // states installed before that song's
    };
    const Case cases[] = {
        {"the first state of a new engine", 0, {}},
        {"a state of another song first", 2, {1}},
    };
    for (const Case& c : cases) {
        Listener reference;
        Listener waiting;
        Engine fresh(48000, 64);
        // The fresh engine has no Listener constructor behind it, so it borrows the reference's
        // share of audio id 1. The waiting Listener is already playing its own state, so it is
        // stopped first.
        Engine& engine = c.earlier.empty() ? fresh : waiting.engine;
        if (c.earlier.empty()) {
            const SharedAudio audio = reference.engine.shared_audio.find_shared(1);
            (void)apply_message(engine, message::PutAudio{audio, 1});
        } else {
            (void)apply_message(engine, message::Stop{});
        }
        std::vector<float> left(64), right(64);
        (void)apply_message(engine, message::Play{beats(0), c.asked});
        for (std::uint64_t song : c.earlier)
            (void)apply_message(engine, message::InstallState{state_of_song(song)});
        for (int block = 0; block < 3; ++block) {
            ASSERT_TRUE(process_block(engine, left, right).has_value());
            EXPECT_EQ(left, std::vector<float>(64)) << c.name;
            EXPECT_EQ(current_position(engine), 0.0) << c.name;
        }
        EXPECT_TRUE(engine.playing) << c.name << ": the snapshot shows the play asked for";
        (void)apply_message(engine, message::Stop{});
        EXPECT_FALSE(engine.stop_fade.running) << c.name << ": nothing was heard to fade out";
        (void)apply_message(engine, message::Play{beats(0), c.asked});

        (void)apply_message(engine, message::InstallState{state_of_song(c.asked)});
        for (int block = 0; block < 3; ++block) {
            ASSERT_TRUE(process_block(engine, left, right).has_value());
            EXPECT_EQ(left, reference.render()) << c.name << ", block " << block;
        }
    }
}

// The engine runs at 48000 Hz, so a 44100 state comes back as Disposal index 1 with the same
// pointer and both tracks intact, and the engine keeps its own two tracks.
TEST(InstallState, AStateOfAnotherRateComesBackUntouched) {
    Listener listener;
    auto state = make_state(44100);
    EngineState* sent = state.get();
    Disposal refused = apply_message(listener.engine, message::InstallState{std::move(state)});
    ASSERT_EQ(refused.index(), 1u);
    EXPECT_EQ(std::get<disposal::State>(refused).state.get(), sent);
    EXPECT_EQ(sent->tracks.size(), 2u);
    EXPECT_EQ(listener.engine.tracks.size(), 2u);
}

// After three equal blocks, one engine receives a copy of its own state. The returned old state
// has two tracks and the position is unchanged. The new BareInstrument has counted the 3 × 64 =
// 192 frames processed before the install, and the next three blocks match the steady engine
// sample for sample.
TEST(InstallState, ReinstallingTheSameTracksIsInaudible) {
    Listener steady;
    Listener reinstalled;
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(steady.render(), reinstalled.render());
    }
    const double position = current_position(reinstalled.engine);
    Disposal old = apply_message(reinstalled.engine, message::InstallState{make_state()});
    ASSERT_EQ(old.index(), 1u);
    EXPECT_EQ(std::get<disposal::State>(old).state->tracks.size(), 2u);
    EXPECT_DOUBLE_EQ(current_position(reinstalled.engine), position);
    // The instrument's running state went over to the new kernel.
    EXPECT_EQ(
        static_cast<devices::testing::BareInstrument&>(*reinstalled.engine.tracks[0].instrument)
            .processed,
        3u * 64);
    // Effect state, delay lines and the click delay carry on: not a sample
    // differs.
    for (int block = 0; block < 3; ++block) {
        EXPECT_EQ(steady.render(), reinstalled.render()) << block;
    }
}

// Track 1's gain is pushed from 0.5 toward 0, and track 2's send into track 1 toward 0. After one
// block both are mid-ramp. Reinstalling a state with gain 0.5 keeps the current values and only
// resets the targets, so the glide continues.
TEST(InstallState, GainAndSendRampsGlideOnAcrossAnInstall) {
    Listener listener;
    message::MixUpdate update;
    update.tracks.push_back({{}, {}, {}, 1, 0.0f, 0.0f, true});
    update.tracks.push_back({{}, {}, {{1, 0.0f}}, 2, 1.0f, 0.0f, true});
    (void)apply_message(listener.engine, std::move(update));
    listener.render();
    const float gain = listener.engine.tracks[0].left.current();
    ASSERT_GT(gain, 0.0f);
    ASSERT_LT(gain, 0.5f);
    // Reads the current gain of the first send input found in the routing steps, or -1 when there
    // is none.
    const auto send_gain = [](Engine& engine) {
        for (const routing::RoutingStep& step : engine.routing.steps) {
            for (const routing::RoutingInput& input : step.inputs) {
                if (input.send) return input.gain.current();
            }
        }
        return -1.0f;
    };
    const float send = send_gain(listener.engine);
    ASSERT_LT(send, 0.5f);

    (void)apply_message(listener.engine, message::InstallState{make_state()});
    EXPECT_EQ(listener.engine.tracks[0].left.current(), gain);
    EXPECT_FLOAT_EQ(listener.engine.tracks[0].left.target(), 0.5f);
    EXPECT_EQ(send_gain(listener.engine), send);
}

}  // namespace
}  // namespace morvalet::engine
