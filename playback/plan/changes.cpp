/*
 * Compares an old and a new PlaybackPlan to tell the engine how to move to the new one: unchanged,
 * replaced outright, mixing values only, or some tracks' notes and regions swapped with an
 * optional new mix. Structure here is device types, track keys and parents, sidechains, send
 * destinations, timing and automation lanes. Mix is gains, pans, audibility, device settings and
 * send gains, while contents are notes and regions. changes checks these in turn and falls back to
 * Replace whenever structure differs, so a Mix or Tracks result comes only from plans whose tracks
 * line up index by index.
 */
#include "playback/plan/changes.hpp"

#include <algorithm>

namespace morvalet::plan {

namespace {

template <class T, class Equal>
bool same_list(const std::vector<T>& a, const std::vector<T>& b, Equal equal) {
    // The four-iterator std::equal also requires equal lengths, so lists of different sizes never
    // match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), equal);
}

bool same_settings(const std::vector<ParameterSetting>& a, const std::vector<ParameterSetting>& b) {
    return same_list(a, b, same_setting);
}

bool same_type(const DeviceSpec& a, const DeviceSpec& b) {
    // A missing blueprint matches only another missing one; two present ones decide through their
    // own same_type.
    if (!a.blueprint || !b.blueprint) return a.blueprint == b.blueprint;
    return a.blueprint->same_type(*b.blueprint);
}

bool same_send(const TrackSend& a, const TrackSend& b) { return a.to == b.to && a.gain == b.gain; }

bool same_sidechain(const SidechainLink& a, const SidechainLink& b) {
    return a.device == b.device && a.source == b.source;
}

bool same_note(const NoteEvent& a, const NoteEvent& b) {
    return a.start == b.start && a.end == b.end && a.pitch == b.pitch && a.velocity == b.velocity;
}

bool same_region(const AudioRegion& a, const AudioRegion& b) {
    // seconds_per_beat counts only for regions that follow the tempo.
    return a.following == b.following &&
           (!a.following || a.seconds_per_beat == b.seconds_per_beat) && a.start == b.start &&
           a.end == b.end && a.source == b.source && a.source_start == b.source_start &&
           a.fade_in == b.fade_in && a.fade_out == b.fade_out && a.gain == b.gain;
}

bool same_target(const AutomationTarget& a, const AutomationTarget& b) {
    // Different alternatives never match, so each std::get on b below reads the same alternative
    // that a holds.
    if (a.index() != b.index()) return false;
    using namespace automation_target;
    if (auto* x = std::get_if<InstrumentParameter>(&a))
        return x->track == std::get<InstrumentParameter>(b).track;
    if (auto* x = std::get_if<EffectParameter>(&a)) {
        const auto& y = std::get<EffectParameter>(b);
        return x->track == y.track && x->index == y.index;
    }
    if (auto* x = std::get_if<MasterEffectParameter>(&a))
        return x->index == std::get<MasterEffectParameter>(b).index;
    if (auto* x = std::get_if<TrackVolume>(&a)) return x->track == std::get<TrackVolume>(b).track;
    if (auto* x = std::get_if<TrackPan>(&a)) return x->track == std::get<TrackPan>(b).track;
    // Any other alternative matches on its kind alone.
    return true;
}

bool same_lane(const AutomationLane& a, const AutomationLane& b) {
    return same_target(a.target, b.target) && a.parameter == b.parameter &&
           same_list(a.points, b.points,
                     [](const CurvePoint& x, const CurvePoint& y) {
                         return x.at == y.at && x.value == y.value;
                     }) &&
           a.rest.has_value() == b.rest.has_value() && (!a.rest || *a.rest == *b.rest);
}

bool same_optional_device(const std::optional<DeviceSpec>& a, const std::optional<DeviceSpec>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || same_device(*a, *b);
}

// Notes and regions, the only things changed_tracks sends per track.
bool same_contents(const TrackPlan& a, const TrackPlan& b) {
    return same_list(a.notes, b.notes, same_note) && same_list(a.regions, b.regions, same_region);
}

bool same_track(const TrackPlan& a, const TrackPlan& b) {
    // Full track equality, used only by same_plan.
    return a.key == b.key && a.parent == b.parent && a.gain == b.gain && a.pan == b.pan &&
           a.audible == b.audible && a.keys_only == b.keys_only &&
           same_optional_device(a.instrument, b.instrument) &&
           same_list(a.chain, b.chain, same_device) && same_list(a.sends, b.sends, same_send) &&
           same_list(a.sidechains, b.sidechains, same_sidechain) && same_contents(a, b);
}

bool same_timing(const PlaybackPlan& a, const PlaybackPlan& b) {
    const bool same_loop =
        a.loop.has_value() == b.loop.has_value() &&
        (!a.loop || (a.loop->start == b.loop->start && a.loop->end == b.loop->end));
    return a.metronome == b.metronome && a.tempo == b.tempo &&
           same_list(a.tempo_changes, b.tempo_changes,
                     [](const TempoChange& x, const TempoChange& y) {
                         return x.start == y.start && x.tempo == y.tempo;
                     }) &&
           a.beat_unit == b.beat_unit && a.beats_per_bar == b.beats_per_bar && same_loop;
}

bool same_structure(const PlaybackPlan& a, const PlaybackPlan& b) {
    // Master devices compare by type only, so a changed master setting counts as mix. Automation
    // lanes must match in full, points included, so a moved point makes the change a Replace.
    return same_timing(a, b) && same_list(a.master_chain, b.master_chain, same_type) &&
           same_list(a.automation, b.automation, same_lane) && a.tracks.size() == b.tracks.size() &&
           !tracks_differ(a.tracks, b.tracks, 0);
}

const std::vector<ParameterSetting>& instrument_values(const TrackPlan& track) {
    // A static empty list, so the returned reference outlives the call for tracks without an
    // instrument.
    static const std::vector<ParameterSetting> none;
    return track.instrument ? track.instrument->settings : none;
}

bool same_device_values(const std::vector<DeviceSpec>& a, const std::vector<DeviceSpec>& b) {
    return same_list(a, b, [](const DeviceSpec& x, const DeviceSpec& y) {
        return same_settings(x.settings, y.settings);
    });
}

// The two plans' mix_of, compared where the values lie, without copying
// them out.
bool same_mix_values(const PlaybackPlan& a, const PlaybackPlan& b) {
    // Tracks are compared in order, keys included, as mix_of lists them.
    return a.master_gain == b.master_gain && same_device_values(a.master_chain, b.master_chain) &&
           same_list(a.tracks, b.tracks, [](const TrackPlan& x, const TrackPlan& y) {
               return x.audible == y.audible && x.key == y.key && x.gain == y.gain &&
                      x.pan == y.pan && same_settings(instrument_values(x), instrument_values(y)) &&
                      same_device_values(x.chain, y.chain) &&
                      same_list(x.sends, y.sends, same_send);
           });
}

}  // namespace

bool tracks_differ(const std::vector<TrackPlan>& old, const std::vector<TrackPlan>& next,
                   std::size_t first) {
    // Tracks before `first`, and any past the shorter list, are not looked at; callers compare
    // sizes themselves.
    const std::size_t count = std::min(old.size(), next.size());
    for (std::size_t i = first; i < count; ++i) {
        const TrackPlan& a = old[i];
        const TrackPlan& b = next[i];
        // Adding or removing an instrument, or changing its type, is structure; its settings are
        // not.
        if (a.instrument.has_value() != b.instrument.has_value()) return true;
        if (a.instrument && !same_type(*a.instrument, *b.instrument)) return true;
        if (a.key != b.key) return true;
        if (!same_list(a.chain, b.chain, same_type)) return true;
        if (!same_list(a.sidechains, b.sidechains, same_sidechain)) return true;
        if (a.parent != b.parent) return true;
        // Send gains are mixing values; only the destinations are structure.
        if (!same_list(a.sends, b.sends,
                       [](const TrackSend& x, const TrackSend& y) { return x.to == y.to; }))
            return true;
    }
    return false;
}

bool same_setting(const ParameterSetting& a, const ParameterSetting& b) {
    // Number and kind first, then only the value field that the kind uses, so the unused fields
    // may differ.
    if (a.number != b.number || a.value.kind != b.value.kind) return false;
    switch (a.value.kind) {
        case devices::KernelValueKind::number:
            return a.value.number == b.value.number;
        case devices::KernelValueKind::choice:
            return a.value.choice == b.value.choice;
        case devices::KernelValueKind::toggle:
            return a.value.toggle == b.value.toggle;
    }
    // A kind outside the three gives no match.
    return false;
}

bool same_device(const DeviceSpec& a, const DeviceSpec& b) {
    return same_type(a, b) && same_settings(a.settings, b.settings);
}

bool same_plan(const PlaybackPlan& a, const PlaybackPlan& b) {
    return same_timing(a, b) && a.master_gain == b.master_gain &&
           same_list(a.master_chain, b.master_chain, same_device) &&
           same_list(a.automation, b.automation, same_lane) &&
           same_list(a.tracks, b.tracks, same_track);
}

// Copies every track's mixing values in plan order; a track without an instrument gets empty
// instrument values.
MixState mix_of(const PlaybackPlan& plan) {
    MixState mix;
    mix.master_gain = plan.master_gain;
    for (const DeviceSpec& device : plan.master_chain) mix.master_values.push_back(device.settings);
    for (const TrackPlan& track : plan.tracks) {
        TrackMix entry;
        if (track.instrument) entry.instrument_values = track.instrument->settings;
        for (const DeviceSpec& device : track.chain) entry.chain_values.push_back(device.settings);
        entry.sends = track.sends;
        entry.key = track.key;
        entry.gain = track.gain;
        entry.pan = track.pan;
        entry.audible = track.audible;
        mix.tracks.push_back(std::move(entry));
    }
    return mix;
}

// Copies of next's tracks whose notes or regions changed, from index `first` to the end of the
// shorter list.
std::vector<TrackPlan> changed_tracks(const std::vector<TrackPlan>& old,
                                      const std::vector<TrackPlan>& next, std::size_t first) {
    std::vector<TrackPlan> changed;
    const std::size_t count = std::min(old.size(), next.size());
    for (std::size_t i = first; i < count; ++i)
        if (!same_contents(old[i], next[i])) changed.push_back(next[i]);
    return changed;
}

PlanChange changes(const std::optional<PlaybackPlan>& old, PlaybackPlan next) {
    // With no old plan there is nothing to compare, so the new plan replaces outright.
    if (!old) return plan_change::Replace{std::move(next)};
    return changes(*old, std::move(next));
}

PlanChange changes(const PlaybackPlan& old, PlaybackPlan next) {
    if (same_plan(old, next)) return plan_change::Unchanged{};
    if (!same_structure(old, next)) return plan_change::Replace{std::move(next)};
    // Structure matches here, so tracks line up by index and only contents and mix values remain
    // to differ.
    std::vector<TrackPlan> changed = changed_tracks(old.tracks, next.tracks);
    // No contents changed, so the whole difference goes out as a full MixState.
    if (changed.empty()) return plan_change::Mix{mix_of(next)};
    std::optional<MixState> mix;
    // The mix goes along only when it differs. Moving one note on one track gives Tracks with just
    // that track and no mix; raising a gain as well adds the mix.
    if (!same_mix_values(old, next)) mix = mix_of(next);
    return plan_change::Tracks{std::move(changed), std::move(mix)};
}

}  // namespace morvalet::plan
