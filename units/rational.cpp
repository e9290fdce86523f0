/*
 * Implements exact rational arithmetic. Each operation lifts its operands into a Wide value with a
 * 128-bit magnitude and denominator and combines them without rounding. finish then reduces the
 * result by the gcd and checks that it still fits an int64 numerator and a uint64 denominator. The
 * checked forms return none when it does not, the stopping forms call base::panic instead, and
 * floor_div, round_to_step and fit_whole_steps build on quotient and floor_of. Because finish
 * reduces every result, each value handed out keeps the reduced form that equality relies on.
 */
#include "units/rational.hpp"

#include <cstdint>
#include <limits>

#include "base/panic.hpp"

namespace morvalet::rational {
namespace {

using u128 = unsigned __int128;
using i128 = __int128;

// A negative numerator may reach magnitude 2^63 but a positive one only 2^63−1, so finish picks
// the limit by sign.
constexpr u128 magnitude_limit_positive = static_cast<u128>(std::numeric_limits<std::int64_t>::max());
constexpr u128 magnitude_limit_negative = magnitude_limit_positive + 1;  // 2^63
constexpr u128 denominator_limit = std::numeric_limits<std::uint64_t>::max();

// An exact intermediate: sign and 128-bit magnitude over a 128-bit
// denominator. Magnitudes of every product of two 64-bit fields, and of the
// sum of two such products, stay below 2^128.
struct Wide {
    bool negative = false;
    u128 magnitude = 0;
    u128 denominator = 1;
};

u128 magnitude_of(std::int64_t value) {
    // Widening before negating lets −2^63 become 2^63 without overflow.
    return value < 0 ? static_cast<u128>(-(static_cast<i128>(value))) : static_cast<u128>(value);
}

u128 gcd(u128 a, u128 b) {
    while (b != 0) {
        const u128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Reduces and checks that the result fits; a zero result is 0/1.
std::optional<Rational> finish(Wide wide) {
    if (wide.magnitude == 0) return Rational();
    const u128 divisor = gcd(wide.magnitude, wide.denominator);
    const u128 magnitude = wide.magnitude / divisor;
    const u128 denominator = wide.denominator / divisor;
    if (denominator > denominator_limit) return std::nullopt;
    if (magnitude > (wide.negative ? magnitude_limit_negative : magnitude_limit_positive)) return std::nullopt;
    const i128 signed_value = wide.negative ? -static_cast<i128>(magnitude) : static_cast<i128>(magnitude);
    return Rational::from_reduced(static_cast<std::int64_t>(signed_value), static_cast<std::uint64_t>(denominator));
}

Wide sum(bool a_negative, u128 a, bool b_negative, u128 b, u128 denominator) {
    // Like signs add their magnitudes. Unlike signs subtract the smaller from the larger and keep
    // the larger one's sign, so an equal pair gives magnitude 0, which finish turns into 0/1.
    if (a_negative == b_negative) return {a_negative, a + b, denominator};
    if (a >= b) return {a_negative, a - b, denominator};
    return {b_negative, b - a, denominator};
}

std::optional<Rational> add_parts(Rational a, bool negate_b, Rational b) {
    // Cross-multiplies over the common denominator a.d·b.d; negate_b flips b's sign flag instead
    // of negating its numerator in int64.
    const u128 left = magnitude_of(a.numerator()) * static_cast<u128>(b.denominator());
    const u128 right = magnitude_of(b.numerator()) * static_cast<u128>(a.denominator());
    const bool b_negative = (b.numerator() < 0) != negate_b;
    return finish(sum(a.numerator() < 0, left, b_negative, right,
                      static_cast<u128>(a.denominator()) * static_cast<u128>(b.denominator())));
}

// value ÷ step exactly, the denominator kept positive; none for a zero step.
std::optional<Rational> quotient(Rational value, Rational step) {
    if (step.numerator() == 0) return std::nullopt;
    const bool negative = (value.numerator() < 0) != (step.numerator() < 0);
    // The step's denominator moves to the numerator and |step numerator| to the denominator, which
    // keeps the denominator positive. Example: 3 ÷ 3/4 is (3·4)/(1·3) = 4.
    return finish({negative, magnitude_of(value.numerator()) * static_cast<u128>(step.denominator()),
                   static_cast<u128>(value.denominator()) * magnitude_of(step.numerator())});
}

std::int64_t floor_of(Rational value) {
    const i128 n = value.numerator();
    const i128 d = static_cast<i128>(value.denominator());
    i128 q = n / d;
    // Division truncates toward zero, so an inexact negative quotient is moved one down: −7/2
    // gives −3, then −4.
    if (n % d != 0 && n < 0) q -= 1;
    return static_cast<std::int64_t>(q);  // |q| <= |n| fits
}

}  // namespace

std::optional<Rational> from_parts(RationalParts parts) {
    if (parts.denominator == 0) return std::nullopt;
    return finish({parts.numerator < 0, magnitude_of(parts.numerator), parts.denominator});
}

Rational exact(std::int64_t numerator, std::uint64_t denominator) {
    const auto value = from_parts({numerator, denominator});
    if (!value) base::panic("a rational needs a non-zero denominator");
    return *value;
}

std::optional<Rational> checked_add(Rational a, Rational b) { return add_parts(a, false, b); }

std::optional<Rational> checked_sub(Rational a, Rational b) {
    // −(−2^63) does not exist, so the difference is refused whatever a is.
    if (b.numerator() == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return add_parts(a, true, b);
}

std::optional<Rational> checked_mul(Rational a, Rational b) {
    const bool negative = (a.numerator() < 0) != (b.numerator() < 0);
    return finish({negative, magnitude_of(a.numerator()) * magnitude_of(b.numerator()),
                   static_cast<u128>(a.denominator()) * static_cast<u128>(b.denominator())});
}

Rational add(Rational a, Rational b) {
    const auto result = checked_add(a, b);
    if (!result) base::panic("rational addition overflowed");
    return *result;
}

Rational sub(Rational a, Rational b) {
    const auto result = checked_sub(a, b);
    if (!result) base::panic("rational subtraction overflowed");
    return *result;
}

Rational negate(Rational a) {
    if (a.numerator() == std::numeric_limits<std::int64_t>::min()) base::panic("rational negation overflowed");
    return Rational::from_reduced(-a.numerator(), a.denominator());
}

std::optional<std::int64_t> floor_div(Rational value, Rational step) {
    const auto q = quotient(value, step);
    if (!q) return std::nullopt;
    return floor_of(*q);
}

Rational round_to_step(Rational value, Rational step) {
    const auto q = quotient(value, step);
    if (!q) return value;
    // Rounds by flooring q + 1/2. Example: 3/8 by 1/4 has q = 3/2 and k = 2, which gives 1/2.
    const auto shifted = checked_add(*q, Rational::from_reduced(1, 2));
    if (!shifted) return value;
    const std::int64_t k = floor_of(*shifted);
    if (k == 0) return Rational();
    const auto result = checked_mul(Rational::whole(k), step);
    return result ? *result : value;
}

std::optional<Rational> fit_whole_steps(Rational length, Rational step) {
    if (step.numerator() <= 0) return std::nullopt;
    const auto q = quotient(length, step);
    if (!q) return std::nullopt;
    // A length of zero or less keeps n at 1, so one step is returned. Example: 9/4 by 1 has
    // ceiling (9+4−1)/4 = 3, which gives 3.
    std::int64_t n = 1;
    if (q->numerator() > 0) {
        // Ceiling of a positive fraction; it fits because the numerator does.
        const u128 up = (static_cast<u128>(q->numerator()) + q->denominator() - 1) / q->denominator();
        n = up < 2 ? 1 : static_cast<std::int64_t>(up);
    }
    return checked_mul(Rational::whole(n), step);
}

double to_beats(Rational value) {
    // Both conversions may round for magnitudes above 2^53, so the result is approximate.
    return static_cast<double>(value.numerator()) / static_cast<double>(value.denominator());
}

}  // namespace morvalet::rational
