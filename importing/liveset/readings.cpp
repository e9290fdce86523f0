/*
 * Turns raw Live Set numbers into the forms the readers use. Beat times become reduced rationals
 * on a fixed grid, and gains become decibels with separate silence floors. A parameter's value and
 * breakpoints are read, preferring a track envelope from the map that read_envelopes builds. A
 * looped clip is laid out as a bounded list of played pieces. read_envelopes must run first so
 * that read_parameter can follow a parameter's target id into the track's envelopes.
 */
#include "importing/liveset/readings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace morvalet::live_set {

namespace {
// Denominator of every position; results are divided down by their gcd with it.
constexpr double grid = 96000.0;
// Breakpoints at or before this time (a year of seconds before the start)
// hold the parameter's value before the song.
constexpr double before_song = -31'536'000.0;
}  // namespace

std::optional<units::Rational> beats_to_position(double beats) {
    // Bounding to furthest_time keeps beats*grid at most 9.6e13, so llround cannot overflow and n
    // is never INT64_MIN.
    if (!std::isfinite(beats) || std::fabs(beats) > furthest_time) return std::nullopt;
    // Within a billion beats the product stays far inside 64 bits.
    const std::int64_t n = std::llround(beats * grid);
    // Zero returns the default Rational at once, without going through the gcd reduction.
    if (n == 0) return units::Rational{};
    // The gcd is taken on the magnitude; the sign stays in n.
    const std::uint64_t size = n < 0 ? static_cast<std::uint64_t>(-n) : static_cast<std::uint64_t>(n);
    const std::uint64_t g = std::gcd(size, static_cast<std::uint64_t>(grid));
    // Example: 0.5 gives n = 48000 and g = 48000, so 1/2; -0.25 gives -24000 and 24000, so -1/4.
    return units::Rational::from_reduced(n / static_cast<std::int64_t>(g), static_cast<std::uint64_t>(grid) / g);
}

std::optional<units::Rational> position_from_zero(double beats) {
    const auto position = beats_to_position(beats);
    // Zero is accepted; only a negative numerator is refused.
    if (!position || position->numerator() < 0) return std::nullopt;
    return position;
}

float fader_decibels(double gain) {
    // The negated comparison also sends NaN to the floor.
    if (!(gain > 0.0)) return -120.0f;
    return static_cast<float>(20.0 * std::log10(gain));
}

double curve_point_decibels(double gain) {
    if (!(gain > 0.0)) return -60.0;
    // Rounding through float before flooring keeps the same precision as fader_decibels; 0.0001
    // gives -80, which is raised to -60.
    const float db = static_cast<float>(20.0 * std::log10(gain));
    return std::max(static_cast<double>(db), -60.0);
}

ParameterReading read_parameter(Element parameter, const EnvelopeMap& envelopes) {
    ParameterReading reading;
    if (const auto id = attribute(child_named(parameter, "AutomationTarget"), "Id")) reading.target_id = std::string(*id);

    Element events;
    if (reading.target_id) {
        // A track envelope for the target wins over the parameter's own ArrangerAutomation, which
        // is read only when there is no id or no map entry.
        if (const auto found = envelopes.find(*reading.target_id); found != envelopes.end()) events = found->second;
    }
    if (!events) events = element_at(parameter, {"ArrangerAutomation", "Events"});

    std::optional<double> before;
    for (const Element point : element_children(events)) {
        // Checked before the time and value, so even an unreadable point marks the reading as
        // curved.
        if (attribute(point, "CurveControl1X")) reading.curved = true;
        const auto time = read_finite(attribute(point, "Time"));
        const auto value = read_finite(attribute(point, "Value"));
        if (!time || !value) continue;
        // When several points lie before the song, the last in document order sets the value.
        if (*time <= before_song) {
            before = *value;
        } else if (*time >= 0.0 && *time <= furthest_time) {
            // The cap keeps the first points in document order, not the earliest times.
            if (reading.events.size() < max_parameter_events) reading.events.emplace_back(*time, *value);
        }
    }
    // A stable sort keeps points with equal times in document order.
    std::stable_sort(reading.events.begin(), reading.events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    reading.value = before ? before : number_at(parameter, {"Manual"});
    return reading;
}

EnvelopeMap read_envelopes(Element element) {
    EnvelopeMap envelopes;
    for (const Element envelope : element_children(element_at(element, {"AutomationEnvelopes", "Envelopes"}))) {
        const auto id = value_at(envelope, {"EnvelopeTarget", "PointeeId"});
        if (!id) continue;
        const Element events = child_named(child_named(envelope, "Automation"), "Events");
        if (!events) continue;
        // A later envelope with the same target id replaces an earlier one.
        envelopes.insert_or_assign(std::string(*id), events);
    }
    return envelopes;
}

std::optional<std::vector<ClipSegment>> unroll_clip_loop(const ClipLoopTiming& timing) {
    const double cs = timing.content_start;
    const double length = timing.length;
    const double ls = timing.loop_start;
    const double le = timing.loop_end;
    std::vector<ClipSegment> pieces;
    // Unlooped, or the content starting at or past the loop end: one piece covering the whole
    // length from the content start.
    if (!timing.looped || cs >= le) {
        pieces.push_back({0.0, cs, cs + length});
        return pieces;
    }
    // An empty or reversed loop plays once up to the loop end; {true,4,4,3,1} gives min(3,3), so
    // {0,1,4}.
    if (le - ls <= 0.0) {
        if (length > 0.0) pieces.push_back({0.0, cs, cs + std::min(le - cs, length)});
        return pieces;
    }
    // A length of zero or less yields an empty list, not nullopt.
    if (length <= 0.0) return pieces;
    // Example {true,0,4,10,2}: first is min(2,10) = 2, so {0,2,4}, then whole loops {2,0,4} and
    // {6,0,4} end at position 10.
    const double first = std::min(le - cs, length);
    pieces.push_back({0.0, cs, cs + first});
    double position = first;
    while (position < length) {
        // A piece too small to move the position on still counts, so a
        // hostile loop ends at the limit.
        if (pieces.size() == max_clip_segments) return std::nullopt;
        // The last piece is cut to what remains of the length.
        const double piece = std::min(le - ls, length - position);
        pieces.push_back({position, ls, ls + piece});
        position += piece;
    }
    return pieces;
}

}  // namespace morvalet::live_set
