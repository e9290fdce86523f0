// A Live Set track's mixer: fader, pan and their curves, and the names of
// tracks whose automation, timing, panning, routing or takes cannot be kept.
#include <cmath>
#include <set>

#include "importing/liveset/devices.hpp"
#include "importing/liveset/read_live_set.hpp"
#include "importing/liveset/track_mixer.hpp"

namespace morvalet::live_set {

namespace {

bool parent_is_one_of(Element element, std::initializer_list<std::string_view> names) {
    const std::string_view parent = element.parent().name();
    for (const std::string_view name : names)
        if (parent == name) return true;
    return false;
}

}  // namespace

bool has_arranger_events(Element element) {
    if (std::string_view(element.name()) != "ArrangerAutomation") return false;
    return element_children(child_named(element, "Events")).size() >= 2;
}

bool automates_more_than(const EnvelopeMap& envelopes, const std::set<std::string, std::less<>>& used) {
    for (const auto& [id, events] : envelopes) {
        if (used.contains(id)) continue;
        if (element_children(events).size() >= 2) return true;
    }
    return false;
}

void read_track_mixer(Element track, const std::string& name, const EnvelopeMap& envelopes,
                      document::ImportedTrack& part, LiveSetTally& tally) {
    std::set<std::string, std::less<>> used;
    if (const Element mixer = element_at(track, {"DeviceChain", "Mixer"})) {
        const ParameterReading volume = read_parameter(child_named(mixer, "Volume"), envelopes);
        if (volume.target_id) used.insert(*volume.target_id);
        if (volume.value) part.volume = fader_decibels(*volume.value);
        if (volume.events.size() >= 2) {
            if (volume.curved) note_track_once(tally.straightened, name);
            document::ImportedCurve curve{.target = document::ImportedCurve::Target::Volume};
            for (const auto& [time, value] : volume.events)
                if (const auto position = beats_to_position(time))
                    curve.points.push_back({*position, curve_point_decibels(value)});
            part.curves.push_back(std::move(curve));
        }

        const ParameterReading pan = read_parameter(child_named(mixer, "Pan"), envelopes);
        if (pan.target_id) used.insert(*pan.target_id);
        const auto pan_value = [](double value) -> std::optional<float> {
            const auto narrow = static_cast<float>(value);
            if (!std::isfinite(narrow) || narrow < -1.0f || narrow > 1.0f) return std::nullopt;
            return narrow;
        };
        if (pan.value) part.pan = pan_value(*pan.value);
        if (pan.events.size() >= 2) {
            if (pan.curved) note_track_once(tally.straightened, name);
            document::ImportedCurve curve{.target = document::ImportedCurve::Target::Pan};
            for (const auto& [time, value] : pan.events) {
                const auto position = beats_to_position(time);
                const auto narrow = pan_value(value);
                if (position && narrow) curve.points.push_back({*position, static_cast<double>(*narrow)});
            }
            part.curves.push_back(std::move(curve));
        }
    }

    if (automates_more_than(envelopes, used)) {
        tally.device_curves.push_back(name);
    } else if (first_in_subtree(track, [](Element e) {
                   return has_arranger_events(e) && !parent_is_one_of(e, {"Pan", "Sample", "Volume", "ClipTimeable"});
               })) {
        tally.device_curves.push_back(name);
    }

    if (const auto delay = number_at(track, {"TrackDelay", "Value"}); delay && std::fabs(*delay) > negligible)
        tally.timing_offset.push_back(name);
    if (const auto mode = number_at(track, {"DeviceChain", "Mixer", "PanMode"}); mode && *mode > 0.0)
        tally.split_pan.push_back(name);
    if (const auto cross = number_at(track, {"DeviceChain", "Mixer", "CrossFadeState", "Manual"});
        cross && std::fabs(*cross - 1.0) > negligible)
        tally.crossfader.push_back(name);

    const auto audio_target = value_at(track, {"DeviceChain", "AudioOutputRouting", "Target"});
    const auto midi_target = value_at(track, {"DeviceChain", "MidiOutputRouting", "Target"});
    if ((audio_target && *audio_target != "AudioOut/Main" && *audio_target != "AudioOut/Master" &&
         *audio_target != "AudioOut/GroupTrack") ||
        (midi_target && *midi_target != "MidiOut/None"))
        tally.routing.push_back(name);

    for (const Element lane : element_children(element_at(track, {"TakeLanes", "TakeLanes"}))) {
        if (has_children_at(lane, "ClipAutomation", "Events")) {
            tally.takes.push_back(name);
            break;
        }
    }
}

void read_main_track(Element main_track, Element main_chain, Element main_mixer, const EnvelopeMap& envelopes,
                     LiveSetTally& tally) {
    const std::string name = track_name(main_track);
    std::vector<std::string> effects;
    for (const Element device : element_children(element_at(main_chain, {"DeviceChain", "Devices"})))
        effects.push_back(next_device_name(device));
    if (!effects.empty())
        tally.remarks.push_back({.kind = document::ImportRemarkKind::effects, .track = name, .names = std::move(effects)});

    std::set<std::string, std::less<>> used;
    for (const char* song_value : {"Tempo", "TimeSignature"})
        if (const auto id = attribute(element_at(main_mixer, {song_value, "AutomationTarget"}), "Id")) used.emplace(*id);
    if (automates_more_than(envelopes, used) ||
        first_in_subtree(main_track, [](Element e) {
            return has_arranger_events(e) && !parent_is_one_of(e, {"TimeSignature", "Tempo"});
        }))
        tally.device_curves.push_back(name);

    if (const auto pan = number_at(main_mixer, {"Pan", "Manual"}); pan && std::fabs(*pan) > negligible)
        tally.remarks.push_back({.kind = document::ImportRemarkKind::main_pan});

    std::vector<std::string> crossfaded = std::move(tally.crossfader);
    tally.crossfader.clear();
    if (const Element cross = child_named(main_mixer, "CrossFade"); cross && !crossfaded.empty()) {
        const ParameterReading reading = read_parameter(cross, envelopes);
        if ((reading.value && std::fabs(*reading.value) > negligible) || reading.events.size() >= 2)
            tally.remarks.push_back({.kind = document::ImportRemarkKind::crossfader, .names = std::move(crossfaded)});
    }
}

}  // namespace morvalet::live_set
