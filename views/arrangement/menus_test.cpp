/*
 * Tests the arrangement's context menus against the song fixture. It checks how many entries the
 * clip menu has for each selection and history, and when its audio entries are checked. It also
 * checks that the track menu offers capturing only for an instrument track, and which actions the
 * ruler and lane menus carry. Each case changes fixture.song or fixture.base.selection first and
 * then calls fixture.model(), so the menu is built from the changed state. Labels are matched by
 * their localized text, since entries carry rendered labels rather than message ids.
 */
#include "views/arrangement/menus.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace menus_test {

using namespace views::testing;
using studio::Action;
using studio::MenuEntry;
using studio::PopupMenu;

// An exact fraction of beats: beats(9, 2) is four and a half.
units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Gives a caption only for the exact list {take, take_audio}, in that order. Any other selection,
// including take with other clips, gets none.
class KnownHistory : public studio::HistoryQueries {
public:
    std::optional<std::string> last_change(const std::vector<model::ObjectId>& objects) const override {
        if (objects == std::vector<model::ObjectId>{take, take_audio}) return "Last changed: Move clip, just now";
        return std::nullopt;
    }
    std::vector<studio::EarlierValue> earlier_values(const command::Field&) const override { return {}; }
};

// std::get throws if the action is not a menu, which fails the test rather than reading a wrong
// alternative.
const PopupMenu& menu_of(const Action& action) { return std::get<Action::Menu>(action.value).menu; }

struct Menus : ::testing::Test {
    ViewModelFixture fixture;
    KnownHistory history;

    // The message in the fixture's language, which is what an entry's label holds.
    std::string text(std::string_view id) { return localization::format_message(fixture.localizer, id); }
    // The first entry whose label equals the localized text, or null, which the tests use as
    // false.
    const MenuEntry* find(const PopupMenu& menu, std::string_view label_id) {
        const std::string label = text(label_id);
        for (const MenuEntry& e : menu.entries)
            if (e.label == label) return &e;
        return nullptr;
    }
    // Two more vocal clips, each on its own audio content.
    void three_audio_clips() {
        // Contents 45 and 46 are copies of take_audio's record, so each new clip's audio can be
        // changed on its own, as audio_of(id(45)) does below.
        for (std::uint64_t n : {35, 36}) {
            fixture.song.contents.emplace(id(n + 10), fixture.song.contents.at(take_audio));
            fixture.song.clips.emplace(id(n), *model::clip_new("More", id(n), vocal, id(n + 10), beats(8), beats(1)));
        }
        fixture.base.selection.clips = {take, id(35), id(36)};
    }
    // Throws if the content is not an audio reference.
    model::AudioReferenceRecord& audio_of(model::ObjectId content) {
        return std::get<model::AudioReferenceRecord>(fixture.song.contents.at(content).value);
    }
};

TEST_F(Menus, EntryCountsOfTheClipMenu) {
    struct Case {
        studio::IdSet clips;
        bool history;
        std::size_t entries;
    };
    three_audio_clips();
    // Each case gives a selection, whether history is attached, and the expected entry count.
    const Case cases[] = {
        {{take, id(35), id(36)}, false, 22},  // seven general, fifteen audio
        {{take}, false, 23},                  // and the undo entry
        {{take}, true, 24},                   // and the caption first
        {{take, chords}, true, 7},            // audio and notes: the general ones only
        {{chords}, false, 8},
        {{id(999)}, false, 7},                // a clip that no longer exists
    };
    for (const Case& c : cases) {
        // Set before fixture.model() so the built model carries this case's selection.
        fixture.base.selection.clips = c.clips;
        studio::ViewModel model = fixture.model();
        // The pointer refers to the fixture member, which outlives every model built here.
        if (c.history) model.history = &history;
        const Action action = clip_menu(model, model.selection.clips, 300, 120);
        const PopupMenu& menu = menu_of(action);
        // The streamed size and flag name the failing case.
        EXPECT_EQ(menu.entries.size(), c.entries) << c.clips.size() << " " << c.history;
    }
    fixture.base.selection.clips = {take};
    studio::ViewModel model = fixture.model();
    model.history = &history;
    const Action one = clip_menu(model, model.selection.clips, 300, 120);
    const PopupMenu& menu = menu_of(one);
    // The menu opens at the press as a 1 by 1 rectangle.
    EXPECT_EQ(menu.anchor, (render::Rect{300, 120, 1, 1}));
    EXPECT_FALSE(menu.align_right);
    // With history the caption comes first: disabled and with no action.
    EXPECT_EQ(menu.entries.front().label, "Last changed: Move clip, just now");
    EXPECT_TRUE(menu.entries.front().disabled);
    EXPECT_FALSE(menu.entries.front().action);
    // The last entry undoes this user's changes to both the clip and its content.
    EXPECT_EQ(studio::describe(*menu.entries.back().action), studio::describe(Action{Action::UndoMine{{take, take_audio}}}));
    // The sections head the first entry of each group only.
    std::vector<std::string> sections;
    for (const MenuEntry& e : menu.entries)
        if (e.section) sections.push_back(*e.section);
    EXPECT_EQ(sections, (std::vector<std::string>{text("clip-audio-group-tempo"), text("clip-audio-group-sound"),
                                                  text("clip-audio-group-fades")}));
}

TEST_F(Menus, AudioEntriesAreCheckedOnlyWhenEveryClipAgrees) {
    three_audio_clips();
    auto checked = [&](std::string_view label) {
        const Action action = clip_menu(fixture.model(), fixture.base.selection.clips, 0, 0);
        const MenuEntry* e = find(menu_of(action), label);
        return e && e->checked;
    };
    // Two of the three clips reversed is not enough for a check mark.
    audio_of(take_audio).reversed = true;
    audio_of(id(45)).reversed = true;
    EXPECT_FALSE(checked("clip-audio-reverse"));
    // With the third reversed, every clip agrees and the entry is checked.
    audio_of(id(46)).reversed = true;
    EXPECT_TRUE(checked("clip-audio-reverse"));

    // Set to follow without a known tempo: it plays as recorded.
    fixture.base.selection.clips = {take};
    audio_of(take_audio).following = model::AudioFollowing::keeping_pitch;
    EXPECT_TRUE(checked("clip-audio-as-recorded"));
    EXPECT_FALSE(checked("clip-audio-follow"));
    EXPECT_FALSE(checked("clip-audio-follow-repitched"));
    // Once the audio has a tempo, following takes effect and the check moves to "follow".
    audio_of(take_audio).tempo = 96;
    EXPECT_FALSE(checked("clip-audio-as-recorded"));
    EXPECT_TRUE(checked("clip-audio-follow"));
}

TEST_F(Menus, TrackMenuOffersCapturingOnlyWithAnInstrument) {
    fixture.shortcuts.keys["track.duplicate"] = {"Ctrl", "D"};
    // keys has an instrument and vocal does not; both menus open at the same point.
    const PopupMenu instrument = menu_of(track_menu(fixture.model(), keys, 10, 20));
    const PopupMenu audio = menu_of(track_menu(fixture.model(), vocal, 10, 20));
    auto labels = [](const PopupMenu& menu) {
        std::vector<std::string> out;
        for (const MenuEntry& e : menu.entries) out.push_back(e.label);
        return out;
    };
    EXPECT_EQ(instrument.entries.size(), 5u);
    EXPECT_EQ(audio.entries.size(), 4u);
    EXPECT_TRUE(find(instrument, "command-track-capture-played"));
    EXPECT_FALSE(find(audio, "command-track-capture-played"));
    std::vector<std::string> want = labels(instrument);
    // The capture entry is fourth in the instrument menu. Removing it must leave exactly the audio
    // track's menu, in the same order.
    want.erase(want.begin() + 3);
    EXPECT_EQ(labels(audio), want);
    // Descriptions only for the three that need one.
    for (const MenuEntry& e : instrument.entries) {
        const bool described = e.label == text("command-track-group") || e.label == text("command-track-shared-reverb") ||
                               e.label == text("command-track-capture-played");
        EXPECT_EQ(e.description.has_value(), described) << e.label;
    }
    EXPECT_EQ(*find(instrument, "command-track-group")->description, text("command-track-group-description"));
    // The binding set on the first line of the test shows on the first entry.
    EXPECT_EQ(instrument.entries[0].keys, (std::vector<std::string>{"Ctrl", "D"}));
    EXPECT_EQ(studio::describe(*instrument.entries[0].action), "Command track.duplicate");
}

TEST_F(Menus, RulerAndLaneMenusCarryTheirActions) {
    struct Case {
        Action action;
        std::vector<Action> chosen;
    };
    // Each menu paired with the actions its entries should carry, in order.
    const Case cases[] = {
        {marker_menu(fixture.model(), id(60), 1, 2), {Action{Action::Edit{command::edit::RemoveMarker{id(60)}}}}},
        {tempo_change_menu(fixture.model(), id(61), 1, 2),
         {Action{Action::Overlay{studio::OverlayRequest::tempo_of_change(id(61))}},
          Action{Action::Edit{command::edit::RemoveTempoChange{id(61)}}}}},
        {add_tempo_menu(fixture.model(), beats(9, 2), 1, 2),
         {Action{Action::Overlay{studio::OverlayRequest::tempo_at(beats(9, 2))}}}},
        {lane_menu(fixture.model(), 1, 2), {Action{Action::Command{"edit.paste"}}}},
    };
    for (const Case& c : cases) {
        const PopupMenu& menu = menu_of(c.action);
        // ASSERT stops the case before the loop below indexes past a short menu.
        ASSERT_EQ(menu.entries.size(), c.chosen.size());
        EXPECT_EQ(menu.anchor, (render::Rect{1, 2, 1, 1}));
        for (std::size_t i = 0; i < c.chosen.size(); ++i)
            EXPECT_EQ(studio::describe(*menu.entries[i].action), studio::describe(c.chosen[i]));
    }
    // The tempo change menu's first entry opens the tempo overlay for that change.
    const Action& tempo_set = *menu_of(cases[1].action).entries[0].action;
    EXPECT_EQ(std::get<Action::Overlay>(tempo_set.value).request, studio::OverlayRequest::tempo_of_change(id(61)));
    EXPECT_EQ(menu_of(cases[0].action).entries[0].label, text("command-marker-remove"));
}

}  // namespace
}  // namespace morvalet::arrangement
