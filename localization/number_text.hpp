#pragma once
#include <string>

namespace morvalet::localization {

// A number as messages show it in every language: the shortest decimal that
// reads back to the same value, "." as the point, no grouping, no exponent
// ("3", "2.5", "0.000001"); "NaN", "inf" and "-inf" for the others.
std::string number_text(double value);

}  // namespace morvalet::localization
