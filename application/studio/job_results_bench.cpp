// One job results pass with nothing to do: ten file jobs still running, the
// playback side's lists empty, no timer due, the services' fakes in place.
// The window loop runs the pass at every wake-up, so an idle pass should
// take at most 20 µs on one core and allocate nothing. "allocations" is the
// count per pass where the tests' allocation counter is linked, -1 where it
// is not.
#include <benchmark/benchmark.h>

#include <vector>

#include "application/studio/studio.hpp"
#include "application/studio/studio_fixture_for_tests.hpp"
#include "base/allocation_counter_for_tests.hpp"

namespace {

using namespace morvalet;

void BM_JobPassIdle(benchmark::State& state) {
    studio::testing::StudioFixture fixture;
    fixture.window_services.record_presence = false;
    auto opened = fixture.open();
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
