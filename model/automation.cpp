/*
 * Evaluates an automation curve at a position by straight-line interpolation between neighbouring
 * points, holding the first value before the first point and the last value after the last point.
 */
#include "model/automation.hpp"

#include <cmath>

namespace morvalet::automation {

using rational::to_beats;

std::optional<double> value_at_beats(std::span<const model::PointRecord> points, double beats) {
    if (points.empty() || !std::isfinite(beats)) return std::nullopt;
    if (beats <= to_beats(points.front().at)) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double t1 = to_beats(points[i].at);
        // Finds the first point strictly after the position; a position exactly on a point gives
        // that point's value, since its fraction is zero.
        if (!(t1 > beats)) continue;
        const double t0 = to_beats(points[i - 1].at);
        const double d = t1 - t0;
        if (d <= 0) return points[i].value;
        // Example: values 0 at beat 0 and 1 at beat 4, asked at beat 1: (1 - 0) / 4 * (1 - 0) + 0
        // = 0.25.
        return (beats - t0) / d * (points[i].value - points[i - 1].value) + points[i - 1].value;
    }
    return points.back().value;
}

std::optional<double> value_at(std::span<const model::PointRecord> points, units::Rational position) {
    if (points.empty()) return std::nullopt;
    if (position <= points.front().at) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The segment is chosen by exact Rational comparison; only the fraction within it is
        // computed in doubles.
        if (!(points[i].at > position)) continue;
        const double t0 = to_beats(points[i - 1].at);
        const double d = to_beats(points[i].at) - t0;
        if (d <= 0) return points[i].value;
        return (points[i].value - points[i - 1].value) * ((to_beats(position) - t0) / d) + points[i - 1].value;
    }
    return points.back().value;
}

}  // namespace morvalet::automation
