/*
 * Turns a SampledInstrument into readable debug text. append_debug_text writes every member by
 * name into the caller's string, and debug_text wraps it to return a new one. Lists pass through
 * append_list, whose callbacks write each item straight into the same string, so nested lists need
 * no temporary strings. Zones and articulations have writers of their own, and the two enum-like
 * members are named by small lookups.
 */
#include "devices/sampled_instrument.hpp"

#include <fmt/format.h>

#include <iterator>
#include <variant>

namespace morvalet::devices {
namespace {

// An empty vector gives "[]". Items are separated by ", " and each is written by `write`, which
// must append to the same `out`.
template <class T, class Write>
void append_list(std::string& out, const std::vector<T>& items, Write write) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        write(items[i]);
    }
    out += ']';
}

void append_zone(std::string& out, const SampleZone& zone) {
    // Appends through a back inserter. The doubled braces in the format string are literal braces,
    // so a zone reads "SampleZone { sample: 1, root: 6600, … }".
    fmt::format_to(std::back_inserter(out),
                   "SampleZone {{ sample: {}, root: {}, lowest: {}, highest: {}, lowest_velocity: {}, "
                   "highest_velocity: {}, gain: {} }}",
                   zone.sample, zone.root, zone.lowest, zone.highest, zone.lowest_velocity,
                   zone.highest_velocity, zone.gain);
}

void append_articulation(std::string& out, const Articulation& articulation) {
    // std::visit calls the lambda with the active alternative and the if constexpr chain picks its
    // text at compile time. Any alternative other than Piano, Sustained or Decaying is written as
    // the bare word OneShot, without fields.
    std::visit(
        [&out](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, Articulation::Piano>) {
                fmt::format_to(std::back_inserter(out), "Piano {{ first_undamped: {} }}", kind.first_undamped);
            } else if constexpr (std::is_same_v<Kind, Articulation::Sustained>) {
                fmt::format_to(std::back_inserter(out), "Sustained {{ release: {} }}", kind.release);
            } else if constexpr (std::is_same_v<Kind, Articulation::Decaying>) {
                fmt::format_to(std::back_inserter(out), "Decaying {{ release: {} }}", kind.release);
            } else {
                out += "OneShot";
            }
        },
        articulation.kind);
}

}  // namespace

const char* pitch_mapping_name(PitchMapping mapping) {
    // Every value other than Exact is named Nearest.
    return mapping == PitchMapping::Exact ? "Exact" : "Nearest";
}

const char* articulation_name(const Articulation& articulation) {
    // Indexed by the variant's active alternative, so this table's order has to match the order of
    // the alternatives in Articulation's kind.
    static constexpr const char* names[] = {"Piano", "Sustained", "Decaying", "OneShot"};
    return names[articulation.kind.index()];
}

void append_debug_text(std::string& out, const SampledInstrument& instrument) {
    out += "SampledInstrument { zones: ";
    append_list(out, instrument.zones, [&](const SampleZone& zone) { append_zone(out, zone); });
    out += ", pitch_mapping: ";
    out += pitch_mapping_name(instrument.pitch_mapping);
    out += ", articulation: ";
    append_articulation(out, instrument.articulation);
    out += ", choke_groups: ";
    // Choke groups are lists of lists: groups {4200, 4400} and {3600} print as [[4200, 4400],
    // [3600]].
    append_list(out, instrument.choke_groups, [&](const std::vector<std::int32_t>& group) {
        append_list(out, group, [&](std::int32_t pitch) { fmt::format_to(std::back_inserter(out), "{}", pitch); });
    });
    out += ", release_zones: ";
    append_list(out, instrument.release_zones, [&](const SampleZone& zone) { append_zone(out, zone); });
    const auto append_ids = [&](const std::vector<SampleId>& ids) {
        append_list(out, ids, [&](SampleId id) { fmt::format_to(std::back_inserter(out), "{}", id); });
    };
    out += ", pedal_down: ";
    append_ids(instrument.pedal_down);
    out += ", pedal_up: ";
    append_ids(instrument.pedal_up);
    // The doubled closing brace in the format string writes the final literal " }".
    fmt::format_to(std::back_inserter(out), ", release_level: {}, pedal_noise_level: {} }}",
                   instrument.release_level, instrument.pedal_noise_level);
}

std::string debug_text(const SampledInstrument& instrument) {
    std::string out;
    append_debug_text(out, instrument);
    return out;
}

}  // namespace morvalet::devices
