/*
 * Plays a SampledInstrument on a fixed pool of voices. Live events arrive through note_event and
 * timed ones through process, which renders up to each event's frame and then applies it. Both
 * start notes through play_note, which fades voices of the same key and of choked keys, chooses a
 * zone and gives a VoiceStart to an idle or the weakest voice. Releases go through release and
 * let_go, which may add a release recording, and pedal changes add pedal noises. keys_ holds the
 * per-key state, the pedal and the bend glide that render spreads frame by frame across all
 * voices.
 */
#include "devices/sampler_kernel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

#include "devices/kernel_constants.hpp"

namespace morvalet::devices {
namespace {


// How far a note lies outside a zone's pitch range (10 per key) and outside
// its velocity layer (at most 1): the pitch decides before the velocity.
double pitch_distance(const SampleZone& zone, std::int32_t pitch) {
    // Cents over 100 give keys, times 10: a zone starting at 6000 with pitch 5800 lies 20 away.
    // The 64-bit subtraction keeps extreme pitches from overflowing.
    if (pitch < zone.lowest) return static_cast<double>(std::int64_t{zone.lowest} - pitch) / 100.0 * 10.0;
    if (pitch > zone.highest) return static_cast<double>(std::int64_t{pitch} - zone.highest) / 100.0 * 10.0;
    return 0.0;
}

double velocity_distance(const SampleZone& zone, float velocity) {
    // With velocities and layers within 0 to 1 this stays at most 1, below the 10 of one key, so
    // the pitch gap outweighs any velocity gap.
    if (velocity < zone.lowest_velocity) return static_cast<double>(zone.lowest_velocity) - velocity;
    if (velocity > zone.highest_velocity) return static_cast<double>(velocity) - zone.highest_velocity;
    return 0.0;
}

// A gain that is not finite or not above 0 counts as 0.
double usable_gain(float gain) { return std::isfinite(gain) && gain > 0.0f ? gain : 0.0; }

// ±2.5 dB across the layer's velocity span.
double velocity_factor(const SampleZone& zone, float velocity) {
    const double span = static_cast<double>(zone.highest_velocity) - zone.lowest_velocity;
    // The negated test also catches a zero, reversed or NaN span, all of which leave the gain
    // unchanged.
    if (!(span > 0.0)) return 1.0;
    double t = (static_cast<double>(velocity) - zone.lowest_velocity) / span;
    // Written as a negated test so that a NaN position clamps to 0 as well.
    if (!(t >= 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
    // t = 0 gives 10^−0.125 ≈ 0.750 (−2.5 dB), t = 0.5 gives 1, and t = 1 gives 10^0.125 ≈ 1.334
    // (+2.5 dB).
    return std::pow(10.0, (t - 0.5) * 5.0 / 20.0);
}

// Recording frames per output frame for a recording of `recording_rate`
// played `cents` above its root.
double playback_ratio(std::uint32_t recording_rate, std::int64_t cents, std::uint32_t rate) {
    // A 44100 Hz recording played 1200 cents above its root at 48000 Hz advances 44100 × 2 / 48000
    // = 1.8375 recording frames per output frame.
    return static_cast<double>(recording_rate) * std::exp2(static_cast<double>(cents) / 1200.0) /
           static_cast<double>(rate);
}

// A recording worth starting: present with more than 3 frames.
SharedSample playable(const EventContext& context, SampleId id) {
    SharedSample sample = context.shared_sample(id);
    // A recording of three frames or fewer counts as absent, so callers test only for null.
    if (sample && sample->frames <= 3) return nullptr;  // never the last share: the lookup holds one
    return sample;
}

bool same_key(const SamplerVoice& voice, bool has_key, std::uint8_t key) {
    // Keyless voices match only keyless notes, and keyed ones must share the key byte.
    return voice.has_key == has_key && (!has_key || voice.key == key);
}

bool group_holds_key(const std::vector<std::int32_t>& group, std::uint8_t key) {
    return std::ranges::any_of(group, [key](std::int32_t pitch) {
        // Pitches that live_key maps to no key never match.
        const std::optional<std::uint8_t> k = live_key(pitch);
        return k && *k == key;
    });
}

}  // namespace

// With Exact mapping only zones covering the pitch are considered, and the result is null when
// none does. With Nearest, pitch and velocity distances add up. The first zone at distance 0
// returns at once, and the strict comparison keeps the earlier of tied zones. Example: pitch 6500
// at velocity 0.7, tested against two zones 6000–7199 split at velocity 0.5, scores 0.2 and 0, so
// the upper layer wins. An empty zone list gives null.
const SampleZone* choose_zone(const SampledInstrument& instrument, std::int32_t pitch, float velocity) {
    const bool exact = instrument.pitch_mapping == PitchMapping::Exact;
    const SampleZone* best = nullptr;
    double best_distance = infinity;
    for (const SampleZone& zone : instrument.zones) {
        const double dp = pitch_distance(zone, pitch);
        if (exact && dp != 0.0) continue;
        const double distance = (exact ? 0.0 : dp) + velocity_distance(zone, velocity);
        if (distance == 0.0) return &zone;
        if (best == nullptr || distance < best_distance) {
            best = &zone;
            best_distance = distance;
        }
    }
    return best;
}

// Velocity plays no part here. The first covering zone wins, otherwise the nearest, the earlier
// one on ties; the result is null only for an empty list.
const SampleZone* nearest_release_zone(std::span<const SampleZone> zones, std::int32_t pitch) {
    const SampleZone* best = nullptr;
    double best_distance = infinity;
    for (const SampleZone& zone : zones) {
        const double distance = pitch_distance(zone, pitch);
        if (distance == 0.0) return &zone;
        if (best == nullptr || distance < best_distance) {
            best = &zone;
            best_distance = distance;
        }
    }
    return best;
}

// Piano times fall with the key: key 21 and below gives 0.45, and key 96 and above gives 0.45 ×
// 0.2667 = 0.12. Sustained and Decaying use their own release, and every other alternative has
// none.
std::optional<double> release_time(const Articulation& articulation, std::uint8_t key) {
    if (const auto* piano = std::get_if<Articulation::Piano>(&articulation.kind)) {
        (void)piano;
        const double h = std::clamp((static_cast<double>(key) - 21.0) / 75.0, 0.0, 1.0);
        return 0.45 * std::pow(0.26666666666666666, h);
    }
    double release = 0.0;
    if (const auto* sustained = std::get_if<Articulation::Sustained>(&articulation.kind)) {
        release = sustained->release;
    } else if (const auto* decaying = std::get_if<Articulation::Decaying>(&articulation.kind)) {
        release = decaying->release;
    } else {
        return std::nullopt;
    }
    // A non-finite release falls back to 0.3. Finite ones are held at 0.02 or more, so 0 becomes
    // 0.02.
    return std::isfinite(release) ? std::max(release, 0.02) : 0.3;
}

// The glide coefficient makes the bend a one-pole move with a time constant of 0.005 × rate
// frames. At 48000 Hz it is exp(−1/240) ≈ 0.99584, so the gap to the target shrinks to 1/e in 240
// frames. pitch_frames_ holds at least 64 frames so that render's chunk loop always advances.
SamplerKernel::SamplerKernel(std::shared_ptr<const SampledInstrument> instrument, std::uint32_t sample_rate,
                             std::size_t max_block)
    : // A rate of 0 Hz never comes from a device; holding it at 1 keeps every
      // division defined.
      keys_{.glide = std::exp(-1.0 / std::max(0.005 * std::max(sample_rate, 1u), 1.0))},
      instrument_(std::move(instrument)),
      rate_(std::max(sample_rate, 1u)),
      pitch_frames_(std::max<std::size_t>(max_block, 64)) {
    // Each voice carries the clamped rate, not the one passed in.
    for (SamplerVoice& voice : voices_) voice.sample_rate = rate_;
}

// The sampler has no parameters, so every value is refused.
bool SamplerKernel::set_parameter(std::uint32_t /*number*/, KernelValue /*value*/) { return false; }

bool SamplerKernel::one_shot() const {
    return std::holds_alternative<Articulation::OneShot>(instrument_->articulation.kind);
}

// Keys at or above the piano's first_undamped pitch have no damper and so no release: with
// first_undamped 8900, key 89 gives nullopt.
std::optional<double> SamplerKernel::damped_release_time(std::uint8_t key) const {
    const auto* piano = std::get_if<Articulation::Piano>(&instrument_->articulation.kind);
    if (piano && std::int32_t{key} * 100 >= piano->first_undamped) return std::nullopt;
    return release_time(instrument_->articulation, key);
}

// An idle voice is taken first. Otherwise the lowest score loses its voice: with gain and level 1,
// a held voice at peak 0.2 scores 0.2, while an ending one at peak 0.6 scores 0.15 and is taken
// first. The 0.001 floor lets gain and level still tell apart voices whose envelope reads 0.
SamplerVoice* SamplerKernel::choose_voice() {
    for (SamplerVoice& voice : voices_)
        if (voice.is_idle()) return &voice;
    // Ending voices weigh a quarter, so they are taken before notes still
    // held at a similar level.
    SamplerVoice* weakest = nullptr;
    double weakest_score = infinity;
    for (SamplerVoice& voice : voices_) {
        const double weight = voice.is_playing_own_note() && !voice.release_recording ? 1.0 : 0.25;
        const double score = std::max(voice.peak_envelope, 0.001) * voice.gain * voice.level * weight;
        if (score < weakest_score) {
            weakest = &voice;
            weakest_score = score;
        }
    }
    // This is null when no score falls below infinity, as with NaN scores, and start_voice then
    // drops the start.
    return weakest;
}

void SamplerKernel::start_voice(VoiceStart start) {
    if (SamplerVoice* voice = choose_voice()) voice->begin(std::move(start));
}

// Fades and chokes happen before the zone is chosen, so a note that finds no zone or no playable
// recording still silences the voices it would replace.
void SamplerKernel::play_note(std::int32_t pitch, float velocity, double end, std::uint64_t id, bool sequenced,
                              EventContext& context) {
    const SampledInstrument& instrument = *instrument_;
    // A non-finite velocity plays as 0.
    if (!std::isfinite(velocity)) velocity = 0.0f;
    const std::optional<std::uint8_t> key = live_key(pitch);
    const bool has_key = key.has_value();
    const std::uint8_t key_byte = key.value_or(0);

    // Outside one-shot instruments a new note fades the earlier voices on its key. Release
    // recordings are spared so they finish.
    if (!one_shot()) {
        for (SamplerVoice& voice : voices_)
            if (!voice.is_idle() && !voice.release_recording && same_key(voice, has_key, key_byte))
                voice.fade_out(0.06);
    }
    for (const std::vector<std::int32_t>& group : instrument.choke_groups) {
        // Group membership is by exact pitch in cents, while the voices to cut are found by key.
        if (std::ranges::find(group, pitch) == group.end()) continue;
        for (SamplerVoice& voice : voices_) {
            if (voice.is_idle() || voice.release_recording || !voice.has_key) continue;
            if (has_key && voice.key == key_byte) continue;  // a note never chokes its own key
            if (group_holds_key(group, voice.key)) voice.fade_out(0.025);
        }
    }

    const SampleZone* zone = choose_zone(instrument, pitch, velocity);
    if (zone == nullptr) return;
    SharedSample sample = playable(context, zone->sample);
    if (!sample) return;
    // A velocity in the middle of its layer and a zone gain of 0.5 give 1 × 0.5 = 0.5.
    const double gain = velocity_factor(*zone, velocity) * usable_gain(zone->gain);
    // The ratio counts cents from the zone's root, so pitch 6700 on a zone rooted at 6600 plays
    // 100 cents up.
    const double ratio = playback_ratio(sample->rate, std::int64_t{pitch} - zone->root, rate_);
    start_voice({ratio, gain, id, velocity, end, std::move(sample), has_key, key_byte, false, sequenced});
}

// A voice still waiting to start records the release it should take once it begins. That damped
// time is nullopt for undamped piano keys and for one-shot instruments. A playing keyed voice is
// let go at full release-recording scale, and keyless voices or voices in other stages are left
// alone.
void SamplerKernel::release(SamplerVoice& voice, EventContext& context) {
    if (voice.pending_start) {
        const VoiceStart& pending = *voice.pending_start;
        voice.pending_release = pending.has_key ? damped_release_time(pending.key) : std::nullopt;
        return;
    }
    if (voice.stage == SamplerStage::playing && voice.has_key) let_go(voice, 1.0, context);
}

// One-shot instruments ignore releases, release recordings included.
void SamplerKernel::let_go(SamplerVoice& voice, double scale, EventContext& context) {
    if (one_shot()) return;
    const auto* piano = std::get_if<Articulation::Piano>(&instrument_->articulation.kind);
    if (piano && std::int32_t{voice.key} * 100 >= piano->first_undamped) {
        scale *= 0.35;  // no damper: the string rings on, only its release is heard
    } else if (voice.is_playing_own_note()) {
        // release_time has a value here because one-shot instruments returned above.
        voice.release_over(*release_time(instrument_->articulation, voice.key));
    }
    // Cleared so that a later pedal-up does not let the voice go again.
    voice.held_by_pedal = false;
    play_release_recording(voice, scale, context);
}

// The release recording sounds at the key's pitch without bend, under a new note id, as a keyed,
// unsequenced release voice. Later releases, same-key fades and chokes therefore pass it by.
void SamplerKernel::play_release_recording(const SamplerVoice& voice, double scale, EventContext& context) {
    const SampledInstrument& instrument = *instrument_;
    if (!(scale > 0.0) || !std::isfinite(instrument.release_level) || !(instrument.release_level > 0.0f))
        return;
    // The zone found below is never null, because the list is not empty.
    if (instrument.release_zones.empty() || !voice.has_key) return;
    const std::int32_t pitch = std::int32_t{voice.key} * 100;
    const SampleZone* zone = nearest_release_zone(instrument.release_zones, pitch);
    SharedSample sample = playable(context, zone->sample);
    if (!sample) return;
    // A note let go before its first peaks were folded is still at its
    // initial level.
    const double remaining =
        voice.initial_peak > 0.0 ? std::min(1.0, voice.peak_envelope * voice.level / voice.initial_peak) : 1.0;
    // remaining is the envelope left against its first peak, capped at 1: an initial peak of 0.8
    // with peak 0.4 and level 1 gives 0.5. Then with velocity 0.8, scale 1, release_level 0.5 and
    // zone gain 1 the gain is 0.575 × 0.85 × 0.5 ≈ 0.244.
    const double gain = (0.15 + 0.85 * remaining) * (0.25 + 0.75 * voice.velocity) * scale *
                        instrument.release_level * usable_gain(zone->gain);
    const double ratio = playback_ratio(sample->rate, std::int64_t{pitch} - zone->root, rate_);
    const std::uint8_t key = voice.key;
    const std::uint64_t id = context.take_note_id();
    start_voice({ratio, gain, id, 0.0, infinity, std::move(sample), true, key, true, false});
}

// Pedal noises are keyless voices played at their recorded speed, so same-key fades and choke
// groups never reach them.
void SamplerKernel::play_pedal_noise(bool down, EventContext& context) {
    const SampledInstrument& instrument = *instrument_;
    if (!std::isfinite(instrument.pedal_noise_level) || !(instrument.pedal_noise_level > 0.0f)) return;
    const std::vector<SampleId>& noises = down ? instrument.pedal_down : instrument.pedal_up;
    if (noises.empty()) return;
    // The product is taken in 128 bits so it cannot overflow. With 3 noises and x = 2^31 the index
    // is 1, and the min keeps any x of 2^32 or more on the last noise.
    const std::uint64_t x = context.next_noise();
    // floor(count × x × 2^−32), exactly.
    const std::size_t index = std::min<std::size_t>(
        static_cast<std::size_t>((static_cast<unsigned __int128>(noises.size()) * x) >> 32), noises.size() - 1);
    SharedSample sample = playable(context, noises[index]);
    if (!sample) return;
    const double ratio = playback_ratio(sample->rate, 0, rate_);
    const std::uint64_t id = context.take_note_id();
    start_voice({ratio, instrument.pedal_noise_level, id, 0.0, infinity, std::move(sample), false, 0, true, false});
}

// Release recordings are skipped so that a repeated note-off cannot cut them.
void SamplerKernel::release_note(std::uint64_t id, EventContext& context) {
    if (id == 0) return;  // idle voices carry 0
    for (SamplerVoice& voice : voices_)
        if (voice.note_id == id && !voice.release_recording) release(voice, context);
}

// Ends every sequenced voice except release recordings, which finish by themselves.
void SamplerKernel::release_sequenced(EventContext& context) {
    for (SamplerVoice& voice : voices_)
        if (voice.sequenced && !voice.release_recording) release(voice, context);
}

void SamplerKernel::note_event(const NoteEvent& event, EventContext& context) {
    switch (event.kind) {
        case NoteEventKind::note_on: {
            // Pitches without a live key are ignored.
            const std::optional<std::uint8_t> key = live_key(event.pitch());
            if (!key) return;
            const std::uint64_t id = context.take_note_id();
            // A pressed key is no longer pedal-sustained, so a later pedal-up leaves its new note
            // alone.
            keys_.held[*key] = true;
            keys_.sustained[*key] = false;
            play_note(event.pitch(), event.velocity, infinity, id, false, context);
            // The id is stored so that the key's note-off finds the voices it started.
            keys_.key_notes[*key] = id;
            return;
        }
        case NoteEventKind::note_off: {
            const std::optional<std::uint8_t> key = live_key(event.pitch());
            if (!key) return;
            keys_.held[*key] = false;
            const std::uint64_t id = keys_.key_notes[*key];
            // An id of 0 means the key has no note to end, as after a release or a reset.
            if (id == 0) return;
            // One-shot notes only forget their id and play on.
            if (one_shot()) {
                keys_.key_notes[*key] = 0;
            } else if (keys_.pedal) {
                keys_.sustained[*key] = true;
                for (SamplerVoice& voice : voices_)
                    if (voice.note_id == id && !voice.release_recording) voice.held_by_pedal = true;
            } else {
                keys_.key_notes[*key] = 0;
                release_note(id, context);
            }
            return;
        }
        case NoteEventKind::sustain_pedal:
            // Repeats of the current pedal state are ignored, so no noise plays twice.
            if (event.pedal_down == keys_.pedal) return;
            keys_.pedal = event.pedal_down;
            // A noise plays both for pressing and for lifting; only lifting goes on to release
            // notes.
            play_pedal_noise(keys_.pedal, context);
            if (keys_.pedal) return;
            // Keys that are sustained but no longer held forget their note id.
            for (std::size_t key = 0; key < key_count; ++key) {
                if (!keys_.sustained[key] || keys_.held[key]) continue;
                keys_.sustained[key] = false;
                keys_.key_notes[key] = 0;
            }
            for (SamplerVoice& voice : voices_) {
                if (!voice.held_by_pedal || voice.release_recording || !voice.is_playing_own_note()) continue;
                if (voice.has_key && keys_.held[voice.key]) continue;  // played again: it stays
                // Voices the pedal held are let go with their release recordings at half scale.
                let_go(voice, 0.5, context);
            }
            return;
        case NoteEventKind::pitch_bend: {
            const float bend = event.bend();
            if (!std::isfinite(bend) || std::fabs(bend) > max_bend) return;
            // The bend is in semitones: a bend of 1 sets the target to 2^(1/12) ≈ 1.0595, and
            // render glides toward it. Out-of-range or non-finite bends change nothing.
            keys_.bend_target = std::exp2(static_cast<double>(bend) / 12.0);
            return;
        }
        case NoteEventKind::all_live_notes_off:
            // Only live voices fade; sequenced notes play on. The key state and the pedal are
            // cleared without a pedal noise.
            for (SamplerVoice& voice : voices_)
                if (!voice.sequenced && !voice.is_idle()) voice.fade_out(0.08);
            keys_.held.fill(false);
            keys_.sustained.fill(false);
            keys_.key_notes.fill(0);
            keys_.pedal = false;
            return;
        case NoteEventKind::end_sequenced_notes:
            release_sequenced(context);
            return;
    }
}

// Reports, with their note id and end, sequenced non-release voices that either play their own
// note or wait to start without a release already set.
void SamplerKernel::for_each_sounding_note(SoundingNoteVisitor visit) {
    for (const SamplerVoice& voice : voices_) {
        if (!voice.sequenced || voice.release_recording) continue;
        const bool playing = voice.stage == SamplerStage::playing && !voice.pending_start;
        const bool waiting = voice.pending_start && !voice.pending_release;
        if (playing || waiting) visit(voice.note_id, voice.end);
    }
}

void SamplerKernel::apply(const TimedNoteEvent& event, EventContext& context) {
    switch (event.kind) {
        case TimedNoteEventKind::note_off:
            release_note(event.note_id, context);
            return;
        case TimedNoteEventKind::end_all_sequenced:
            release_sequenced(context);
            return;
        case TimedNoteEventKind::note_on:
            // Sequenced notes keep their end and are released by later events.
            if (!event.fixed_length) {
                play_note(event.pitch, event.velocity, event.end, event.note_id, true, context);
                return;
            }
            // An auditioned note ends by itself, at twice the release time.
            play_note(event.pitch, event.velocity, infinity, event.note_id, false, context);
            if (one_shot()) return;
            // The auditioned note is released at once with twice its release time. release_time
            // has a value here because one-shot instruments returned above.
            for (SamplerVoice& voice : voices_) {
                if (voice.note_id != event.note_id || voice.release_recording) continue;
                if (voice.is_playing_own_note()) {
                    voice.release_over(2.0 * *release_time(instrument_->articulation, voice.key));
                } else if (voice.pending_start) {
                    // Waiting for a stolen voice to fade: it releases as it starts.
                    voice.pending_release = 2.0 * *release_time(instrument_->articulation, voice.pending_start->key);
                }
            }
            return;
    }
}

// Renders in chunks no longer than pitch_frames_. Each chunk's per-frame pitch factor glides from
// the current factor m toward the target z, shrinking the gap by the glide coefficient every
// frame. With m and z both 1 the span stays empty and voices play without bend.
void SamplerKernel::render(std::span<float> left, std::span<float> right, std::size_t first, std::size_t last,
                           std::size_t write_limit) {
    while (first < last) {
        const std::size_t until = std::min(last, first + pitch_frames_.size());
        const std::size_t n = until - first;
        const double m = keys_.pitch_factor;
        const double z = keys_.bend_target;
        std::span<const double> pitch;
        if (!(m == 1.0 && z == 1.0)) {
            // Within 1e-9 of the target the glide is over, and every frame takes z.
            if (std::fabs(m - z) < 1e-9) {
                std::fill_n(pitch_frames_.begin(), n, z);
            } else {
                double glide = 1.0;  // the glide coefficient to the power of the frame
                for (std::size_t i = 0; i < n; ++i) {
                    // With m = 1, z = 1.0595 and coefficient 0.99584, frame 0 is 1 and frame 1 is
                    // about 1.00025.
                    pitch_frames_[i] = z + (m - z) * glide;
                    glide *= keys_.glide;
                }
            }
            pitch = std::span<const double>(pitch_frames_.data(), n);
        }
        for (SamplerVoice& voice : voices_)
            if (!voice.is_idle()) voice.render(pitch, left, right, first, until, write_limit);

        // Stores the factor for the frame after the chunk, the value the per-frame formula gives
        // at frame n, so the next chunk continues without a step.
        keys_.pitch_factor = std::fabs(m - z) < 1e-9 ? z : z + (m - z) * std::pow(keys_.glide, static_cast<double>(n));
        first = until;
    }
}

// Each event is applied at its frame after the block is rendered up to it. Frames past the block
// clamp to its end. An event earlier than the current position is applied there, since position
// never moves back.
void SamplerKernel::process(ProcessContext& context) {
    const std::size_t n = context.left.size();
    const std::size_t write_limit = context.frames();
    std::size_t position = 0;
    for (const TimedNoteEvent& event : context.events) {
        const std::size_t until = event.frame < n ? static_cast<std::size_t>(event.frame) : n;
        render(context.left, context.right, position, until, write_limit);
        apply(event, context.context);
        position = std::max(position, until);
    }
    // Renders the rest of the block after the last event.
    render(context.left, context.right, position, n, write_limit);
}

// Each voice goes idle, is replaced by a default voice, and gets the kernel's rate back as in the
// constructor.
void SamplerKernel::reset() {
    for (SamplerVoice& voice : voices_) {
        voice.go_idle();
        voice = SamplerVoice{};
        voice.sample_rate = rate_;
    }
    keys_.release_all();
}

// Only another SamplerKernel is taken over. Swapping gives this kernel the old voices mid-note and
// the old kernel these fresh ones. Copying keys_ carries over the held keys, note ids, pedal and
// bend.
bool SamplerKernel::take_over(Kernel& old) {
    SamplerKernel* previous = same_type_as<SamplerKernel>(old);
    if (previous == nullptr) return false;
    // The voices keep their own recordings, so their notes play on even
    // when this kernel's instrument differs.
    std::swap(voices_, previous->voices_);
    keys_ = previous->keys_;
    return true;
}

TypeIdentity SamplerKernel::as_any() const { return typeid(SamplerKernel); }

}  // namespace morvalet::devices
