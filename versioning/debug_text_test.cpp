/*
 * Builds one divergence of each of the four kinds and, for each, copies that differ from it in
 * exactly one field, then checks that every one of these texts differs from every other, that a
 * copy of a divergence gives its text again, the exact text of the idea divergence, and that each
 * text starts with its kind's name.
 */
#include "versioning/debug_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "versioning/history.hpp"

namespace morvalet::versioning {
namespace debug_text_test {

// Only the physical part varies between stamps; logical 1 and replica 7 appear as such in the
// expected idea text.
Timestamp stamp(std::uint64_t physical) { return Timestamp{physical, 1, 7}; }

// One divergence of each kind, and each of them with one field changed.
std::vector<std::pair<Divergence, std::vector<Divergence>>> divergences_and_changes() {
    // The replica has bits set above the low 32, so the changed track below, which differs only
    // there, would print alike in the short id form.
    const model::ObjectId track{0x1111'0000'0000'002au, 3};
    Divergence::Value value{command::Field::song(command::FieldKind::tempo), command::field_value::Tempo{120},
                            command::field_value::Tempo{90}, stamp(10), stamp(20)};
    Divergence::Deletion deletion{deleted::Track{track}, stamp(30), stamp(40)};
    model::DeviceRecord device;
    device.id = {0x1111'0000'0000'002au, 9};
    device.track = track;
    Divergence::Instrument instrument{device, track, {0x1111'0000'0000'002au, 4}, stamp(50), stamp(60)};
    Divergence::Idea idea{"Chorus \"B\"", {stamp(70)}, IdeaId{5}, true};

    // The item is taken by value, so each change edits its own copy and the base stays as built
    // for the next one; the edited copy is wrapped as a Divergence.
    const auto changed = [](auto item, std::function<void(decltype(item)&)> change) {
        change(item);
        return Divergence{item};
    };
    using V = Divergence::Value;
    using D = Divergence::Deletion;
    using I = Divergence::Instrument;
    using Id = Divergence::Idea;
    // The order value, deletion, instrument, idea fixes the indices 0 to 3 used by the test.
    return {
        {Divergence{value},
         {changed(value, [](V& d) { d.field = command::Field::song(command::FieldKind::swing); }),
          changed(value, [](V& d) { d.kept = command::field_value::Tempo{121}; }),
          changed(value, [](V& d) { d.other = command::field_value::Tempo{91}; }),
          changed(value, [](V& d) { d.kept_stamp.logical = 2; }),
          changed(value, [](V& d) { d.other_stamp.replica = 8; })}},
        {Divergence{deletion},
         {changed(deletion, [](D& d) { d.object = deleted::Content{model::ObjectId{1, 3}}; }),
          changed(deletion, [](D& d) { d.deleted_by.physical = 31; }),
          changed(deletion, [](D& d) { d.changed_by.physical = 41; })}},
        {Divergence{instrument},
         {changed(instrument, [](I& d) { d.other.enabled = false; }),
          // Ids that differ only above the low 32 bits of their replica.
          changed(instrument, [](I& d) { d.track.replica = 0x2222'0000'0000'002au; }),
          changed(instrument, [](I& d) { d.kept_device.sequence = 5; }),
          changed(instrument, [](I& d) { d.kept_stamp.physical = 51; }),
          changed(instrument, [](I& d) { d.other_stamp.physical = 61; })}},
        {Divergence{idea},
         {changed(idea, [](Id& d) { d.name = "Chorus"; }), changed(idea, [](Id& d) { d.later_edits.clear(); }),
          changed(idea, [](Id& d) { d.idea = IdeaId{6}; }), changed(idea, [](Id& d) { d.kept = false; })}},
    };
}

TEST(DivergenceDebugText, NamesTheKindAndChangesWithEveryField) {
    // One set over all kinds and changes, so a text shared by any two of them, even across kinds,
    // fails its insert.
    std::set<std::string> texts;
    for (const auto& [divergence, changes] : divergences_and_changes()) {
        const std::string text = debug_text(divergence);
        // A copy of the divergence must give the same text.
        EXPECT_EQ(debug_text(Divergence{divergence}), text);
        EXPECT_TRUE(texts.insert(text).second) << text;
        for (const auto& change : changes) EXPECT_TRUE(texts.insert(debug_text(change)).second) << debug_text(change);
    }
    // Index 3 is the idea divergence; IdeaId{5} prints through the replica form as sixteen hex
    // digits, 0000000000000005.
    EXPECT_EQ(debug_text(divergences_and_changes()[3].first),
              "Idea { name: \"Chorus \\\"B\\\"\", later_edits: [Timestamp { physical: 70, logical: 1, replica: 7 }], "
              "idea: IdeaId(replica 0000000000000005), kept: true }");
    EXPECT_TRUE(debug_text(divergences_and_changes()[0].first).starts_with("Value { field: "));
    EXPECT_TRUE(debug_text(divergences_and_changes()[1].first).starts_with("Deletion { object: "));
    EXPECT_TRUE(debug_text(divergences_and_changes()[2].first).starts_with("Instrument { other: "));
}

}  // namespace debug_text_test
}  // namespace morvalet::versioning
