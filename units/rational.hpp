#pragma once
// Exact musical time: a reduced fraction of beats (one beat is a quarter
// note). Every position, length, offset and step of the song is a Rational;
// floating point is never used for time that is stored or edited.
#include <compare>
#include <cstdint>
#include <optional>

namespace morvalet::units {

// The stored form: any numerator over any denominator, not yet reduced.
struct RationalParts {
    std::int64_t numerator = 0;
    std::uint64_t denominator = 1;
    friend bool operator==(const RationalParts&, const RationalParts&) = default;
};

// Always reduced: gcd(|numerator|, denominator) is 1, the sign lives in the
// numerator and zero is 0/1, so equal values have equal fields.
class Rational {
public:
    constexpr Rational() = default;

    // The whole number `beats` as beats/1.
    static constexpr Rational whole(std::int64_t beats) { return Rational(beats, 1); }

    // Builds from parts already known to be reduced, with a non-zero
    // denominator; only the arithmetic in rational.cpp calls it.
    static constexpr Rational from_reduced(std::int64_t numerator, std::uint64_t denominator) {
        return Rational(numerator, denominator);
    }

    constexpr std::int64_t numerator() const { return numerator_; }
    constexpr std::uint64_t denominator() const { return denominator_; }
    constexpr RationalParts parts() const { return {numerator_, denominator_}; }

    friend constexpr bool operator==(const Rational&, const Rational&) = default;
    friend constexpr std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
        // Both products fit in signed 128 bits: |a|·d < 2^127.
        const __int128 left = static_cast<__int128>(a.numerator_) * static_cast<__int128>(b.denominator_);
        const __int128 right = static_cast<__int128>(b.numerator_) * static_cast<__int128>(a.denominator_);
        return left <=> right;
    }

private:
    constexpr Rational(std::int64_t numerator, std::uint64_t denominator)
        : numerator_(numerator), denominator_(denominator) {}

    std::int64_t numerator_ = 0;
    std::uint64_t denominator_ = 1;
};

}  // namespace morvalet::units

namespace morvalet::rational {

using units::Rational;
using units::RationalParts;

// Reduces `parts`; no value for a zero denominator. Never overflows, also for
// the numerator -2^63.
std::optional<Rational> from_parts(RationalParts parts);

// numerator/denominator for values written in code; stops the program on a
// zero denominator.
Rational exact(std::int64_t numerator, std::uint64_t denominator);

std::optional<Rational> checked_add(Rational a, Rational b);
std::optional<Rational> checked_sub(Rational a, Rational b);
std::optional<Rational> checked_mul(Rational a, Rational b);

// The stopping forms, for places where the song's rules exclude overflow.
Rational add(Rational a, Rational b);
Rational sub(Rational a, Rational b);
Rational negate(Rational a);

// value ÷ step rounded toward minus infinity; none for a zero step or a
// quotient that does not fit.
std::optional<std::int64_t> floor_div(Rational value, Rational step);

// The nearest whole multiple of `step`, halves going to the larger quotient;
// `value` unchanged wherever it cannot be rounded.
Rational round_to_step(Rational value, Rational step);

// The shortest whole number of steps, at least one, not shorter than
// `length`; none for a step that is not positive or on overflow.
std::optional<Rational> fit_whole_steps(Rational length, Rational step);

// The value as a double number of beats, for playback and drawing only.
double to_beats(Rational value);

}  // namespace morvalet::rational
