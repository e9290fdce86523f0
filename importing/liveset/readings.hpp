#pragma once
// Readings the Live Set readers share: beat times as exact positions, fader
// values as decibels, one parameter with its automation, a track's
// envelopes, and a looped clip written out as pieces.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "importing/liveset/element_access.hpp"
#include "units/rational.hpp"

namespace morvalet::live_set {

// Positions lie on a grid of 1/96,000 beat, halves rounded away from zero;
// none for a time that is not finite or beyond a billion beats either way.
std::optional<units::Rational> beats_to_position(double beats);
// The same, refusing a negative position.
std::optional<units::Rational> position_from_zero(double beats);

// A fader's linear gain in decibels; −120 dB for 0 or less.
float fader_decibels(double gain);
// A volume curve's point in decibels, floored at −60 dB.
double curve_point_decibels(double gain);

struct ParameterReading {
    std::optional<double> value;                  // outside automation
    std::vector<std::pair<double, double>> events;  // (beats, value), sorted by time
    std::optional<std::string> target_id;
    bool curved = false;
};

// Target id → the "Events" element of the envelope that automates it.
using EnvelopeMap = std::map<std::string, Element, std::less<>>;

inline constexpr std::size_t max_parameter_events = 20000;
// The furthest a time may lie from the start, in beats.
inline constexpr double furthest_time = 1'000'000'000.0;
// Values closer to zero than this count as zero.
inline constexpr double negligible = 0.000000001;

ParameterReading read_parameter(Element parameter, const EnvelopeMap& envelopes);
EnvelopeMap read_envelopes(Element element);

struct ClipLoopTiming {
    bool looped = false;
    double loop_start = 0.0;  // beats of the clip's content
    double loop_end = 0.0;
    double length = 0.0;  // on the timeline
    double content_start = 0.0;
};

struct ClipSegment {
    double offset = 0.0;  // from the clip's start on the timeline
    double from = 0.0;    // in the content
    double to = 0.0;
    friend bool operator==(const ClipSegment&, const ClipSegment&) = default;
};

inline constexpr std::size_t max_clip_segments = 20000;

// The pieces the clip plays, in order; none when it would take more than
// max_clip_segments.
std::optional<std::vector<ClipSegment>> unroll_clip_loop(const ClipLoopTiming& timing);

}  // namespace morvalet::live_set
