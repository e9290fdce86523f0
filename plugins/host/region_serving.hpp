#pragma once
// The loop of the thread "plugin audio", the same for every format: it
// sleeps until the studio has written frames, hands the chunk's events and
// samples to the format's runner, and writes the output back.
//
// A chunk is one block of the studio's engine. It is run in one call,
// except where the song sets a parameter within it: there the call is cut,
// so that the new value holds from its frame on even in a plug-in that
// takes a parameter's changes once per call. The studio sends values on a
// grid of 32 frames, so a block is cut at most that finely.
//
// A runner gives:
//   void idle();   called each time there is nothing to do, before sleeping
//   bool translate(std::uint32_t offset, std::uint8_t kind, std::uint32_t key, double value,
//                  std::uint32_t number);   true when the event reached the plug-in
//   bool takes_sidechain() const;   whether the plug-in has a side-chain input
//   QuietRule run(ChunkBuffers& buffers, std::uint32_t n);   the n frames from buffers.at,
//                  output as ChunkBuffers says
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "plugins/protocol/region.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {

enum class Quiet { never, now, when_silent, after_tail };

// What a run tells besides its output: when the plug-in may count as quiet,
// and whether it reported the run as failed (its output is then silence).
struct QuietRule {
    Quiet kind = Quiet::never;
    std::uint64_t tail = 0;
    bool failed = false;
};

// The chunk's input and side-chain (left silent for a runner that takes no
// side-chain), of which a run takes the frames from `at` on. The runner
// leaves the output in the input pair (from `at` on), or points `out_left`
// and `out_right` at it (its plug-in's own output channels, from their
// start), so the loop packs it into the ring from there without a copy
// between.
struct ChunkBuffers {
    std::vector<float> in_left, in_right, side_left, side_right;
    std::size_t at = 0;
    const float* out_left = nullptr;
    const float* out_right = nullptr;
};

// One event of a chunk, as read from its slot.
struct ChunkEvent {
    std::uint64_t offset;  // frames after the chunk's first
    std::uint8_t kind;
    std::uint32_t key;
    double value;
    std::uint32_t number;
};

// A sample's bits without the sign: zero for 0 and -0 only.
inline std::uint64_t magnitude_bits(std::uint64_t frame) { return frame & 0x7FFF'FFFF'7FFF'FFFFull; }

// Frames `position` on of a ring into two channels; zero when all of them
// are silence.
inline std::uint64_t unpack_ring(std::uint64_t* ring, std::uint64_t position, std::uint64_t n, std::uint64_t mask,
                                 std::vector<float>& left, std::vector<float>& right) {
    namespace words = bridge::region_words;
    std::uint64_t heard = 0;
    words::prefetch_ring(ring, position, n, mask);
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t frame = words::load(ring, (position + i) & mask, std::memory_order_relaxed);
        heard |= magnitude_bits(frame);
        left[i] = words::left_of(frame);
        right[i] = words::right_of(frame);
    }
    return heard;
}

// What other threads of the host tell the serving loop: to stop, and to
// wake for work of its own (a flush the plug-in asked for). Each tells
// with nudge(), which the loop's sleep cannot miss.
struct ServingSignals {
    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> nudges{0};  // the loop's second futex word
};

// Raises the nudge count and wakes the loop if it sleeps. Any thread.
void nudge(ServingSignals& signals);

// Sleeps until word 4 no longer holds `studio` in its low half or the
// nudge count no longer equals `nudged`, with no time limit. Where the
// kernel cannot wait on the two words at once, sleeps on word 4 alone at
// most 20 ms, so a nudge is seen that late.
void sleep_on_region(std::uint64_t* words, std::uint32_t studio, ServingSignals& signals, std::uint32_t nudged);

// How long the loop looks for the studio's next block before it sleeps. In
// an offline render the studio hands over the next block as soon as it has
// rendered the rest of the song's block, the other plug-ins of a chain
// included: taken while looking, a block costs no sleep and no wake-up on
// either side, which on a virtual machine is tens of microseconds. Such a
// render runs faster than the sound plays, so the loop looks for a quarter
// of the time the frames it just served take to play, at most 2 ms, and
// only while blocks come that close. Blocks at the pace of live playback
// come once the frames before them have played, later than the look: after
// one such block the loop goes straight to sleep, and a studio that stops
// sending keeps no core busy for longer than one look.
inline constexpr std::chrono::nanoseconds longest_host_spin{2'000'000};
inline std::chrono::nanoseconds host_spin(std::uint64_t frames, double rate) {
    if (!(rate > 0.0)) return std::chrono::nanoseconds::zero();
    const double quarter = static_cast<double>(frames) / rate * 1e9 / 4.0;
    return std::chrono::nanoseconds(
        static_cast<std::int64_t>(std::min(quarter, static_cast<double>(longest_host_spin.count()))));
}
// While it looks, the loop lets others have the processor this often, so
// that the studio or another host on the same core is not kept waiting.
inline constexpr std::chrono::nanoseconds host_spin_yield{20'000};

// Whether word 4 moved past `position`, or a nudge came, before `until`.
inline bool spin_for_studio(std::uint64_t* w, std::uint64_t position, const std::atomic<std::uint32_t>& nudges,
                            std::uint32_t nudged, std::chrono::steady_clock::time_point until) {
    namespace words = bridge::region_words;
    auto yield_at = std::chrono::steady_clock::now() + host_spin_yield;
    for (;;) {
        for (int i = 0; i < 16; ++i) {
            if (words::load(w, words::studio_position) != position) return true;
            _mm_pause();
        }
        if (nudges.load(std::memory_order_relaxed) != nudged) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return false;
        if (now >= yield_at) {
            std::this_thread::yield();
            yield_at = now + host_spin_yield;
        }
    }
}

// Ends the serving loop on `thread` and joins it.
inline void stop_serving(ServingSignals& signals, std::thread& thread) {
    signals.stop.store(true, std::memory_order_seq_cst);
    nudge(signals);
    thread.join();
}

// For the main thread: whether the serving loop sleeps on word 4 and has
// served nothing since the last look.
class SleepWatch {
public:
    bool asleep_since_last_look(const bridge::Region& region) {
        namespace words = bridge::region_words;
        const std::uint64_t served = words::load(region.words(), words::host_position);
        const bool asleep = words::load(region.words(), words::waiting) != 0 && served == last_served_;
        last_served_ = served;
        return asleep;
    }

private:
    std::uint64_t last_served_ = ~std::uint64_t{0};
};

template <class Runner>
void serve_region(bridge::Region& region, std::uint32_t block, double rate, ServingSignals& signals, Runner& runner) {
    namespace words = bridge::region_words;
    std::uint64_t* w = region.words();
    const std::uint64_t capacity = region.capacity();
    const std::uint64_t mask = capacity - 1;
    const std::uint64_t slot_mask = region.slot_count() - 1;
    ChunkBuffers buffers;
    buffers.in_left.assign(block, 0.0f);
    buffers.in_right.assign(block, 0.0f);
    buffers.side_left.assign(block, 0.0f);
    buffers.side_right.assign(block, 0.0f);
    std::uint64_t silent_frames = 0;
    std::vector<ChunkEvent> events(region.slot_count());
    words::store(w, words::state, words::serving);

    const auto ending = [&] {
        return signals.stop.load(std::memory_order_seq_cst) ||
               words::load(w, words::state, std::memory_order_seq_cst) == words::stopped;
    };
    // Whether to look before sleeping: not before the first blocks, which
    // may be long in coming; from then on as close as they come.
    bool spinning = false;
    std::chrono::nanoseconds look = host_spin(block, rate);
    // Since when the loop has had nothing to serve, while it has nothing.
    std::optional<std::chrono::steady_clock::time_point> idle_since;
    while (!ending()) {
        const std::uint64_t studio = words::load(w, words::studio_position);
        std::uint64_t& position = region.host_frame_position;
        if (studio <= position) {
            // Read before the looks at what a nudge tells, so that a nudge
            // after them changes the count the sleep compares.
            const std::uint32_t nudged = signals.nudges.load(std::memory_order_seq_cst);
            if (ending()) break;
            runner.idle();
            if (!idle_since) idle_since = std::chrono::steady_clock::now();
            if (spinning && spin_for_studio(w, studio, signals.nudges, nudged, *idle_since + look)) continue;
            // The studio wakes word 4 when it raises it and sees the flag.
            words::store(w, words::waiting, 1, std::memory_order_seq_cst);
            if (words::load(w, words::studio_position, std::memory_order_seq_cst) == studio)
                sleep_on_region(w, static_cast<std::uint32_t>(studio), signals, nudged);
            words::store(w, words::waiting, 0);
            continue;
        }
        if (idle_since) {
            spinning = std::chrono::steady_clock::now() - *idle_since < look;
            idle_since.reset();
        }
        std::uint64_t n = studio - position;
        if (n > capacity) {
            position = studio - capacity;
            n = capacity;
        }
        n = std::min<std::uint64_t>(n, block);
        const std::uint64_t end = position + n;
        look = host_spin(n, rate);

        // The chunk's events, taken out of their slots first.
        std::size_t count = 0;
        const std::uint64_t written = words::load(w, words::events_written);
        std::uint64_t& read = region.host_events_read;
        while (read < written && count < events.size()) {
            const std::uint64_t slot = region.first_slot() + (read & slot_mask) * words::slot_words;
            const std::uint64_t time = words::load(w, slot, std::memory_order_relaxed);
            if (time >= end) break;
            const std::uint64_t code = words::load(w, slot + 1, std::memory_order_relaxed);
            events[count++] = {time > position ? time - position : 0, words::kind_of(code), words::operand_of(code),
                               std::bit_cast<double>(words::load(w, slot + 2, std::memory_order_relaxed)),
                               static_cast<std::uint32_t>(words::load(w, slot + 3, std::memory_order_relaxed))};
            ++read;
        }
        words::store(w, words::events_read, read);

        // Unpacked and looked at for silence in one pass; the side-chain
        // ring only for a runner that takes it.
        std::uint64_t heard = unpack_ring(w + region.input_ring(), position, n, mask, buffers.in_left, buffers.in_right);
        if (runner.takes_sidechain())
            heard |= unpack_ring(w + region.sidechain_ring(), position, n, mask, buffers.side_left, buffers.side_right);

        bool translated = false;
        bool failed = false;
        std::uint64_t spent = 0;
        std::uint64_t sounded = 0;
        std::uint64_t unfinished = 0;  // non-zero once a sample was not a finite number
        QuietRule rule;
        std::uint64_t* output = w + region.output_ring();
        std::size_t next = 0;
        for (std::uint64_t from = 0; from < n;) {
            // This run ends where the song sets a parameter anew, or with the chunk.
            std::uint64_t to = n;
            std::size_t last = next;
            for (; last < count; ++last) {
                if (events[last].kind == words::parameter_value && events[last].offset > from) {
                    to = events[last].offset;
                    break;
                }
            }
            for (; next < last; ++next) {
                const ChunkEvent& event = events[next];
                const auto offset = static_cast<std::uint32_t>(event.offset > from ? event.offset - from : 0);
                if (runner.translate(offset, event.kind, event.key, event.value, event.number)) translated = true;
            }

            buffers.at = from;
            buffers.out_left = nullptr;
            buffers.out_right = nullptr;
            const auto started = std::chrono::steady_clock::now();
            rule = runner.run(buffers, static_cast<std::uint32_t>(to - from));
            failed = failed || rule.failed;
            spent += static_cast<std::uint64_t>(
                std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now() - started)
                                              .count()));

            // Packed into the ring with what is not a finite number made
            // silence, and looked at for silence, in one pass.
            const float* out_left = buffers.out_left ? buffers.out_left : buffers.in_left.data() + from;
            const float* out_right = buffers.out_right ? buffers.out_right : buffers.in_right.data() + from;
            for (std::uint64_t i = 0; i < to - from; ++i) {
                const bool left_finite = std::isfinite(out_left[i]), right_finite = std::isfinite(out_right[i]);
                unfinished |= static_cast<std::uint64_t>(!left_finite) | static_cast<std::uint64_t>(!right_finite);
                const float left = left_finite ? out_left[i] : 0.0f;
                const float right = right_finite ? out_right[i] : 0.0f;
                const std::uint64_t frame = words::pack_frame(left, right);
                sounded |= magnitude_bits(frame);
                words::store(output, (position + from + i) & mask, frame, std::memory_order_relaxed);
            }
            from = to;
        }
        silent_frames = !translated && heard == 0 ? silent_frames + n : 0;
        // This side alone writes the two counts.
        if (unfinished != 0) words::add(w, words::not_finite_chunks, 1);
        if (failed) words::add(w, words::failed_chunks, 1);
        const std::uint64_t time_so_far = words::load(w, words::host_time, std::memory_order_relaxed);
        words::store(w, words::host_time, time_so_far > UINT64_MAX - spent ? UINT64_MAX : time_so_far + spent,
                     std::memory_order_relaxed);

        const bool silent_output = sounded == 0;
        bool quiet = false;
        switch (rule.kind) {
            case Quiet::never: break;
            case Quiet::now: quiet = true; break;
            case Quiet::when_silent: quiet = silent_frames > 0 && silent_output; break;
            case Quiet::after_tail: quiet = silent_frames > 0 && silent_frames >= rule.tail && silent_output; break;
        }
        if (quiet && !region.host_quiet) words::store(w, words::quiet_position, end);
        if (!quiet && region.host_quiet) words::store(w, words::quiet_position, words::sounding);
        region.host_quiet = quiet;

        position = end;
        words::store(w, words::host_position, position);
    }
}

}  // namespace morvalet::plugin_host
