#pragma once
// The texts plug-ins gave for values of their knobs, as the panels show them,
// and the values the panels wanted a text for while drawing. The studio fills
// the cache from the feeder's answers and asks the feeder for what was wanted
// once per pass.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/object_id.hpp"

namespace morvalet::studio {

struct KnobTextKey {
    model::ObjectId device{};
    std::uint32_t knob = 0;
    std::uint64_t value_bits = 0;  // the value's bit pattern, so that every value (NaN too) has one place
    friend auto operator<=>(const KnobTextKey&, const KnobTextKey&) = default;
};

struct WantedKnobText {
    model::ObjectId device{};
    std::uint32_t knob = 0;
    double value = 0.0;
    friend bool operator==(const WantedKnobText&, const WantedKnobText&) = default;
};

// Past this many known texts the cache starts again empty, so a plug-in that
// names every value of a sweep cannot grow it without bound.
inline constexpr std::size_t most_known_knob_texts = 4095;

class KnobTextCache {
public:
    // Stores one text; when more than `most_known_knob_texts` are known,
    // they are all dropped first.
    void insert(model::ObjectId device, std::uint32_t knob, double value, std::string text);
    // The known text, or null.
    const std::string* find(model::ObjectId device, std::uint32_t knob, double value) const;
    // Notes that a view wanted the text of this value, unless it is known or
    // was already asked for.
    void want(model::ObjectId device, std::uint32_t knob, double value);
    // The wanted triples in the set's order, remembered as asked so that a
    // question in flight is not sent again; the set is left empty.
    std::vector<WantedKnobText> take_wanted();
    // Forgets the wanted triples without asking: with nobody to ask, they
    // come again while the views still want them.
    void drop_wanted() { wanted_.clear(); }

    std::size_t known() const { return known_.size(); }

private:
    std::map<KnobTextKey, std::string> known_;
    std::set<KnobTextKey> wanted_;
    std::set<KnobTextKey> asked_;  // taken and sent, the answer not stored yet (or stored: known_ answers first)
};

}  // namespace morvalet::studio
