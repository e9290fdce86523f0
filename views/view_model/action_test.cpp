/*
 * Checks that an Action's kind follows the order of its variant's alternatives, and pins the
 * numbers of a few action, note-event and overlay-request kinds. It also checks that copying an
 * action whose menu holds another menu copies every level, so that changing the copy leaves the
 * original's description unchanged.
 */
#include "views/view_model/action.hpp"

#include <gtest/gtest.h>

namespace morvalet::studio {
namespace {

// The fixed numbers (ImportChoice 13, Window 17, 18 alternatives in all) change if an alternative
// is inserted or reordered, so this test fails on such a change.
TEST(Actions, TagsFollowTheKindOrder) {
    EXPECT_EQ(Action{Action::Edit{command::edit::ToggleLoop{}}}.kind(), Action::Kind::Edit);
    EXPECT_EQ(Action{Action::Note{NoteEvent::pedal(true, {1, 2})}}.kind(), Action::Kind::Note);
    EXPECT_EQ(static_cast<int>(Action{Action::ImportChoice{}}.kind()), 13);
    EXPECT_EQ(static_cast<int>(Action{Action::Window{3}}.kind()), 17);
    EXPECT_EQ(std::variant_size_v<decltype(Action::value)>, 18u);
    // A pedal pressed gives the byte 127 and a released one gives 0.
    EXPECT_EQ(NoteEvent::pedal(true, {1, 2}).byte_value, 127);
    EXPECT_EQ(NoteEvent::pedal(false, {1, 2}).byte_value, 0);
    EXPECT_EQ(static_cast<int>(NoteEvent::off(6000, {1, 2}).kind), 2);
    EXPECT_EQ(static_cast<int>(OverlayRequest::tempo_at(rational::exact(3, 2)).kind), 10);
    EXPECT_EQ(static_cast<int>(OverlayRequest::tempo_of_change({1, 9}).kind), 11);
    EXPECT_EQ(static_cast<int>(OverlayRequest::divergences().kind), 6);
}

TEST(Actions, MenuEntriesOwnDeepCopiesOfTheirActions) {
    PopupMenu inner;
    inner.entries.push_back({"Halve", {}, std::nullopt, std::nullopt, nullptr, false, false,
                             Action{Action::Command{"clip.tempo-halve"}}});
    PopupMenu menu;
    menu.anchor = {10, 20, 26, 24};
    menu.align_right = true;
    menu.entries.push_back({"Cut", {"Ctrl", "X"}, std::nullopt, "Edit", nullptr, false, false,
                            Action{Action::Command{"edit.cut"}}});
    menu.entries.push_back({"Tempo", {}, "More choices", std::nullopt, nullptr, false, true,
                            Action{Action::Menu{inner}}});
    // The entry's second-last flag shows as "(disabled)" and the last as "(checked)", as the Tempo
    // entry shows. An empty action adds no ": …" part to the description.
    menu.entries.push_back({"Nothing here", {}, std::nullopt, std::nullopt, nullptr, true, false, {}});
    Action original{Action::Menu{menu}};

    Action copy = original;
    const char* text = "Menu [Cut: Command edit.cut; Tempo (checked): Menu [Halve: Command clip.tempo-halve]; "
                       "Nothing here (disabled)]";
    EXPECT_EQ(describe(copy), text);

    auto& copied = std::get<Action::Menu>(copy.value).menu;
    auto& kept = std::get<Action::Menu>(original.value).menu;
    // Different addresses show that the nested action was copied, not shared.
    EXPECT_NE(copied.entries[1].action.get(), kept.entries[1].action.get());
    // Replacing the inner entry's action in the copy must leave the original's text, checked next,
    // as it was.
    std::get<Action::Menu>(copied.entries[1].action->value).menu.entries[0].action =
        Action{Action::CommandWithArgument{"track.add", {CommandArgument::NewTrack{"Bass", {NewTrackInstrument::DrumKit{}}}}}};
    EXPECT_EQ(describe(original), text);
    EXPECT_EQ(describe(copy), "Menu [Cut: Command edit.cut; Tempo (checked): Menu [Halve: Command track.add new track "
                              "\"Bass\" with drum kit]; Nothing here (disabled)]");
    EXPECT_EQ(copied.anchor, kept.anchor);

    // Moving keeps all 3 entries. Then copy-assigning into the moved-from action must give it a
    // full, equal copy again.
    Action moved = std::move(copy);
    EXPECT_EQ(std::get<Action::Menu>(moved.value).menu.entries.size(), 3u);
    copy = moved;  // assigning back into a moved-from action
    EXPECT_EQ(describe(copy), describe(moved));
}

}  // namespace
}  // namespace morvalet::studio
