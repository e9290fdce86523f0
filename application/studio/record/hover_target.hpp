#pragma once
// What is under the pointer; text input follows it.
#include <cstdint>
#include <string>

namespace morvalet::studio {

struct HoverTarget {
    enum class Kind : std::uint8_t { View, Offer, TextFields, Other };
    Kind kind = Kind::Other;
    std::string view;  // for Kind::View: the view's name
    friend bool operator==(const HoverTarget&, const HoverTarget&) = default;
};

}  // namespace morvalet::studio
