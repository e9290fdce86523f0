/*
 * Checks number_text against fixed expectations, and against random values that must read back
 * exactly and contain no exponent or comma.
 */
#include "localization/number_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace morvalet::localization {
namespace {

TEST(NumberText, WritesTheShortestPlainDecimal) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},
        {2.5, "2.5"},
        {1234567, "1234567"},
        {0.000001, "0.000001"},
        {1e21, "1000000000000000000000"},
        {-0.25, "-0.25"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.text;
}

TEST(NumberText, ReadsBackToTheSameValue) {
    // A fixed seed makes the random cases the same on every run.
    std::mt19937_64 random(7);
    // Exponents down to -320 reach into the subnormal range, and exponents up to 308 come near the
    // largest finite value.
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    for (int i = 0; i < 2000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        // Products past the largest double, such as 9.5 times 10^308, become infinite and are
        // skipped.
        if (!std::isfinite(value)) continue;
        const std::string text = number_text(value);
        EXPECT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
    // The largest double is written as its 309 integer digits, with no point and no sign.
    EXPECT_EQ(number_text(std::numeric_limits<double>::max()).size(), 309u);
    EXPECT_FALSE(number_text(std::numeric_limits<double>::denorm_min()).empty());
}

}  // namespace
}  // namespace morvalet::localization
