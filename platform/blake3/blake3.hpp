#pragma once
// BLAKE3, unkeyed, with its default 32-byte digest. The hasher picks the
// widest compression form the processor runs; every form gives the same
// digests.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace morvalet::blake3 {

namespace detail {
struct Output;
// One chunk being hashed: its chaining value so far and its last, buffered
// block, which is compressed only once it is known whether the chunk ends.
struct ChunkState {
    std::uint32_t cv[8];
    std::uint64_t chunk_counter;
    std::uint8_t buf[64];
    std::uint8_t buf_len;
    std::uint8_t blocks_compressed;

    void start(const std::uint32_t key[8], std::uint64_t counter);
    std::size_t len() const;
    std::uint8_t start_flag() const;
    std::size_t fill_buf(const std::uint8_t* input, std::size_t input_len);
    void update(const std::uint8_t* input, std::size_t input_len);
    Output output() const;
};
}  // namespace detail

inline constexpr std::size_t digest_size = 32;
using Digest = std::array<std::uint8_t, digest_size>;

// The compression forms, narrowest first. `portable` runs everywhere.
enum class Form : std::uint8_t { portable, sse41, avx2, avx512 };

// The forms this processor can run, `portable` first.
std::vector<Form> available_forms();
// The widest of them; what a default hasher uses.
Form best_form();
std::string_view form_name(Form form);

class Hasher {
public:
    Hasher();
    // A hasher using `form`, which must be one of `available_forms()`.
    explicit Hasher(Form form);

    void update(std::span<const std::uint8_t> bytes);
    void update(const void* bytes, std::size_t size);
    void update(std::string_view text) { update(text.data(), text.size()); }

    // The digest of everything fed so far; the hasher stays usable.
    Digest finalize() const;

    // Forgets everything fed so far.
    void reset();

private:
    static constexpr std::size_t max_depth = 54;

    void push_cv(const std::uint8_t cv[32], std::uint64_t chunk_counter);
    void merge_cv_stack(std::uint64_t total_len);

    Form form_;
    detail::ChunkState chunk_;
    std::uint8_t cv_stack_len_ = 0;
    std::uint8_t cv_stack_[(max_depth + 1) * 32];
};

Digest hash(std::span<const std::uint8_t> bytes);
Digest hash(const void* bytes, std::size_t size);
Digest hash(std::string_view text);
Digest hash(Form form, const void* bytes, std::size_t size);

}  // namespace morvalet::blake3
