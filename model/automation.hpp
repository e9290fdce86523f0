#pragma once
// Automation curves: a parameter's value along the song by straight lines
// between points.
#include <compare>
#include <optional>
#include <span>

#include "model/object_id.hpp"
#include "model/parameter_name.hpp"
#include "units/rational.hpp"

namespace morvalet::model {

// `device` names a device, or a track when the parameter is "volume" or "pan".
struct AutomationTarget {
    ObjectId device{};
    ParameterName parameter = ParameterName::builtin("volume");
    friend bool operator==(const AutomationTarget&, const AutomationTarget&) = default;
    friend auto operator<=>(const AutomationTarget&, const AutomationTarget&) = default;
};

struct PointRecord {
    ObjectId id{};
    units::Rational at;  // beats
    double value = 0;
    friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

}  // namespace morvalet::model

namespace morvalet::automation {

// Both take the points sorted by position, ties by id (model::curve_points).
// None when there are no points or `beats` is not finite.
std::optional<double> value_at_beats(std::span<const model::PointRecord> points, double beats);
// The comparisons with the points' positions are exact.
std::optional<double> value_at(std::span<const model::PointRecord> points, units::Rational position);

}  // namespace morvalet::automation
