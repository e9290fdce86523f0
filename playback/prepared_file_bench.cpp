// A tempo fitter that finds its variant in the cache reads it whole before
// the clip follows the tempo: reading should cost about what copying the
// file does. `cat` of the same file to /dev/null, in the same run, is the
// yardstick (the file is in the page cache for both).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "base/fresh_pages.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "playback/prepared_file.hpp"

namespace {

using namespace morvalet;

struct CachedVariant {
    base::testing::TemporaryFolder root;
    prepared::PreparedKey key{};
    CachedVariant() {
        devices::SampleData variant;
        variant.rate = 48000;
        variant.frames = 48000 * 180;  // three minutes of stereo
        variant.float_channels.assign(2, std::vector<float>(variant.frames, 0.25f));
        if (!prepared::write(root.path(), key, variant)) std::abort();
    }
};

const CachedVariant& cached() {
    static const CachedVariant variant;
    return variant;
}

void read_three_minute_variant(benchmark::State& state) {
    const CachedVariant& variant = cached();
    for (auto _ : state) {
        auto read = prepared::read(variant.root.path(), variant.key);
        if (!read) state.SkipWithError("the variant did not read back");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * (24 + 8 * 48000 * 180));
}
BENCHMARK(read_three_minute_variant)->Unit(benchmark::kMillisecond);

// The floor under reading a variant that `cat` does not pay: the samples
// must land in fresh memory the song keeps, and the system clears every
// fresh page before handing it over. Here the two channels are made present
// and freed, with nothing read into them.
void fresh_memory_of_a_three_minute_variant(benchmark::State& state) {
    constexpr std::size_t frames = 48000 * 180;
    for (auto _ : state) {
        std::vector<std::vector<float>> channels(2);
        for (auto& channel : channels) {
            channel.reserve(frames);
            base::prepare_fresh_pages(channel.data(), frames * sizeof(float));
        }
        benchmark::DoNotOptimize(channels);
    }
}
BENCHMARK(fresh_memory_of_a_three_minute_variant)->Unit(benchmark::kMillisecond);

void cat_three_minute_variant(benchmark::State& state) {
    const std::string command =
        "cat '" + prepared::path(cached().root.path(), cached().key).string() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
    state.SetBytesProcessed(state.iterations() * (24 + 8 * 48000 * 180));
    state.SetLabel(morvalet::bench::outside_label("cat", "read_three_minute_variant", "1.2"));
}
BENCHMARK(cat_three_minute_variant)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
