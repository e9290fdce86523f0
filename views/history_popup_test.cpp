/*
 * Tests earlier_values_popup against ScriptedHistory, which returns a fixed caption and value list
 * and records the objects it was asked about. The fixture sets the Keys track's volume to −6, so a
 * volume value of −6 counts as the present one. `popup` points a copy of the view model at the
 * scripted history and asks about the track-volume field. The three cases cover a field with no
 * earlier values, a list that includes the present value twice plus an equal number of another
 * kind, and an object not in the song.
 */
#include "views/history_popup.hpp"

#include <gtest/gtest.h>

#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/earlier_value.hpp"

namespace morvalet::views {
namespace {

using command::Field;
using command::FieldKind;
using command::FieldValue;
namespace fv = command::field_value;

class ScriptedHistory : public studio::HistoryQueries {
public:
    std::optional<std::string> caption;
    std::vector<studio::EarlierValue> values;
    // Mutable because last_change is a const override but must still record its argument.
    mutable std::vector<model::ObjectId> asked_about;

    std::optional<std::string> last_change(const std::vector<model::ObjectId>& objects) const override {
        asked_about = objects;
        return caption;
    }
    std::vector<studio::EarlierValue> earlier_values(const Field&) const override { return values; }
};

struct HistoryPopup : ::testing::Test {
    testing::ViewModelFixture fixture;
    ScriptedHistory history;
    render::Rect anchor{300, 40, 24, 120};

    // Makes −6 the present volume, so the test values can match it.
    HistoryPopup() { fixture.song.tracks.at(testing::keys).mixer.volume = -6; }

    studio::PopupMenu popup(model::ObjectId track) {
        studio::ViewModel model = fixture.model();
        model.history = &history;
        return history::earlier_values_popup(model, Field::of(FieldKind::track_volume, track), track,
                                             "history-undo-one-track", anchor);
    }
};

TEST_F(HistoryPopup, NeverChangedFieldShowsCaptionEmptyLineAndUndo) {
    history.caption = "Last changed: Set volume, 2 minutes ago";
    studio::PopupMenu menu = popup(testing::keys);
    EXPECT_EQ(menu.anchor, anchor);
    EXPECT_TRUE(menu.align_right);
    EXPECT_EQ(history.asked_about, std::vector<model::ObjectId>{testing::keys});
    // Expected entries: the caption, the disabled "none" line and the undo entry.
    ASSERT_EQ(menu.entries.size(), 3u);

    const studio::MenuEntry& caption = menu.entries[0];
    EXPECT_EQ(caption.label, *history.caption);
    EXPECT_TRUE(caption.disabled);
    EXPECT_FALSE(caption.action);
    // The caption sits above the section, so it carries no heading.
    EXPECT_FALSE(caption.section);

    const studio::MenuEntry& none = menu.entries[1];
    EXPECT_EQ(none.label, "No earlier values yet");
    EXPECT_EQ(none.section, "Earlier values");
    EXPECT_TRUE(none.disabled);
    EXPECT_FALSE(none.action);

    const studio::MenuEntry& undo = menu.entries[2];
    EXPECT_EQ(undo.label, "Undo the last edit of this track");
    EXPECT_FALSE(undo.disabled);
    ASSERT_TRUE(undo.action);
    EXPECT_EQ(studio::describe(*undo.action), "UndoMine 1:2");
}

TEST_F(HistoryPopup, PresentValueIsCheckedAndInertOthersRestore) {
    // The present value twice, as a field set back to where it was.
    history.values = {{"-6 dB", "just now", fv::Volume{-6}},
                      {"0 dB", "1 hour ago", fv::Volume{0}},
                      {"-6 dB", "2 hours ago", fv::Volume{-6}},
                      {"-6 dB", "on Studio PC", fv::Pan{-6}}};  // equal number, other kind
    studio::PopupMenu menu = popup(testing::keys);
    // Four values plus the undo entry, with no caption because none was scripted.
    ASSERT_EQ(menu.entries.size(), 5u);  // no caption: the history has none
    // Both −6 dB volumes match the present value; the Pan −6 has the same number but is of another
    // kind and stays unchecked.
    const bool checked[] = {true, false, true, false};
    for (std::size_t i = 0; i < 4; ++i) {
        const studio::MenuEntry& entry = menu.entries[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(entry.label, history.values[i].label);
        EXPECT_EQ(entry.description, history.values[i].detail);
        // The heading appears on the first value only.
        EXPECT_EQ(entry.section, i == 0 ? std::optional<std::string>("Earlier values") : std::nullopt);
        EXPECT_EQ(entry.checked, checked[i]);
        EXPECT_FALSE(entry.disabled);
        EXPECT_TRUE(entry.keys.empty());
        EXPECT_EQ(entry.icon, nullptr);
        if (checked[i]) {
            EXPECT_FALSE(entry.action);
            continue;
        }
        ASSERT_TRUE(entry.action);
        const auto* restore = std::get_if<studio::Action::RestoreValue>(&entry.action->value);
        ASSERT_TRUE(restore);
        EXPECT_EQ(restore->field, Field::of(FieldKind::track_volume, testing::keys));
        // Each entry that is not checked restores its own value into the field the popup was asked
        // about.
        EXPECT_TRUE(command::field_values_equal(restore->value, history.values[i].value));
    }
    EXPECT_EQ(studio::describe(*menu.entries[4].action), "UndoMine 1:2");
}

TEST_F(HistoryPopup, UnknownObjectChecksNothingAndKeepsUndo) {
    history.values = {{"0 dB", "yesterday", fv::Volume{0}}};
    model::ObjectId gone{9, 9};
    // The id 9:9 names no track, so there is no present value to match. Nothing is checked, the
    // value stays restorable, and the undo entry still targets 9:9.
    studio::PopupMenu menu = popup(gone);
    ASSERT_EQ(menu.entries.size(), 2u);
    EXPECT_FALSE(menu.entries[0].checked);
    EXPECT_TRUE(menu.entries[0].action);
    EXPECT_EQ(studio::describe(*menu.entries[1].action), "UndoMine 9:9");
}

}  // namespace
}  // namespace morvalet::views
