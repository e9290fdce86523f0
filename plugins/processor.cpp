/*
 * Implements the bridged plug-in device. PluginBlueprint compares and builds PluginProcessor
 * kernels that share one bridge's state. set_parameter and renew_parameter only stage values in
 * pending_; process sends them as its block begins, after resending the last-sent values if a
 * state load changed the revision. Live notes arrive through note_event and are tracked per key,
 * with sustain-pedal holds. Sequenced notes arrive in process's event list as song slots, ended by
 * identifier, or timed slots that count down frames. take_over copies note and parameter state
 * from a kernel on the same shared state, so a rebuild loses neither.
 */
#include "plugins/processor.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "model/device.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::processor {
namespace {

namespace words = bridge::region_words;

// All bits one is a NaN, so pending_ and last_sent_ are compared by bits, never with ==.
// send_parameter rejects non-finite values, so no real value can match it.
constexpr std::uint64_t unset = ~std::uint64_t{0};

// Note identifiers go to the host with their top bit cleared.
constexpr std::uint32_t wire_id(std::uint64_t id) { return static_cast<std::uint32_t>(id) & 0x7FFF'FFFFu; }

// Comparing exact bit patterns makes the sentinel equal to itself and keeps 0.0 distinct from
// -0.0.
std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }

}  // namespace

void PluginBlueprint::fmt(std::string& out) const {
    out += fmt::format("PluginBlueprint {{ plugin: Bridge {{ name: \"{}\", id: \"{}\" }}, patience: {}ns }}",
                       plugin_->loaded().descriptor.name, plugin_->loaded().descriptor.id, patience_.count());
}

// Each kernel built shares the bridge's state and loaded description, so every kernel from one
// blueprint writes into the same region.
std::unique_ptr<devices::Kernel> PluginBlueprint::build(std::uint32_t /*sample_rate*/, std::size_t /*max_block*/) const {
    return std::make_unique<PluginProcessor>(plugin_->shared(), plugin_->loaded_shared(), patience_);
}

// The type check comes first so that the static_cast is valid. Bridges are equal only when they
// are the same object, compared by pointer.
bool PluginBlueprint::same_type(const devices::Blueprint& other) const {
    if (other.as_any() != as_any()) return false;
    const auto& plugin = static_cast<const PluginBlueprint&>(other);
    return plugin.plugin_ == plugin_ && plugin.patience_ == patience_;
}

devices::TypeIdentity PluginBlueprint::as_any() const { return typeid(PluginBlueprint); }

// last_sent_ and pending_ start all unset. The revision and host-time snapshots mean the first
// process resends nothing, and the first reported_time counts only time since construction.
PluginProcessor::PluginProcessor(std::shared_ptr<bridge::SharedState> shared,
                                 std::shared_ptr<const bridge::LoadedPlugin> loaded, std::chrono::nanoseconds patience)
    : shared_(std::move(shared)),
      loaded_(std::move(loaded)),
      last_sent_(loaded_->parameters.size(), std::bit_cast<double>(unset)),
      pending_(loaded_->parameters.size(), std::bit_cast<double>(unset)),
      renewed_(loaded_->parameters.size(), false),
      revision_seen_(shared_->state_revision.load()),
      host_time_seen_(words::load(shared_->region.words(), words::host_time, std::memory_order_relaxed)),
      patience_(patience),
      instrument_(loaded_->descriptor.instrument) {}

// The sum saturates: with a delay of largest − 10 and a latency of 20, delay > largest − 20, so
// largest is returned instead of wrapping.
std::int64_t PluginProcessor::latency() const {
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::uint64_t delay = shared_->region.delay();
    const std::uint64_t total = delay > largest - loaded_->latency ? largest : delay + loaded_->latency;
    return static_cast<std::int64_t>(std::min(total, largest));
}

bool PluginProcessor::push(std::uint64_t offset, std::uint8_t kind, std::uint32_t operand, std::uint64_t value_bits,
                           std::uint32_t number) {
    return shared_->region.push_event(offset, {kind, operand, value_bits, number});
}

bool PluginProcessor::set_parameter(std::uint32_t number, devices::KernelValue value) {
    return send_parameter(number, value, false);
}

bool PluginProcessor::renew_parameter(std::uint32_t number, devices::KernelValue value) {
    return send_parameter(number, value, true);
}

// Returns false for a non-number value, an unknown parameter, a hidden one, or a value that is
// non-finite or out of range. Otherwise it only stages the value; nothing reaches the region here.
bool PluginProcessor::send_parameter(std::uint32_t number, devices::KernelValue value, bool even_if_sent) {
    if (value.kind != devices::KernelValueKind::number) return false;
    const auto position = loaded_->position_of(number);
    if (!position) return false;
    const auto& parameter = loaded_->parameters[*position];
    // A hidden parameter (a read-only meter, a stand-in for a MIDI
    // controller) is the plug-in's own: a knob a song kept for it is not sent.
    if (parameter.hidden) return false;
    if (!std::isfinite(value.number) || value.number < parameter.minimum || value.number > parameter.maximum)
        return false;
    // A stepped parameter hears only its steps: a curve passing between two
    // of them changes nothing until it reaches the next, and sends nothing.
    const double plain =
        parameter.stepped ? device::stepped_value(parameter.minimum, parameter.maximum, parameter.steps, value.number)
                          : value.number;
    // A later call before the flush overwrites this value. renewed_ stays set until the value is
    // sent, so a renew followed by a plain set of the last-sent value still sends it.
    pending_[*position] = plain;
    if (even_if_sent) renewed_[*position] = true;
    return true;
}

// For example, with last_sent 0.5, pending 0.5 and no renew, the entry is cleared unsent. When a
// push fails, the loop stops with that entry and all later ones still pending, while earlier ones
// are already sent and cleared.
void PluginProcessor::send_pending_parameters() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (bits_of(pending_[i]) == unset) continue;
        if (!renewed_[i] && bits_of(pending_[i]) == bits_of(last_sent_[i])) {
            pending_[i] = std::bit_cast<double>(unset);
            continue;
        }
        // Slots full: the values wait for the next stretch.
        if (!push(0, words::parameter_value, 0, bits_of(pending_[i]), loaded_->parameters[i].id)) return;
        last_sent_[i] = pending_[i];
        pending_[i] = std::bit_cast<double>(unset);
        renewed_[i] = false;
    }
}

// If the host time goes backwards, the result is 0 rather than a wrapped value, and it is capped
// at the int64 maximum.
std::chrono::nanoseconds PluginProcessor::reported_time() {
    const std::uint64_t now = words::load(shared_->region.words(), words::host_time, std::memory_order_relaxed);
    const std::uint64_t grown = now >= host_time_seen_ ? now - host_time_seen_ : 0;
    host_time_seen_ = now;
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return std::chrono::nanoseconds(static_cast<std::int64_t>(std::min(grown, largest)));
}

void PluginProcessor::note_on(std::uint64_t offset, std::uint8_t key, float velocity, std::uint64_t id) {
    push(offset, words::note_on, key, bits_of(static_cast<double>(velocity)), wire_id(id));
}

void PluginProcessor::note_off(std::uint64_t offset, std::uint8_t key, std::uint64_t id) {
    push(offset, words::note_off, key, 0, wire_id(id));
}

// Ignored entirely when the plug-in is not an instrument.
void PluginProcessor::note_event(const devices::NoteEvent& event, devices::EventContext& context) {
    if (!instrument_) return;
    using Kind = devices::NoteEventKind;
    switch (event.kind) {
        case Kind::note_on: {
            const auto key = devices::live_key(event.pitch());
            if (!key) return;
            // A key that is already live is ended with its old identifier first, so the host never
            // has two live notes on one key. Its pedal hold is dropped because the key was struck
            // again.
            if (live_keys_[*key] != 0) note_off(0, *key, live_keys_[*key]);
            pedal_held_[*key] = false;
            const std::uint64_t id = context.take_note_id();
            live_keys_[*key] = id;
            note_on(0, *key, event.velocity, id);
            return;
        }
        case Kind::note_off: {
            const auto key = devices::live_key(event.pitch());
            if (!key) return;
            // While the pedal is down, the note stays live and is marked held, to end when the
            // pedal lifts. A note-off for a key with no live note is ignored.
            if (pedal_down_) {
                if (live_keys_[*key] != 0) pedal_held_[*key] = true;
                return;
            }
            if (const std::uint64_t id = std::exchange(live_keys_[*key], 0); id != 0) note_off(0, *key, id);
            return;
        }
        // The pedal state is pushed to the host on both press and release. On release, only the
        // keys held by the pedal end; keys still pressed keep sounding.
        case Kind::sustain_pedal: {
            pedal_down_ = event.pedal_down;
            push(0, words::sustain_pedal, 0, 0, pedal_down_ ? 1 : 0);
            if (pedal_down_) return;
            for (std::size_t key = 0; key < keys; ++key) {
                if (!std::exchange(pedal_held_[key], false)) continue;
                if (const std::uint64_t id = std::exchange(live_keys_[key], 0); id != 0)
                    note_off(0, static_cast<std::uint8_t>(key), id);
            }
            return;
        }
        case Kind::pitch_bend: {
            const float bend = event.bend();
            // A bend whose magnitude is above 24 is dropped and not sent.
            if (std::fabs(bend) <= 24.0f) push(0, words::pitch_bend, 0, bits_of(static_cast<double>(bend)), 0);
            return;
        }
        // This ends every live key and clears the pedal state locally, but pushes no sustain-pedal
        // event.
        case Kind::all_live_notes_off: {
            for (std::size_t key = 0; key < keys; ++key)
                if (const std::uint64_t id = std::exchange(live_keys_[key], 0); id != 0)
                    note_off(0, static_cast<std::uint8_t>(key), id);
            pedal_held_.fill(false);
            pedal_down_ = false;
            return;
        }
        // Only song notes end here; timed notes run out on their own count.
        case Kind::end_sequenced_notes: end_song_notes(0); return;
    }
}

void PluginProcessor::end_song_notes(std::uint64_t offset) {
    for (SongNote& note : song_) {
        if (!note.active) continue;
        note.active = false;
        note_off(offset, note.key, note.id);
    }
}

// Only song notes are visited, not live keys or timed notes.
void PluginProcessor::for_each_sounding_note(devices::SoundingNoteVisitor visit) {
    for (const SongNote& note : song_)
        if (note.active) visit(note.id, note.value);
}

// When all 32 slots are busy, slot 0 is taken whatever its age. The caller must ensure
// fixed_length is set; process calls this only when it is.
void PluginProcessor::timed_note_on(const devices::TimedNoteEvent& event, std::uint64_t offset, std::uint8_t key) {
    auto slot = std::find_if(timed_.begin(), timed_.end(), [](const TimedNote& note) { return !note.active; });
    if (slot == timed_.end()) {
        // All in use: the note in the first slot ends for the new one.
        slot = timed_.begin();
        note_off(offset, slot->key, slot->id);
    }
    *slot = {true, event.note_id, *event.fixed_length, key};
    note_on(offset, key, event.velocity, event.note_id);
}

void PluginProcessor::song_note_on(const devices::TimedNoteEvent& event, std::uint64_t offset, std::uint8_t key) {
    auto slot = std::find_if(song_.begin(), song_.end(), [](const SongNote& note) { return !note.active; });
    if (slot == song_.end()) {
        // All in use: the note with the smallest identifier ends.
        slot = std::min_element(song_.begin(), song_.end(),
                                [](const SongNote& a, const SongNote& b) { return a.id < b.id; });
        note_off(offset, slot->key, slot->id);
    }
    *slot = {true, event.note_id, event.end, key};
    note_on(offset, key, event.velocity, event.note_id);
}

// This result is passed to exchange_block with each block.
bool PluginProcessor::idle() const {
    if (pedal_down_) return false;
    for (const SongNote& note : song_)
        if (note.active) return false;
    for (const TimedNote& note : timed_)
        if (note.active) return false;
    for (const std::uint64_t id : live_keys_)
        if (id != 0) return false;
    return true;
}

// The order is: resend after a state load, send pending values, then notes, then the timed-note
// countdown, then the exchange. Parameter values go at offset 0, ahead of that block's notes.
void PluginProcessor::process(devices::ProcessContext& context) {
    const std::size_t n = std::min(context.left.size(), context.right.size());
    const std::uint64_t revision = shared_->state_revision.load(std::memory_order_acquire);
    if (revision != revision_seen_) {
        // A state was loaded: the plug-in forgot what it was sent.
        revision_seen_ = revision;
        // Values superseded by a pending one are skipped, since send_pending_parameters sends
        // those next. A failed push here is not retried.
        for (std::size_t i = 0; i < last_sent_.size(); ++i)
            if (bits_of(last_sent_[i]) != unset && bits_of(pending_[i]) == unset)
                push(0, words::parameter_value, 0, bits_of(last_sent_[i]), loaded_->parameters[i].id);
    }
    send_pending_parameters();

    if (instrument_) {
        using Kind = devices::TimedNoteEventKind;
        // Event frames are clamped into the block, and an empty block puts every event at offset
        // 0.
        const std::uint64_t last_frame = n == 0 ? 0 : n - 1;
        for (const devices::TimedNoteEvent& event : context.events) {
            const std::uint64_t offset = std::min<std::uint64_t>(event.frame, last_frame);
            switch (event.kind) {
                case Kind::note_on: {
                    const auto key = devices::live_key(event.pitch);
                    if (!key) break;
                    if (event.fixed_length)
                        timed_note_on(event, offset, *key);
                    else
                        song_note_on(event, offset, *key);
                    break;
                }
                // Note-offs match song notes by identifier only; timed notes ignore them.
                case Kind::note_off:
                    for (SongNote& note : song_) {
                        if (!note.active || note.id != event.note_id) continue;
                        note.active = false;
                        note_off(offset, note.key, note.id);
                    }
                    break;
                case Kind::end_all_sequenced: end_song_notes(offset); break;
            }
        }
        // For a block of 256 frames: frames_left 100 ends at offset 100; 300 leaves 44; exactly
        // 256 drops to 0 and ends at offset 0 of the next block.
        const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::uint32_t>::max()));
        for (TimedNote& note : timed_) {
            if (!note.active) continue;
            if (note.frames_left < length) {
                note_off(note.frames_left, note.key, note.id);
                note.active = false;
            } else {
                note.frames_left -= length;
            }
        }
    }

    std::optional<bridge::SidechainInput> sidechain;
    // A sidechain is passed only when the block has one and the loaded plug-in declares one.
    if (context.sidechain && loaded_->sidechain) sidechain = bridge::SidechainInput{context.sidechain->left, context.sidechain->right};
    const auto outcome = shared_->region.exchange_block(context.left.first(n), context.right.first(n), sidechain, patience_,
                                                        instrument_, idle(), context.context.ends_block);
    // No outcome from the exchange is recorded as not_running.
    last_outcome_ = outcome ? *outcome : bridge::ExchangeOutcome::not_running;
}

// Note tracking is cleared without sending note-offs, and a single reset event is pushed instead.
// Staged parameter values are kept.
void PluginProcessor::reset() {
    song_.fill({});
    timed_.fill({});
    live_keys_.fill(0);
    pedal_held_.fill(false);
    pedal_down_ = false;
    push(0, words::reset, 0, 0, 0);
}

// Only a PluginProcessor on the same shared state is taken over. last_sent_ is swapped, so the old
// kernel is left with this one's all-unset vector.
bool PluginProcessor::take_over(devices::Kernel& old) {
    auto* previous = devices::same_type_as<PluginProcessor>(old);
    if (previous == nullptr || previous->shared_ != shared_) return false;
    song_ = previous->song_;
    timed_ = previous->timed_;
    live_keys_ = previous->live_keys_;
    pedal_held_ = previous->pedal_held_;
    pedal_down_ = previous->pedal_down_;
    last_sent_.swap(previous->last_sent_);
    // A value the old one took but had no stretch to send yet still goes,
    // unless this one's own settings say otherwise.
    for (std::size_t i = 0; i < pending_.size() && i < previous->pending_.size(); ++i) {
        if (bits_of(pending_[i]) != unset || bits_of(previous->pending_[i]) == unset) continue;
        pending_[i] = previous->pending_[i];
        renewed_[i] = previous->renewed_[i];
    }
    // Copying the old snapshot means a state loaded after the old kernel's last block but before
    // this kernel was built still triggers the resend.
    revision_seen_ = previous->revision_seen_;
    return true;
}

devices::TypeIdentity PluginProcessor::as_any() const { return typeid(PluginProcessor); }

}  // namespace morvalet::processor
