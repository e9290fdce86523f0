#include "localization/number_text.hpp"

#include <charconv>
#include <cmath>

namespace morvalet::localization {

std::string number_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return "0";  // also for -0, which is not negative
    // The largest finite double has 309 integer digits; the smallest
    // subnormal needs 1074 fraction digits plus "0." and a sign.
    char buffer[1100];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace morvalet::localization
