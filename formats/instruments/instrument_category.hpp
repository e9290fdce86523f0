#pragma once
// The eight kinds of sampled instrument, with the names stored for them.
#include <array>
#include <cstdint>
#include <string_view>

namespace morvalet::formats {

enum class InstrumentCategory : std::uint8_t {
    Keys,
    Strings,
    Woodwinds,
    Brass,
    Mallets,
    Plucked,
    Percussion,
    Drums,
};

// Indexed by the enumeration's value.
inline constexpr std::array<std::string_view, 8> instrument_category_names{
    "keys", "strings", "woodwinds", "brass", "mallets", "plucked", "percussion", "drums"};

}  // namespace morvalet::formats
