/*
 * Tests the offline render of a song record into two float channels. It checks where the render
 * stops and how loop ranges, output latency and reverb tails set its length. It also checks that
 * the samples match from run to run and across thread counts, that progress and cancellation are
 * reported, and that songs too long or plug-ins that cannot run fail before any audio. Songs are
 * built with the plan fixture's Song, whose record goes to render with a progress span; the
 * result's frame count, channels and loudest track are then checked, mostly through peak levels
 * over beat ranges.
 */
#include "playback/offline_render.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "base/allocation_counter_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "model/device.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "playback/wav_export.hpp"

namespace morvalet::offline {
namespace {

using model::DeviceKind;
using model::ObjectId;
using model::ParameterValue;
using plan::testing::r;
using plan::testing::Song;

// Largest magnitude over frames [from, to).
float peak(const Rendered& out, std::uint64_t from, std::uint64_t to) {
    // Starts at zero, so an empty range, or one lying wholly past the render, gives 0; the loop
    // also stops at out.frames, so `to` may lie beyond the end.
    float level = 0;
    for (std::uint64_t i = from; i < to && i < out.frames; ++i)
        level = std::max({level, std::fabs(out.left[i]), std::fabs(out.right[i])});
    return level;
}

// Half a second per beat, so this is a rate of 48000 frames a second, the rate the ffprobe test
// reads back from the written file.
constexpr std::uint64_t frames_per_beat = 24000;  // at 120 beats per minute

// A synth track playing one note in beats 0..1 and one in beats 5..6 of a
// clip that ends at beat 8; the synth lets go quickly.
struct SynthSong : Song {
    ObjectId lead;
    SynthSong() {
        lead = track();
        auto& synth = device(lead, DeviceKind::synth);
        set(synth, "release", ParameterValue::number(0.05));
        // Notes lie in a clip from beat 0 lasting 8 beats, so the song itself is 8 * 24000 =
        // 192000 frames long.
        notes(lead, {{.pitch = 6000, .start = r(0), .length = r(1)},
                     {.pitch = 6700, .start = r(5), .length = r(1)}},
              r(0), r(8));
    }
};

// A progress span from 0 to 1 covers the process's whole progress; tests that check progress call
// render directly with another span.
base::Result<Rendered, exporting::ExportError> render_song(const Song& song, RenderInputs inputs = {}) {
    return render(inputs, song.record, 0, 1);
}

TEST(OfflineRender, StopsAtTheSongEndWhenNothingRingsAndPlaysThroughTheLoop) {
    SynthSong song;
    // A loop inside the song must not make the export wrap round it.
    song.record.loop_enabled = true;
    song.record.loop_range = {r(0), r(4)};
    auto out = render_song(song);
    ASSERT_TRUE(out.has_value());
    // 8 beats * 24000 = 192000 frames: once the synth has released nothing rings past beat 8, so
    // no tail is added.
    EXPECT_EQ(out->frames, 8 * frames_per_beat);
    EXPECT_EQ(out->left.size(), out->frames);
    EXPECT_EQ(out->right.size(), out->frames);
    // The first note sounds in beat 0 and the second in beat 5, while beats 2..5 and beat 7 lie
    // after each release.
    EXPECT_GT(peak(*out, 0, frames_per_beat), 0.01f);
    EXPECT_LT(peak(*out, 2 * frames_per_beat, 5 * frames_per_beat), 3.2e-5f);
    EXPECT_GT(peak(*out, 5 * frames_per_beat, 6 * frames_per_beat), 0.01f);
    EXPECT_LT(peak(*out, 7 * frames_per_beat, 8 * frames_per_beat), 3.2e-5f);
    // The lead is the song's only track, so it must be named the loudest.
    EXPECT_EQ(out->loudest_track, song.lead);
}

// A render allocates what it needs before it plays: a range eight times as
// long costs not one allocation more.
TEST(OfflineRender, TheBlockLoopAllocatesNothing) {
    SynthSong song;
    RenderInputs inputs;
    // Render only the song's loop range, so the length of that range sets how many blocks are
    // played.
    inputs.loop_range = true;
    inputs.process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting"},
                                                          processes::ProcessFlags{});
    auto count = [&](std::int64_t beats) {
        song.record.loop_range = {r(0), r(beats)};
        // The scope's count covers only the render made while it lives, not the Song or inputs set
        // up before it.
        base::testing::AllocationScope scope;
        const bool rendered = render(inputs, song.record, 0, 1).has_value();
        EXPECT_TRUE(rendered);
        return scope.count();
    };
    count(1);  // the first render also fills tables made once per program
    const auto short_range = count(1);
    // Ranges of 1 and 8 beats differ only in how many blocks are played, so equal counts mean no
    // block allocates.
    EXPECT_EQ(count(8), short_range);
}

TEST(OfflineRender, SameSongGivesTheSameSamples) {
    SynthSong song;
    auto first = render_song(song);
    auto second = render_song(song);
    ASSERT_TRUE(first && second);
    // ranges::equal checks lengths as well as every sample.
    EXPECT_TRUE(std::ranges::equal(first->left, second->left));
    EXPECT_TRUE(std::ranges::equal(first->right, second->right));
}

// Songs whose tracks depend on each other in every way the routing knows,
// rendered on one thread and on several: the same samples, bit for bit.
TEST(OfflineRender, EveryThreadCountRendersTheSameSamples) {
    // Three notes filling beats 0..4, the later two offset from the given pitch, so each track
    // sounds through its whole clip.
    const auto melody = [](Song& song, ObjectId track, std::int32_t pitch) {
        song.notes(track, {{.pitch = pitch, .start = r(0), .length = r(1)},
                           {.pitch = pitch + 700, .start = r(1), .length = r(2)},
                           {.pitch = pitch + 400, .start = r(3), .length = r(1)}},
                   r(0), r(4));
    };
    // Each case owns its Song and is moved into the vector, so the songs' records stay apart.
    struct Case {
        const char* name;
        Song song;
    };
    std::vector<Case> cases;
    {
        // Two tracks in a group, one of them sending to an echo track.
        Case c{"groups and sends", {}};
        Song& song = c.song;
        const ObjectId group = song.track();
        song.device(group, DeviceKind::chorus);
        const ObjectId echo = song.track();
        song.set(song.device(echo, DeviceKind::delay), "mix", ParameterValue::number(1));
        for (const std::int32_t pitch : {4800, 6000}) {
            const ObjectId child = song.track(group);
            song.device(child, DeviceKind::synth);
            song.device(child, DeviceKind::drive);
            melody(song, child, pitch);
            // Each child also sends to the echo track, so the echo's input depends on both
            // children as well as the group's.
            song.send(child, echo, -6);
        }
        cases.push_back(std::move(c));
    }
    {
        // Drums ducking a pad and squeezing a bass through sidechains.
        Case c{"sidechains", {}};
        Song& song = c.song;
        const ObjectId kick = song.track();
        song.device(kick, DeviceKind::drums);
        song.notes(kick, {{.pitch = 3600, .start = r(0), .length = r(1)},
                          {.pitch = 3600, .start = r(2), .length = r(1)}},
                   r(0), r(4));
        for (const DeviceKind listening : {DeviceKind::ducker, DeviceKind::compressor}) {
            const ObjectId track = song.track();
            song.device(track, DeviceKind::synth);
            // The ducker and compressor take the kick's track as their source, so these tracks
            // depend on the kick's output.
            song.set(song.device(track, listening), "source", ParameterValue::track(kick));
            melody(song, track, listening == DeviceKind::ducker ? 6000 : 3600);
        }
        cases.push_back(std::move(c));
    }
    {
        // A look-ahead limiter on one path: the others are held back to meet
        // it, through delay lines, and a send crosses the two.
        Case c{"latency", {}};
        Song& song = c.song;
        const ObjectId late = song.track();
        song.device(late, DeviceKind::synth);
        // The limiter is on one path only, so that path's latency differs from the plain track's.
        song.device(late, DeviceKind::limiter);
        melody(song, late, 5500);
        const ObjectId plain = song.track();
        song.device(plain, DeviceKind::synth);
        melody(song, plain, 6200);
        const ObjectId room = song.track();
        song.device(room, DeviceKind::reverb);
        // Both the late and the plain track send to the reverb, so the reverb mixes paths of
        // different latency.
        song.send(late, room, -3);
        song.send(plain, room, -9);
        cases.push_back(std::move(c));
    }
    {
        // Many tracks, with a moving fader that cuts the blocks.
        Case c{"many tracks", {}};
        Song& song = c.song;
        const DeviceKind effects[] = {DeviceKind::equalizer, DeviceKind::filter, DeviceKind::gate,
                                      DeviceKind::utility, DeviceKind::chorus, DeviceKind::delay};
        for (int i = 0; i < 24; ++i) {
            // Volumes cycle from -6 down to -10 with i % 5, and every fifth track (i = 0, 5, 10,
            // 15, 20) plays drums.
            const ObjectId track = song.track(std::nullopt, -6.0f - static_cast<float>(i % 5));
            song.device(track, i % 5 == 0 ? DeviceKind::drums : DeviceKind::synth);
            song.device(track, effects[i % 6]);
            melody(song, track, 3600 + 100 * i);
            if (i == 3) {
                model::Curve curve;
                // Track 3's volume rises from -30 at beat 0 to 0 at beat 3, a fader that moves
                // throughout the render's first beats.
                for (const auto& [at, value] : {std::pair{r(0), -30.0}, std::pair{r(3), 0.0}}) {
                    const ObjectId id = song.next();
                    curve.emplace(id, model::PointRecord{id, at, value});
                }
                song.record.automation[{track, model::ParameterName::builtin("volume")}] = curve;
            }
        }
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        RenderInputs one;
        // One thread against four, with everything else left at its defaults.
        one.threads = 1;
        RenderInputs several;
        several.threads = 4;
        const auto alone = render_song(c.song, one);
        const auto pooled = render_song(c.song, several);
        ASSERT_TRUE(alone && pooled) << c.name;
        // The song must actually sound, or two silent renders would pass as equal.
        EXPECT_GT(peak(*alone, 0, alone->frames), 0.01f) << c.name;
        ASSERT_EQ(alone->frames, pooled->frames) << c.name;
        // memcmp compares bits, so even a one-bit difference in a single float fails. Frames are
        // asserted equal first, so both buffers hold this many samples.
        EXPECT_EQ(std::memcmp(alone->left.data(), pooled->left.data(), alone->frames * sizeof(float)), 0) << c.name;
        EXPECT_EQ(std::memcmp(alone->right.data(), pooled->right.data(), alone->frames * sizeof(float)), 0)
            << c.name;
        EXPECT_EQ(alone->loudest_track, pooled->loudest_track) << c.name;
    }
}

TEST(OfflineRender, LoopRangeHasExactlyTheLoopsLength) {
    SynthSong song;
    // Loop from beat 1 to beat 7/2, which is 5/2 beats, or 5 * 24000 / 2 = 60000 frames.
    song.record.loop_range = {r(1), r(7, 2)};
    RenderInputs inputs;
    inputs.loop_range = true;
    auto out = render_song(song, inputs);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->frames, 5 * frames_per_beat / 2);
}

// A limiter that never has to act only delays its track by its look-ahead:
// the render takes that latency out, so the file lines up with the dry
// render sample for sample, whole song and loop range alike, tail included.
TEST(OfflineRender, TheSongsOutputLatencyIsTakenOutOfTheFile) {
    SynthSong dry;
    SynthSong delayed;
    auto& limiter = delayed.device(delayed.lead, DeviceKind::limiter);
    // A ceiling of 0, which this song's synth does not reach.
    delayed.set(limiter, "ceiling", ParameterValue::number(0));
    for (const bool loop : {false, true}) {
        // Both songs get the same loop from beat 0 to 5/2, which counts only when `loop` is true.
        dry.record.loop_range = delayed.record.loop_range = {r(0), r(5, 2)};
        RenderInputs inputs;
        inputs.loop_range = loop;
        auto plain = render_song(dry, inputs);
        auto late = render_song(delayed, inputs);
        ASSERT_TRUE(plain && late);
        ASSERT_EQ(late->frames, plain->frames) << loop;
        ASSERT_GT(peak(*plain, 0, 256), 0.0f) << "the note starts at frame 0";
        for (std::uint64_t i = 0; i < plain->frames; ++i) {
            // The 1e-6 bound allows for rounding only; a shift of even a few frames would show
            // near the note's start and end.
            ASSERT_NEAR(late->left[i], plain->left[i], 1e-6f) << loop << " " << i;
            ASSERT_NEAR(late->right[i], plain->right[i], 1e-6f) << loop << " " << i;
        }
    }
}

// A long held chord into `reverbs` reverbs in series, each with its longest
// decay and fully wet.
Song reverberant_song(int reverbs) {
    Song song;
    const ObjectId pad = song.track();
    song.device(pad, DeviceKind::synth);
    for (int i = 0; i < reverbs; ++i) {
        auto& reverb = song.device(pad, DeviceKind::reverb);
        song.set(reverb, "decay", ParameterValue::number(8));
        song.set(reverb, "mix", ParameterValue::number(1));
    }
    // One note at velocity 127 held for the whole clip, which ends at beat 8.
    song.notes(pad, {{.pitch = 4800, .start = r(0), .length = r(8), .velocity = 127}}, r(0), r(8));
    return song;
}

TEST(OfflineRender, AReverbThatNeverFallsSilentRunsTheWholeTailAndFadesOut) {
    auto out = render_song(reverberant_song(2));
    ASSERT_TRUE(out.has_value());
    // The clip's 192000 frames plus a tail of 480000, ten seconds at 48000 frames a second; two
    // chained reverbs keep sounding through all of it.
    ASSERT_EQ(out->frames, 8 * frames_per_beat + 480000);
    // The fade ends on exact zeros in both channels.
    EXPECT_EQ(out->left[out->frames - 1], 0.0f);
    EXPECT_EQ(out->right[out->frames - 1], 0.0f);
    // Just before the fade it still sounds; the fade takes the last 2400.
    const float before_fade = peak(*out, out->frames - 4800, out->frames - 2400);
    EXPECT_GT(before_fade, 3.2e-5f);
    // The last 240 frames, a tenth of the fade, must lie under a fifth of the level just before
    // the fade.
    EXPECT_LT(peak(*out, out->frames - 240, out->frames), before_fade * 0.2f);
}

TEST(OfflineRender, ATailThatFallsSilentEndsAtItsLastAudibleFrame) {
    auto out = render_song(reverberant_song(1));
    ASSERT_TRUE(out.has_value());
    // A single reverb dies away sooner, so the file ends after the song but before the longest
    // tail.
    EXPECT_GT(out->frames, 8 * frames_per_beat);
    EXPECT_LT(out->frames, 8 * frames_per_beat + 480000);
    // The very last frame still sounds above this level, so the render stopped at the last audible
    // frame and not after silent ones.
    EXPECT_GT(peak(*out, out->frames - 1, out->frames), 3.1622781e-5f);
}

TEST(OfflineRender, VolumeAutomationSilencesTheTrack) {
    Song song;
    const ObjectId lead = song.track();
    song.device(lead, DeviceKind::synth);
    song.notes(lead, {{.pitch = 6000, .start = r(0), .length = r(8)}}, r(0), r(8));
    model::Curve curve;
    // Volume holds 0 at beat 2 and falls to -60 by beat 3, so the check from beat 4 lies past the
    // ramp.
    for (const auto& [at, value] : {std::pair{r(2), 0.0}, std::pair{r(3), -60.0}}) {
        const ObjectId id = song.next();
        curve.emplace(id, model::PointRecord{id, at, value});
    }
    song.record.automation[{lead, model::ParameterName::builtin("volume")}] = curve;
    auto out = render_song(song);
    ASSERT_TRUE(out.has_value());
    EXPECT_GT(peak(*out, 0, 2 * frames_per_beat), 0.01f);
    EXPECT_LT(peak(*out, 4 * frames_per_beat, 8 * frames_per_beat), 3.2e-5f);
}

TEST(OfflineRender, LoudestTrackIsTheOneWithTheHighestLevel) {
    Song song;
    // The quiet track is set to -20 and the loud one keeps the fixture's default volume.
    const ObjectId quiet = song.track(std::nullopt, -20);
    const ObjectId loud = song.track();
    for (const ObjectId track : {quiet, loud}) {
        song.device(track, DeviceKind::synth);
        // The same note in the same 2-beat clip on both tracks, so only the track volumes decide
        // which is louder.
        song.notes(track, {{.pitch = 6000, .start = r(0), .length = r(1)}}, r(0), r(2));
    }
    auto out = render_song(song);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->loudest_track, loud);
}

TEST(OfflineRender, ReportsProgressWithinItsSpanAndStopsWhenCancelled) {
    SynthSong song;
    RenderInputs inputs;
    inputs.process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting"},
                                                          processes::ProcessFlags{});
    // The span starts at 0.25 and is 0.5 wide, so a finished render leaves the progress at 0.25 +
    // 0.5 = 0.75.
    auto out = render(inputs, song.record, 0.25, 0.5);
    ASSERT_TRUE(out.has_value());
    ASSERT_TRUE(inputs.process->progress().has_value());
    EXPECT_FLOAT_EQ(*inputs.process->progress(), 0.75f);

    // The stop request stays on the shared Process, so the next render given these inputs is
    // cancelled.
    inputs.process->request_stop();
    auto cancelled = render(inputs, song.record, 0, 1);
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_EQ(cancelled.error(), exporting::ExportError::cancelled());
}

// Renders in a child process whose address space may grow by only 512 MiB,
// so that asking for a song's memory at once shows as a failure, not as the
// end of the test program. Gives the failure's debugging form, "rendered"
// or "child crashed".
std::string render_in_small_address_space(const model::ProjectRecord& song) {
    // The current VmSize in kB, so that the limit adds 512 MiB to what the test program already
    // maps. Lines that do not match leave size_kib unchanged, so with no VmSize line it stays 0.
    std::uint64_t size_kib = 0;
    {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        if (!status) return "no status";
        char line[256];
        while (std::fgets(line, sizeof line, status))
            std::sscanf(line, "VmSize: %" SCNu64 " kB", &size_kib);
        std::fclose(status);
    }
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe";
    // The child renders and reports; the parent only reads the pipe and waits.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        // In bytes: size_kib * 1024 plus 512 << 20 = 536870912.
        const rlim_t limit = size_kib * 1024 + (rlim_t{512} << 20);
        const rlimit address_space{limit, limit};
        ::setrlimit(RLIMIT_AS, &address_space);
        auto out = render({}, song, 0, 1);
        // The result travels back only as text through the pipe. _exit then skips atexit handlers
        // and stdio flushing, so the child runs none of the test program's teardown.
        const std::string text = out ? "rendered" : exporting::debug_form(out.error());
        [[maybe_unused]] const auto sent = ::write(pipe_ends[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string text;
    char buffer[256];
    // Reads until end of file, which comes when the child exits, because the parent closed its own
    // copy of the write end first.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A nonzero exit or a death by signal gives "child crashed" in place of whatever text arrived.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child crashed";
}

TEST(OfflineRender, ASongTooLongForItsFileOrForMemoryFailsBeforeRendering) {
    struct Case {
        units::Rational clip_start;
        std::string form;
    };
    const Case cases[] = {
        // 2.4e12 frames at 120 beats per minute.
        {r(100000000), R"(Write("the song is longer than a WAV file can hold"))"},
        // So far out that the frame count saturates: adding the tail must
        // not wrap round to a short file.
        {r(std::int64_t{1} << 62), R"(Write("the song is longer than a WAV file can hold"))"},
        // Within what a file holds (4.8e8 frames) but not what the child may map.
        {r(20000), R"(Render("Cannot allocate memory"))"},
    };
    // Each song is one clip, one beat long, starting at clip_start. At 20000 beats that is 4.8e8
    // frames, and two float channels of that take 3.84e9 bytes, far beyond the child's 512 MiB.
    for (const Case& c : cases) {
        Song song;
        const ObjectId lead = song.track();
        song.device(lead, DeviceKind::synth);
        song.notes(lead, {{.pitch = 6000, .start = r(0), .length = r(1)}}, c.clip_start, r(1));
        EXPECT_EQ(render_in_small_address_space(song.record), c.form);
    }
}

TEST(OfflineRender, TheTailIsCutToWhatTheFileHolds) {
    const Song song = reverberant_song(2);
    constexpr std::uint64_t song_frames = 8 * frames_per_beat;
    RenderInputs inputs;
    // Room for the song and 5000 frames of its tail, far fewer than the 480000 the tail would
    // otherwise run.
    inputs.max_frames = song_frames + 5000;
    auto out = render_song(song, inputs);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->frames, song_frames + 5000);
    // The cut tail still rang to its end, so it was faded out.
    EXPECT_EQ(out->left[out->frames - 1], 0.0f);
    EXPECT_GT(peak(*out, out->frames - 4800, out->frames - 2400), 3.2e-5f);

    // One frame short of the song itself: the song is not cut, so the render fails as too long
    // instead of rendering short.
    inputs.max_frames = song_frames - 1;
    auto too_long = render_song(song, inputs);
    ASSERT_FALSE(too_long.has_value());
    EXPECT_EQ(too_long.error(), exporting::ExportError::write("the song is longer than a WAV file can hold"));
}

model::DeviceRecord& add_plugin(Song& song, ObjectId track, std::string name, std::string id) {
    model::PluginIdentity identity;
    identity.name = std::move(name);
    identity.id = std::move(id);
    const ObjectId device = song.next();
    // The plug-in device goes on the given track at the middle order key, under a new id from the
    // fixture.
    auto record = device::new_plugin(device, track, model::OrderKey::middle(), identity);
    if (!record) ADD_FAILURE() << "plug-in refused";
    // Returns the record inside the song's device map, so later changes through it land in the
    // song.
    return song.record.devices.emplace(device, *record).first->second;
}

TEST(OfflineRender, PluginsThatCannotBeStartedFailBeforeAnyAudio) {
    SynthSong song;
    add_plugin(song, song.lead, "Warm Echo", "org.example.echo");
    RenderInputs inputs;
    inputs.process = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting"},
                                                          processes::ProcessFlags{});
    auto no_setting = render(inputs, song.record, 0, 1);
    ASSERT_FALSE(no_setting.has_value());
    EXPECT_EQ(debug_form(no_setting.error()),
              "Incomplete(\"the plugin \u201cWarm Echo\u201d cannot be played into the file: plugins "
              "cannot be run here\")");
    // No progress was ever reported, so the failure came before playback began.
    EXPECT_FALSE(inputs.process->progress().has_value());
}

TEST(OfflineRender, PlaysLoadedRecordingsByTheirSourceKey) {
    Song song;
    const ObjectId drums = song.track();
    // The clip names the recording by content hash, and the render finds its audio through
    // recording_source(hash) in inputs.recordings.
    const units::ContentHash hash = plan::testing::hash_of(7);
    model::AudioReferenceRecord reference;
    reference.recording = hash;
    // A clip starting at beat 1 and lasting one beat.
    song.clip(drums, model::ContentRecord{reference}, r(1), r(1));

    auto audio = std::make_shared<devices::SampleData>();
    audio->rate = 48000;
    audio->frames = 48000;
    // One second of constant 0.5 in a single channel at 48000 frames a second.
    audio->float_channels = {std::vector<float>(48000, 0.5f)};
    RenderInputs inputs;
    inputs.recordings = {{plan::recording_source(hash), audio}};
    auto out = render_song(song, inputs);
    ASSERT_TRUE(out.has_value());
    // The clip's one beat is half the recording's second, and the song ends with the clip at beat
    // 2: 48000 frames.
    EXPECT_EQ(out->frames, 2 * frames_per_beat);
    EXPECT_LT(peak(*out, 0, frames_per_beat), 3.2e-5f);
    // 1000 frames are left out at each edge of the clip, while beat 0 before it must be near
    // silent.
    EXPECT_GT(peak(*out, frames_per_beat + 1000, 2 * frames_per_beat - 1000), 0.1f);
}

// Recordings with fades through the equaliser, the compressor and track
// gains, sends gliding into a shared reverb, and a limiter on the master:
// the render's exact samples, so that a faster mix or effect changes none.
// No instrument plays, so only the mixing and the effects are held here.
TEST(OfflineRender, MixedRecordingsKeepTheirDigest) {
    Song song;
    const ObjectId room = song.track();
    song.device(room, DeviceKind::reverb);
    song.set(song.device(song.master(), DeviceKind::limiter), "gain", ParameterValue::number(9));
    RenderInputs inputs;
    inputs.threads = 1;
    for (std::uint8_t t = 0; t < 3; ++t) {
        // Track gains 0, -3 and -6, with band 3 of the equaliser at 6, 1 and -4.
        const ObjectId track = song.track(std::nullopt, -3.0f * t);
        auto& equalizer = song.device(track, DeviceKind::equalizer);
        song.set(equalizer, "band-3-gain", ParameterValue::number(6.0 - 5.0 * t));
        auto& compressor = song.device(track, DeviceKind::compressor);
        song.set(compressor, "threshold", ParameterValue::number(-30));
        song.set(compressor, "gain", ParameterValue::number(3));
        const units::ContentHash hash = plan::testing::hash_of(static_cast<std::uint8_t>(40 + t));
        model::AudioReferenceRecord reference;
        reference.recording = hash;
        // Clips start at beats 0, 1/3 and 2/3 and last 5/2 beats, each with a half-beat fade-in
        // and a quarter-beat fade-out.
        const ObjectId clip = song.clip(track, model::ContentRecord{reference}, r(t, 3), r(5, 2));
        song.record.clips.at(clip).fade_in = r(1, 2);
        song.record.clips.at(clip).fade_out = r(1, 4);
        song.send(track, room, -6.0f - 4.0f * t);

        auto audio = std::make_shared<devices::SampleData>();
        // 44100 frames a second against the render's 48000.
        audio->rate = 44100;
        audio->frames = 2 * 44100;
        for (int channel = 0; channel < 2; ++channel) {
            std::vector<float> samples(audio->frames);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const double at = static_cast<double>(i) / 44100.0;
                // A sine at 150, 300 or 450 Hz, 3 Hz higher on the right channel, its level
                // swaying between 0 and 0.6 at 7 radians a second.
                samples[i] = static_cast<float>((0.3 + 0.3 * std::sin(7.0 * at)) *
                                                std::sin(2 * std::numbers::pi * (150.0 * (t + 1) + 3 * channel) * at));
            }
            audio->float_channels.push_back(std::move(samples));
        }
        inputs.recordings.push_back({plan::recording_source(hash), audio});
    }
    const auto out = render_song(song, inputs);
    ASSERT_TRUE(out.has_value());
    EXPECT_GT(peak(*out, 0, out->frames), 0.1f);
    // Folds each sample's 32 bits into a 64-bit hash, left then right for each frame, so the
    // digest depends on every bit and on the order of the samples.
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < out->frames; ++i)
        for (const float v : {out->left[i], out->right[i]}) {
            digest ^= std::bit_cast<std::uint32_t>(v);
            digest *= 0x100000001b3u;
        }
    // The frame count is printed with a failure, to tell a change of length from a change of
    // samples.
    EXPECT_EQ(digest, 3598335364255120499u) << out->frames << " frames";
}

// The rendered song written as a file is read back whole by an outside tool.
TEST(OfflineRender, WrittenRenderReadsBackWithItsLength) {
    SynthSong song;
    auto out = render_song(song);
    ASSERT_TRUE(out.has_value());
    base::testing::TemporaryFolder folder;
    const auto path = folder.path() / "Song.wav";
    // Written as 32-bit float samples in two channels.
    ASSERT_TRUE(exporting::write_wav(path, out->left.samples(), out->right.samples(),
                                     exporting::WavSamples::float_32));
    // ffprobe prints the first audio stream's sample rate, channel count and duration_ts,
    // comma-separated and without keys; the path is single-quoted for the shell.
    const std::string command = "ffprobe -v error -count_packets -select_streams a:0 -show_entries "
                                "stream=sample_rate,channels,duration_ts -of csv=p=0 '" +
                                path.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    ASSERT_TRUE(read);
    // duration_ts must equal the rendered frame count, so the file holds every frame.
    EXPECT_EQ(std::string(line), "48000,2," + std::to_string(out->frames) + "\n");
}

}  // namespace
}  // namespace morvalet::offline
