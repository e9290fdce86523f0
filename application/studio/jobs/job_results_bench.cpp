// One job results pass with nothing to do: ten file jobs still running, the
// playback side's lists empty, no timer due, the services' fakes in place.
// The window loop runs the pass at every wake-up, so an idle pass should
// take at most 20 µs on one core and allocate nothing. "allocations" is the
// count per pass where the tests' allocation counter is linked, -1 where it
// is not.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/allocation_counter_for_tests.hpp"

namespace {

using namespace morvalet;

// The account fake as an idle pass sees a signed-out studio: nothing to
// answer, and no line written for the tests to read, which would allocate.
struct QuietAccount final : studio::testing::FakeAccount {
    std::vector<studio::AccountEvent> handle_account_results(
        studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&) override {
        return {};
    }
    void start_asking_account(studio::AccountClient&, const std::shared_ptr<processes::ProcessList>&,
                              bool) override {}
    bool take_sync_results(std::optional<studio::SyncState>&, studio::Studio&, bool) override { return false; }
    std::optional<studio::SyncReport> start_sync_when_due(std::optional<studio::SyncState>&,
                                                          const std::optional<studio::CloudClient>&,
                                                          const std::shared_ptr<processes::ProcessList>&,
                                                          std::string_view) override {
        return std::nullopt;
    }
    void ask_account_if_due(studio::AccountProjectsSlot&, const studio::CloudClient&,
                            const std::shared_ptr<processes::ProcessList>&) override {}
    bool receive_job_results(studio::AccountProjectsSlot&) override { return false; }
    std::optional<studio::DownloadOutcome> receive_job_result(studio::AccountProjectsSlot&) override {
        return std::nullopt;
    }
};

void BM_JobPassIdle(benchmark::State& state) {
    studio::testing::StudioFixture fixture;
    fixture.window_services.record_presence = false;
    QuietAccount account;
    account.log = fixture.log;
    auto environment = fixture.environment();
    environment.account = &account;
    auto made = studio::Studio::open({}, environment);
    if (!made) {
        state.SkipWithError("the studio did not open");
        return;
    }
    auto opened = std::move(*made);
    std::vector<ring::Sender<studio::FileJobResult>> senders;
    opened->jobs.entries.clear();
    for (int i = 0; i < 10; ++i) {
        auto [sender, receiver] = ring::make_channel<studio::FileJobResult>();
        auto started = processes::ProcessList::start(opened->processes, {"process-importing", {}},
                                                     {true, true, false, true});
        opened->jobs.entries.push_back(
            studio::FileJob{std::move(receiver), started.process, started.id, {"process-importing", {}}, {}, true});
        senders.push_back(std::move(sender));
    }
    // The first passes settle what opening left: the presence scan, the
    // tidying job's result, the project's first tick.
    for (int i = 0; i < 3; ++i) opened->handle_job_results();
    const auto counting = [] {
        base::testing::AllocationScope probe;
        auto* unused = new int(0);
        benchmark::DoNotOptimize(unused);
        delete unused;
        return probe.allocations() > 0;
    }();
    long allocations = 0;
    long passes = 0;
    for (auto _ : state) {
        base::testing::AllocationScope scope;
        benchmark::DoNotOptimize(opened->handle_job_results());
        allocations += scope.allocations();
        ++passes;
    }
    state.counters["allocations"] = counting ? static_cast<double>(allocations) / static_cast<double>(passes) : -1.0;
    state.counters["jobs"] = static_cast<double>(opened->jobs.entries.size());
}

}  // namespace

BENCHMARK(BM_JobPassIdle)->Unit(benchmark::kMicrosecond);
