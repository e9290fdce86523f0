// The feeder compiles the whole song after every edit and compares the new
// plan with the one the engine plays, so both must stay well within a frame
// of the studio's loop on a large song: 200 tracks, each with a synth, an
// equaliser and a compressor, 100 000 notes and 1 000 audio clips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "playback/plan/changes.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/fixture_for_tests.hpp"

namespace {

using namespace morvalet;
using namespace morvalet::plan;
using testing::r;
using testing::Song;

constexpr int track_count = 200;
constexpr int note_clips_per_track = 10;
constexpr int notes_per_clip = 50;
constexpr int audio_clips_per_track = 5;

// Everything is loaded and every variant is ready: the compile does all the
// work it can.
class ReadySource final : public PlanSource {
public:
    const devices::SampledInstrument* sampled_instrument(std::uint32_t) const override {
        return nullptr;
    }
    std::uint32_t recording_rate(const ContentHash&) const override { return 48000; }
    StretchMode stretch_mode(const ContentHash&) const override { return StretchMode::Tonal; }
    bool is_prepared(const PreparedKey&) const override { return true; }
    devices::SharedBlueprint plugin_kernel(model::ObjectId) const override { return nullptr; }
    bool plugin_ready(model::ObjectId) const override { return false; }
};

struct LargeSong {
    Song song;
    std::vector<model::ObjectId> tracks;
    model::ObjectId first_notes;  // a notes content of the first track
};

const LargeSong& large_song() {
    static const LargeSong made = [] {
        LargeSong large;
        Song& song = large.song;
        for (int t = 0; t < track_count; ++t) {
            const auto track = song.track();
            large.tracks.push_back(track);
            song.device(track, model::DeviceKind::synth);
            song.device(track, model::DeviceKind::equalizer);
            song.device(track, model::DeviceKind::compressor);
            for (int c = 0; c < note_clips_per_track; ++c) {
                std::vector<model::NoteRecord> notes;
                for (int n = 0; n < notes_per_clip; ++n) {
                    model::NoteRecord note;
                    note.start = r(n, 4);
                    note.length = r(1, 4);
                    note.pitch = 4800 + 100 * ((n * 7 + t) % 24);
                    note.velocity = static_cast<std::uint8_t>(40 + n % 80);
                    notes.push_back(note);
                }
                const auto clip = song.notes(track, std::move(notes), r(16 * c), r(16));
                if (t == 0 && c == 0) large.first_notes = song.record.clips.at(clip).content;
            }
            for (int c = 0; c < audio_clips_per_track; ++c) {
                model::AudioReferenceRecord audio;
                audio.recording = testing::hash_of(static_cast<std::uint8_t>(t + c));
                audio.offset = 4800 * c;
                audio.gain = -3;
                if (c % 2 == 1) {
                    audio.tempo = 100.0;
                    audio.following = model::AudioFollowing::keeping_pitch;
                }
                audio.transposition = static_cast<std::int8_t>(c == 4 ? -2 : 0);
                song.clip(track, model::ContentRecord{audio}, r(32 * c + 3), r(8));
            }
        }
        return large;
    }();
    return made;
}

void compile_large_song(benchmark::State& state) {
    const LargeSong& large = large_song();
    const ReadySource source;
    for (auto _ : state) {
        PlaybackPlan plan = compile(large.song.record, source);
        benchmark::DoNotOptimize(plan.tracks.data());
    }
}
BENCHMARK(compile_large_song)->Unit(benchmark::kMillisecond);

// One edit of the large song: 0 a track's volume (a Mix change), 1 a moved
// note (a Tracks change).
void changes_after_one_edit(benchmark::State& state) {
    const LargeSong& large = large_song();
    const ReadySource source;
    const PlaybackPlan before = compile(large.song.record, source);
    Song edited = large.song;
    if (state.range(0) == 0) {
        edited.at(large.tracks[100]).mixer.volume = -4;
    } else {
        auto& notes = *edited.record.contents.at(large.first_notes).notes();
        notes.begin()->second.start = r(1, 8);
    }
    const PlaybackPlan after = compile(edited.record, source);
    // Each pass needs a fresh copy of the new plan, which is not timed.
    for (auto _ : state) {
        PlaybackPlan next = after;
        const auto start = std::chrono::steady_clock::now();
        PlanChange change = changes(before, std::move(next));
        benchmark::DoNotOptimize(change);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(changes_after_one_edit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
