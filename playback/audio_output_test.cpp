/*
 * Tests the studio side of live audio. This covers opening the output with one retry at the
 * device's own rate, giving up on a device that does not answer in time, polling for snapshots and
 * lost devices, queuing engine messages, comparing meter snapshots and estimating the playhead.
 * Most tests build a Studio: its Playback talks to a FakeAudioDevices table, and its feeder
 * messages land in a channel the test drains. A test can therefore check which feeder messages, by
 * variant index, an opening or a loss sent. The last three tests run a real feeder thread or the
 * system's ALSA devices.
 */
#include "playback/audio_output.hpp"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "hardware/fake_audio_devices.hpp"
#include "hardware/alsa_configuration_for_tests.hpp"
#include "hardware/paced_playback_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"

namespace morvalet::audio {
namespace audio_output_test {

using namespace std::chrono_literals;
using plan::testing::r;

// Saves the SSE control word (MXCSR) on construction and writes it back on destruction. A change
// to the floating-point mode made while rendering on this thread therefore does not carry into
// later tests.
class KeepFloatMode {
public:
    KeepFloatMode() : saved_(_mm_getcsr()) {}
    ~KeepFloatMode() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
};

// A playback over the fake device table, whose feeder is a channel the test
// reads instead of a thread.
struct Studio {
    // Makes the channel first so that both ends can be handed to the private constructor. The
    // sender goes into a feeder handle that has no running thread, and the receiver stays with the
    // test.
    Studio() : Studio(ring::make_channel<feeder::FeederMessage>()) {}

    hardware::FakeStreamState& output_stream() {
        // The fake's open stream, or null if none is open. Throwing turns a test that renders
        // before opening into a test error rather than a null dereference.
        auto* stream = devices->open_output_stream();
        if (!stream) throw std::logic_error("no output is open");
        return *stream;
    }
    // Renders `frames` in chunks, as the device layer would.
    void render(std::size_t frames, std::size_t chunk = 1024) {
        // Renders whole chunks only, so a frame count that is not a multiple of `chunk` is rounded
        // up. For example, render(64) renders one 1024-frame chunk.
        for (std::size_t done = 0; done < frames; done += chunk) output_stream().render_chunk(chunk);
    }
    // Drains every message waiting for the feeder without blocking and returns their variant
    // indices, for comparison with opened_kind and lost_kind.
    std::vector<std::size_t> feeder_kinds() {
        std::vector<std::size_t> kinds;
        while (auto message = to_feeder.try_receive()) kinds.push_back(message->index());
        return kinds;
    }

    // Declared first, so it is destroyed last, after the playback and devices that render. The
    // float mode is restored only once nothing can change it again.
    KeepFloatMode float_mode;
    // Declared before `playback` so that it is already built when the private constructor's
    // initializer passes it to Playback.
    std::shared_ptr<hardware::FakeAudioDevices> devices = std::make_shared<hardware::FakeAudioDevices>();
    ring::Receiver<feeder::FeederMessage> to_feeder;
    Playback playback;

private:
    // An empty std::thread gives a feeder handle whose messages are only read by the test, through
    // `to_feeder`.
    explicit Studio(std::pair<feeder::FeederSender, ring::Receiver<feeder::FeederMessage>> channel)
        : to_feeder(std::move(channel.second)),
          playback(feeder::FeederHandle(std::move(channel.first), feeder::Mailboxes{}, std::thread()), devices) {}
};

// Indices into the FeederMessage variant. The static_asserts stop the build if the variant's order
// changes so that these no longer name OutputOpened and OutputLost.
constexpr std::size_t opened_kind = 18;
constexpr std::size_t lost_kind = 19;
static_assert(std::is_same_v<std::variant_alternative_t<opened_kind, feeder::FeederMessage>, feeder::message::OutputOpened>);
static_assert(std::is_same_v<std::variant_alternative_t<lost_kind, feeder::FeederMessage>, feeder::message::OutputLost>);

// Each case gives the rates the fake reports in turn, then the rate expected to open, the rates
// asked for and the error. With no rates, the first ask at 48000 opens. With {44100}, the device
// names its own rate and a second ask at 44100 opens. With {44100, 48000}, the device changes
// again on the retry, so opening fails after exactly two asks.
TEST(OpenOutput, RetriesOnceAtTheDevicesOwnRate) {
    struct Case {
        std::deque<std::uint32_t> rates;
        std::optional<std::uint32_t> opened;
        std::vector<std::uint32_t> asked;
        std::optional<std::string> error;
    };
    const std::vector<Case> cases{
        {{}, 48000, {48000}, std::nullopt},
        {{44100}, 44100, {48000, 44100}, std::nullopt},
        {{44100, 48000}, std::nullopt, {48000, 44100}, "the device keeps changing its sample rate"},
    };
    for (const Case& c : cases) {
        Studio studio;
        studio.devices->output_rates = c.rates;
        // open_output returns true only when an output is open on return.
        EXPECT_EQ(open_output(studio.playback), c.opened.has_value());
        std::vector<std::uint32_t> asked;
        for (const auto& request : studio.devices->output_requests) {
            asked.push_back(request.preferred_sample_rate);
            // Every request names no device and asks for two channels.
            EXPECT_FALSE(request.device);
            EXPECT_EQ(request.channels, 2);
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(studio.playback.open_error, c.error);
        auto message = studio.to_feeder.try_receive();
        // Only a successful opening tells the feeder, with the rate actually opened, the block
        // size and both rings' capacities.
        if (c.opened) {
            ASSERT_TRUE(message);
            auto* opened = std::get_if<feeder::message::OutputOpened>(&*message);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->rate, *c.opened);
            EXPECT_EQ(opened->block, 2048u);
            EXPECT_EQ(opened->feeder_ring.capacity(), 256u);
            EXPECT_EQ(opened->return_ring.capacity(), 512u);
        } else {
            EXPECT_FALSE(message);
            EXPECT_FALSE(studio.playback.output);
            // A failed opening must close whatever the fake opened at an earlier rate.
            EXPECT_EQ(studio.devices->open_output_stream(), nullptr) << "nothing of a failed opening stays";
        }
    }
}

// The device layer's error text is kept as open_error. A later success clears it, along with
// last_live_setting. A call with the output already open makes no new request, hence two requests
// in all.
TEST(OpenOutput, KeepsTheLayersTextAndClearsItOnSuccess) {
    Studio studio;
    studio.devices->output_errors = {hardware::no_device()};
    EXPECT_FALSE(open_output(studio.playback));
    EXPECT_EQ(studio.playback.open_error, "no audio output is connected");
    studio.playback.last_live_setting = engine::MeterSelection{2, 1, 0};
    EXPECT_TRUE(open_output(studio.playback));
    EXPECT_FALSE(studio.playback.open_error);
    EXPECT_FALSE(studio.playback.last_live_setting);
    EXPECT_TRUE(open_output(studio.playback)) << "an open output stays";
    EXPECT_EQ(studio.devices->output_requests.size(), 2u);

    Studio silent;
    // A null device table means no audio at all: opening fails but sets no error.
    silent.playback.devices = nullptr;
    EXPECT_FALSE(open_output(silent.playback));
    EXPECT_FALSE(silent.playback.open_error);
}

// A device that does not answer its opening holds up nothing: the opening
// goes on off the studio's thread and is given up after the patience; one
// that answers late is taken by a later poll.
TEST(OpenOutput, ADeviceThatDoesNotAnswerIsWaitedForOffTheStudiosThread) {
    Studio studio;
    // The gate holds the fake's opening until release(), standing in for a device that does not
    // answer.
    auto gate = std::make_shared<hardware::OpeningGate>();
    studio.devices->output_gate = gate;
    // A patience of 300 ms is what the error text below reports as 0.3 seconds.
    studio.playback.opening_patience = 300ms;
    // The first call returns false without an error: the opening is still running on its own
    // thread, and opening_output reports that.
    EXPECT_FALSE(open_output(studio.playback));
    EXPECT_FALSE(studio.playback.open_error);
    EXPECT_TRUE(opening_output(studio.playback));
    PollResult ended;
    // eventually repeats the lambda until it returns true; `ended` keeps the result of the poll
    // that saw the opening finish.
    ASSERT_TRUE(base::testing::eventually([&] {
        ended = poll_output(studio.playback);
        return !opening_output(studio.playback);
    }));
    EXPECT_EQ(ended, (PollResult{.redraw = true, .open_failed = true}));
    EXPECT_EQ(studio.playback.open_error, "the device did not answer within 0.3 seconds");
    EXPECT_FALSE(studio.playback.output);
    // While the device still holds that opening, no other one starts.
    EXPECT_FALSE(open_output(studio.playback));
    EXPECT_EQ(studio.playback.open_error, "the device has not answered the last attempt to open it");
    EXPECT_EQ(studio.devices->output_requests.size(), 0u);

    // When it answers at last, what it opened goes with the given-up thread.
    gate->release();
    // given_up is a weak pointer. It expires only once the abandoned thread has ended and dropped
    // the opening.
    ASSERT_TRUE(base::testing::eventually([&] { return studio.playback.given_up.expired(); }));
    ASSERT_TRUE(base::testing::eventually([&] { return studio.devices->open_output_stream() == nullptr; }));
    EXPECT_EQ(studio.devices->output_requests.size(), 1u);
    // The stream that opened late is closed without sending OutputOpened to the feeder.
    EXPECT_TRUE(studio.feeder_kinds().empty()) << "the feeder never heard of it";

    // A device that answers after the first wait, within the patience.
    Studio slow;
    auto late = std::make_shared<hardware::OpeningGate>();
    slow.devices->output_gate = late;
    EXPECT_FALSE(open_output(slow.playback));
    late->release();
    ASSERT_TRUE(base::testing::eventually([&] {
        ended = poll_output(slow.playback);
        return !opening_output(slow.playback);
    }));
    EXPECT_EQ(ended, (PollResult{.redraw = true, .opened = true}));
    EXPECT_TRUE(slow.playback.output);
    EXPECT_FALSE(slow.playback.open_error);
    EXPECT_EQ(slow.feeder_kinds(), (std::vector<std::size_t>{opened_kind}));
    // An output that is already open makes open_output return true without starting another
    // opening.
    EXPECT_TRUE(open_output(slow.playback));
}

TEST(PollOutput, ALostDeviceClosesOutputAndInput) {
    // A healthy poll reports nothing. Once the stream's status says the device is lost, one poll
    // drops the output, the input and monitoring_ready. It also closes the fake stream and sends
    // OutputLost after the earlier OutputOpened. The next poll reports nothing again.
    Studio studio;
    ASSERT_TRUE(open_output(studio.playback));
    studio.playback.input.emplace();
    studio.playback.monitoring_ready = true;
    EXPECT_EQ(poll_output(studio.playback), (PollResult{false, false}));
    studio.output_stream().status->device_lost = true;
    EXPECT_EQ(poll_output(studio.playback), (PollResult{true, true}));
    EXPECT_FALSE(studio.playback.output);
    EXPECT_FALSE(studio.playback.input);
    EXPECT_FALSE(studio.playback.monitoring_ready);
    EXPECT_EQ(studio.devices->open_output_stream(), nullptr);
    EXPECT_EQ(studio.feeder_kinds(), (std::vector<std::size_t>{opened_kind, lost_kind}));
    EXPECT_EQ(poll_output(studio.playback), (PollResult{false, false}));

    // The fake now answers 44100 to the first ask, so the last two requests are 48000 then 44100.
    // The rate learned by an earlier opening is not reused.
    studio.devices->output_rates = {44100};
    ASSERT_TRUE(open_output(studio.playback));
    EXPECT_EQ(studio.devices->output_requests.back().preferred_sample_rate, 44100u);
    EXPECT_EQ(studio.devices->output_requests[studio.devices->output_requests.size() - 2].preferred_sample_rate,
              48000u)
        << "each opening starts at 48000 again";
}

// The test's own pointer gives a use count of 1. After 300 sends the count is 257, so 256 messages
// sit in the control ring and the other 44 were released on this thread. This matches the room of
// 256 once the ring is drained.
TEST(SendMessage, QueuesWhatTheRingHoldsAndReleasesTheRestHere) {
    Studio studio;
    auto audio = std::make_shared<const devices::SampleData>();
    send_message(studio.playback, engine::message::PutAudio{audio, 1});
    EXPECT_EQ(audio.use_count(), 1) << "without an output the message is dropped";

    ASSERT_TRUE(open_output(studio.playback));
    for (std::uint64_t id = 0; id < 300; ++id) send_message(studio.playback, engine::message::PutAudio{audio, id});
    EXPECT_EQ(audio.use_count(), 257);
    // PutAudio is not a transport message, so no transport time is recorded.
    EXPECT_FALSE(studio.playback.output->transport_sent);
    // Rendering one 1024-frame chunk lets the callback drain the control ring, so its room is back
    // to the full 256.
    studio.render(64);
    EXPECT_EQ(studio.playback.output->control_producer.room(), 256u);
}

TEST(PollOutput, ATransportMessageWaitsForASnapshotMadeAfterIt) {
    Studio studio;
    ASSERT_TRUE(open_output(studio.playback));
    studio.render(1024);  // a snapshot made before the message
    send_message(studio.playback, engine::message::Play{{0, 1}});
    ASSERT_TRUE(studio.playback.output->transport_sent);
    const auto sent = *studio.playback.output->transport_sent;
    // The wait for a newer snapshot is bounded: awaiting_transport is still true 100 ms after the
    // send, but false at 300 ms.
    EXPECT_TRUE(awaiting_transport(studio.playback, sent + 100ms));
    EXPECT_FALSE(awaiting_transport(studio.playback, sent + 300ms));
    // The poll redraws for the snapshot rendered before the Play, but keeps transport_sent because
    // that snapshot predates the message. Only after the next render is it cleared, with playing
    // seen.
    EXPECT_TRUE(poll_output(studio.playback).redraw);
    EXPECT_TRUE(studio.playback.output->transport_sent);
    studio.render(1024);
    poll_output(studio.playback);
    EXPECT_FALSE(studio.playback.output->transport_sent);
    EXPECT_TRUE(studio.playback.output->snapshot.playing);
}

TEST(PollOutput, KeepsOnlyTheNewestSnapshot) {
    Studio studio;
    ASSERT_TRUE(open_output(studio.playback));
    // Fifteen 1024-frame chunks and one 2000-frame chunk queue snapshots. One poll takes them all
    // and keeps the last: block 2000 and frames 15360 + 2000 = 17360. It also empties the meter
    // ring.
    studio.render(15 * 1024);
    studio.output_stream().render_chunk(2000);
    const auto before = Clock::now();
    EXPECT_TRUE(poll_output(studio.playback).redraw);
    EXPECT_EQ(studio.playback.output->snapshot.block_frames, 2000u);
    EXPECT_EQ(studio.playback.output->snapshot.frames, 15 * 1024 + 2000);
    EXPECT_GE(studio.playback.output->snapshot_received, before);
    EXPECT_EQ(studio.playback.output->meter_consumer.waiting(), 0u);
    EXPECT_FALSE(poll_output(studio.playback).redraw) << "nothing arrived";
}

// Values sit near the edges the cases probe: peaks below a level that a rise to 0.001 reaches,
// loudness far below the gate, and a spectrum bin at -120 that a fall to -130 does not change.
MeterSnapshot some_snapshot() {
    MeterSnapshot snapshot = empty_meter_snapshot;
    snapshot.track_peak_count = 2;
    snapshot.track_peaks[0] = {11, 0.5f, 1e-9f};
    snapshot.master_peak_left = snapshot.master_peak_right = 0.0002f;
    snapshot.track_peaks[1] = {12, 0.5f, 0.25f};
    snapshot.load_count = 1;
    snapshot.loads[0] = {engine::MeteredKind::master_device, 99, 3, 0.1f};
    snapshot.meter_count = 1;
    snapshot.meters[0] = {engine::MeteredKind::track_device, 12, 0, 0.5f};
    snapshot.momentary = snapshot.short_term = -460.7f;
    snapshot.integrated = -24.5f;
    snapshot.master_spectrum[3] = -120.0f;
    snapshot.selection = {2, 4, 0};
    snapshot.instant = Instant{5, 0};
    return snapshot;
}

// Each case changes one field of the fixture, and `same` says whether same_meters must still call
// the two equal. The instant, frames, load values and entries past the counts do not count. Values
// that are drawn do count.
TEST(SameMeters, ComparesWhatIsDrawnAndListsUpToTheirCounts) {
    struct Case {
        const char* change;
        void (*apply)(MeterSnapshot&);
        bool same;
    };
    const Case cases[] = {
        {"nothing", [](MeterSnapshot&) {}, true},
        {"the instant", [](MeterSnapshot& s) { s.instant = Instant{6, 1}; }, true},
        {"past the count", [](MeterSnapshot& s) { s.track_peaks[2].left = 1.0f; }, true},
        {"a master entry's track word", [](MeterSnapshot& s) { s.loads[0].track = 1; }, true},
        // These move with every block, silent or not.
        {"the frames rendered", [](MeterSnapshot& s) { s.frames += 1024; }, true},
        {"a load's value", [](MeterSnapshot& s) { s.loads[0].value = 0.2f; }, true},
        {"a meter's value", [](MeterSnapshot& s) { s.meters[0].value = 0.2f; }, false},
        {"peaks fading below the meters' floor",
         [](MeterSnapshot& s) {
             s.track_peaks[0].right = 1e-15f;
             s.master_peak_right = 0.0009f;
         },
         true},
        {"a peak rising to the floor", [](MeterSnapshot& s) { s.master_peak_left = 0.001f; }, false},
        {"loudness fading far below the gate", [](MeterSnapshot& s) { s.momentary = s.short_term = -460.6f; }, true},
        {"loudness rising to the gate", [](MeterSnapshot& s) { s.momentary = -70.0f; }, false},
        {"the integrated loudness", [](MeterSnapshot& s) { s.integrated = -23.0f; }, false},
        {"a master selection's second word", [](MeterSnapshot& s) { s.selection.second = 1; }, true},
        {"a peak", [](MeterSnapshot& s) { s.track_peaks[1].right = 0.0f; }, false},
        {"a count", [](MeterSnapshot& s) { s.track_peak_count = 1; }, false},
        {"a master entry's place", [](MeterSnapshot& s) { s.loads[0].device = 4; }, false},
        {"the entry's kind", [](MeterSnapshot& s) { s.loads[0].kind = engine::MeteredKind::track_device; }, false},
        {"the selection", [](MeterSnapshot& s) { s.selection = {1, 4, 0}; }, false},
        {"the position", [](MeterSnapshot& s) { s.position = 1.0; }, false},
        {"the spectrum", [](MeterSnapshot& s) { s.master_spectrum[95] = -3.0f; }, false},
        {"a spectrum bin fading below the floor", [](MeterSnapshot& s) { s.master_spectrum[3] = -130.0f; }, true},
    };
    for (const Case& c : cases) {
        MeterSnapshot changed = some_snapshot();
        c.apply(changed);
        EXPECT_EQ(same_meters(some_snapshot(), changed), c.same) << c.change;
    }
    // same_item tells apart selections that differ in the third word. Selections with the first
    // word 5 are treated as the same even though both other words differ.
    const engine::MeterSelection track_device{1, 7, 2};
    EXPECT_FALSE(same_item(track_device, engine::MeterSelection{1, 7, 3}));
    EXPECT_TRUE(same_item(engine::MeterSelection{5, 1, 1}, engine::MeterSelection{5, 2, 2}));
}

// With 2 beats a second and 0.05 s of latency, the estimate is position + (elapsed - 0.05) × 2.
// For example, 0.1 s gives 4.1, a time 0.5 s before the snapshot gives 2.9, and 7.9 after 0.25 s
// reaches 8.3 and wraps into the 4 to 8 loop as 4.3. At 0 s the raw 3.9 is held at 4.0, wrapped to
// 7.9 or left as it is, by loop mode.
TEST(EstimatePlayhead, MovesOnFromTheSnapshotWithinTheLoop) {
    const Clock::time_point at = Clock::time_point{} + 100h;
    struct Case {
        double elapsed;  // seconds since the snapshot
        double position;
        bool playing;
        LoopRange loop;
        double expected;
    };
    // Two beats a second; 0.05 s of latency in all.
    const Case cases[] = {
        {0.1, 4.0, false, {}, 4.0},
        {0.1, 4.0, true, {}, 4.1},
        {1.0, 4.0, true, {}, 4.4},  // held to 0.25 s
        {-0.5, 4.0, true, {}, 2.9},
        {0.25, 7.9, true, {4.0, 8.0, 0}, 4.3},
        {0.0, 4.0, true, {4.0, 8.0, 0}, 4.0},  // held at the start
        {0.0, 4.0, true, {4.0, 8.0, 1}, 7.9},  // wrapped back to the end
        {0.0, 4.0, true, {4.0, 8.0, 2}, 3.9},  // no loop
        {0.25, 8.5, true, {4.0, 8.0, 0}, 8.9},  // outside the loop
    };
    for (const Case& c : cases) {
        PlayheadInputs inputs;
        inputs.instant = at;
        inputs.position = c.position;
        inputs.output_latency = 0.02;
        inputs.device_latency = 0.03;
        inputs.beats_per_second = 2.0;
        inputs.playing = c.playing;
        const auto now = at + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(c.elapsed));
        EXPECT_NEAR(estimate_playhead(inputs, now, c.loop), c.expected, 1e-9)
            << c.elapsed << " " << c.position << " mode " << c.loop.mode;
    }
    // Without an instant the position is returned unchanged, whatever the time.
    EXPECT_EQ(estimate_playhead({std::nullopt, 2.0, 0.0, 0.0, 2.0, true}, at, {}), 2.0);
}

// plugin_statuses copies the feeder's map as it is. running_plugins keeps only the ids whose kind
// is running, as an ordered set.
TEST(PluginStatuses, CopiesTheFeedersMapAndItsRunningDevices) {
    Studio studio;
    EXPECT_TRUE(plugin_statuses(studio.playback).empty());
    using Kind = feeder::PluginStatus::Kind;
    std::map<model::ObjectId, feeder::PluginStatus> statuses{{{1, 3}, {Kind::running, ""}},
                                                             {{1, 1}, {Kind::failed, "gone"}},
                                                             {{1, 2}, {Kind::running, ""}},
                                                             {{2, 1}, {Kind::starting, ""}}};
    studio.playback.feeder.mailboxes().plugin_status->replace(statuses);
    EXPECT_EQ(plugin_statuses(studio.playback), statuses);
    EXPECT_EQ(running_plugins(studio.playback), (std::set<model::ObjectId>{{1, 2}, {1, 3}}));
}

TEST(Playback, PlaysASongFromTheFeederIntoTheDevice) {
    KeepFloatMode float_mode;
    auto devices = std::make_shared<hardware::FakeAudioDevices>();
    // A real feeder thread, so the song, the play and the audio pass through the same path as in
    // the studio.
    auto feeder = feeder::start(nullptr);
    ASSERT_TRUE(feeder);
    Playback playback(std::move(*feeder), devices);
    ASSERT_TRUE(open_output(playback));

    plan::testing::Song song;
    const auto track = song.track();
    song.device(track, model::DeviceKind::synth);
    song.notes(track, {{{}, 6900, r(0), r(4)}}, r(0), r(4));
    playback.feeder.send(feeder::message::Song{std::make_unique<model::ProjectRecord>(song.record), 1});
    // Play at once: the engine holds the play until the feeder's first
    // state is in, so the note at beat 0 is not already behind the playhead.
    send_message(playback, engine::message::Play{{0, 1}, 1});
    auto& stream = *devices->open_output_stream();
    std::int64_t rendered = 0;
    std::optional<std::int64_t> first_sound;
    // Renders 256 frames every 2 ms until a left-channel sample is non-zero, noting the frame at
    // which sound first appears.
    base::testing::eventually([&] {
        const auto chunk = stream.render_chunk(256);
        for (std::size_t f = 0; f < chunk[0].size() && !first_sound; ++f)
            if (chunk[0][f] != 0.0f) first_sound = rendered + static_cast<std::int64_t>(f);
        rendered += static_cast<std::int64_t>(chunk[0].size());
        return first_sound.has_value();
    }, 2ms);
    ASSERT_TRUE(first_sound) << "the synth's note reaches the device";
    // Further rendering ensures a snapshot made after the note's onset is waiting for the poll.
    for (int i = 0; i < 20; ++i) stream.render_chunk(512);
    poll_output(playback);
    const MeterSnapshot& snapshot = playback.output->snapshot;
    EXPECT_TRUE(snapshot.playing);
    EXPECT_GT(snapshot.track_peaks[0].left, 0.0f);
    // The song's clock started where the sound did: beat 0 was heard.
    const double beats_per_frame = song.record.tempo_map.tempo / 60.0 / 48000.0;
    // The song's position should equal the frames rendered since the first sound, in beats, within
    // 32 frames' worth.
    EXPECT_NEAR(snapshot.position, static_cast<double>(snapshot.frames - *first_sound) * beats_per_frame,
                32 * beats_per_frame);
}

using hardware::testing::AlsaConfiguration;

TEST(Playback, RunsOnTheSystemsDefaultDevice) {
    hardware::testing::PacedPlayback device;
    // The system's devices are opened through ALSA using the configuration the paced device
    // supplies.
    AlsaConfiguration alsa(device.configuration());
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    Playback playback(feeder::FeederHandle(std::move(sender), feeder::Mailboxes{}, std::thread()),
                      hardware::system_audio_devices());
    // The system's devices open on a thread of their own, which a busy
    // machine may keep longer than the first wait.
    ASSERT_TRUE(base::testing::eventually([&] { return open_output(playback); }, 10ms))
        << playback.open_error.value_or("");
    // The first snapshot from the real audio thread is what makes a poll report a redraw.
    const bool arrived = base::testing::eventually([&] { return poll_output(playback).redraw; }, 10ms);
    EXPECT_TRUE(arrived) << "the audio thread sends snapshots";
    EXPECT_GT(playback.output->stream->status()->latency_ns.load(), 0u);
    EXPECT_FALSE(poll_output(playback).output_lost);
}

// ALSA's file device writing into a pipe that nobody reads: its opening
// waits for a reader, as a sound server that does not answer keeps it.
TEST(Playback, ADeviceThatHangsInItsOpenIsGivenUp) {
    // The studio ignores SIGPIPE, as every program writing to pipes must: a
    // busy machine may keep the closing thread writing after the reader left.
    ::signal(SIGPIPE, SIG_IGN);
    base::testing::TemporaryFolder folder;
    const auto pipe = folder.path() / "nobody-reads";
    // A FIFO that nobody reads. Opening it for writing blocks, which is what keeps the device's
    // opening stuck.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // ALSA's file plugin writes raw frames to the FIFO, with a null slave as the actual device.
    AlsaConfiguration alsa("pcm.!default { type file slave.pcm { type null } file \"" + pipe.native() +
                           "\" format raw }\n");
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    Playback playback(feeder::FeederHandle(std::move(sender), feeder::Mailboxes{}, std::thread()),
                      hardware::system_audio_devices());
    playback.opening_patience = 500ms;
    EXPECT_FALSE(open_output(playback));
    ASSERT_TRUE(base::testing::eventually([&] { return poll_output(playback).open_failed; }, 10ms));
    // The 500 ms patience shows up in the message as 0.5 seconds.
    EXPECT_EQ(playback.open_error, "the device did not answer within 0.5 seconds");
    EXPECT_FALSE(playback.output);

    // A reader lets the device go on; what it opened is closed on its own
    // thread, which reads nothing more of the pipe once it has ended.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Each try drains the pipe without blocking, so the late-opened device's writes never fill it,
    // until the abandoned opening thread has ended.
    const bool ended = base::testing::eventually([&] {
        char buffer[65536];
        while (::read(reader, buffer, sizeof buffer) > 0) {
        }
        return playback.given_up.expired();
    });
    ::close(reader);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace morvalet::audio
