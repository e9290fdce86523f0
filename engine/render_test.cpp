/*
 * Tests rendering through process_block by building an Engine with a sample rate and block size,
 * installing tracks through the testing helpers, rendering blocks and checking output samples,
 * peaks, counters and spectra. They cover track gain and pan, the zeroing of non-finite samples,
 * the output stage (mono fold, clip counting, master gain glide), the device spectrum tap, the
 * armed track's captured input, sidechains and audio clip playback. Clip tests use a fixture that
 * starts the transport at beat 0 with one clip on one track.
 */
#include "engine/render.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/engine_for_tests.hpp"

namespace morvalet::engine {
namespace {

using testing::RecordingInstrument;

// Used to turn a frame position into beats for the fade-in expectation: 48000 frames per second
// times half a second per beat.
constexpr double frames_per_beat = 24000.0;  // 120 beats per minute at 48000 Hz

struct Output {
    std::vector<float> left;
    std::vector<float> right;
};

// The buffers start zeroed; a failed block marks the test failed but still returns what was
// written.
Output render(Engine& engine, std::size_t n) {
    Output out{std::vector<float>(n), std::vector<float>(n)};
    EXPECT_TRUE(process_block(engine, out.left, out.right).has_value());
    return out;
}

// The tests below expect this level as the constant sample on both sides at unity gain and centre
// pan.
KernelPointer source(float level) {
    auto kernel = std::make_unique<RecordingInstrument>();
    kernel->level = level;
    return kernel;
}

void install_one(Engine& engine, EngineTrack track) {
    std::vector<EngineTrack> tracks;
    tracks.push_back(std::move(track));
    testing::install_tracks(engine, std::move(tracks));
}

TEST(TrackRender, GainAndPan) {
    struct Case {
        float gain;
        float pan;
        float left;
        float right;
    };
    // Pan keeps power: at centre each side gets the level, at either extreme one side gets √2
    // times it (0.5 becomes about 0.707) and the other none, so the squares sum to 0.5 in every
    // case.
    const Case cases[] = {
        {1.0f, 0.0f, 0.5f, 0.5f},
        {0.5f, 0.0f, 0.25f, 0.25f},
        {1.0f, -1.0f, 0.5f * std::numbers::sqrt2_v<float>, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.5f * std::numbers::sqrt2_v<float>},
    };
    for (const Case& c : cases) {
        Engine engine(48000, 256);
        install_one(engine, testing::make_track(1, source(0.5f), {}, c.gain, c.pan));
        const Output out = render(engine, 256);
        EXPECT_NEAR(out.left[100], c.left, 1e-6) << c.gain << " " << c.pan;
        EXPECT_NEAR(out.right[100], c.right, 1e-6) << c.gain << " " << c.pan;
        // With a constant signal and no master devices, the track peak and the master peak equal
        // the output sample.
        EXPECT_NEAR(engine.tracks[0].peak_left, c.left, 1e-6);
        EXPECT_NEAR(engine.master_peak_right, c.right, 1e-6);
    }
}

// The first device fills the buffer with infinity or NaN; since every output sample must be
// exactly 0, the bad values are cleared before the gain device multiplies them and before the peak
// is taken.
TEST(TrackRender, NonFiniteSamplesBecomeZeroAfterEveryDevice) {
    for (const float bad :
         {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        Engine engine(48000, 256);
        std::vector<KernelPointer> chain;
        chain.push_back(std::make_unique<testing::Overwrite>(bad));
        chain.push_back(
            devices::make_effect_blueprint<devices::testing::GainKernel>()->build(48000, 256));
        install_one(engine, testing::make_track(1, source(0.5f), std::move(chain)));
        const Output out = render(engine, 256);
        for (std::size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(out.left[i], 0.0f) << i;
            ASSERT_EQ(out.right[i], 0.0f) << i;
        }
        EXPECT_EQ(engine.tracks[0].peak_left, 0.0f);
    }
}

TEST(TrackRender, ThePeakPassesOverNotANumber) {
    Engine engine(48000, 64);
    install_one(engine, testing::make_track(1, source(0.5f), {}));
    render(engine, 64);
    EXPECT_FLOAT_EQ(engine.tracks[0].peak_left, 0.5f);
    // A NaN from the instrument itself is cleaned up before the peak too.
    static_cast<RecordingInstrument&>(*engine.tracks[0].instrument).level =
        std::numeric_limits<float>::quiet_NaN();
    // Clearing the peak makes the check meaningful: a NaN reaching the peak would fail EXPECT_EQ
    // against 0.
    engine.tracks[0].peak_left = 0.0f;
    const Output out = render(engine, 64);
    EXPECT_EQ(engine.tracks[0].peak_left, 0.0f);
    EXPECT_EQ(out.left[10], 0.0f);
}

// Hard left gives the left 0.5·√2 and the right 0; the mono fold averages them to 0.25·√2 on both
// sides.
TEST(OutputStage, MonoClipCountAndMasterGain) {
    Engine engine(48000, 128);
    install_one(engine, testing::make_track(1, source(0.5f), {}, 1.0f, -1.0f));
    engine.mono = true;
    Output out = render(engine, 128);
    // Only the left carries the signal: half of it on both sides.
    EXPECT_NEAR(out.left[5], 0.25f * std::numbers::sqrt2_v<float>, 1e-6);
    EXPECT_EQ(out.left[5], out.right[5]);
    engine.mono = false;

    // Two clipping renders in a row count once; a pause and a restart twice.
    static_cast<RecordingInstrument&>(*engine.tracks[0].instrument).level = 1.0f;
    // At level 1 and hard left the left reaches √2, above 1, so these renders clip; at 0.1 it is
    // about 0.14 and does not.
    render(engine, 128);
    render(engine, 128);
    EXPECT_EQ(engine.clip_count, 1u);
    static_cast<RecordingInstrument&>(*engine.tracks[0].instrument).level = 0.1f;
    render(engine, 128);
    static_cast<RecordingInstrument&>(*engine.tracks[0].instrument).level = 1.0f;
    render(engine, 128);
    EXPECT_EQ(engine.clip_count, 2u);

    // The master gain glides over 10 ms.
    engine.master_gain.set_target(0.0f);
    out = render(engine, 128);
    EXPECT_LT(out.left[127], out.left[0]);
    EXPECT_GT(out.left[127], 0.0f);
    // Six renders of 128 frames each since the engine was built.
    EXPECT_EQ(engine.frames_rendered, 6 * 128);
}

// The middle master device writes a constant 0.25 and the last writes 0, so only a tap after the
// middle device can show energy; master_times gets one accumulator per device.
TEST(OutputStage, TheSelectedMasterDeviceFeedsTheDeviceSpectrum) {
    Engine engine(48000, 2048);
    ASSERT_TRUE(engine.device_spectrum.has_value());
    engine.master_devices.push_back(std::make_unique<testing::Overwrite>(0.0f));
    engine.master_devices.push_back(std::make_unique<testing::Overwrite>(0.25f));
    engine.master_devices.push_back(std::make_unique<testing::Overwrite>(0.0f));
    engine.master_times.resize(3);
    engine.meter_selection = {2, 1, 0};
    for (int i = 0; i < 4; ++i) render(engine, 2048);
    // A constant 0.25 shows in the lowest bin; the final output is silent.
    EXPECT_GT(engine.device_spectrum->levels[0], -40.0f);
    EXPECT_LE(engine.master_spectrum->levels[0], -119.0f);
}

// Track id 2 is at index 1; 40 of the 64 frames are captured, so frame 40 onward is silent, track
// 0 stays silent, and the captured count is used up by the render.
TEST(TrackRender, TheArmedTrackPlaysTheCapturedInput) {
    Engine engine(48000, 64);
    std::vector<EngineTrack> tracks;
    tracks.push_back(testing::make_track(1));
    tracks.push_back(testing::make_track(2));
    testing::install_tracks(engine, std::move(tracks));
    engine.armed_track = 2;
    for (std::size_t i = 0; i < 40; ++i) {
        engine.capture_left[i] = 0.25f;
        engine.capture_right[i] = -0.25f;
    }
    engine.captured_frames = 40;
    const Output out = render(engine, 64);
    EXPECT_FLOAT_EQ(out.left[39], 0.25f);
    EXPECT_FLOAT_EQ(out.right[39], -0.25f);
    EXPECT_EQ(out.left[40], 0.0f);
    EXPECT_EQ(engine.tracks[0].peak_left, 0.0f);
    EXPECT_FLOAT_EQ(engine.tracks[1].peak_left, 0.25f);
    EXPECT_EQ(engine.captured_frames, 0u);
}

// Writes its sidechain's left channel over both of its own.
class SidechainCopy final : public devices::Kernel {
public:
    // `heard` records whether this call got a sidechain; the copy stops at the shorter of the
    // block and the sidechain buffer.
    void process(devices::ProcessContext& context) override {
        heard = context.sidechain.has_value();
        if (!heard) return;
        for (std::size_t i = 0; i < context.frames() && i < context.sidechain->left.size(); ++i) {
            context.left[i] = context.sidechain->left[i];
            context.right[i] = context.sidechain->left[i];
        }
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(SidechainCopy); }
    bool heard = false;
};

// Track 2 has no instrument, so its output comes only from its devices copying track 1's 0.5; the
// master sums both tracks to 1.0. Only the device at index 0 gets the sidechain, as the second
// device's flag stays false.
TEST(TrackRender, ADeviceHearsItsSidechainSource) {
    Engine engine(48000, 128);
    std::vector<EngineTrack> tracks;
    tracks.push_back(testing::make_track(1, source(0.5f)));
    std::vector<KernelPointer> chain;
    chain.push_back(std::make_unique<SidechainCopy>());
    chain.push_back(std::make_unique<SidechainCopy>());
    tracks.push_back(testing::make_track(2, nullptr, std::move(chain)));
    tracks[1].sidechain =
        SidechainPart{{0, std::nullopt}, std::vector<float>(128), std::vector<float>(128)};
    std::vector<routing::RoutingTrack> wiring(2);
    wiring[1].sidechain_sources = {1};
    testing::install_tracks(engine, std::move(tracks), wiring);
    ASSERT_FALSE(engine.routing.degraded);
    const Output out = render(engine, 128);
    EXPECT_FLOAT_EQ(engine.tracks[1].peak_left, 0.5f);
    EXPECT_FALSE(static_cast<SidechainCopy&>(*engine.tracks[1].devices[1]).heard);
    EXPECT_FLOAT_EQ(out.left[64], 1.0f);
}

// Clips ---------------------------------------------------------------------

SharedAudio recording(std::vector<std::vector<float>> channels, std::uint32_t rate = 48000) {
    // Needs at least one channel; the frame count comes from the first.
    auto audio = std::make_shared<devices::SampleData>();
    audio->frames = channels.front().size();
    audio->float_channels = std::move(channels);
    audio->rate = rate;
    return audio;
}

// Blocks of 2048 frames; the clip's audio is stored under its audio_id and playback starts at beat
// 0.
struct ClipFixture {
    Engine engine{48000, 2048};

    explicit ClipFixture(AudioClip clip, SharedAudio audio) {
        EngineTrack track = testing::make_track(1);
        track.clips.push_back(clip);
        install_one(engine, std::move(track));
        engine.shared_audio.put(clip.audio_id, std::move(audio));
        testing::start_playing(engine, 0.0);
    }
};

// Start and end are in beats; at 24000 frames per beat, 4 beats match the 96000-frame recordings
// below. Id 3 is the one the absent-recording test removes.
AudioClip clip_of(double start, double end, double offset = 0.0) {
    AudioClip clip;
    clip.start = start;
    clip.end = end;
    clip.audio_id = 3;
    clip.offset = offset;
    return clip;
}

// 2 ms is 96 frames at 48000 Hz, so the start ramp reaches 0.5 at frame 48 and full level at 96.
TEST(ClipRender, TheStartRampsOver2msAndAFadeInIsAQuarterSine) {
    ClipFixture plain(clip_of(0.0, 4.0), recording({std::vector<float>(96000, 1.0f)}));
    Output out = render(plain.engine, 256);
    EXPECT_EQ(out.left[0], 0.0f);
    EXPECT_NEAR(out.left[48], 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(out.left[96], 1.0f);
    EXPECT_FLOAT_EQ(out.right[200], 1.0f);

    AudioClip faded = clip_of(0.0, 4.0);
    faded.fade_in = 1.0;
    ClipFixture fading(faded, recording({std::vector<float>(96000, 1.0f)}));
    for (int block = 0; block < 6; ++block) out = render(fading.engine, 2048);  // to frame 12288
    // The sixth block starts at frame 10240, so frame 100 of it lies (10240 + 100) / 24000 ≈ 0.43
    // beats into the one-beat fade, where the gain is sin(p·π/2).
    const double p = (12288.0 - 2048.0 + 100.0) / frames_per_beat;
    EXPECT_NEAR(out.left[100], std::sin(p * std::numbers::pi / 2), 1e-5);
}

// 16384 over the int16 full scale of 32768 reads as 0.5, and the single channel plays on both
// sides.
TEST(ClipRender, MonoAndSixteenBitRecordings) {
    auto int16 = std::make_shared<devices::SampleData>();
    int16->format = devices::SampleFormat::int16;
    int16->int16_channels = {std::vector<std::int16_t>(4800, 16384)};
    int16->frames = 4800;
    int16->rate = 48000;
    ClipFixture fixture(clip_of(0.0, 1.0), int16);
    const Output out = render(fixture.engine, 256);
    EXPECT_FLOAT_EQ(out.left[200], 0.5f);
    EXPECT_FLOAT_EQ(out.right[200], 0.5f);
}

TEST(ClipRender, AOneFrameRecordingPlaysNothing) {
    ClipFixture fixture(clip_of(0.0, 1.0), recording({{1.0f}}));
    const Output out = render(fixture.engine, 256);
    for (float s : out.left) ASSERT_EQ(s, 0.0f);
}

// At 0.5 seconds per beat, beat 2 maps to one second into the recording at either song tempo, so
// the sample read there is 1.0.
TEST(ClipRender, ABeatLockedClipReadsBySecondsPerBeat) {
    // A ramp recording: sample i holds i / 48000, so a sample's value is its
    // time in seconds.
    std::vector<float> ramp(5 * 48000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 48000.0f;
    for (const double tempo_scale : {1.0, 2.0}) {
        AudioClip clip = clip_of(0.0, 8.0);
        clip.beat_locked = true;
        clip.seconds_per_beat = 0.5;
        ClipFixture fixture(clip, recording({ramp, ramp}));
        // Twice as fast a song: its segments run at twice the beats per frame.
        for (TempoSegment& s : fixture.engine.timeline.segments) s.beats_per_frame *= tempo_scale;
        testing::start_playing(fixture.engine, 2.0);
        const Output out = render(fixture.engine, 256);
        // Two beats in: one second into the recording, whatever the tempo.
        EXPECT_NEAR(out.left[0], 1.0f, 1e-4) << tempo_scale;
    }
}

// Removing the audio after installation must leave the clip silent without failing the block.
TEST(ClipRender, AnAbsentRecordingIsSkipped) {
    ClipFixture fixture(clip_of(0.0, 1.0), recording({std::vector<float>(4800, 1.0f)}));
    fixture.engine.shared_audio.remove(3);
    const Output out = render(fixture.engine, 256);
    EXPECT_EQ(out.left[200], 0.0f);
}

}  // namespace
}  // namespace morvalet::engine
