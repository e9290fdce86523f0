#pragma once
// Shortest round-trip decimal digits of a float and their layouts.
#include <string>

#include "platform/json/writer.hpp"

namespace morvalet::platform::json {

// The written form of a finite value (see writer.hpp); `width` is 32 or 64.
void append_float_text(std::string& out, double value, int width, FloatLayout layout);

// Always plain notation, never an exponent, with ".0" on whole values
// (1e300 is written with all its zeros). Used to name a float found in the
// text in failures.
void append_plain_decimal(std::string& out, double value);

}  // namespace morvalet::platform::json
