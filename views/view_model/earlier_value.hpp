#pragma once
// One earlier value of a field, as the history pop-up lists it.
#include <string>

#include "commands/field_value.hpp"

namespace morvalet::studio {

struct EarlierValue {
    std::string label;   // the value as text
    std::string detail;  // when and where it was set, with its age
    command::FieldValue value;
};

}  // namespace morvalet::studio
