/*
 * Compiles a project record into a PlaybackPlan. compile() takes the tracks in order, works out
 * which of them sound from mute, solo, parent groups and sends, and groups the clips by track in a
 * single pass. It then builds one TrackPlan per track holding the instrument and effect specs,
 * sidechain links, sends, note events and audio regions, and finally adds the tempo changes, the
 * master chain, automation, the loop and the time signature. compile_part() compiles the song with
 * one track soloed, then trims the result to what the real mix plays, plus any tracks needed only
 * to key that part's sidechains. track_chain() walks parent links up towards the master.
 */
#include "playback/plan/compile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "devices/catalogue/catalogue.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"
#include "playback/plan/automation.hpp"
#include "playback/plan/devices.hpp"
#include "playback/plan/keys.hpp"
#include "playback/plan/swing.hpp"

namespace morvalet::plan {

namespace {

using model::ObjectId;
using model::ProjectRecord;
using model::TrackRecord;
namespace catalogue = devices::catalogue;

// Returns one flag per entry of `tracks`. Without any solo, a track sounds unless it is muted.
// With a solo, mute is not consulted: a track sounds when it or an ancestor below the master is
// soloed, the ancestors of sounding tracks are raised so the path to the master plays, and the
// destinations of sends from sounding tracks are raised together with their ancestors. For
// example, if B is soloed, its group A is raised, and a send from B to C raises C and C's groups.
std::vector<bool> audibility(const ProjectRecord& song,
                             const std::vector<const TrackRecord*>& tracks) {
    std::vector<bool> flags(tracks.size(), false);
    const bool any_solo =
        std::any_of(tracks.begin(), tracks.end(), [](auto* t) { return t->mixer.soloed; });
    if (!any_solo) {
        for (std::size_t i = 0; i < tracks.size(); ++i) flags[i] = !tracks[i]->mixer.muted;
        return flags;
    }
    // Maps ids to positions so ancestors and send ends can be looked up; an id missing from
    // `tracks` is never raised.
    std::map<ObjectId, std::size_t> index;
    for (std::size_t i = 0; i < tracks.size(); ++i) index.emplace(tracks[i]->id, i);
    // Sets the flags of the track's ancestors below the master; true when one
    // was new.
    auto raise_ancestors = [&](const TrackRecord& track, bool include_self) {
        bool changed = false;
        for (const TrackRecord* t : track_chain(song, track)) {
            // Soloed tracks already carry their own flag, so only a send destination passes
            // include_self.
            if (t == &track && !include_self) continue;
            const auto found = index.find(t->id);
            if (found == index.end() || flags[found->second]) continue;
            flags[found->second] = true;
            changed = true;
        }
        return changed;
    };
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        // The chain starts with the track itself, so a track sounds when it is soloed or sits in a
        // soloed group.
        const auto chain = track_chain(song, *tracks[i]);
        flags[i] = std::any_of(chain.begin(), chain.end(), [](auto* t) { return t->mixer.soloed; });
    }
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (flags[i]) raise_ancestors(*tracks[i], false);
    // Each walk either raises a flag or ends the loop, so it ends after at
    // most one walk per track.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [id, send] : song.sends) {
            const auto from = index.find(send.from);
            const auto to = index.find(send.to);
            // Only sends whose source already sounds can pull in their destination.
            if (from == index.end() || to == index.end() || !flags[from->second]) continue;
            if (raise_ancestors(*tracks[to->second], true)) changed = true;
        }
    }
    return flags;
}

// For each chain position, finds the parameter that names a sidechain track. A plug-in uses
// "source" when it has a sidechain; a catalogue device uses the first parameter whose range is a
// TrackSourceRange. The link stores the index into the chain, so it matches the order of
// plan.chain.
std::vector<SidechainLink> sidechains_of(const ProjectRecord& song,
                                         const std::vector<ChainEntry>& chain) {
    std::vector<SidechainLink> links;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const model::DeviceRecord& device = *chain[i].device;
        std::string_view key;
        if (device.plugin) {
            if (!device.plugin->sidechain) continue;
            key = "source";
        } else if (const catalogue::DeviceDescription* kind =
                       catalogue::description(static_cast<catalogue::DeviceKind>(device.kind))) {
            for (const catalogue::ParameterDescription& parameter : kind->parameters)
                if (std::holds_alternative<catalogue::TrackSourceRange>(parameter.range)) {
                    key = parameter.key;
                    break;
                }
        }
        if (key.empty()) continue;
        const auto name = model::ParameterName::from_text(key);
        const model::ParameterValue* value = name ? device::parameter(device, *name) : nullptr;
        const std::optional<ObjectId>* track = value ? value->as_track() : nullptr;
        // The device is skipped when the value is absent, is not a track, is unset, or names a
        // track that no longer exists.
        if (!track || !*track || !model::find_track(song, **track)) continue;
        links.push_back({i, track_key(**track)});
    }
    return links;
}

// Clip content time [content_offset, content_offset + length) is mapped onto the song starting at
// clip.start, and then swung. For example, with offset 2, length 4 and start 8, a note at 3
// lasting 1 plays from 9 to 10 before swing, while a note at 6 falls outside. A note whose
// arithmetic overflows is dropped, and an overflowing window drops the whole clip.
void add_notes(const ProjectRecord& song, const model::ClipRecord& clip,
               const model::NoteMap& notes, std::vector<NoteEvent>& events) {
    const auto window_end = rational::checked_add(clip.content_offset, clip.length);
    if (!window_end) return;
    for (const auto& [id, note] : notes) {
        if (note.start < clip.content_offset || !(note.start < *window_end)) continue;
        const auto into = rational::checked_sub(note.start, clip.content_offset);
        auto position = into ? rational::checked_add(clip.start, *into) : std::nullopt;
        if (position) position = swung(*position, song.swing);
        if (!position) continue;
        auto end = rational::checked_add(*position, note.length);
        if (!end) continue;
        // A note that runs past the clip's end is cut at clip.end.
        if (clip.end < *end) end = clip.end;
        // Velocity 127 gives 1.0 and 64 gives about 0.504; values above 127 are capped at 1.
        const float velocity = std::min(1.0f, static_cast<float>(note.velocity) / 127.0f);
        events.push_back({*position, *end, note.pitch, velocity});
    }
}

// Returns no region when the recording's rate is 0 or the computed values are invalid. The ratio
// is in millionths of recorded tempo over song tempo: a recording at 120 played at 100 gives w =
// 1.2 and ratio 1,200,000. A prepared variant is used only when the source reports it ready;
// otherwise the original plays with stretch 1 and does not follow tempo.
std::optional<AudioRegion> region_of(const ProjectRecord& song, const model::ClipRecord& clip,
                                     const model::AudioReferenceRecord& audio,
                                     const PlanSource& source) {
    const std::uint32_t rate = source.recording_rate(audio.recording);
    if (rate == 0) return std::nullopt;
    // The same tempo the variants' requests use, so both name one variant.
    const double tempo = tempo_map::tempo_at(song.tempo_map, clip.start);
    StretchMode mode = source.stretch_mode(audio.recording);
    std::uint32_t ratio = 1'000'000;
    bool fitted = false;
    // A clip more than four times away from its own tempo plays as recorded,
    // transposition and reversal included: no variant is ever prepared for
    // it, so playing an old one would change its sound once that one goes.
    bool too_far = false;
    if (audio.tempo && audio.following != model::AudioFollowing::as_recorded) {
        const double w = *audio.tempo / tempo;
        if (w >= 0.25 && w <= 4.0) {
            // Since w lies between 0.25 and 4, the ratio ends up between 250,000 and 4,000,000.
            ratio = static_cast<std::uint32_t>(std::clamp(std::round(w * 1e6), 0.0, 4294967295.0));
            if (audio.following == model::AudioFollowing::repitched) mode = StretchMode::Repitched;
            fitted = true;
        } else {
            too_far = true;
        }
    }
    AudioRegion region;
    double stretch = 1.0;
    region.source = recording_source(audio.recording);
    // A clip that is unstretched, untransposed and plays forward uses the recording directly.
    if (!too_far && (ratio != 1'000'000 || audio.transposition != 0 || audio.reversed)) {
        const PreparedKey key{audio.recording, ratio, audio.transposition, mode, audio.reversed};
        if (source.is_prepared(key)) {
            region.source = prepared_source(key);
            stretch = static_cast<double>(ratio) / 1e6;
            if (fitted) {
                region.following = true;
                region.seconds_per_beat = 60.0 / tempo;
            }
        }
    }
    // Gives seconds into the source: offset samples divided by rate, plus content_offset converted
    // from beats to seconds, all scaled by the stretch. For example, 48000 samples at 48000 Hz
    // plus 2 beats at 120 bpm, with a stretch of 1.2, gives 2.4 s.
    const double source_start = (static_cast<double>(audio.offset) / rate +
                                 rational::to_beats(clip.content_offset) / (tempo / 60.0)) *
                                stretch;
    // Decibels to a linear factor: +6 dB is about 1.995.
    const float gain = std::pow(10.0f, audio.gain / 20.0f);
    if (audio.offset < 0 || !std::isfinite(audio.gain) || !std::isfinite(gain) ||
        !std::isfinite(source_start) || source_start < 0.0)
        return std::nullopt;
    region.start = clip.start;
    region.end = clip.end;
    region.source_start = source_start;
    region.fade_in = clip.fade_in;
    region.fade_out = clip.fade_out;
    region.gain = gain;
    return region;
}

// Every track's clips as model::clips_on_track gives them (clip-map order,
// stably sorted by start), found in one walk over the clip map rather than
// one walk per track.
std::map<ObjectId, std::vector<const model::ClipRecord*>> clips_by_track(
    const ProjectRecord& song) {
    std::map<ObjectId, std::vector<const model::ClipRecord*>> clips;
    // Tracks without clips get no entry here; compile() passes them an empty list instead.
    for (const auto& [id, clip] : song.clips) clips[clip.track].push_back(&clip);
    for (auto& [track, list] : clips)
        std::stable_sort(list.begin(), list.end(),
                         [](const model::ClipRecord* a, const model::ClipRecord* b) {
                             return a->start < b->start;
                         });
    return clips;
}

// Device specs are built with the base tempo, tempo_map.tempo, and not the tempo at any clip. A
// parent is recorded only when it is not the master. Notes and regions are stably sorted by start,
// so events with equal starts keep the order in which their clips were walked.
TrackPlan track_plan(const ProjectRecord& song, const TrackRecord& track, bool audible,
                     const std::vector<const model::ClipRecord*>& clips, const PlanSource& source) {
    const double tempo = song.tempo_map.tempo;
    TrackPlan plan;
    plan.key = track_key(track.id);
    if (track.parent && *track.parent != song.master) plan.parent = track_key(*track.parent);
    plan.gain = volume_gain(track.mixer.volume);
    plan.pan = track.mixer.pan;
    plan.audible = audible;
    if (const model::DeviceRecord* instrument = model::track_instrument(song, track.id))
        plan.instrument = device_spec(*instrument, source, tempo);
    // The ChainEntry list is kept long enough to find sidechains; their indices hold because
    // plan.chain is filled from the same entries in the same order.
    const std::vector<ChainEntry> chain = effect_chain(song, track.id, source, tempo);
    plan.sidechains = sidechains_of(song, chain);
    for (const ChainEntry& entry : chain) plan.chain.push_back(entry.spec);
    for (const auto& [id, send] : song.sends)
        if (send.from == track.id)
            plan.sends.push_back({track_key(send.to), volume_gain(send.level)});

    for (const model::ClipRecord* clip : clips) {
        const model::ContentRecord* content = model::find_content(song, clip->content);
        if (!content) continue;
        if (const model::NoteMap* notes = content->notes())
            add_notes(song, *clip, *notes, plan.notes);
        else if (const model::AudioReferenceRecord* audio = content->audio())
            if (auto region = region_of(song, *clip, *audio, source))
                plan.regions.push_back(*region);
    }
    std::stable_sort(plan.notes.begin(), plan.notes.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    std::stable_sort(plan.regions.begin(), plan.regions.end(),
                     [](const AudioRegion& a, const AudioRegion& b) { return a.start < b.start; });
    return plan;
}

}  // namespace

// Compiles a copy of the song with only `part` soloed, then computes what the unchanged song's mix
// plays. A track is the part's own when it sounds under the solo and also in the mix. Sidechain
// sources of own tracks are then pulled in, along with their children, the tracks sending into
// them and their own sidechain sources, but only where the mix plays them.
PlaybackPlan compile_part(const ProjectRecord& song, ObjectId part, const PlanSource& source) {
    ProjectRecord solo = song;
    for (auto& [id, track] : solo.tracks) track.mixer.soloed = id == part;
    PlaybackPlan plan = compile(solo, source);
    // Solo flags leave the order of the tracks as it is.
    const std::vector<bool> in_mix = audibility(song, model::tracks_in_order(song));
    std::vector<TrackPlan>& tracks = plan.tracks;
    // If the two track counts disagree, the soloed plan is returned as it is.
    if (in_mix.size() != tracks.size()) return plan;

    // Maps track keys to positions, so sidechain sources and send targets can be resolved to
    // tracks.
    std::map<std::uint64_t, std::size_t> index;
    for (std::size_t i = 0; i < tracks.size(); ++i) index.emplace(tracks[i].key, i);
    // The part's own: what its solo plays, less what the mix keeps silent.
    std::vector<bool> own(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) own[i] = tracks[i].audible && in_mix[i];
    std::vector<std::size_t> waiting;
    const auto keys_of = [&](std::size_t i) {
        for (const SidechainLink& link : tracks[i].sidechains)
            if (const auto found = index.find(link.source); found != index.end()) waiting.push_back(found->second);
    };
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (own[i]) keys_of(i);
    // A key sounds as in the mix: with its children, the sends into it and
    // its own keys, each as the mix plays it.
    std::vector<bool> feeds(tracks.size());
    while (!waiting.empty()) {
        const std::size_t j = waiting.back();
        waiting.pop_back();
        // Each track is visited at most once, so the loop ends; tracks that are silent in the mix
        // never become keys.
        if (own[j] || feeds[j] || !in_mix[j]) continue;
        feeds[j] = true;
        keys_of(j);
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            // Queues the children of j, whose parent key is j's key, and every track that sends
            // into j.
            if (tracks[k].parent == tracks[j].key) waiting.push_back(k);
            for (const TrackSend& send : tracks[k].sends)
                if (send.to == tracks[j].key) waiting.push_back(k);
        }
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        tracks[i].audible = own[i] || feeds[i];
        // For example, if the part's compressor is keyed from track K and K plays in the mix, K
        // sounds with keys_only set.
        tracks[i].keys_only = feeds[i] && !own[i];
    }
    return plan;
}

// Returns the track first, then each parent in turn, stopping before the master. The walk also
// stops at a missing parent or a repeated track.
std::vector<const TrackRecord*> track_chain(const ProjectRecord& song, const TrackRecord& track) {
    std::vector<const TrackRecord*> chain;
    const TrackRecord* current = &track;
    // A parent cycle cannot come from a valid song; the bound keeps a broken
    // one from looping.
    while (current && current->id != song.master && chain.size() <= song.tracks.size()) {
        if (std::find(chain.begin(), chain.end(), current) != chain.end()) break;
        chain.push_back(current);
        current = current->parent ? model::find_track(song, *current->parent) : nullptr;
    }
    return chain;
}

PlaybackPlan compile(const ProjectRecord& song, const PlanSource& source) {
    PlaybackPlan plan;
    const TrackRecord* master = model::find_track(song, song.master);
    // A song without a master track gets a master gain of 1.
    plan.master_gain = master ? volume_gain(master->mixer.volume) : 1.0f;

    const std::vector<const TrackRecord*> tracks = model::tracks_in_order(song);
    const std::vector<bool> audible = audibility(song, tracks);
    const auto clips = clips_by_track(song);
    const std::vector<const model::ClipRecord*> no_clips;
    plan.tracks.reserve(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto found = clips.find(tracks[i]->id);
        plan.tracks.push_back(track_plan(song, *tracks[i], audible[i],
                                         found == clips.end() ? no_clips : found->second, source));
    }

    plan.tempo = song.tempo_map.tempo;
    // The loop starts at 1 so the first segment is not listed as a change; the plan's starting
    // tempo comes from tempo_map.tempo instead.
    for (std::size_t i = 1; i < song.tempo_map.segments.size(); ++i)
        plan.tempo_changes.push_back(
            {song.tempo_map.segments[i].at, song.tempo_map.segments[i].tempo});
    // The master chain uses the same effect_chain builder, but no sidechain links are collected
    // for it.
    for (ChainEntry& entry : effect_chain(song, song.master, source, plan.tempo))
        plan.master_chain.push_back(std::move(entry.spec));
    plan.automation = automation_lanes(song, source);
    // The loop is set only when it is enabled; otherwise it keeps the plan's default.
    if (song.loop_enabled) plan.loop = LoopRange{song.loop_range.start, song.loop_range.end};
    plan.beat_unit = static_cast<std::uint8_t>(song.time_signature.beat_unit);
    plan.beats_per_bar = song.time_signature.beats_per_bar;
    plan.metronome = song.metronome;
    return plan;
}

}  // namespace morvalet::plan
