// The song-wide values of a Live Set: tempo, signature, locators, loop and
// the version of the program that wrote it.
#include <cmath>

#include "importing/liveset/read_live_set.hpp"

namespace morvalet::live_set {

namespace {

using document::ImportRemarkKind;

// NaN and infinities fail isfinite before the bounds are compared.
bool tempo_in_range(double bpm) { return std::isfinite(bpm) && bpm >= 20.0 && bpm <= 400.0; }

// Turns candidate breakpoints into tempo changes, remembering the first tempo
// that had to be left out.
struct TempoWalk {
    // Receives the tempo changes as they are accepted.
    TempoReading& reading;
    // Only the first out-of-range tempo is kept for the remark.
    std::optional<double> refused;
    // Seeded with the start tempo, so a breakpoint repeating it adds no change.
    double last = 0.0;

    // An out-of-range tempo is recorded and skipped. A position at or before zero is dropped,
    // since the start tempo covers beat 0. A tempo equal to the last accepted one is also dropped.
    void candidate(double time, double bpm) {
        if (!tempo_in_range(bpm)) {
            if (!refused) refused = bpm;
            return;
        }
        const auto position = beats_to_position(time);
        if (!position || position->numerator() <= 0) return;
        if (bpm == last) return;
        reading.changes.push_back({*position, bpm});
        last = bpm;
    }
};

}  // namespace

// The start tempo comes from the parameter's value, else its first breakpoint, else 120. Gradual
// changes between breakpoints become one-beat steps on a straight line. For example, (0,100) to
// (4,140) yields 110, 120 and 130 at beats 1 to 3, then 140 at beat 4. max_tempo_steps bounds
// steps and breakpoints together.
TempoReading read_tempo(Element main_mixer, const EnvelopeMap& envelopes, std::vector<document::ImportRemark>& remarks) {
    TempoReading reading;
    const Element element = child_named(main_mixer, "Tempo");
    if (!element) return reading;
    const ParameterReading p = read_parameter(element, envelopes);
    const double start = p.value ? *p.value : (p.events.empty() ? 120.0 : p.events.front().second);
    if (tempo_in_range(start)) {
        reading.tempo = start;
    } else {
        // reading.tempo keeps its constructed value when the start tempo is refused.
        remarks.push_back({.kind = ImportRemarkKind::tempo_not_kept, .tempo = start});
    }

    TempoWalk walk{reading, std::nullopt, reading.tempo};
    std::size_t budget = max_tempo_steps;
    bool glided = false;
    std::optional<std::pair<double, double>> previous;
    // The value outside automation acts as a breakpoint at beat 0, so the first breakpoint can
    // glide from it.
    if (p.value) previous = std::pair{0.0, *p.value};
    for (const auto& [te, be] : p.events) {
        bool spent = false;
        if (previous) {
            const auto [tp, bp] = *previous;
            // Time or tempo differences of a millionth or less count as a jump with no
            // interpolated steps.
            if (te - tp > 0.000001 && std::fabs(be - bp) > 0.000001) {
                glided = true;
                // Steps of one beat from the previous breakpoint.
                for (double k = 1.0; tp + k < te; k += 1.0) {
                    if (budget == 0) {
                        spent = true;
                        break;
                    }
                    --budget;
                    const double s = tp + k;
                    walk.candidate(s, bp + (s - tp) * (be - bp) / (te - tp));
                }
            }
        }
        // Once the budget is spent, every remaining breakpoint is ignored.
        if (spent || budget == 0) break;
        --budget;
        walk.candidate(te, be);
        previous = std::pair{te, be};
    }
    if (walk.refused) remarks.push_back({.kind = ImportRemarkKind::tempo_not_kept, .tempo = *walk.refused});
    if (glided) remarks.push_back({.kind = ImportRemarkKind::tempo_glides});
    return reading;
}

model::TimeSignatureRecord read_time_signature(Element main_mixer, const EnvelopeMap& envelopes,
                                               std::vector<document::ImportRemark>& remarks) {
    model::TimeSignatureRecord signature;
    const Element element = child_named(main_mixer, "TimeSignature");
    if (!element) return signature;
    const ParameterReading p = read_parameter(element, envelopes);
    std::uint64_t changes = 0;
    for (const auto& event : p.events)
        if (!p.value || event.second != *p.value) ++changes;
    if (changes != 0) remarks.push_back({.kind = ImportRemarkKind::signature_changes, .count = changes});
    if (!p.value || !(*p.value >= 0.0 && *p.value <= 100000.0)) return signature;
    // The value packs both numbers: 99 numerators for each power of two.
    const auto n = static_cast<std::uint32_t>(*p.value);
    // 3168 is 32 times 99, so k stays below 32 and the shift is defined.
    if (n >= 3168) return signature;
    const std::uint32_t k = n / 99;
    const std::uint32_t numerator = n - 99 * k + 1;
    const std::uint32_t denominator = 1u << k;
    // Only k from 1 to 4 with numerators up to 16 are kept; 0 gives 1/1 and is reported instead.
    if (k >= 1 && k <= 4 && numerator <= 16) {
        signature.beat_unit = static_cast<units::NoteValue>(k - 1);
        signature.beats_per_bar = static_cast<std::uint8_t>(numerator);
    } else {
        remarks.push_back(
            {.kind = ImportRemarkKind::signature_not_kept, .numerator = numerator, .denominator = denominator});
    }
    return signature;
}

// Stops at max_markers. Locators with a missing or negative time are skipped, and a missing name
// becomes empty.
std::vector<document::ImportedMarker> read_locators(Element live_set) {
    std::vector<document::ImportedMarker> markers;
    for (const Element locator : element_children(element_at(live_set, {"Locators", "Locators"}))) {
        if (markers.size() == max_markers) break;
        const auto time = number_at(locator, {"Time"});
        if (!time) continue;
        const auto position = position_from_zero(*time);
        if (!position) continue;
        markers.push_back({std::string(value_at(locator, {"Name"}).value_or("")), *position});
    }
    return markers;
}

std::optional<document::ImportedLoop> read_transport_loop(Element live_set) {
    const Element transport = child_named(live_set, "Transport");
    const auto start = number_at(transport, {"LoopStart"});
    const auto length = number_at(transport, {"LoopLength"});
    if (!start || !length) return std::nullopt;
    const auto a = position_from_zero(*start);
    // A negative length puts b before a; min and max reorder them, and zero length is refused.
    const auto b = position_from_zero(*start + *length);
    if (!a || !b || *a == *b) return std::nullopt;
    return document::ImportedLoop{std::min(*a, *b), std::max(*a, *b), read_switch(transport, {"LoopOn"}) == Switch::on};
}

// A scene with both tempo and signature enabled counts once.
std::uint64_t count_scene_tempos(Element live_set) {
    std::uint64_t count = 0;
    for (const Element scene : element_children(child_named(live_set, "Scenes")))
        if (read_switch(scene, {"IsTempoEnabled"}) == Switch::on || read_switch(scene, {"IsTimeSignatureEnabled"}) == Switch::on)
            ++count;
    return count;
}

bool grooves_in_use(Element live_set, Element main_mixer) {
    // An empty groove pool means no grooves are in use, whatever the amount.
    if (element_children(element_at(live_set, {"GroovePool", "Grooves"})).empty()) return false;
    // A missing or unreadable amount counts as in use.
    const auto amount = read_number(value_at(main_mixer, {"GlobalGrooveAmount", "Manual"}).value_or(""));
    return !(amount && *amount <= 0.0);
}

// Reads the leading digits of the last space-separated word, so "abc 12.1" gives 12. No digits, or
// a number above UINT32_MAX, gives none.
std::optional<std::uint32_t> creator_major_version(std::string_view version) {
    const std::size_t blank = version.rfind(' ');
    const std::string_view last = blank == std::string_view::npos ? version : version.substr(blank + 1);
    std::uint64_t number = 0;
    std::size_t digits = 0;
    for (const char c : last) {
        if (c < '0' || c > '9') break;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, while the 64-bit value cannot yet have wrapped.
        if (number > UINT32_MAX) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

}  // namespace morvalet::live_set
