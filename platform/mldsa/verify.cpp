/*
 * Checks an ML-DSA-65 signature over a message and a context string against a public key, doing
 * the arithmetic in plain 64-bit integers; OpenSSL supplies only the SHAKE hashes. verify unpacks
 * t1 from the key, and the challenge seed, z and hints from the signature, rejecting any
 * out-of-range z or non-canonical hint encoding. It derives mu from the key hash, the context and
 * the message. For each row it rebuilds the matrix row from rho, computes A·z − c·t1·2^d in the
 * NTT domain, transforms back and applies the hints to get w1. The signature is accepted only when
 * hashing mu with the packed w1 reproduces the challenge.
 */
#include "platform/mldsa/verify.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace morvalet::mldsa {

namespace {

// The parameters of ML-DSA-65.
constexpr std::int64_t q = 8380417;
constexpr int n = 256;
constexpr int k = 6;
constexpr int l = 5;
constexpr int d = 13;
constexpr int tau = 49;
constexpr std::int64_t gamma1 = 1 << 19;
// gamma2 is 261888, so 2·gamma2 = 523776 divides q − 1 into 16 bands. That is why each high part
// fits the 4 bits packed into w1.
constexpr std::int64_t gamma2 = (q - 1) / 32;
constexpr std::int64_t beta = 196;  // tau times eta (4)
constexpr std::size_t omega = 55;
constexpr std::size_t challenge_bytes = 48;
constexpr std::size_t t1_poly_bytes = 320;  // 256 coefficients of 10 bits
constexpr std::size_t z_poly_bytes = 640;   // 256 coefficients of 20 bits
constexpr std::size_t w1_poly_bytes = 128;  // 256 coefficients of 4 bits

// The asserts tie the declared sizes to the layout parsed below: a 32-byte rho plus six 320-byte
// t1 polynomials makes 1952 bytes, and 48 + 5·640 + 55 + 6 makes 3309 signature bytes.
static_assert(public_key_bytes == 32 + k * t1_poly_bytes);
static_assert(signature_bytes == challenge_bytes + l * z_poly_bytes + omega + k);

// Coefficients are kept reduced into [0, q).
using Poly = std::array<std::int64_t, n>;

// C++ % keeps the dividend's sign, so a negative remainder is shifted up by q: -5 becomes q − 5.
std::int64_t reduce(std::int64_t value) {
    value %= q;
    return value < 0 ? value + q : value;
}

// Square-and-multiply. Both factors stay below q < 2^23, so each product fits easily in int64.
std::int64_t power_mod(std::int64_t base, unsigned exponent) {
    std::int64_t result = 1;
    base = reduce(base);
    while (exponent) {
        if (exponent & 1) result = result * base % q;
        base = base * base % q;
        exponent >>= 1;
    }
    return result;
}

// zetas[m] = 1753^bitreverse8(m) mod q, 1753 being the 512th root of unity.
const std::array<std::int64_t, n>& zetas() {
    // Built once on first use as a function-local static, which the language initialises
    // thread-safely.
    static const std::array<std::int64_t, n> table = [] {
        std::array<std::int64_t, n> values{};
        for (unsigned m = 0; m < n; ++m) {
            unsigned reversed = 0;
            // Reverses the 8 bits of m; for example, m = 1 gives 128.
            for (int bit = 0; bit < 8; ++bit)
                if (m & (1u << bit)) reversed |= 1u << (7 - bit);
            values[m] = power_mod(1753, reversed);
        }
        return values;
    }();
    return table;
}

// Forward transform in place, with butterflies from len 128 down to 1. m is pre-incremented, so
// zetas[1] through zetas[255] are used in order and zetas[0] never is.
void ntt(Poly& w) {
    const auto& z = zetas();
    int m = 0;
    for (int len = 128; len >= 1; len /= 2) {
        for (int start = 0; start < n; start += 2 * len) {
            const std::int64_t zeta = z[++m];
            for (int j = start; j < start + len; ++j) {
                // Both factors are below q, so the product stays under 2^46 before % q. reduce
                // keeps both outputs in [0, q).
                const std::int64_t t = zeta * w[j + len] % q;
                w[j + len] = reduce(w[j] - t);
                w[j] = reduce(w[j] + t);
            }
        }
    }
}

// Inverse of ntt: butterflies from len 1 upward, walking the table back from index 255 to 1 and
// using the negated roots q − z, then scaling every coefficient by 256⁻¹.
void inverse_ntt(Poly& w) {
    const auto& z = zetas();
    int m = n;
    for (int len = 1; len < n; len *= 2) {
        for (int start = 0; start < n; start += 2 * len) {
            const std::int64_t zeta = q - z[--m];
            for (int j = start; j < start + len; ++j) {
                const std::int64_t t = w[j];
                w[j] = reduce(t + w[j + len]);
                w[j + len] = reduce(t - w[j + len]) * zeta % q;
            }
        }
    }
    // 256 · 8347681 = 2137006336 = 255·q + 1, so this constant is the inverse of 256 mod q.
    constexpr std::int64_t inverse_of_256 = 8347681;
    for (auto& c : w) c = c * inverse_of_256 % q;
}

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// SHAKE output of `length` bytes over the concatenated parts; empty when the
// library fails, which no valid signature survives.
std::vector<std::uint8_t> shake(const EVP_MD* kind, std::initializer_list<std::span<const std::uint8_t>> parts,
                                std::size_t length) {
    // The deleter frees the context on every return path, including the early failures.
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), kind, nullptr) != 1) return {};
    for (const auto part : parts)
        if (!part.empty() && EVP_DigestUpdate(context.get(), part.data(), part.size()) != 1) return {};
    std::vector<std::uint8_t> out(length);
    // The whole length is squeezed in one finalisation. Callers that need more hash again with a
    // longer length, and since SHAKE output is prefix-consistent, the longer stream repeats the
    // earlier bytes first.
    if (EVP_DigestFinalXOF(context.get(), out.data(), out.size()) != 1) return {};
    return out;
}

// Reads `bits`-wide little-endian fields one after the other.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Bits are taken least significant first and run across byte boundaries. Two 10-bit takes read
    // byte 0 with bits 0–1 of byte 1, then bits 2–7 of byte 1 with bits 0–3 of byte 2. Callers
    // must size the span for every field they read; 256 fields of 10 bits fill 320 bytes exactly.
    std::uint32_t take(int bits) {
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i, ++at_) {
            const std::uint32_t bit = (bytes_[at_ / 8] >> (at_ % 8)) & 1u;
            value |= bit << i;
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The matrix entry (row r, column s) sampled in the NTT domain from
// SHAKE128(rho, s, r). The output is squeezed in one go; when a rare stream
// rejects too many candidates it is squeezed again, longer.
bool sample_ntt_poly(std::span<const std::uint8_t> rho, int r, int s, Poly& out) {
    // The seed is rho followed by the column index s and then the row index r, one byte each.
    const std::array<std::uint8_t, 2> indices{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(r)};
    // Starts at 1008 bytes, which gives 336 candidates for 256 slots, and doubles up to 16128
    // bytes.
    for (std::size_t length = 168 * 6; length <= 168 * 96; length *= 2) {
        const auto stream = shake(EVP_shake128(), {rho, indices}, length);
        if (stream.empty()) return false;
        int j = 0;
        for (std::size_t at = 0; at + 3 <= stream.size() && j < n; at += 3) {
            // Three bytes read little-endian, with the top bit of the third masked off, give a
            // 23-bit candidate. Only candidates below q are kept.
            const std::int64_t candidate =
                stream[at] | (stream[at + 1] << 8) | (static_cast<std::int64_t>(stream[at + 2] & 0x7F) << 16);
            if (candidate < q) out[j++] = candidate;
        }
        if (j == n) return true;
    }
    return false;
}

// The challenge polynomial with tau coefficients of plus or minus one.
bool sample_in_ball(std::span<const std::uint8_t> seed, Poly& c) {
    // Squeezes 272 bytes first and doubles up to 8704 bytes.
    for (std::size_t length = 136 * 2; length <= 136 * 64; length *= 2) {
        const auto stream = shake(EVP_shake256(), {seed}, length);
        if (stream.size() < 8) return false;
        std::uint64_t signs = 0;
        // The first 8 bytes supply 64 sign bits, least significant first; only tau = 49 of them
        // are used.
        for (int i = 0; i < 8; ++i) signs |= static_cast<std::uint64_t>(stream[i]) << (8 * i);
        c.fill(0);
        std::size_t at = 8;
        bool enough = true;
        // For i from 207 to 255, it draws a byte j ≤ i by rejection, moves c[j] to position i and
        // puts ±1 at j, with q − 1 standing for −1. Exactly tau coefficients end up nonzero.
        for (int i = n - tau; i < n && enough; ++i) {
            std::size_t j = 0;
            for (;;) {
                // Running out of stream abandons this length, and the outer loop squeezes again,
                // longer.
                if (at >= stream.size()) {
                    enough = false;
                    break;
                }
                j = stream[at++];
                if (j <= static_cast<std::size_t>(i)) break;
            }
            if (!enough) break;
            c[i] = c[j];
            c[j] = (signs & 1) ? q - 1 : 1;
            signs >>= 1;
        }
        if (enough) return true;
    }
    return false;
}

// The high part of r after the hint, for gamma2 = (q - 1) / 32.
std::int64_t use_hint(bool hint, std::int64_t r) {
    // Splits r into r1·2gamma2 + r0 with r0 in (−gamma2, gamma2]. For example, r = 600000 gives r0
    // = 76224 and r1 = 1.
    std::int64_t r0 = r % (2 * gamma2);
    if (r0 > gamma2) r0 -= 2 * gamma2;
    std::int64_t r1 = 0;
    // In the top band, where r − r0 would equal q − 1, the high part wraps to 0 and r0 is lowered
    // by one.
    if (r - r0 == q - 1) {
        r0 -= 1;
    } else {
        r1 = (r - r0) / (2 * gamma2);
    }
    if (!hint) return r1;
    // A set hint moves the high part one step toward the side of r0, wrapping mod 16: r1 = 15 with
    // r0 > 0 goes to 0, and r1 = 0 with r0 ≤ 0 goes to 15.
    return r0 > 0 ? (r1 + 1) % 16 : (r1 + 15) % 16;
}

// The hints, or false when their encoding is not the one valid form:
// per polynomial a cumulative end index that never goes back and stays
// within omega, strictly rising positions inside a polynomial, and zeros
// after the last position used.
bool unpack_hints(std::span<const std::uint8_t> y, std::array<std::array<bool, n>, k>& hints) {
    for (auto& h : hints) h.fill(false);
    std::size_t index = 0;
    for (int i = 0; i < k; ++i) {
        // y is the 61-byte tail of the signature: omega position bytes first, then k cumulative
        // end indices.
        const std::size_t end = y[omega + i];
        if (end < index || end > omega) return false;
        const std::size_t first = index;
        while (index < end) {
            // Positions are single bytes, so each is below n = 256 and indexes hints[i] within
            // range.
            if (index > first && y[index - 1] >= y[index]) return false;
            hints[i][y[index]] = true;
            ++index;
        }
    }
    for (std::size_t i = index; i < omega; ++i)
        if (y[i] != 0) return false;
    return true;
}

}  // namespace

bool verify(std::span<const std::uint8_t> public_key, std::span<const std::uint8_t> message,
            std::span<const std::uint8_t> context, std::span<const std::uint8_t> signature) {
    // Wrong sizes are rejected before any parsing, because the fixed-size subspans below rely on
    // these lengths.
    if (public_key.size() != public_key_bytes || signature.size() != signature_bytes ||
        context.size() > max_context_bytes)
        return false;

    const auto rho = public_key.first(32);
    std::array<Poly, k> t1{};
    for (int i = 0; i < k; ++i) {
        BitReader bits(public_key.subspan(32 + i * t1_poly_bytes, t1_poly_bytes));
        // Each 10-bit t1 coefficient is shifted by d, so it stands for t1·2^13.
        for (auto& c : t1[i]) c = static_cast<std::int64_t>(bits.take(10)) << d;
    }

    const auto challenge = signature.first(challenge_bytes);
    std::array<Poly, l> z{};
    for (int i = 0; i < l; ++i) {
        BitReader bits(signature.subspan(challenge_bytes + i * z_poly_bytes, z_poly_bytes));
        for (auto& c : z[i]) {
            // z is stored as gamma1 minus the 20-bit field, so field 0 gives gamma1 and 2^20 − 1
            // gives −gamma1 + 1. Any coefficient with |z| ≥ gamma1 − beta is refused.
            const std::int64_t centred = gamma1 - static_cast<std::int64_t>(bits.take(20));
            if (centred >= gamma1 - beta || centred <= -(gamma1 - beta)) return false;
            c = reduce(centred);
        }
    }
    std::array<std::array<bool, n>, k> hints{};
    if (!unpack_hints(signature.subspan(challenge_bytes + l * z_poly_bytes), hints)) return false;

    // mu = H(H(pk) || 0 || |ctx| || ctx || message).
    const auto tr = shake(EVP_shake256(), {public_key}, 64);
    // The prefix is a zero byte followed by the context length as a single byte, placed ahead of
    // the context and the message.
    const std::array<std::uint8_t, 2> prefix{0, static_cast<std::uint8_t>(context.size())};
    const auto mu = shake(EVP_shake256(), {tr, prefix, context, message}, 64);
    // A failed hash yields an empty vector. If tr failed, mu was hashed over an empty tr, but this
    // size check still rejects the signature.
    if (tr.size() != 64 || mu.size() != 64) return false;

    Poly c{};
    if (!sample_in_ball(challenge, c)) return false;
    ntt(c);
    // c and z are transformed once here and reused for all k rows.
    for (auto& poly : z) ntt(poly);

    std::vector<std::uint8_t> w1_encoded(k * w1_poly_bytes, 0);
    for (int r = 0; r < k; ++r) {
        Poly w{};
        for (int s = 0; s < l; ++s) {
            Poly a{};
            // Each of the k·l = 30 matrix entries is resampled from rho here rather than stored.
            if (!sample_ntt_poly(rho, r, s, a)) return false;
            // a[j] and z[s][j] are below q and w[j] stays below q after each % q, so every sum
            // fits in int64.
            for (int j = 0; j < n; ++j) w[j] = (w[j] + a[j] * z[s][j]) % q;
        }
        Poly t = t1[r];
        ntt(t);
        // t holds t1·2^d in the NTT domain, so this subtracts c·t1·2^d pointwise and keeps w in
        // [0, q).
        for (int j = 0; j < n; ++j) w[j] = reduce(w[j] - c[j] * t[j] % q);
        inverse_ntt(w);
        for (int j = 0; j < n; ++j) {
            const auto high = static_cast<std::uint8_t>(use_hint(hints[r][j], w[j]));
            // Packs two 4-bit high parts per byte, the even index in the low nibble. For example,
            // j = 3 ORs into the high nibble of byte 1.
            w1_encoded[r * w1_poly_bytes + j / 2] |= static_cast<std::uint8_t>(high << (4 * (j % 2)));
        }
    }
    const auto expected = shake(EVP_shake256(), {mu, w1_encoded}, challenge_bytes);
    // Accepts only when the recomputed 48-byte challenge equals the one in the signature. A
    // hashing failure gives a size mismatch and so a rejection.
    return expected.size() == challenge_bytes && std::equal(expected.begin(), expected.end(), challenge.begin());
}

}  // namespace morvalet::mldsa
