#include "plugins/protocol/region.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>
#include <algorithm>
#include <immintrin.h>
#include <time.h>

#include <fmt/format.h>

#include "platform/process/process.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::bridge {
namespace {

namespace words = region_words;

constexpr std::string_view delay_text = "the delay of a bridge covers at least one block";
constexpr std::string_view capacity_text = "ring capacities are powers of two";
constexpr std::string_view whole_words_text = "not a region of whole words";
constexpr std::string_view not_a_bridge_text = "the file is not a plugin bridge";

std::atomic<std::uint64_t> regions_made{0};

RegionError error(std::string_view text) { return {std::string(text)}; }
RegionError system_error(int code) { return {process::os_error_text(code)}; }

bool is_folder(const char* path) {
    struct stat info{};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

std::uint64_t now_nanoseconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return ns < 0 ? 0 : static_cast<std::uint64_t>(ns);
}

bool checked_mul(std::uint64_t a, std::uint64_t b, std::uint64_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool checked_add(std::uint64_t a, std::uint64_t b, std::uint64_t& out) { return !__builtin_add_overflow(a, b, &out); }

}  // namespace

std::string region_folder(std::string_view shared_memory) {
    const std::string shm(shared_memory);
    if (is_folder(shm.c_str())) return shm;
    if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
    return "/tmp";
}

void remove_regions_of_ended_programs(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const int at = ::dirfd(listing);
    const std::string_view prefix = "morvalet-plugin-";
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    while (const struct dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix)) continue;
        // morvalet-plugin-<maker>-<counter>-<nanoseconds>
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash > 9) continue;
        if (rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) continue;
        const pid_t maker = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
        if (maker <= 0 || maker == self) continue;
        // A maker that runs, or one this user may not even signal, keeps it.
        if (::kill(maker, 0) == 0 || errno != ESRCH) continue;
        struct stat info{};
        if (::fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != user) continue;
        (void)::unlinkat(at, entry->d_name, 0);
    }
    ::closedir(listing);
}

RegionResult<Region> Region::create(std::uint64_t block, std::uint64_t delay) {
    return create_in(region_folder(), block, delay);
}

RegionResult<Region> Region::create_in(const std::string& folder, std::uint64_t block, std::uint64_t delay) {
    if (block < 1 || delay < block) return base::fail(error(delay_text));
    // x = 3 * block + delay, then the next power of two of at least 1024.
    std::uint64_t x = 0;
    if (!checked_mul(block, 3, x) || !checked_add(x, delay, x)) return base::fail(error(capacity_text));
    if (x > (std::uint64_t{1} << 63)) return base::fail(error(capacity_text));
    std::uint64_t capacity = std::bit_ceil(std::max<std::uint64_t>(x, words::smallest_capacity));
    std::uint64_t size = 0;
    if (!checked_mul(capacity, 3, size) || !checked_mul(capacity, 24, size) ||
        !checked_add(size, 131'200, size))
        return base::fail(error(capacity_text));

    // A program killed while it started a plug-in left its region's file;
    // nobody else removes it.
    remove_regions_of_ended_programs(folder);

    const std::uint64_t counter = regions_made.fetch_add(1, std::memory_order_relaxed);
    std::string path = fmt::format("{}{}morvalet-plugin-{}-{}-{}", folder, folder.ends_with('/') ? "" : "/",
                                   ::getpid(), counter, now_nanoseconds());

    // 0600: only this user's host maps the region; nobody else may read or
    // change a live one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return base::fail(system_error(errno));
    // Reserve the space rather than only set the length: a sparse file on a
    // full /dev/shm would raise SIGBUS at the first touch on an audio thread.
    int reserved;
    do {
        reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    } while (reserved == EINTR);
    if (reserved != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return base::fail(system_error(reserved));
    }
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int map_error = errno;
    ::close(fd);
    if (mapped == MAP_FAILED) {
        ::unlink(path.c_str());
        return base::fail(system_error(map_error));
    }

    Region region;
    region.path_ = std::move(path);
    region.words_ = static_cast<std::uint64_t*>(mapped);
    region.length_ = size;
    region.owns_file_ = true;
    region.capacity_ = capacity;
    region.slot_count_ = words::event_slots;
    region.delay_ = delay;
    region.block_ = block;
    region.fill_indices();
    std::uint64_t* w = region.words_;
    words::store(w, words::capacity, capacity);
    words::store(w, words::slot_count, words::event_slots);
    words::store(w, words::delay, delay);
    words::store(w, words::quiet_position, words::sounding);
    // The magic last: a reader that sees it sees the whole header.
    words::store(w, words::magic_word, words::magic);
    return region;
}

RegionResult<Region> Region::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return base::fail(system_error(errno));
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return base::fail(system_error(code));
    }
    const auto length = static_cast<std::uint64_t>(info.st_size);
    if (length % 8 != 0) {
        ::close(fd);
        return base::fail(error(whole_words_text));
    }
    if (length < words::header_words * 8) {
        ::close(fd);
        return base::fail(error(not_a_bridge_text));
    }
    void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int map_error = errno;
    ::close(fd);
    if (mapped == MAP_FAILED) return base::fail(system_error(map_error));

    Region region;
    region.path_ = path;
    region.words_ = static_cast<std::uint64_t*>(mapped);
    region.length_ = length;
    std::uint64_t* w = region.words_;
    const std::uint64_t capacity = words::load(w, words::capacity);
    const std::uint64_t slots = words::load(w, words::slot_count);
    // 3C + 4E + 16 words, computed with checks: unchecked, a header with
    // huge C and E wraps round to a small number and the rings would index
    // far outside the mapping.
    std::uint64_t needed = 0, part = 0;
    const bool fits = words::load(w, words::magic_word) == words::magic && std::has_single_bit(capacity) &&
                      std::has_single_bit(slots) && slots < (std::uint64_t{1} << 62) &&
                      capacity <= (std::uint64_t{1} << 63) - 9 && checked_mul(capacity, 3, needed) &&
                      checked_mul(slots, 4, part) && checked_add(needed, part, needed) &&
                      checked_add(needed, words::header_words, needed) && length / 8 >= needed;
    if (!fits) return base::fail(error(not_a_bridge_text));  // the handle unmaps
    region.capacity_ = capacity;
    region.slot_count_ = slots;
    region.delay_ = words::load(w, words::delay);
    region.fill_indices();
    return region;
}

void Region::fill_indices() {
    input_ring_ = words::input_ring(capacity_);
    output_ring_ = words::output_ring(capacity_);
    sidechain_ring_ = words::sidechain_ring(capacity_);
    first_slot_ = words::first_slot(capacity_);
}

Region::Region(Region&& other) noexcept { *this = std::move(other); }

Region& Region::operator=(Region&& other) noexcept {
    if (this == &other) return *this;
    release();
    path_ = std::move(other.path_);
    words_ = std::exchange(other.words_, nullptr);
    length_ = std::exchange(other.length_, 0);
    owns_file_ = std::exchange(other.owns_file_, false);
    capacity_ = other.capacity_;
    slot_count_ = other.slot_count_;
    delay_ = other.delay_;
    input_ring_ = other.input_ring_;
    output_ring_ = other.output_ring_;
    sidechain_ring_ = other.sidechain_ring_;
    first_slot_ = other.first_slot_;
    block_ = other.block_;
    held_back_ = other.held_back_;
    sidechain_unsilenced_ = other.sidechain_unsilenced_;
    host_frame_position = other.host_frame_position;
    host_events_read = other.host_events_read;
    host_quiet = other.host_quiet;
    return *this;
}

Region::~Region() { release(); }

void Region::remove_file() const {
    // The name is never made again (process, counter and time are in it),
    // so the release's own unlink later finds nothing and does no harm.
    if (owns_file_) ::unlink(path_.c_str());
}

void Region::release() {
    if (owns_file_) ::unlink(path_.c_str());
    if (words_ != nullptr) ::munmap(words_, length_);
    words_ = nullptr;
    owns_file_ = false;
}

bool Region::push_event(std::uint64_t offset, const RegionEvent& event) {
    std::uint64_t* w = words_;
    const std::uint64_t written = words::load(w, words::events_written, std::memory_order_relaxed);
    const std::uint64_t read = words::load(w, words::events_read);
    if (written - read >= slot_count_) {
        words::add(w, words::dropped_events, 1);
        return false;
    }
    const std::uint64_t slot = first_slot_ + (written & (slot_count_ - 1)) * words::slot_words;
    const std::uint64_t position = words::load(w, words::studio_position, std::memory_order_relaxed) + held_back_;
    words::store(w, slot + 0, position + offset, std::memory_order_relaxed);
    words::store(w, slot + 1, words::event_code(event.kind, event.operand), std::memory_order_relaxed);
    words::store(w, slot + 2, event.value_bits, std::memory_order_relaxed);
    words::store(w, slot + 3, event.number, std::memory_order_relaxed);
    // The slot before the count that covers it.
    words::store(w, words::events_written, written + 1);
    return true;
}

namespace {

bool all_zero(std::span<const float> samples) {
    for (const float sample : samples)
        if (sample != 0.0f) return false;
    return true;
}

// Sleeps `duration` on the monotonic clock; a sleep cut short by a signal
// goes on for the rest.
void sleep_monotonic(std::chrono::nanoseconds duration) {
    struct timespec request{0, static_cast<long>(duration.count())};
    struct timespec rest{};
    while (::clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &rest) == EINTR) request = rest;
}

// How long the studio looks for the host's output before its first sleep.
// Only an offline render waits: there the host is woken for each block and
// serves it within tens of microseconds, and a first sleep of 50 us (more
// with the timer's slack) would cost several times the plug-in's own work.
// Past the spin, a slow plug-in is waited for in sleeps, which cost little
// beside its work.
constexpr std::chrono::nanoseconds studio_spin{200'000};
// While it looks, the studio lets others have the processor this often, so
// that a host on the same core is not kept from the block it waits for.
constexpr std::chrono::nanoseconds studio_spin_yield{20'000};

bool spin_for_host(std::uint64_t* w, std::uint64_t needed, std::chrono::steady_clock::time_point until) {
    auto yield_at = std::chrono::steady_clock::now() + studio_spin_yield;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (words::load(w, words::host_position) >= needed) return true;
            _mm_pause();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return false;
        if (now >= yield_at) {
            ::sched_yield();
            yield_at = now + studio_spin_yield;
        }
    }
}

}  // namespace

base::Result<ExchangeOutcome, UnequalChannels> Region::exchange_block(std::span<float> left, std::span<float> right,
                                                                      const std::optional<SidechainInput>& sidechain,
                                                                      std::chrono::nanoseconds patience,
                                                                      bool instrument, bool idle, bool ends_block) {
    if (left.size() != right.size()) return base::fail(UnequalChannels{});
    std::uint64_t* w = words_;
    if (words::load(w, words::state) != words::serving) return ExchangeOutcome::not_running;
    const std::size_t n = left.size();
    const std::uint64_t mask = capacity_ - 1;
    const bool patient = patience > std::chrono::nanoseconds::zero();

    // Waits for the host's output up to `needed` within the patience,
    // counted from the first wait of this call.
    std::optional<std::chrono::steady_clock::time_point> start;
    auto reach = [&](std::uint64_t needed) {
        if (words::load(w, words::host_position) >= needed) return true;
        if (!start) {
            start = std::chrono::steady_clock::now();
            if (patient && spin_for_host(w, needed, *start + std::min<std::chrono::nanoseconds>(studio_spin, patience)))
                return true;
        }
        for (;;) {
            if (!patient || std::chrono::steady_clock::now() - *start >= patience ||
                words::load(w, words::state) != words::serving)
                return false;
            sleep_monotonic(std::chrono::microseconds(50));
            if (words::load(w, words::host_position) >= needed) return true;
        }
    };
    // Counts the frames held back in word 4, so that the host takes them.
    auto hand_over = [&](std::uint64_t to) {
        held_back_ = 0;
        // The frames before the position that covers them; sequentially
        // consistent so that the look at the waiting flag comes after it.
        words::exchange(w, words::studio_position, to);
        if (words::load(w, words::waiting, std::memory_order_seq_cst) != 0)
            words::futex_wake(w + words::studio_position);
    };

    std::uint64_t published = words::load(w, words::studio_position, std::memory_order_relaxed);
    // A block larger than the host takes at once goes in pieces of its own.
    if (held_back_ > 0 && held_back_ + n > block_) {
        published += held_back_;
        hand_over(published);
    }

    // Nothing to send: the host is idle at our position, the plug-in has
    // been quiet for at least one delay and no event waits. Offline the
    // host is let finish first, so that whether a block is skipped does not
    // depend on how fast it was.
    if (idle && held_back_ == 0) {
        if (patient) (void)reach(published);
        if (words::load(w, words::host_position) == published) {
            const std::uint64_t quiet = words::load(w, words::quiet_position);
            if (quiet != words::sounding && quiet <= published && published - quiet >= delay_ &&
                words::load(w, words::events_written, std::memory_order_relaxed) ==
                    words::load(w, words::events_read) &&
                (instrument || (all_zero(left) && all_zero(right))) &&
                (!sidechain || (all_zero(sidechain->left) && all_zero(sidechain->right)))) {
                if (!instrument && n > 0) {
                    std::fill(left.begin(), left.end(), 0.0f);
                    std::fill(right.begin(), right.end(), 0.0f);
                }
                return ExchangeOutcome::skipped;
            }
        }
    }

    const std::uint64_t p = published + held_back_;
    std::uint64_t* input = w + input_ring_;
    std::uint64_t* side = w + sidechain_ring_;
    const bool with_sidechain = sidechain && sidechain->left.size() >= n && sidechain->right.size() >= n;
    for (std::size_t i = 0; i < n; ++i)
        words::store(input, (p + i) & mask, instrument ? 0 : words::pack_frame(left[i], right[i]),
                     std::memory_order_relaxed);
    if (with_sidechain) {
        for (std::size_t i = 0; i < n; ++i)
            words::store(side, (p + i) & mask, words::pack_frame(sidechain->left[i], sidechain->right[i]),
                         std::memory_order_relaxed);
        sidechain_unsilenced_ = capacity_;
    } else if (sidechain_unsilenced_ > 0) {
        for (std::size_t i = 0; i < n; ++i) words::store(side, (p + i) & mask, 0, std::memory_order_relaxed);
        sidechain_unsilenced_ -= std::min<std::uint64_t>(sidechain_unsilenced_, n);
    }
    held_back_ += n;

    bool in_time = true;
    if (ends_block || held_back_ >= block_) {
        // Offline, one block at a time: the host is done with the last one
        // before it is handed this one.
        if (patient) in_time = reach(published);
        hand_over(p + n);
    }

    const std::uint64_t needed = p + n > delay_ ? p + n - delay_ : 0;
    if (!in_time || !reach(needed)) {
        words::add(w, words::late_blocks, 1);
        return ExchangeOutcome::late;
    }

    const std::uint64_t* output = w + output_ring_;
    if (p + n > delay_) {
        const std::uint64_t first = p > delay_ ? p - delay_ : 0;
        words::prefetch_ring(output, first, p + n - delay_ - first, mask);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t frame = p + i;
        float out_left = 0.0f, out_right = 0.0f;
        if (frame >= delay_) {
            const std::uint64_t packed = words::load(const_cast<std::uint64_t*>(output), (frame - delay_) & mask,
                                                     std::memory_order_relaxed);
            out_left = words::left_of(packed);
            out_right = words::right_of(packed);
        }
        if (instrument) {
            left[i] += out_left;
            right[i] += out_right;
        } else {
            left[i] = out_left;
            right[i] = out_right;
        }
    }
    return ExchangeOutcome::processed;
}

}  // namespace morvalet::bridge
