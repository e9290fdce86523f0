/*
 * Remembers the text shown for a knob at a given value, keyed by device, knob and the exact bits
 * of the value. Alongside it, a set collects the values whose text someone asked for and has not
 * yet received. A caller drains that set with take_wanted and stores the answers with insert, so
 * find can return them on later lookups.
 */
#include "application/studio/knob_text_cache.hpp"

#include <bit>
#include <utility>

namespace morvalet::studio {

namespace knob_text_cache {

KnobTextKey key_of(model::ObjectId device, std::uint32_t knob, double value) {
    // The bits, not the double, make the key: 0.0 and -0.0 are separate entries, and a NaN with
    // the same bits finds its own text.
    return {device, knob, std::bit_cast<std::uint64_t>(value)};
}

}  // namespace knob_text_cache

void KnobTextCache::insert(model::ObjectId device, std::uint32_t knob, double value, std::string text) {
    // There is no eviction by age: once more than most_known_knob_texts entries are held, the
    // whole map is emptied before the new text goes in.
    if (known_.size() > most_known_knob_texts) known_.clear();
    known_.insert_or_assign(knob_text_cache::key_of(device, knob, value), std::move(text));
}

const std::string* KnobTextCache::find(model::ObjectId device, std::uint32_t knob, double value) const {
    const auto found = known_.find(knob_text_cache::key_of(device, knob, value));
    // A returned pointer dangles after any insert that empties the map.
    return found == known_.end() ? nullptr : &found->second;
}

void KnobTextCache::want(model::ObjectId device, std::uint32_t knob, double value) {
    wanted_.insert(knob_text_cache::key_of(device, knob, value));
}

std::vector<WantedKnobText> KnobTextCache::take_wanted() {
    std::vector<WantedKnobText> taken;
    taken.reserve(wanted_.size());
    for (const KnobTextKey& key : wanted_)
        taken.push_back({key.device, key.knob, std::bit_cast<double>(key.value_bits)});
    // Draining means a value wanted again after this is reported again on the next take.
    wanted_.clear();
    return taken;
}

}  // namespace morvalet::studio
