/*
 * Caches plug-in texts for knob values and tracks which values views wanted. want queues a key
 * that is neither known nor asked, take_wanted hands the queue out and marks it asked, and insert
 * stores the answers. Keys hold the double's bits.
 */
#include "views/view_model/knob_text_cache.hpp"

#include <bit>
#include <utility>

namespace morvalet::studio {

namespace knob_text_cache {

KnobTextKey key_of(model::ObjectId device, std::uint32_t knob, double value) {
    // Bits, not the double, order the map: 0.0 and -0.0 get separate keys.
    return {device, knob, std::bit_cast<std::uint64_t>(value)};
}

}  // namespace knob_text_cache

void KnobTextCache::insert(model::ObjectId device, std::uint32_t knob, double value, std::string text) {
    // Emptying forgets what was asked too, so a question in flight then may be
    // asked again later.
    if (known_.size() > most_known_knob_texts) {
        known_.clear();
        asked_.clear();
    }
    known_.insert_or_assign(knob_text_cache::key_of(device, knob, value), std::move(text));
}

const std::string* KnobTextCache::find(model::ObjectId device, std::uint32_t knob, double value) const {
    const auto found = known_.find(knob_text_cache::key_of(device, knob, value));
    // The pointer stays valid only until an insert empties the map.
    return found == known_.end() ? nullptr : &found->second;
}

void KnobTextCache::want(model::ObjectId device, std::uint32_t knob, double value) {
    const KnobTextKey key = knob_text_cache::key_of(device, knob, value);
    if (known_.contains(key) || asked_.contains(key)) return;
    wanted_.insert(key);
}

std::vector<WantedKnobText> KnobTextCache::take_wanted() {
    std::vector<WantedKnobText> taken;
    taken.reserve(wanted_.size());
    for (const KnobTextKey& key : wanted_) {
        // Turns the bits back into the exact double that was wanted.
        taken.push_back({key.device, key.knob, std::bit_cast<double>(key.value_bits)});
        asked_.insert(key);
    }
    wanted_.clear();
    return taken;
}

}  // namespace morvalet::studio
