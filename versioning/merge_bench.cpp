// Admitting a long chain from another computer, each transaction having seen
// the one before. Given newest first, repeated passes over the waiting list
// would take one pass per transaction; the time here should about double
// when the chain does.
#include <algorithm>
#include <random>

#include <benchmark/benchmark.h>

#include "versioning/merge.hpp"

namespace morvalet::versioning {
namespace {

std::vector<Transaction> chain(std::size_t length) {
    std::vector<Transaction> made;
    made.reserve(length);
    Covers seen;
    for (std::size_t n = 0; n < length; ++n) {
        const Timestamp id{1000 + n / 4, static_cast<std::uint32_t>(n % 4), 50};
        made.push_back(Transaction{std::nullopt, {}, id, seen, command::EditKind::set_swing});
        commands::raise_covers(seen, id);
    }
    return made;
}

void admit(benchmark::State& state, bool newest_first) {
    auto incoming = chain(static_cast<std::size_t>(state.range(0)));
    if (newest_first) std::ranges::reverse(incoming);
    else std::ranges::shuffle(incoming, std::mt19937_64{7});
    const StoredPart stored{};
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = incoming;
        state.ResumeTiming();
        auto admission = admit_transactions(stored, {}, std::move(copy), 1'000'000);
        if (admission.report.added != incoming.size()) state.SkipWithError("the chain did not join whole");
        benchmark::DoNotOptimize(admission);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void AdmitChainNewestFirst(benchmark::State& state) { admit(state, true); }
void AdmitChainShuffled(benchmark::State& state) { admit(state, false); }

BENCHMARK(AdmitChainNewestFirst)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(AdmitChainShuffled)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::versioning
