// Decoding speed and memory, against the reference tools decoding the same
// files in the same run.
//
// Ten-minute stereo 48 kHz files (FLAC, MP3, Ogg Opus) are made once in a
// tmpfs folder and held in memory; `decode_audio` decodes them in this
// process, while `ffmpeg -threads 1 … -f f32le` and `opusdec --float` decode
// them into a file in the same tmpfs, so that both sides hold every sample
// somewhere. Run pinned to one core: taskset -c 2 formats_audio_bench
// Each row reports the peak resident memory of whoever decoded, in MiB.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "formats/audio/decode.hpp"


namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

void put_le(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Ten seconds of 16-bit stereo at 48 kHz.
Bytes ten_second_wav() {
    constexpr std::uint32_t rate = 48000, frames = 10 * rate;
    Bytes out = {'R', 'I', 'F', 'F'};
    put_le(out, 36 + frames * 4, 4);
    for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, 2, 2);
    put_le(out, rate, 4);
    put_le(out, rate * 4, 4);
    put_le(out, 4, 2);
    put_le(out, 16, 2);
    for (char c : std::string_view("data")) out.push_back(static_cast<std::uint8_t>(c));
    put_le(out, frames * 4, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(16000 * std::sin(i * 0.0577));
        put_le(out, static_cast<std::uint16_t>(v), 2);
        put_le(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

void decode_ten_seconds_of_wav(benchmark::State& state) {
    const auto file = ten_second_wav();
    for (auto _ : state) {
        auto audio = morvalet::decode::decode_audio(file, "wav");
        if (!audio) state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(audio);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(decode_ten_seconds_of_wav)->Unit(benchmark::kMillisecond);

// The ten-minute files, made on first use and removed at exit.
class LongFiles {
public:
    static LongFiles& get() {
        static LongFiles files;
        return files;
    }
    ~LongFiles() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    const fs::path& folder() const { return folder_; }
    fs::path path(const std::string& name) const { return folder_ / name; }
    // Empty when the file could not be made.
    const Bytes& bytes(const std::string& name) {
        auto found = held_.find(name);
        if (found != held_.end()) return found->second;
        std::ifstream in(path(name), std::ios::binary);
        return held_[name] = Bytes(std::istreambuf_iterator<char>(in), {});
    }

private:
    LongFiles() {
        std::string pattern = "/dev/shm/morvalet-decode-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        // Two different tones over a little noise, so that neither codec
        // finds the signal trivial.
        const std::string source =
            "-f lavfi -i 'aevalsrc=0.4*sin(2*PI*441*t)+0.05*(random(0)-0.5)|0.3*sin(2*PI*660*t)+0.05*(random(1)-0.5)"
            ":s=48000:d=600'";
        const std::string wav = path("long.wav").native();
        const std::string commands[] = {
            "ffmpeg -nostdin -loglevel error -y " + source + " -c:a pcm_s16le '" + wav + "'",
            "ffmpeg -nostdin -loglevel error -y -i '" + wav + "' -c:a flac '" + path("long.flac").native() + "'",
            "ffmpeg -nostdin -loglevel error -y -i '" + wav + "' -c:a libmp3lame -b:a 192k '" +
                path("long.mp3").native() + "'",
            "opusenc --quiet --bitrate 128 '" + wav + "' '" + path("long.opus").native() + "' 2>/dev/null",
        };
        for (const auto& command : commands)
            if (std::system(command.c_str()) != 0) return;
        fs::remove(wav);
    }

    fs::path folder_;
    std::map<std::string, Bytes> held_;
};

using morvalet::bench::status_kb;
using morvalet::bench::take_peak_kb;

void decode_ten_minutes(benchmark::State& state, const std::string& name) {
    const Bytes& file = LongFiles::get().bytes(name);
    if (file.empty()) {
        state.SkipWithError("the benchmark's files could not be made (ffmpeg, opusenc)");
        return;
    }
    long peak_kb = 0, grew_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Bytes copy = file;  // decode_audio takes its bytes over
        take_peak_kb();
        const long before = status_kb("VmRSS:");
        state.ResumeTiming();
        auto audio = morvalet::decode::decode_audio(std::move(copy), std::nullopt);
        if (!audio || audio->channels.size() != 2 || audio->channels[0].size() < 599 * 48000) {
            state.SkipWithError("decoding failed");
            break;
        }
        benchmark::DoNotOptimize(audio);
        state.PauseTiming();
        audio = {};
        const long peak = take_peak_kb();
        peak_kb = std::max(peak_kb, peak);
        grew_kb = std::max(grew_kb, peak - before);
        state.ResumeTiming();
    }
    // The whole process's peak (the held file and the copy handed over
    // included), and how far decoding took it above where it started.
    state.counters["peak_MiB"] = static_cast<double>(peak_kb) / 1024;
    state.counters["grew_MiB"] = static_cast<double>(grew_kb) / 1024;
}

void reference_tool(benchmark::State& state, const std::string& tool, const std::string& name) {
    auto& files = LongFiles::get();
    if (files.bytes(name).empty()) {
        state.SkipWithError("the benchmark's files could not be made (ffmpeg, opusenc)");
        return;
    }
    const std::string in = files.path(name).native();
    const std::vector<std::string> arguments =
        tool == "opusdec"
            ? std::vector<std::string>{"opusdec", "--quiet", "--float", in, files.path("out.wav").native()}
            : std::vector<std::string>{"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-threads", "1", "-i", in,
                                       "-f", "f32le", files.path("out.raw").native()};
    long peak_kb = 0;
    for (auto _ : state) {
        const auto run = morvalet::bench::run_program(arguments);
        if (!run.succeeded) {
            state.SkipWithError("the tool failed");
            break;
        }
        peak_kb = std::max(peak_kb, run.peak_kb);
        state.PauseTiming();
        std::error_code ec;
        fs::remove(files.path("out.raw"), ec);
        fs::remove(files.path("out.wav"), ec);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak_kb) / 1024;
    // "long.flac" is decoded by the row decode_ten_minutes/flac.
    const std::string format = name.substr(name.find('.') + 1);
    // Opus is held to decoding no slower than ffmpeg does.
    const bool held = tool == "ffmpeg" && format == "opus";
    state.SetLabel(morvalet::bench::outside_label(tool, "decode_ten_minutes/" + format, held ? "1.0" : ""));
}

BENCHMARK_CAPTURE(decode_ten_minutes, flac, std::string("long.flac"))->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(reference_tool, ffmpeg_flac, std::string("ffmpeg"), std::string("long.flac"))
    ->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(decode_ten_minutes, mp3, std::string("long.mp3"))->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(reference_tool, ffmpeg_mp3, std::string("ffmpeg"), std::string("long.mp3"))
    ->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(decode_ten_minutes, opus, std::string("long.opus"))->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(reference_tool, opusdec_opus, std::string("opusdec"), std::string("long.opus"))
    ->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(reference_tool, ffmpeg_opus, std::string("ffmpeg"), std::string("long.opus"))
    ->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
