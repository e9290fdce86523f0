// The copy of the open project's history that saving a copy hands its job,
// for a history of 10 000 transactions: 50 tracks added, then volume
// changes among them. The copy is taken on the main thread at the dialog's
// answer, so it is what the person waits for.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/project/project_fixture_for_tests.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace {

using namespace morvalet;

versioning::History long_history(std::size_t transactions) {
    versioning::History history = document::testing::empty_history();
    constexpr std::size_t tracks = 50;
    for (std::size_t i = 0; i < tracks; ++i)
        document::testing::perform(history, command::edit::AddTrack{std::nullopt, command::Placement::last(),
                                                                    "Track " + std::to_string(i), std::nullopt});
    std::vector<model::ObjectId> ids;
    for (const auto& [id, track] : versioning::current_project(history).tracks) ids.push_back(id);
    for (std::size_t i = tracks; i < transactions; ++i)
        document::testing::perform(
            history, command::edit::SetVolume{ids[i % ids.size()], static_cast<float>(i % 100) / 100.0f});
    return history;
}

void BM_CopyHistory(benchmark::State& state) {
    const versioning::History history = long_history(10000);
    for (auto _ : state) {
        auto copy = std::make_shared<const versioning::History>(history);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["transactions"] = static_cast<double>(history.main.session.transactions.size());
}
BENCHMARK(BM_CopyHistory)->Unit(benchmark::kMillisecond);

}  // namespace
