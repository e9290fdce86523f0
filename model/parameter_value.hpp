#pragma once
// One value of a device parameter.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "model/object_id.hpp"

namespace morvalet::model {

enum class ParameterValueKind : std::uint8_t { number, choice, toggle, track };

class ParameterValue {
public:
    static ParameterValue number(double value) { return ParameterValue(Storage(std::in_place_index<0>, value)); }
    static ParameterValue choice(std::string name) {
        return ParameterValue(Storage(std::in_place_index<1>, std::move(name)));
    }
    static ParameterValue toggle(bool on) { return ParameterValue(Storage(std::in_place_index<2>, on)); }
    // The track a side-chain listens to, or none.
    static ParameterValue track(std::optional<ObjectId> id) {
        return ParameterValue(Storage(std::in_place_index<3>, id));
    }

    ParameterValueKind kind() const { return static_cast<ParameterValueKind>(value_.index()); }

    // The held value when the variant matches, else nullptr.
    const double* as_number() const { return std::get_if<0>(&value_); }
    const std::string* as_choice() const { return std::get_if<1>(&value_); }
    const bool* as_toggle() const { return std::get_if<2>(&value_); }
    const std::optional<ObjectId>* as_track() const { return std::get_if<3>(&value_); }

    // parameter_value::equals: numbers compare bit for bit.
    friend bool operator==(const ParameterValue& a, const ParameterValue& b);

private:
    using Storage = std::variant<double, std::string, bool, std::optional<ObjectId>>;
    explicit ParameterValue(Storage value) : value_(std::move(value)) {}
    Storage value_;
};

}  // namespace morvalet::model

namespace morvalet::parameter_value {

// Same variant and same value; numbers identical bit for bit (0 and -0
// differ, a NaN equals the same NaN).
bool equals(const model::ParameterValue& a, const model::ParameterValue& b);

}  // namespace morvalet::parameter_value
