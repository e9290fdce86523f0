#pragma once
// SipHash with a chosen number of compression and finalisation rounds.
// SipHash-1-3 makes the program's fresh 64-bit numbers; the 2-4 form is kept
// because its published vectors check the shared round function.
#include <cstddef>
#include <cstdint>
#include <span>

namespace morvalet::siphash {

// An incremental hasher; feed bytes with write(), read the 64-bit result with
// finish(). finish() does not change the hasher.
class Hasher {
public:
    Hasher(std::uint64_t k0, std::uint64_t k1, int compression_rounds, int finalization_rounds);

    void write(std::span<const std::byte> bytes);
    void write(const void* data, std::size_t size);
    std::uint64_t finish() const;

private:
    void compress(std::uint64_t m);

    std::uint64_t v0_, v1_, v2_, v3_;
    std::uint64_t tail_ = 0;       // pending bytes, little-endian
    std::size_t tail_size_ = 0;    // 0..7
    std::uint64_t length_ = 0;     // total bytes fed, modulo 2^64
    int c_rounds_;
    int d_rounds_;
};

inline Hasher sip13(std::uint64_t k0, std::uint64_t k1) { return Hasher(k0, k1, 1, 3); }
inline Hasher sip24(std::uint64_t k0, std::uint64_t k1) { return Hasher(k0, k1, 2, 4); }

std::uint64_t sip13_hash(std::uint64_t k0, std::uint64_t k1, std::span<const std::byte> bytes);
std::uint64_t sip24_hash(std::uint64_t k0, std::uint64_t k1, std::span<const std::byte> bytes);

}  // namespace morvalet::siphash
