/*
 * Exercises the rational arithmetic through tables of exact expected parts, including the edges at
 * −2^63, 2^63−1 and 2^64−1 where results must be refused. It also covers the panic texts of the
 * stopping forms, note-value lengths and divisors, and a seeded random comparison of checked_add
 * with direct 128-bit cross multiplication. Every case is built with r, which goes through exact
 * and so reduces its input.
 */
#include "units/rational.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>

#include "units/note_value.hpp"

namespace morvalet::rational {
namespace {

constexpr std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t max_u64 = std::numeric_limits<std::uint64_t>::max();

// The denominator defaults to 1 for whole beats; a zero denominator would stop the test through
// exact.
Rational r(std::int64_t n, std::uint64_t d = 1) { return exact(n, d); }

TEST(Rational, PartsAreReducedAndZeroIsZeroOverOne) {
    EXPECT_EQ(r(6, 4).parts(), (RationalParts{3, 2}));
    EXPECT_EQ(r(-6, 4).parts(), (RationalParts{-3, 2}));
    EXPECT_EQ(r(0, 7).parts(), (RationalParts{0, 1}));
    // −2^63/2 reduces to −2^62/1.
    EXPECT_EQ(r(min64, 2).parts(), (RationalParts{min64 / 2, 1}));
    EXPECT_EQ(from_parts({1, 0}), std::nullopt);
    // 2^64−1 is odd, so it shares no factor with 2^63 and the extreme pair stays unreduced.
    EXPECT_EQ(r(min64, max_u64).parts(), (RationalParts{min64, max_u64}));
}

TEST(Rational, OrdersByValueWithoutOverflow) {
    EXPECT_LT(r(1, 3), r(1, 2));
    EXPECT_LT(r(-1, 2), r(-1, 3));
    EXPECT_LT(r(min64), r(max64, max_u64));
    EXPECT_GT(r(max64), r(max64 - 1, max_u64));
    EXPECT_EQ(r(2, 4), r(1, 2));
}

struct ArithmeticCase {
    const char* what;
    std::optional<Rational> (*operation)(Rational, Rational);
    Rational a, b;
    std::optional<RationalParts> expected;
};

TEST(Rational, CheckedArithmeticTable) {
    // Example of a refused sum: 1/(2^64−1) + 1/(2^64−2) has numerator 2^65−3, which is coprime to
    // both denominators, so the reduced denominator is their product, far above 2^64. Likewise,
    // 1/2^32 squared needs the denominator 2^64, one past the limit.
    const ArithmeticCase cases[] = {
        {"1/2 + 1/2", checked_add, r(1, 2), r(1, 2), RationalParts{1, 1}},
        {"1/3 - 1/3", checked_sub, r(1, 3), r(1, 3), RationalParts{0, 1}},
        {"min - 0", checked_sub, r(min64), r(0), RationalParts{min64, 1}},
        {"0 - min", checked_sub, r(0), r(min64), std::nullopt},
        {"min - min", checked_sub, r(min64), r(min64), std::nullopt},
        {"max + 1", checked_add, r(max64), r(1), std::nullopt},
        {"min + -1", checked_add, r(min64), r(-1), std::nullopt},
        {"min + max", checked_add, r(min64), r(max64), RationalParts{-1, 1}},
        // Both products near 2^127 with opposite signs: the sum is small.
        {"min/maxu + max/maxu", checked_add, r(min64, max_u64), r(max64, max_u64), RationalParts{-1, max_u64}},
        // Same signs: the exact sum exceeds 2^127 before reduction.
        {"min/maxu + min/maxu", checked_add, r(min64, max_u64), r(min64, max_u64), std::nullopt},
        {"1/maxu + 1/(maxu-1)", checked_add, r(1, max_u64), r(1, max_u64 - 1), std::nullopt},
        {"1/3 + 1/6", checked_add, r(1, 3), r(1, 6), RationalParts{1, 2}},
        {"2/3 * 3/4", checked_mul, r(2, 3), r(3, 4), RationalParts{1, 2}},
        {"-2/3 * 3/4", checked_mul, r(-2, 3), r(3, 4), RationalParts{-1, 2}},
        {"min * -1", checked_mul, r(min64), r(-1), std::nullopt},
        {"max * max/maxu", checked_mul, r(max64), r(1, max64), RationalParts{1, 1}},
        {"1/2^32 * 1/2^32", checked_mul, r(1, 1ull << 32), r(1, 1ull << 32), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = c.operation(c.a, c.b);
        // A case without expected parts must give none; a case with parts must match the reduced
        // fields exactly, which also checks the sign and the zero form.
        if (c.expected) {
            ASSERT_TRUE(result.has_value()) << c.what;
            EXPECT_EQ(result->parts(), *c.expected) << c.what;
        } else {
            EXPECT_EQ(result, std::nullopt) << c.what;
        }
    }
}

TEST(RationalDeathTest, StoppingFormsPanicWithTheirTexts) {
    // EXPECT_DEATH requires each call to end the process with output matching the text; the last
    // two lines check that the stopping forms return normally when nothing overflows.
    EXPECT_DEATH(add(r(max64), r(1)), "rational addition overflowed");
    // 0 − (−2^63) is refused because b is −2^63, while max − (−1) fails because the sum itself
    // overflows.
    EXPECT_DEATH(sub(r(0), r(min64)), "rational subtraction overflowed");
    EXPECT_DEATH(sub(r(max64), r(-1)), "rational subtraction overflowed");
    EXPECT_DEATH(negate(r(min64)), "rational negation overflowed");
    EXPECT_EQ(negate(r(3, 4)), r(-3, 4));
    EXPECT_EQ(add(r(1, 4), r(1, 4)), r(1, 2));
}

TEST(Rational, FloorDivTable) {
    const struct {
        Rational value, step;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {r(-1, 3), r(1), -1}, {r(5), r(0), std::nullopt}, {r(0), r(3, 4), 0},
        {r(7, 2), r(1), 3},   {r(-7, 2), r(1), -4},       {r(7, 2), r(-1), -4},
        {r(3), r(3, 4), 4},   {r(max64), r(1, 2), std::nullopt}, {r(min64), r(-1), std::nullopt},
    };
    // Examples: 7/2 by −1 is −7/2, floored to −4; max by 1/2 is 2·max, which is too large; min by
    // −1 is 2^63, one past int64.
    for (const auto& c : cases) EXPECT_EQ(floor_div(c.value, c.step), c.expected);
}

TEST(Rational, RoundToStepTable) {
    const struct {
        Rational value, step, expected;
    } cases[] = {
        {r(3, 8), r(1, 4), r(1, 2)},
        {r(-3, 8), r(1, 4), r(-1, 4)},
        {r(1, 8), r(1, 2), r(0)},
        {r(5, 7), r(0), r(5, 7)},
        {r(5, 2), r(1), r(3)},
        {r(-5, 2), r(1), r(-2)},
        // A negative step rounds halves downward in time.
        {r(5, 2), r(-1), r(2)},
        // The quotient does not fit: the value comes back unrounded.
        {r(max64), r(1, 3), r(max64)},
        // q + 1/2 overflows.
        {r(max64), r(1), r(max64)},
    };
    // Examples: −3/8 by 1/4 is −3/2, plus 1/2 is −1, giving −1/4; 1/8 by 1/2 floors 3/4 to 0,
    // giving zero.
    for (const auto& c : cases)
        EXPECT_EQ(round_to_step(c.value, c.step), c.expected)
            << c.value.numerator() << "/" << c.value.denominator() << " by " << c.step.numerator() << "/"
            << c.step.denominator();
}

TEST(Rational, FitWholeStepsTable) {
    const struct {
        Rational length, step;
        std::optional<Rational> expected;
    } cases[] = {
        {r(9, 4), r(1), r(3)},   {r(2), r(1), r(2)},        {r(0), r(4), r(4)},
        {r(1, 4), r(4), r(4)},   {r(-5), r(1, 2), r(1, 2)}, {r(3), r(0), std::nullopt},
        {r(3), r(-1), std::nullopt}, {r(max64), r(1, 2), std::nullopt},
        {r(max64 - 1), r(2), r(max64 - 1)}, {r(max64), r(2), std::nullopt},
    };
    // Examples: 1/4 by 4 has quotient 1/16 and ceiling 1, so one step of 4. max−1 by 2 is exactly
    // 2^62−1 steps, while max by 2 needs 2^62 steps, whose length 2^63 does not fit.
    for (const auto& c : cases) EXPECT_EQ(fit_whole_steps(c.length, c.step), c.expected);
}

TEST(Rational, NoteValuesLengths) {
    using units::NoteValue;
    EXPECT_EQ(note_values_length(NoteValue::eighth, 3), r(3, 2));
    EXPECT_EQ(note_values_length(NoteValue::quarter, 4), r(4));
    EXPECT_EQ(note_values_length(NoteValue::sixteenth, 1), r(1, 4));
    EXPECT_EQ(note_values_length(NoteValue::half, 7), r(14));
    EXPECT_EQ(note_values_length(NoteValue::half, 0).parts(), (RationalParts{0, 1}));
    // 255 sixteenths give 1020/16 = 255/4, the largest count a byte allows.
    EXPECT_EQ(note_values_length(NoteValue::sixteenth, 255), r(255, 4));
}

TEST(Rational, NoteValuesFromDivisors) {
    using units::NoteValue;
    EXPECT_EQ(units::note_value_from_divisor(2), NoteValue::half);
    EXPECT_EQ(units::note_value_from_divisor(16), NoteValue::sixteenth);
    // 0, 1, 3 and 2^20 are not among 2, 4, 8 and 16, and 32 is the next power past the sixteenth.
    for (const std::uint64_t other : {0, 1, 3, 32, 1 << 20}) EXPECT_EQ(units::note_value_from_divisor(other), std::nullopt);
}

// The checked sum agrees with exact 128-bit arithmetic on small random values.
TEST(Rational, CheckedAddMatchesWideArithmetic) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Numerators are 32-bit and denominators at most 100000, so every sum fits and checked_add
        // must succeed.
        const auto a = r(static_cast<std::int32_t>(random()), 1 + random() % 100000);
        const auto b = r(static_cast<std::int32_t>(random()), 1 + random() % 100000);
        const auto sum = checked_add(a, b);
        ASSERT_TRUE(sum);
        // sum·bd == a·d·... checked by cross multiplication in 128 bits.
        const __int128 lhs = static_cast<__int128>(sum->numerator()) * a.denominator() * b.denominator();
        const __int128 rhs = (static_cast<__int128>(a.numerator()) * b.denominator() +
                              static_cast<__int128>(b.numerator()) * a.denominator()) *
                             sum->denominator();
        ASSERT_TRUE(lhs == rhs);
        // Subtracting b must give back a field for field, since each value has only one reduced
        // form.
        ASSERT_EQ(checked_sub(*sum, b), a);
    }
}

}  // namespace
}  // namespace morvalet::rational
