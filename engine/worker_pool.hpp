#pragma once
// A fixed set of threads that helps the audio thread render one block: the
// caller hands out a numbered batch of independent jobs, takes part in it
// itself and returns when every job is done. Handing out and claiming go
// through atomic counters; the caller never sleeps (once nothing is left to
// claim it polls for the jobs in hand), and only idle helpers sleep on a
// futex, so a run neither locks, waits on a lock nor allocates. The threads
// are made, and given real-time priority where the system grants it, when
// the pool is.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace morvalet::engine {

// The most threads the audio output renders with, its caller included.
inline constexpr std::size_t most_render_threads = 8;
// The most an offline render (an export, a mixdown) takes: it has no
// deadline to share the machine with, and wants every core it may use.
inline constexpr std::size_t most_offline_render_threads = 32;

// One batch of work: run(job, worker) is called once for every job number
// below the batch's size, on any of the pool's threads; `worker` (below
// the pool's thread count, 0 for the caller) tells which thread runs it.
class PoolJob {
public:
    virtual void run(std::size_t job, std::size_t worker) noexcept = 0;

protected:
    ~PoolJob() = default;
};

class WorkerPool {
public:
    // `threads` counts the caller: 1 starts no thread at all. At most
    // most_offline_render_threads. `real_time` asks for the audio output's
    // real-time priority for the threads (kept where it is refused).
    explicit WorkerPool(std::size_t threads, bool real_time = false);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    std::size_t threads() const noexcept { return workers_.size() + 1; }

    // Runs jobs 0 .. count - 1 and returns once all have finished. Called
    // from one thread at a time. Never allocates or locks. With `poll_after`
    // the helpers poll a while for the next batch before they sleep, which
    // bridges the gaps of a block and often reaches the next block without a
    // wake-up; without, they sleep as soon as this batch is done, for a
    // caller whose next batch may be far off.
    void run(std::size_t count, PoolJob& job, bool poll_after = true) noexcept;

private:
    void run_batch(std::size_t count, PoolJob& job) noexcept;
    void work(std::size_t worker) noexcept;
    // Claims and runs jobs of the batch `claim` names until none is left.
    void drain(std::uint64_t claim, std::size_t worker) noexcept;

    // The batch in hand, in one word so that a late thread can never claim
    // a job of the next batch: generation (20 bits), job count (22 bits),
    // next job (22 bits).
    std::atomic<std::uint64_t> claim_{0};
    // Counts batches; the sleeping threads wait on it.
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::uint32_t> sleepers_{0};
    // Whether the helpers poll before they sleep after the current batch.
    std::atomic<bool> poll_after_{true};
    // Jobs of the current batch finished; the caller polls it.
    std::atomic<std::uint32_t> done_{0};
    std::atomic<PoolJob*> job_{nullptr};
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> started_{0};
    std::vector<std::thread> workers_;
};

// The threads to render with: MORVALET_RENDER_THREADS when it holds a whole
// number from 1 (1 forces one thread) to most_render_threads, otherwise one
// fewer than the cores the calling thread may run on (the affinity the
// helpers it starts inherit), at least 1 and at most most_render_threads.
std::size_t render_thread_count();
// The same for an offline render, at most most_offline_render_threads.
std::size_t offline_render_thread_count();
// The rule above for a given environment value (null when unset), core
// count and most threads.
std::size_t render_thread_count(const char* setting, unsigned cores, std::size_t most = most_render_threads);

}  // namespace morvalet::engine
