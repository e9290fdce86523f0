#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "application/studio/action.hpp"
#include "application/studio/view_model.hpp"
#include "views/note_editor/input.hpp"
#include "views/note_editor/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::note_editor {
namespace pointer_test {

using namespace views::testing;
using studio::Action;
namespace edit = command::edit;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// The chords open in a view 800 × 400: notes start at x 56, 48 px a beat;
// after centring, C4's box spans y 215 … 225 and x 56 … 103, E4's y 167 …
// 177 and x 104 … 127; the velocity lane starts at y 344.
constexpr Rect view_rect{0, 0, 800, 400};
constexpr float c4_y = 220, e4_y = 172;

class OneChange : public studio::HistoryQueries {
public:
    std::optional<std::string> last_change(const std::vector<model::ObjectId>&) const override {
        return "Moved 2 min ago";
    }
    std::vector<studio::EarlierValue> earlier_values(const command::Field&) const override { return {}; }
};

struct Roll : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;
    OneChange one_change;
    bool with_history = false;  // the history knows a change of every object

    void SetUp() override { fixture.base.selection.editor_clip = chords; }

    std::vector<Action> run(std::initializer_list<Step> steps) {
        return play(view, fixture.model(), view_rect, steps);
    }

    template <class Edit>
    static const Edit& edit_of(const Action& action) {
        if (const auto* e = std::get_if<Action::Edit>(&action.value)) return std::get<Edit>(e->edit);
        const auto& gesture = std::get<Action::Gesture>(action.value);
        return std::get<Edit>(std::get<studio::GestureStep::Step>(gesture.step.value).edit);
    }
};

struct Script {
    const char* name;
    std::function<void(Roll&)> setup;
    std::vector<Step> steps;
    std::vector<std::string> actions;
};

TEST_F(Roll, ScriptedSequences) {
    const Modifiers shift{.shift = true}, alt{.alt = true};
    const std::vector<Script> scripts = {
        {"a press on a note selected with others keeps them; a release without a drag selects it alone",
         [](Roll& t) { t.fixture.base.selection.notes = {note_c4, note_e4}; },
         {press(70, c4_y), move(71, c4_y + 1), release(71, c4_y + 1)},
         {"Note Preview 6000 on 1:2", "GoToPlace editing 1:30 notes 1:50"}},
        {"Shift on a selected note removes it and starts no drag",
         [](Roll& t) { t.fixture.base.selection.notes = {note_c4, note_e4}; },
         {press(70, c4_y, 1, shift), move(170, c4_y - 40), release(170, c4_y - 40)},
         {"GoToPlace editing 1:30 notes 1:51"}},
        {"a press on an unselected note selects it alone", [](Roll& t) { t.fixture.base.selection.notes = {note_e4}; },
         {press(70, c4_y), release(70, c4_y)},
         {"GoToPlace editing 1:30 notes 1:50", "Note Preview 6000 on 1:2"}},
        {"a click on empty space deselects", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(300, 200), release(300, 200)},
         {"GoToPlace editing 1:30"}},
        {"a click on empty space with nothing selected does nothing", nullptr,
         {press(300, 200), release(300, 200)},
         {}},
        {"a double press draws a note and sounds it", nullptr,
         {press(300, 200), release(300, 200), press(300, 200, 2), release(300, 200)},
         {"Edit add-note", "Note Preview 6200 on 1:2"}},
        {"a move is one gesture, sounding each new pitch", nullptr,
         {press(70, c4_y), move(71, c4_y), move(118, c4_y - 24), move(166, c4_y - 24), release(166, c4_y - 24)},
         {"GoToPlace editing 1:30 notes 1:50", "Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step move-notes",
          "Note Preview 6200 on 1:2", "Gesture Step move-notes", "Gesture End"}},
        {"Alt at the start copies", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(70, c4_y), move(118, c4_y, alt), move(166, c4_y), release(166, c4_y)},
         {"Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step paste", "Gesture Step paste", "Gesture End"}},
        {"a resize is one gesture", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(101, c4_y), move(149, c4_y), release(149, c4_y)},
         {"Gesture Begin", "Gesture Step resize-notes", "Gesture End"}},
        {"the velocity lane", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(70, 358), move(70, 356), move(70, 340), release(70, 340)},
         {"Gesture Begin", "Gesture Step set-velocity", "Gesture End"}},
        {"sliding along the keys sounds each new key once", nullptr,
         {press(20, c4_y), move(20, c4_y + 1), move(20, c4_y - 12), release(20, c4_y - 12)},
         {"Note Preview 6000 on 1:2", "Note Preview 6100 on 1:2"}},
        {"the open clip changing mid-drag ends the gesture first", nullptr,
         {press(70, c4_y), move(118, c4_y)},
         {"GoToPlace editing 1:30 notes 1:50", "Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step move-notes"}},
        {"a leftover begun drag at a press is ended", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(70, c4_y), move(118, c4_y), press(300, 200)},
         {"Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step move-notes", "Gesture End"}},
        {"the header's Quantize button", nullptr, {press(760, 16), release(760, 16)}, {"Command note.quantize"}},
        {"the strength menu", [](Roll& t) { t.fixture.base.selection.strength = 50; },
         {press(700, 16)},
         {"Menu [100 %: GoToPlace editing 1:30; 75 %: GoToPlace editing 1:30; 50 % (checked): GoToPlace editing 1:30; "
          "25 %: GoToPlace editing 1:30]"}},
        {"the swing menu", [](Roll& t) { t.fixture.song.swing = 30; },
         {press(540, 16)},
         {"Menu [0 %: Edit set-swing; 10 %: Edit set-swing; 20 %: Edit set-swing; 30 % (checked): Edit set-swing; "
          "50 %: Edit set-swing; 75 %: Edit set-swing; 100 %: Edit set-swing]"}},
        {"the context menu", [](Roll& t) { t.fixture.shortcuts.keys["edit.copy"] = {"Ctrl", "C"}; },
         {secondary_press(300, 200)},
         {"Menu [Quantize: Command note.quantize; Humanize: Command note.humanize; Copy: Command edit.copy; "
          "Cut: Command edit.cut; Paste: Command edit.paste; Delete: Command edit.delete]"}},
        {"the context menu of one selected note",
         [](Roll& t) {
             t.fixture.base.selection.notes = {note_e4};
             t.with_history = true;
         },
         {secondary_press(300, 200)},
         {"Menu [Moved 2 min ago (disabled); Quantize: Command note.quantize; Humanize: Command note.humanize; "
          "Copy: Command edit.copy; Cut: Command edit.cut; Paste: Command edit.paste; Delete: Command edit.delete; "
          "Undo the last change of these notes: UndoMine 1:51]"}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        fixture = ViewModelFixture{};
        fixture.base.selection.editor_clip = chords;
        view = NoteEditorView{};
        with_history = false;
        if (script.setup) script.setup(*this);
        std::vector<Action> actions;
        for (const Step& step : script.steps) {
            studio::ViewModel model = fixture.model();
            if (with_history) model.history = &one_change;
            std::vector<Action> got = play(view, model, view_rect, {step});
            actions.insert(actions.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        }
        if (std::string_view(script.name).starts_with("the open clip changing")) {
            fixture.base.selection.editor_clip = beat;
            std::vector<Action> got = run({move(130, c4_y)});
            EXPECT_THAT(got, ActionsAre(std::vector<std::string>{"Gesture End"}));
            EXPECT_FALSE(view.drag.has_value());
        }
        EXPECT_THAT(actions, ActionsAre(script.actions));
    }
}

}  // namespace pointer_test
}  // namespace morvalet::note_editor
