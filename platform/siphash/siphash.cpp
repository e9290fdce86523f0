/*
 * Computes SipHash over a byte stream with a chosen number of rounds. Hasher seeds four 64-bit
 * state words from the two key halves and buffers incoming bytes in a tail word; compress() mixes
 * in each completed 8-byte word. finish() works on a copy, so more bytes can be written after it.
 * sip13_hash and sip24_hash are one-shot wrappers.
 */
#include "platform/siphash/siphash.hpp"

#include <bit>

namespace morvalet::siphash {
namespace {


inline void sip_round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
}

}  // namespace

Hasher::Hasher(std::uint64_t k0, std::uint64_t k1, int compression_rounds, int finalization_rounds)
    : v0_(k0 ^ 0x736f6d6570736575ULL),
      v1_(k1 ^ 0x646f72616e646f6dULL),
      v2_(k0 ^ 0x6c7967656e657261ULL),
      v3_(k1 ^ 0x7465646279746573ULL),
      c_rounds_(compression_rounds),
      d_rounds_(finalization_rounds) {}

void Hasher::compress(std::uint64_t m) {
    // The message word is XORed into v3 before the rounds and into v0 after them.
    v3_ ^= m;
    for (int i = 0; i < c_rounds_; ++i) sip_round(v0_, v1_, v2_, v3_);
    v0_ ^= m;
}

void Hasher::write(std::span<const std::byte> bytes) {
    length_ += bytes.size();
    for (std::byte b : bytes) {
        // Byte k of the pending word lands in bits 8k to 8k+7; with tail_size_ at 2, the next byte
        // shifts by 16.
        tail_ |= static_cast<std::uint64_t>(std::to_integer<unsigned>(b)) << (8 * tail_size_);
        if (++tail_size_ == 8) {
            compress(tail_);
            tail_ = 0;
            tail_size_ = 0;
        }
    }
}

void Hasher::write(const void* data, std::size_t size) {
    write(std::span<const std::byte>(static_cast<const std::byte*>(data), size));
}

std::uint64_t Hasher::finish() const {
    Hasher h = *this;
    // The last word holds the 0 to 7 pending bytes and puts the total length mod 256 in its top
    // byte: after 11 bytes, 3 stay in the tail and 11 goes on top.
    const std::uint64_t last = h.tail_ | ((length_ & 0xff) << 56);
    h.compress(last);
    h.v2_ ^= 0xff;
    for (int i = 0; i < h.d_rounds_; ++i) sip_round(h.v0_, h.v1_, h.v2_, h.v3_);
    return h.v0_ ^ h.v1_ ^ h.v2_ ^ h.v3_;
}

std::uint64_t sip13_hash(std::uint64_t k0, std::uint64_t k1, std::span<const std::byte> bytes) {
    Hasher h = sip13(k0, k1);
    h.write(bytes);
    return h.finish();
}

std::uint64_t sip24_hash(std::uint64_t k0, std::uint64_t k1, std::span<const std::byte> bytes) {
    Hasher h = sip24(k0, k1);
    h.write(bytes);
    return h.finish();
}

}  // namespace morvalet::siphash
