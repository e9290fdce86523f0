#include "engine/worker_pool.hpp"

#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/thread_name.hpp"

namespace morvalet::engine {

namespace {

constexpr std::uint64_t field_mask = (std::uint64_t{1} << 22) - 1;
constexpr std::uint64_t generation_mask = (std::uint64_t{1} << 20) - 1;
constexpr std::size_t most_jobs = field_mask;
// How long a helper polls for the next batch before it sleeps: long enough
// to bridge the gap between the sub-blocks of one block, and often the next
// block of a short one, without a wake-up (which on a busy or virtual
// machine may come late), short enough to leave the cores to others between
// the blocks of a long one. Measured in time, since a pause instruction
// lasts a few cycles on one processor and a hundred on another.
constexpr std::chrono::microseconds poll_before_sleep{300};
// Pauses between two looks at the clock.
constexpr int pauses_per_look = 32;

constexpr std::uint64_t make_claim(std::uint64_t generation, std::uint64_t count) {
    return (generation & generation_mask) << 44 | (count & field_mask) << 22;
}
constexpr std::uint64_t claim_generation(std::uint64_t claim) { return claim >> 44; }
constexpr std::uint64_t claim_count(std::uint64_t claim) { return (claim >> 22) & field_mask; }
constexpr std::uint64_t claim_next(std::uint64_t claim) { return claim & field_mask; }

void futex_wait(std::atomic<std::uint32_t>& word, std::uint32_t expected) noexcept {
    (void)syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected,
                  nullptr, nullptr, 0);
}

void futex_wake(std::atomic<std::uint32_t>& word, int count) noexcept {
    (void)syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count,
                  nullptr, nullptr, 0);
}

void relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The priority the audio output's own thread asks for. Where the user may
// not have real-time scheduling the thread keeps its normal priority.
void ask_for_real_time_scheduling() noexcept {
    sched_param param{};
    param.sched_priority = std::clamp(70, sched_get_priority_min(SCHED_FIFO),
                                      sched_get_priority_max(SCHED_FIFO));
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

// The cores the calling thread may run on, which the threads it starts
// inherit. A render held to fewer cores than the machine has (pinned, or in
// a container) would otherwise start helpers that only take turns on the
// same cores, each spinning in the others' time.
unsigned usable_cores() noexcept {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return static_cast<unsigned>(count);
    }
    return std::thread::hardware_concurrency();
}

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

}  // namespace

WorkerPool::WorkerPool(std::size_t threads, bool real_time) {
    const std::size_t count = std::clamp<std::size_t>(threads, 1, most_offline_render_threads);
    workers_.reserve(count - 1);
    for (std::size_t worker = 1; worker < count; ++worker) {
        workers_.emplace_back([this, worker, real_time] {
            base::name_this_thread("engine render helper");
            if (real_time) ask_for_real_time_scheduling();
            started_.fetch_add(1, std::memory_order_release);
            work(worker);
        });
    }
    // Every thread is up before the first block: what starting a thread
    // costs is paid here, not by the audio thread.
    while (started_.load(std::memory_order_acquire) != workers_.size()) std::this_thread::yield();
}

WorkerPool::~WorkerPool() {
    stopping_.store(true, std::memory_order_seq_cst);
    generation_.fetch_add(1, std::memory_order_seq_cst);
    futex_wake(generation_, INT_MAX);
    for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::run(std::size_t count, PoolJob& job, bool poll_after) noexcept {
    if (workers_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i) job.run(i, 0);
        return;
    }
    // Published with the batch's generation below, which the helpers read
    // before they look at it.
    poll_after_.store(poll_after, std::memory_order_relaxed);
    // Batches beyond the claim word's room go in parts.
    for (std::size_t first = 0; first < count; first += most_jobs) {
        const std::size_t part = std::min(most_jobs, count - first);
        if (first == 0 && part == count) {
            run_batch(part, job);
        } else {
            struct Offset final : PoolJob {
                PoolJob& inner;
                std::size_t first;
                Offset(PoolJob& j, std::size_t f) : inner(j), first(f) {}
                void run(std::size_t index, std::size_t worker) noexcept override {
                    inner.run(first + index, worker);
                }
            } offset(job, first);
            run_batch(part, offset);
        }
    }
}

void WorkerPool::run_batch(std::size_t count, PoolJob& job) noexcept {
    done_.store(0, std::memory_order_relaxed);
    job_.store(&job, std::memory_order_relaxed);
    const std::uint64_t generation = claim_generation(claim_.load(std::memory_order_relaxed)) + 1;
    const std::uint64_t claim = make_claim(generation, count);
    claim_.store(claim, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_seq_cst);
    // The caller takes the first job itself; a sleeper more than the jobs
    // left would wake for nothing.
    if (const std::uint32_t asleep = sleepers_.load(std::memory_order_seq_cst); asleep != 0)
        futex_wake(generation_, static_cast<int>(std::min<std::size_t>({asleep, count - 1, INT_MAX})));

    drain(claim, 0);

    // Nothing is left to claim: what remains is running on the helpers. The
    // caller is the audio thread, which must not sleep, and a wake-up could
    // come late; the jobs in hand are short, so it polls.
    const auto total = static_cast<std::uint32_t>(count);
    while (done_.load(std::memory_order_acquire) != total) relax();
}

void WorkerPool::drain(std::uint64_t claim, std::size_t worker) noexcept {
    for (;;) {
        const std::uint64_t count = claim_count(claim);
        const std::uint64_t next = claim_next(claim);
        if (next >= count) return;
        // A thread holding an old word fails here and reads the new one, so
        // it only ever runs jobs of the batch in hand.
        if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel,
                                          std::memory_order_acquire))
            continue;
        job_.load(std::memory_order_relaxed)->run(next, worker);
        done_.fetch_add(1, std::memory_order_acq_rel);
        claim = claim_.load(std::memory_order_acquire);
    }
}

void WorkerPool::work(std::size_t worker) noexcept {
    using Clock = std::chrono::steady_clock;
    std::uint32_t seen = 0;
    for (;;) {
        std::uint32_t generation = generation_.load(std::memory_order_acquire);
        auto polling_since = Clock::now();
        int pauses = 0;
        while (generation == seen) {
            if (++pauses < pauses_per_look) {
                relax();
            } else {
                pauses = 0;
                const auto poll_for =
                    poll_after_.load(std::memory_order_relaxed) ? poll_before_sleep : std::chrono::microseconds{0};
                if (Clock::now() - polling_since >= poll_for) {
                    sleepers_.fetch_add(1, std::memory_order_seq_cst);
                    if (generation_.load(std::memory_order_seq_cst) == seen) futex_wait(generation_, seen);
                    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
                    polling_since = Clock::now();
                }
            }
            generation = generation_.load(std::memory_order_acquire);
        }
        if (stopping_.load(std::memory_order_acquire)) return;
        seen = generation;
        drain(claim_.load(std::memory_order_acquire), worker);
    }
}

std::size_t render_thread_count(const char* setting, unsigned cores, std::size_t most) {
    if (setting != nullptr) {
        std::size_t value = 0;
        const char* end = setting + std::strlen(setting);
        const auto parsed = std::from_chars(setting, end, value);
        if (parsed.ec == std::errc{} && parsed.ptr == end && value >= 1 && value <= most) return value;
    }
    if (cores <= 1) return 1;
    return std::min<std::size_t>(cores - 1, most);
}

std::size_t render_thread_count() {
    return render_thread_count(std::getenv("MORVALET_RENDER_THREADS"), usable_cores());
}

std::size_t offline_render_thread_count() {
    return render_thread_count(std::getenv("MORVALET_RENDER_THREADS"), usable_cores(), most_offline_render_threads);
}

}  // namespace morvalet::engine
