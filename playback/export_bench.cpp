// How fast a song becomes a file. The offline render of a dense song of 16
// tracks, and the whole export of a large song of 64 tracks with levelling,
// each as a real-time factor (seconds of audio per second of work); beside
// them, on the same machine in the same run, outside programs doing the
// comparable work: fluidsynth playing the dense song's notes from a General
// MIDI file, and ffmpeg levelling and writing the large song's mix.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "base/benchmark_measures.hpp"
#include "playback/offline_render.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "playback/plan/midi_export.hpp"
#include "playback/song_export.hpp"
#include "playback/wav_export.hpp"

namespace {

using namespace morvalet;
using model::DeviceKind;
using model::ObjectId;
using plan::testing::r;
using plan::testing::Song;

constexpr double seconds_per_beat = 0.5;  // 120 beats per minute

// Removed with everything in it when the program ends.
struct ScratchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("morvalet-export-bench-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& scratch_folder() {
    static const ScratchFolder folder;
    return folder.path;
}

ObjectId shared_reverb(Song& song) {
    const ObjectId room = song.track();
    song.at(room).name = "Room";
    song.device(room, DeviceKind::reverb);
    return room;
}

// 12 synths playing two-note steps every half beat and 4 drum kits on
// sixteenths, all sending to one reverb, for 96 bars.
const Song& dense_song() {
    static const Song made = [] {
        Song song;
        constexpr int beats = 96 * 4;
        const ObjectId room = shared_reverb(song);
        for (int t = 0; t < 12; ++t) {
            const ObjectId track = song.track();
            song.device(track, DeviceKind::synth);
            std::vector<model::NoteRecord> notes;
            for (int step = 0; step < beats * 2; ++step)
                for (int voice = 0; voice < 2; ++voice)
                    notes.push_back({.pitch = 4800 + 100 * ((step * 5 + t * 3 + voice * 7) % 24),
                                     .start = r(step, 2),
                                     .length = r(1, 2)});
            song.notes(track, std::move(notes), r(0), r(beats));
            song.send(track, room, -12);
        }
        for (int t = 0; t < 4; ++t) {
            const ObjectId track = song.track();
            song.device(track, DeviceKind::drums);
            std::vector<model::NoteRecord> notes;
            for (int step = 0; step < beats * 4; ++step) {
                const int pitch = step % 4 == 0 ? 3600 : step % 8 == 4 ? 3800 : 4200;
                notes.push_back({.pitch = pitch + 100 * t, .start = r(step, 4), .length = r(1, 8)});
            }
            song.notes(track, std::move(notes), r(0), r(beats));
            song.send(track, room, -18);
        }
        return song;
    }();
    return made;
}

void OfflineRenderOfADenseSong(benchmark::State& state) {
    const Song& song = dense_song();
    double audio_seconds = 0;
    for (auto _ : state) {
        auto out = offline::render({}, song.record, 0, 1);
        if (!out) {
            state.SkipWithError(exporting::debug_form(out.error()).c_str());
            return;
        }
        audio_seconds = static_cast<double>(out->frames) / offline::render_rate;
        benchmark::DoNotOptimize(out->left.data());
    }
    state.counters["audio_s"] = audio_seconds;
    state.counters["realtime_factor"] =
        benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OfflineRenderOfADenseSong)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The dense song's notes as a General MIDI file through fluidsynth, where it
// and its General MIDI sound font are installed.
void FluidsynthOfTheSameNotes(benchmark::State& state) {
    const std::filesystem::path font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (std::system("command -v fluidsynth >/dev/null 2>&1") != 0 || !std::filesystem::exists(font)) {
        state.SkipWithError("fluidsynth or its sound font is not installed");
        return;
    }
    auto midi = plan::export_midi(dense_song().record);
    if (!midi) {
        state.SkipWithError("the notes could not be written as a MIDI file");
        return;
    }
    const auto song_path = scratch_folder() / "song.mid";
    const auto out_path = scratch_folder() / "fluidsynth.wav";
    std::ofstream(song_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(midi->data()), static_cast<std::streamsize>(midi->size()));
    const std::string command = "fluidsynth -ni -q -F '" + out_path.string() +
                                "' -r 48000 -O float -T wav '" + font.string() + "' '" +
                                song_path.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("fluidsynth failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    // Its length as written: 32-bit float stereo after a 44-byte header at
    // least; close enough for a factor.
    const double audio_seconds =
        static_cast<double>(std::filesystem::file_size(out_path)) / (48000.0 * 8.0);
    state.counters["audio_s"] = audio_seconds;
    state.counters["realtime_factor"] =
        benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(morvalet::bench::outside_label("fluidsynth", "OfflineRenderOfADenseSong"));
}
BENCHMARK(FluidsynthOfTheSameNotes)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

constexpr std::size_t recording_frames = 10 * 48000;

// A 3-minute song of 64 tracks: 48 note tracks through synth, equaliser and
// compressor with two notes sounding at any time, 16 tracks playing decoded
// recordings, all sending to a shared reverb, and a limiter on the master.
struct LargeSong {
    Song song;
    std::vector<offline::LoadedRecording> recordings;
};

const LargeSong& large_song() {
    static const LargeSong made = [] {
        LargeSong large;
        Song& song = large.song;
        constexpr int beats = 360;
        const ObjectId room = shared_reverb(song);
        song.device(song.master(), DeviceKind::limiter);
        for (int t = 0; t < 48; ++t) {
            const ObjectId track = song.track();
            song.device(track, DeviceKind::synth);
            song.device(track, DeviceKind::equalizer);
            song.device(track, DeviceKind::compressor);
            std::vector<model::NoteRecord> notes;
            for (int beat = 0; beat < beats; ++beat)
                notes.push_back({.pitch = 3600 + 100 * ((beat * 7 + t * 5) % 36),
                                 .start = r(beat),
                                 .length = r(2),
                                 .velocity = 60});
            song.notes(track, std::move(notes), r(0), r(beats));
            song.send(track, room, -18);
        }
        for (int t = 0; t < 16; ++t) {
            const ObjectId track = song.track(std::nullopt, -12);
            const units::ContentHash hash = plan::testing::hash_of(static_cast<std::uint8_t>(100 + t));
            model::AudioReferenceRecord reference;
            reference.recording = hash;
            const int clip_beats = static_cast<int>(recording_frames / 48000 / seconds_per_beat);
            for (int start = 0; start < beats; start += clip_beats)
                song.clip(track, model::ContentRecord{reference}, r(start), r(clip_beats));
            song.send(track, room, -24);

            auto audio = std::make_shared<devices::SampleData>();
            audio->rate = 48000;
            audio->frames = recording_frames;
            for (int channel = 0; channel < 2; ++channel) {
                std::vector<float> samples(recording_frames);
                const double hz = 110.0 * (t + 1) + channel;
                for (std::size_t i = 0; i < samples.size(); ++i)
                    samples[i] = 0.2f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000.0));
                audio->float_channels.push_back(std::move(samples));
            }
            large.recordings.push_back({plan::recording_source(hash), audio});
        }
        return large;
    }();
    return made;
}

// The whole export: render, levelling and the 24-bit file. `one_core` renders
// on this thread alone, held to one processor; otherwise the render's pool
// takes every core.
void ExportOfALargeSongWithLevelling(benchmark::State& state, bool one_core) {
    const LargeSong& large = large_song();
    const auto path = scratch_folder() / "large.wav";
    std::optional<morvalet::bench::OnCores> pinned;
    if (one_core) pinned.emplace(1);
    for (auto _ : state) {
        auto report = exporting::render_song({.song = large.song.record,
                                              .recordings = large.recordings,
                                              .path = path,
                                              .streaming = true,
                                              .threads = one_core ? 1u : 0u});
        if (!report) {
            state.SkipWithError(exporting::debug_form(report.error()).c_str());
            return;
        }
    }
    const double audio_seconds = static_cast<double>(std::filesystem::file_size(path) - 44) / (48000.0 * 6.0);
    state.counters["audio_s"] = audio_seconds;
    state.counters["realtime_factor"] =
        benchmark::Counter(audio_seconds, benchmark::Counter::kIsIterationInvariantRate);
    // Ten times real time on one core, thirty on every core.
    state.SetLabel(morvalet::bench::goal_label("realtime_factor", ">=", one_core ? "10" : "30"));
}
BENCHMARK_CAPTURE(ExportOfALargeSongWithLevelling, one_core, true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(ExportOfALargeSongWithLevelling, all_cores, false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// A 3-minute mix of two tones, the same for both levellers.
constexpr std::size_t mix_frames = 180 * 48000;
std::vector<float> mix_channel(double hz) {
    std::vector<float> samples(mix_frames);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / 48000.0));
    return samples;
}

void LevellingAndWritingAMix(benchmark::State& state) {
    const std::vector<float> left = mix_channel(220), right = mix_channel(330);
    const auto path = scratch_folder() / "levelled.wav";
    // As the export does it: the levelling's factor is applied as the file
    // is written.
    for (auto _ : state) {
        const auto measured = exporting::measure(left, right);
        const auto levelling = exporting::streaming_levelling(measured);
        const auto factor = static_cast<float>(std::pow(10.0, levelling.change / 20.0));
        if (!exporting::write_wav(path, std::span<const float>(left), std::span<const float>(right),
                                  exporting::WavSamples::integer_24, factor)) {
            state.SkipWithError("the mix could not be written");
            return;
        }
    }
}
BENCHMARK(LevellingAndWritingAMix)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same mix as raw float frames through ffmpeg's volume filter into a
// 24-bit file: ffmpeg is given the gain and measures nothing. It leaves its
// file unsynced, which the export never does; `synced` adds `sync` of that
// one file (an fsync) after it, so that the two write the same way.
void FfmpegVolumeAndWriteOfTheSameMix(benchmark::State& state, bool synced) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::vector<float> left = mix_channel(220), right = mix_channel(330);
    const auto raw = scratch_folder() / "mix.f32";
    {
        std::vector<float> frames(mix_frames * 2);
        for (std::size_t i = 0; i < mix_frames; ++i) {
            frames[2 * i] = left[i];
            frames[2 * i + 1] = right[i];
        }
        std::ofstream(raw, std::ios::binary)
            .write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 4));
    }
    const std::string out = (scratch_folder() / "ffmpeg.wav").string();
    std::string command = "ffmpeg -v error -y -threads 1 -f f32le -ar 48000 -ac 2 -i '" + raw.string() +
                          "' -af volume=2.5dB -c:a pcm_s24le '" + out + "'";
    if (synced) command += " && sync '" + out + "'";
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    state.SetLabel(morvalet::bench::outside_label(synced ? "ffmpeg volume, then sync of its file" : "ffmpeg volume",
                                                  "LevellingAndWritingAMix"));
}
BENCHMARK_CAPTURE(FfmpegVolumeAndWriteOfTheSameMix, unsynced, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(FfmpegVolumeAndWriteOfTheSameMix, synced, true)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
