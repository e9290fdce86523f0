/*
 * Structural and value checks that edit rules run on a project they only read, before creating
 * clips, sends, devices and automation points, along with the parameter, face and instrument tests
 * those checks use. Built-in devices are judged by the catalogue's description of their kind.
 * Plug-in devices are judged by the knobs listed in their plugin identity, whose parameters are
 * named p followed by the knob id. Send checks join the parent walk of lies_inside with the graph
 * search of signal_reaches to refuse loops. Each check returns the first refusal it meets, so the
 * order of its tests decides which error a caller sees.
 */
#include "commands/song_checks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include "devices/catalogue/catalogue.hpp"

namespace morvalet::command {

namespace {

using model::EditRefusal;
using model::ObjectId;
using model::ProjectRecord;
namespace catalogue = devices::catalogue;

// The most knobs face_fits lets a plug-in show.
constexpr std::size_t max_face_knobs = 24;

// Track parameters automation moves: volume in decibels and pan.
constexpr double volume_minimum = -60, volume_maximum = 12;
constexpr double pan_minimum = -1, pan_maximum = 1;

// Casts the model kind to the catalogue's kind and looks the name up there; null means that kind
// has no such parameter.
const catalogue::ParameterDescription* builtin_description(const model::DeviceRecord& device,
                                                           const model::ParameterName& name) {
    return catalogue::parameter(static_cast<catalogue::DeviceKind>(device.kind), name.text());
}

// "p" and the knob id in decimal, without leading zeros (p0 is the one name
// whose digits start with 0).
std::optional<std::uint32_t> plugin_knob_id(std::string_view name) {
    // Rejects "p" alone, an empty name and any name not starting with p.
    if (name.size() < 2 || name[0] != 'p') return std::nullopt;
    auto const digits = name.substr(1);
    // "p0" passes but "p07" does not, so each knob id has exactly one name.
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    std::uint32_t id = 0;
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // from_chars into an unsigned 32-bit value rejects a sign and values too large to fit. The end
    // check rejects trailing text, as in "p12x".
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return id;
}

const model::PluginKnob* find_knob(const model::PluginIdentity& plugin, std::uint32_t id) {
    // Searches the plugin's knobs in turn, matching on their id.
    auto const found = std::ranges::find(plugin.knobs, id, &model::PluginKnob::id);
    return found == plugin.knobs.end() ? nullptr : &*found;
}

bool within(double value, double minimum, double maximum) {
    // isfinite turns away NaN and infinities, even when a bound is itself infinite.
    return std::isfinite(value) && value >= minimum && value <= maximum;
}

bool track_has_instrument(const ProjectRecord& project, ObjectId track) {
    // Scans every device in the project for one on this track that counts as an instrument.
    return std::ranges::any_of(project.devices, [&](auto const& entry) {
        return entry.second.track == track && is_instrument(entry.second);
    });
}

// Whether automation may move the device's parameter `name` to `value`.
bool device_point_fits(const model::DeviceRecord& device, const model::ParameterName& name, double value) {
    // A plug-in point needs a listed knob, and a built-in point needs a continuous parameter, so
    // choice, toggle and track parameters cannot be automated. parameter_fits then checks the
    // number against the range.
    if (device.kind == model::DeviceKind::plugin) {
        auto const knob = plugin_knob_id(name.text());
        if (!device.plugin || !knob || !find_knob(*device.plugin, *knob)) return false;
    } else {
        auto const* description = builtin_description(device, name);
        if (!description || !std::holds_alternative<catalogue::ContinuousRange>(description->range)) return false;
    }
    return parameter_fits(device, name, model::ParameterValue::number(value));
}

bool track_point_fits(const ProjectRecord& project, ObjectId track, const model::ParameterName& name,
                      double value) {
    // Volume is accepted on every track, the master included, from -60 to 12; any name other than
    // volume or pan is refused.
    if (name.text() == "volume") return within(value, volume_minimum, volume_maximum);
    // The master has no pan curve.
    if (name.text() == "pan" && track != project.master) return within(value, pan_minimum, pan_maximum);
    return false;
}

}  // namespace

bool is_instrument(const model::DeviceRecord& device) {
    // A plug-in without an identity is not an instrument.
    if (device.kind == model::DeviceKind::plugin) return device.plugin && device.plugin->instrument;
    // An empty is_effect result, for a kind the catalogue does not know, also means no instrument.
    auto const effect = catalogue::is_effect(static_cast<catalogue::DeviceKind>(device.kind));
    return effect && !*effect;
}

bool parameter_fits(const model::DeviceRecord& device, const model::ParameterName& name,
                    const model::ParameterValue& value) {
    if (device.kind == model::DeviceKind::plugin) {
        if (!device.plugin) return false;
        // A track value fits only as the source parameter of a plug-in that takes a sidechain.
        if (value.as_track()) return name.text() == "source" && device.plugin->sidechain;
        auto const* number = value.as_number();
        auto const id = plugin_knob_id(name.text());
        if (!number || !id) return false;
        auto const* knob = find_knob(*device.plugin, *id);
        return knob && within(*number, knob->minimum, knob->maximum);
    }
    auto const* description = builtin_description(device, name);
    if (!description) return false;
    return std::visit(
        [&value]<class Range>(const Range& range) -> bool {
            if constexpr (std::is_same_v<Range, catalogue::ContinuousRange>) {
                auto const* number = value.as_number();
                if (!number || !within(*number, range.hard_minimum, range.hard_maximum)) return false;
                // With whole_numbers set the value must equal its rounding, so 3 fits but 2.5 does
                // not.
                return !range.whole_numbers || *number == std::round(*number);
            } else if constexpr (std::is_same_v<Range, catalogue::ChoiceRange>) {
                auto const* choice = value.as_choice();
                if (!choice) return false;
                // A choice range without an options list accepts any key.
                if (!range.options) return true;
                return std::ranges::any_of(*range.options, [&](auto const& option) { return option.key == *choice; });
            } else if constexpr (std::is_same_v<Range, catalogue::ToggleRange>) {
                return value.as_toggle() != nullptr;
            } else {
                // The remaining alternative of the range accepts only a track value.
                return value.as_track() != nullptr;
            }
        },
        description->range);
}

bool face_fits(const model::DeviceRecord& device, std::span<const std::uint32_t> knobs) {
    // An empty face fits any device, built-ins included; showing any knob at all needs a plug-in
    // with an identity.
    if (knobs.empty()) return true;
    if (device.kind != model::DeviceKind::plugin || !device.plugin || knobs.size() > max_face_knobs) return false;
    std::set<std::uint32_t> seen;
    for (auto const knob : knobs)
        if (!find_knob(*device.plugin, knob) || !seen.insert(knob).second) return false;
    return true;
}

bool lies_inside(const ProjectRecord& project, ObjectId track, ObjectId group) {
    // A chain of parents longer than the number of tracks has gone round.
    std::optional<ObjectId> at = track;
    // The loop allows one more step than there are tracks. An honest chain therefore reaches its
    // top, while a cycle stops. For B whose parent is A, lies_inside(B, A) checks B, then A, and
    // returns true.
    for (std::size_t steps = 0; at && steps <= project.tracks.size(); ++steps) {
        if (*at == group) return true;
        auto const found = project.tracks.find(*at);
        // An id that is not a track, reached directly or by a parent link, ends the walk as not
        // inside.
        if (found == project.tracks.end()) return false;
        at = found->second.parent;
    }
    return false;
}

bool signal_reaches(const ProjectRecord& project, ObjectId start, ObjectId goal) {
    // A depth-first search over sends and parent links: a stack holds tracks still to expand, and
    // the visited set lets each track be expanded once.
    std::set<ObjectId> visited{start};
    std::vector<ObjectId> waiting{start};
    auto const arrive = [&](ObjectId track) {
        if (visited.insert(track).second) waiting.push_back(track);
        // The goal test ignores whether the track was new, so when start equals goal the answer is
        // true only if some path leads back to start.
        return track == goal;
    };
    while (!waiting.empty()) {
        auto const track = waiting.back();
        waiting.pop_back();
        // Every send is scanned for each expanded track, so the work grows with the number of
        // tracks times the number of sends.
        for (auto const& [_, send] : project.sends)
            if (send.from == track && arrive(send.to)) return true;
        auto const found = project.tracks.find(track);
        if (found != project.tracks.end() && found->second.parent && arrive(*found->second.parent)) return true;
    }
    return false;
}

std::optional<EditRefusal> check_clip_insert(const ProjectRecord& project, const model::ClipRecord& clip) {
    // The tests run in order, so a clip whose id is taken is refused for that even if its track is
    // also missing.
    if (project.clips.contains(clip.id)) return EditRefusal::already_exists(clip.id);
    if (!project.tracks.contains(clip.track)) return EditRefusal::missing(clip.track);
    if (!project.contents.contains(clip.content)) return EditRefusal::missing(clip.content);
    return std::nullopt;
}

std::optional<EditRefusal> check_send_insert(const ProjectRecord& project, const model::SendRecord& send) {
    if (project.sends.contains(send.id)) return EditRefusal::already_exists(send.id);
    if (!project.tracks.contains(send.from)) return EditRefusal::missing(send.from);
    if (!project.tracks.contains(send.to)) return EditRefusal::missing(send.to);
    // Sending into a group the track already feeds, out of a group into its
    // own member, or round a loop of sends all make signal go round.
    if (lies_inside(project, send.to, send.from) || lies_inside(project, send.from, send.to) ||
        signal_reaches(project, send.to, send.from))
        return EditRefusal::would_feed_back();
    return std::nullopt;
}

std::optional<EditRefusal> check_device_insert(const ProjectRecord& project, const model::DeviceRecord& device) {
    if (project.devices.contains(device.id)) return EditRefusal::already_exists(device.id);
    if (!project.tracks.contains(device.track)) return EditRefusal::missing(device.track);
    // A second instrument is refused only when the new device is itself an instrument; effects are
    // not limited by this check.
    if (is_instrument(device) && track_has_instrument(project, device.track))
        return EditRefusal::second_instrument(device.track);
    return std::nullopt;
}

std::optional<EditRefusal> check_point_insert(const ProjectRecord& project, const model::AutomationTarget& target,
                                              const model::PointRecord& point) {
    auto const object = target.device;
    // The target's object is looked up first as a device, then as a track.
    if (auto const device = project.devices.find(object); device != project.devices.end()) {
        if (!device_point_fits(device->second, target.parameter, point.value))
            return EditRefusal::not_automatable(object);
    } else if (project.tracks.contains(object)) {
        if (!track_point_fits(project, object, target.parameter, point.value))
            return EditRefusal::not_automatable(object);
    } else {
        return EditRefusal::missing(object);
    }
    // The duplicate-id test comes after the fit test, so a point that both misfits and repeats an
    // id is refused as not automatable.
    if (auto const curve = project.automation.find(target);
        curve != project.automation.end() && curve->second.contains(point.id))
        return EditRefusal::already_exists(point.id);
    return std::nullopt;
}

}  // namespace morvalet::command
