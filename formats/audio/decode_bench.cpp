#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/audio/decode.hpp"

namespace {

void put_le(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Ten seconds of 16-bit stereo at 48 kHz.
std::vector<std::uint8_t> ten_second_wav() {
    constexpr std::uint32_t rate = 48000, frames = 10 * rate;
    std::vector<std::uint8_t> out = {'R', 'I', 'F', 'F'};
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

}  // namespace
