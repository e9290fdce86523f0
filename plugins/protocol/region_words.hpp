#pragma once
// The layout of a shared-memory region, which the studio side and the host
// program both include: the header words, where the rings and event slots
// lie, how a stereo frame is packed into one word, the event codes, and the
// word access that keeps the rules between the two sides.
//
// Every word has a single writing side. A side raises a position (words 4
// to 7) only after it wrote what the new count covers, and reads the other
// side's data only after it read the position: positions are stored with
// release and loaded with acquire order. The studio raises word 4 with a
// sequentially consistent exchange, so that its following look at word 12
// (the host's waiting flag) cannot move before it; the host's store of
// word 12 and its second look at word 4 pair with it.
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>

namespace morvalet::bridge::region_words {

// "MRVPLUG1" read as a big-endian number; stored natively, the file begins
// with the characters reversed.
inline constexpr std::uint64_t magic = 0x4D5256504C554731ull;

enum Word : std::size_t {
    magic_word = 0,
    capacity = 1,          // C, ring capacity in frames, a power of two >= 1024
    slot_count = 2,        // E, event slots, 4096
    delay = 3,             // bridge delay in frames
    studio_position = 4,   // frames written into the input rings; the host's futex word
    host_position = 5,     // frames processed, their output written
    events_written = 6,
    events_read = 7,
    state = 8,             // 0 created, 1 host serving, 2 stopped
    late_blocks = 9,
    dropped_events = 10,
    host_time = 11,        // nanoseconds, saturating
    waiting = 12,          // 1 while the host is about to sleep or sleeps on word 4
    quiet_position = 13,   // all bits set while the plug-in sounds
    // Chunks whose output the host silenced, counted by the host so that
    // the studio can say so: output that held a sample that is not a
    // finite number, and output the plug-in itself reported as failed.
    not_finite_chunks = 14,
    failed_chunks = 15,
};

inline constexpr std::size_t header_words = 16;
inline constexpr std::uint64_t event_slots = 4096;
inline constexpr std::size_t slot_words = 4;
inline constexpr std::uint64_t smallest_capacity = 1024;
inline constexpr std::uint64_t sounding = ~std::uint64_t{0};

enum State : std::uint64_t { created = 0, serving = 1, stopped = 2 };

enum EventKind : std::uint8_t {
    note_on = 1,
    note_off = 2,
    parameter_value = 3,
    sustain_pedal = 4,
    pitch_bend = 5,
    all_notes_off = 6,
    reset = 7,
};

// Word indices of the rings and of the slots for a capacity C.
inline constexpr std::uint64_t input_ring(std::uint64_t) { return header_words; }
inline constexpr std::uint64_t output_ring(std::uint64_t c) { return c + header_words; }
inline constexpr std::uint64_t sidechain_ring(std::uint64_t c) { return 2 * c + header_words; }
inline constexpr std::uint64_t first_slot(std::uint64_t c) { return 3 * c + header_words; }

// The region's length in bytes with the studio's 4096 slots.
inline constexpr std::uint64_t file_size(std::uint64_t c) { return 24 * c + 131'200; }

// The left sample in the low half, the right one in the high half.
inline constexpr std::uint64_t pack_frame(float left, float right) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(left)} |
           (std::uint64_t{std::bit_cast<std::uint32_t>(right)} << 32);
}
inline constexpr float left_of(std::uint64_t frame) { return std::bit_cast<float>(static_cast<std::uint32_t>(frame)); }
inline constexpr float right_of(std::uint64_t frame) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(frame >> 32));
}

// An event's code word: the kind in bits 0 to 7, the operand (a key) in bits
// 8 to 31.
inline constexpr std::uint64_t event_code(std::uint8_t kind, std::uint32_t operand) {
    return std::uint64_t{kind} | (std::uint64_t{operand & 0xFF'FFFFu} << 8);
}
inline constexpr std::uint8_t kind_of(std::uint64_t code) { return static_cast<std::uint8_t>(code); }
inline constexpr std::uint32_t operand_of(std::uint64_t code) {
    return static_cast<std::uint32_t>(code >> 8) & 0xFF'FFFFu;
}

// Aligned access to one shared word.
inline std::uint64_t load(std::uint64_t* words, std::size_t index,
                          std::memory_order order = std::memory_order_acquire) {
    return std::atomic_ref<std::uint64_t>(words[index]).load(order);
}
// Asks for the ring's frames from `from` on, `count` of them, before they
// are read: the other side's core wrote them, and a read loop alone would
// wait for each cache line in turn, several microseconds a block.
inline void prefetch_ring(const std::uint64_t* ring, std::uint64_t from, std::uint64_t count, std::uint64_t mask) {
    constexpr std::uint64_t frames_per_line = 8;
    for (std::uint64_t i = 0; i < count; i += frames_per_line) __builtin_prefetch(ring + ((from + i) & mask));
    if (count > 0) __builtin_prefetch(ring + ((from + count - 1) & mask));
}
inline void store(std::uint64_t* words, std::size_t index, std::uint64_t value,
                  std::memory_order order = std::memory_order_release) {
    std::atomic_ref<std::uint64_t>(words[index]).store(value, order);
}
inline std::uint64_t exchange(std::uint64_t* words, std::size_t index, std::uint64_t value) {
    return std::atomic_ref<std::uint64_t>(words[index]).exchange(value, std::memory_order_seq_cst);
}
inline void add(std::uint64_t* words, std::size_t index, std::uint64_t amount) {
    std::atomic_ref<std::uint64_t>(words[index]).fetch_add(amount, std::memory_order_relaxed);
}

// The futex on word 4 compares its low 32 bits (the word's first four
// bytes on a little-endian machine). Not private: two processes share it.
// Waits while the low half equals `expected`, at most `limit`; returns
// whether it was woken or the value had moved (false on the time limit).
bool futex_wait(std::uint64_t* word, std::uint32_t expected, std::chrono::nanoseconds limit);
// Wakes one waiter.
void futex_wake(std::uint64_t* word);

}  // namespace morvalet::bridge::region_words
