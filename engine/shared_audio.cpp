/*
 * A fixed-size open-addressing hash table with linear probing: the constructor allocates 2 *
 * most_entries slots, and put, find and remove only move shares between existing slots. A lookup
 * walks forward from an id's home slot until it finds the id or reaches an unused slot. remove
 * closes gaps by backward shifting, so an unused slot always marks the end of a run. Replaced and
 * removed shares are handed back to the caller rather than released inside the table.
 */
#include "engine/shared_audio.hpp"

#include <utility>

namespace morvalet::engine {

SharedAudioTable::SharedAudioTable() : slots_(2 * most_entries) {}

std::size_t SharedAudioTable::home_of(devices::SampleId id) const noexcept {
    // Fibonacci hashing spreads consecutive ids over the table.
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 49) & (slots_.size() - 1);
}

std::optional<std::size_t> SharedAudioTable::slot_of(devices::SampleId id) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home_of(id), probes = 0; probes < slots_.size();
         i = (i + 1) & mask, ++probes) {
        // An unused slot ends the search, because backward shifting never leaves a gap between an
        // entry and its home slot.
        if (!slots_[i].used) return std::nullopt;
        if (slots_[i].id == id) return i;
    }
    return std::nullopt;
}

const devices::SampleData* SharedAudioTable::find(devices::SampleId id) const noexcept {
    const auto slot = slot_of(id);
    return slot ? slots_[*slot].audio.get() : nullptr;
}

SharedAudio SharedAudioTable::find_shared(devices::SampleId id) const noexcept {
    const auto slot = slot_of(id);
    return slot ? slots_[*slot].audio : SharedAudio{};
}

SharedAudio SharedAudioTable::put(devices::SampleId id, SharedAudio audio) noexcept {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home_of(id), probes = 0; probes < slots_.size();
         i = (i + 1) & mask, ++probes) {
        Slot& slot = slots_[i];
        // Replacing an entry keeps size_ unchanged and returns the old share to the caller.
        if (slot.used && slot.id == id) return std::exchange(slot.audio, std::move(audio));
        if (!slot.used) {
            slot.used = true;
            slot.id = id;
            slot.audio = std::move(audio);
            ++size_;
            return {};
        }
    }
    return audio;  // full: refused
}

SharedAudio SharedAudioTable::remove(devices::SampleId id) noexcept {
    const auto found = slot_of(id);
    if (!found) return {};
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = *found;
    SharedAudio removed = std::move(slots_[hole].audio);
    slots_[hole].used = false;
    --size_;
    // Backward-shift deletion: pull later entries of the probe run into the
    // hole so that lookups never stop early and no tombstones pile up.
    for (std::size_t i = (hole + 1) & mask; slots_[i].used; i = (i + 1) & mask) {
        const std::size_t home = home_of(slots_[i].id);
        // The entry stays put when its home lies cyclically in (hole, i]: moving it into the hole
        // would place it before its home, where lookups starting at its home would miss it. The
        // second form handles a run that wraps past the end of the table.
        const bool between = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (between) continue;
        slots_[hole] = std::move(slots_[i]);
        slots_[i].used = false;
        slots_[i].audio.reset();
        hole = i;
    }
    return removed;
}

}  // namespace morvalet::engine
