/*
 * Drives the keyboard functions against a view-model fixture, collecting the actions they push and
 * comparing their text forms, such as "Note On 6000 on 1:2": pitch in cents, then the track id.
 * Covers target choice, velocity from dynamics, pedal and release order, musical typing keys,
 * piano key geometry, texts, header layout, pointer play, hover help and drawing. Fixture tests
 * share one OnScreenKeyboard across their steps, so a test's order of calls is part of what it
 * checks.
 */
#include "views/keyboard.hpp"

#include <gtest/gtest.h>

#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::views {
namespace {

using testing::ActionsAre;

// Each test starts with a fresh keyboard state and an empty action list.
struct Keyboard : ::testing::Test {
    testing::ViewModelFixture fixture;
    OnScreenKeyboard state;
    Actions actions;

    std::vector<std::string> texts() const { return testing::describe_all(actions); }
};

TEST_F(Keyboard, TargetIsTheEditorsTrackElseTheFirstSelectedThatPlays) {
    const model::ProjectRecord& song = fixture.song;
    studio::Selection selection;
    selection.tracks = {testing::vocal, testing::bass, testing::drums};  // drums has the lowest id that plays
    // The editor's track has an instrument, so it wins over the whole selection.
    EXPECT_EQ(keyboard::keyboard_target_track(song, testing::keys, selection), testing::keys);
    // Vocal is an audio track: no instrument, so the selection decides.
    EXPECT_EQ(keyboard::keyboard_target_track(song, testing::vocal, selection), testing::drums);
    // An id missing from the project falls back to the selection.
    EXPECT_EQ(keyboard::keyboard_target_track(song, model::ObjectId{9, 9}, selection), testing::drums);
    selection.tracks = {testing::vocal, model::ObjectId{9, 9}};
    // Neither an audio track nor an unknown id plays, so there is no target.
    EXPECT_EQ(keyboard::keyboard_target_track(song, std::nullopt, selection), std::nullopt);

    // The editor's track is the open clip's; the armed track plays no part.
    fixture.base.selection.editor_clip = testing::beat;
    fixture.base.playback.armed_track = testing::keys;
    // The beat clip lies on the drums track, which the editor clip decides, not the armed track.
    EXPECT_EQ(keyboard::editor_track(fixture.model()), testing::drums);
    keyboard::note_on(state, fixture.model(), 60, false, actions);
    // The note goes to the editor's track; note 60 is 6000 cents.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note On 6000 on 1:3"}));
    fixture.base.selection.editor_clip = model::ObjectId{9, 9};
    EXPECT_EQ(keyboard::editor_track(fixture.model()), std::nullopt);
}

TEST_F(Keyboard, WithoutATargetNotesAndPedalAreDropped) {
    // No editor clip and only an audio track selected: no target at all.
    fixture.base.selection.tracks = {testing::vocal};
    keyboard::note_on(state, fixture.model(), 60, false, actions);
    keyboard::set_pedal(state, fixture.model(), true, actions);
    EXPECT_TRUE(actions.empty());
    // Neither call may leave a target or a pedal flag behind.
    EXPECT_FALSE(state.track);
    EXPECT_FALSE(state.pedal);
}

TEST_F(Keyboard, VelocityFollowsDynamicsAndAccent) {
    // The chords clip lies on the keys track, as the track checks below confirm.
    fixture.base.selection.editor_clip = testing::chords;
    struct Case {
        std::optional<std::size_t> level;  // none: the selector is not built yet
        bool accent;
        float velocity;
    };
    // Traced through note_on: unbuilt gives mf 0.65, and an accent gives f 0.8. Level 2 with an
    // accent is 3, 0.65. Level 5 with an accent is held to 5, 0.95, and so is level 4 with an
    // accent.
    const Case cases[] = {{std::nullopt, false, 0.65f}, {std::nullopt, true, 0.8f}, {0, false, 0.2f},
                          {1, false, 0.35f},            {2, true, 0.65f},           {5, false, 0.95f},
                          {5, true, 0.95f},             {4, true, 0.95f}};
    for (const Case& c : cases) {
        // A fresh state per case keeps one case's target and dynamics from reaching the next.
        OnScreenKeyboard fresh;
        if (c.level) {
            keyboard::ensure_dynamics(fresh);
            fresh.dynamics->selected = *c.level;
        }
        Actions out;
        keyboard::note_on(fresh, fixture.model(), 61, c.accent, out);
        ASSERT_EQ(out.size(), 1u);
        const auto& note = std::get<studio::Action::Note>(out[0].value).event;
        EXPECT_EQ(note.kind, studio::NoteEvent::Kind::On);
        // Note 61 becomes 6100 cents.
        EXPECT_EQ(note.pitch, 6100u);
        EXPECT_EQ(note.track, testing::keys);
        EXPECT_FLOAT_EQ(note.velocity, c.velocity) << c.level.value_or(99) << " " << c.accent;
        EXPECT_EQ(fresh.track, testing::keys);  // kept while the note is held
    }
}

TEST_F(Keyboard, DynamicsAreBuiltOnce) {
    keyboard::ensure_dynamics(state);
    ASSERT_TRUE(state.dynamics);
    EXPECT_EQ(state.dynamics->segments, (std::vector<std::string>{"pp", "p", "mp", "mf", "f", "ff"}));
    EXPECT_EQ(state.dynamics->selected, 3u);
    state.dynamics->selected = 0;
    keyboard::ensure_dynamics(state);
    // The second call leaves the user's pp selection alone.
    EXPECT_EQ(state.dynamics->selected, 0u);
}

TEST_F(Keyboard, PedalKeepsTheTargetWhileAnythingIsHeld) {
    fixture.base.selection.editor_clip = testing::chords;
    keyboard::set_pedal(state, fixture.model(), true, actions);
    // Already down: nothing is pushed, so only two pedal actions appear in all.
    keyboard::set_pedal(state, fixture.model(), true, actions);  // already down
    state.pointer_note = 64;
    // The pointer note still sounds, so the lifted pedal keeps the target.
    keyboard::set_pedal(state, fixture.model(), false, actions);
    EXPECT_EQ(state.track, testing::keys);
    // Pedal down and up read as values 127 and 0.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Pedal 127 on 1:2", "Note Pedal 0 on 1:2"}));
    state.pointer_note.reset();
    keyboard::set_pedal(state, fixture.model(), true, actions);
    // With nothing held, lifting the pedal forgets the target.
    keyboard::set_pedal(state, fixture.model(), false, actions);
    EXPECT_FALSE(state.track);
}

TEST_F(Keyboard, TurningTypingOffReleasesNotesThenThePedal) {
    EXPECT_TRUE(keyboard::toggle_musical_typing(state, fixture.model(), actions));
    EXPECT_TRUE(state.musical_typing);
    EXPECT_TRUE(actions.empty());

    // Playing Keys with the pedal down; the armed track moves on meanwhile,
    // so a target looked up again would be Drums.
    fixture.base.selection.editor_clip = testing::chords;
    keyboard::set_pedal(state, fixture.model(), true, actions);
    // Held keys are set directly, so no note-ons appear; only the releases are checked.
    state.held = {{"KeyA", 60}, {"KeyS", 62}};
    state.pointer_note = 67;
    // The editor clip moves to beat, so a fresh lookup would give drums. Every expected action on
    // 1:2 proves the stored target is used.
    fixture.base.selection.editor_clip = testing::beat;
    actions.clear();

    EXPECT_FALSE(keyboard::toggle_musical_typing(state, fixture.model(), actions));
    // The held keys go in map order (KeyA, KeyS), then the pointer note, then the pedal.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Off 6000 on 1:2", "Note Off 6200 on 1:2",
                                                             "Note Off 6700 on 1:2", "Note Pedal 0 on 1:2"}));
    EXPECT_FALSE(state.musical_typing);
    EXPECT_FALSE(state.pedal);
    EXPECT_FALSE(state.pointer_note);
    EXPECT_TRUE(state.held.empty());
    EXPECT_FALSE(state.track);
}

TEST_F(Keyboard, TurningTypingOffWithoutATargetSendsNothing) {
    state.musical_typing = true;
    // No target was ever resolved, so the release pushes nothing but still empties `held`.
    state.held = {{"KeyA", 60}};
    EXPECT_FALSE(keyboard::toggle_musical_typing(state, fixture.model(), actions));
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(state.held.empty());
}

// Defaults to a fresh press with no Shift and no Ctrl, here `primary`.
RawKeyEvent typed(std::string code, bool pressed = true, bool repeat = false, bool shift = false,
                  bool primary = false) {
    RawKeyEvent event;
    event.code = std::move(code);
    event.pressed = pressed;
    event.repeat = repeat;
    event.shift = shift;
    event.primary = primary;
    return event;
}

TEST_F(Keyboard, MusicalTypingPlaysTheTwoRows) {
    fixture.base.selection.editor_clip = testing::chords;
    // Off: nothing is taken.
    EXPECT_FALSE(keyboard::typing_key(state, fixture.model(), typed("KeyZ"), actions));
    state.musical_typing = true;

    struct Step {
        RawKeyEvent key;
        bool taken;
    };
    // Base 48: Z plays 48, and Q and Comma both play 60 as separate held keys. KeyA has no step,
    // so it is not taken. A release of an unheld X is taken and silent, and the Tab repeat changes
    // nothing.
    const Step steps[] = {
        {typed("KeyZ"), true},                           // C3 at mf
        {typed("KeyZ", true, true), true},               // auto-repeat: nothing more
        {typed("KeyQ", true, false, true), true},        // C4 with an accent
        {typed("Comma"), true},                          // also C4
        {typed("KeyZ", false), true},                    // release
        {typed("KeyA"), false},                          // not a note key
        {typed("KeyX", true, false, false, true), false},  // Ctrl held: left to the bindings
        {typed("KeyX", false), true},                    // a release not held: taken, silent
        {typed("Tab"), true},
        {typed("Tab", true, true), true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(keyboard::typing_key(state, fixture.model(), step.key, actions), step.taken) << step.key.code;
    // Two note-ons on 6000 because two different keys hold pitch 60. The Z release ends 4800 only.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note On 4800 on 1:2", "Note On 6000 on 1:2",
                                                             "Note On 6000 on 1:2", "Note Off 4800 on 1:2",
                                                             "Note Pedal 127 on 1:2"}));
    // The second action is Q's press with Shift: mf plus one is f, 0.8.
    EXPECT_FLOAT_EQ(std::get<studio::Action::Note>(actions[1].value).event.velocity, 0.8f);  // Shift: an accent
    EXPECT_EQ(state.held, (std::map<std::string, std::uint32_t>{{"Comma", 60}, {"KeyQ", 60}}));

    // K turns typing off and lets go of everything.
    actions.clear();
    EXPECT_TRUE(keyboard::typing_key(state, fixture.model(), typed("KeyK"), actions));
    EXPECT_FALSE(state.musical_typing);
    EXPECT_TRUE(state.held.empty());
    // Comma's and Q's note-offs, then the pedal lift.
    EXPECT_EQ(actions.size(), 3u);
}

TEST_F(Keyboard, ArrowsMoveOctaveAndDynamicsWithinBounds) {
    state.musical_typing = true;
    // 48 goes to 60 and then 72, and the last two presses stay at the top base.
    for (int i = 0; i < 4; ++i) keyboard::typing_key(state, fixture.model(), typed("ArrowRight"), actions);
    EXPECT_EQ(state.base, 72);
    // 72 plus step 31 is 103, within 108, so it is taken and held.
    EXPECT_TRUE(keyboard::typing_key(state, fixture.model(), typed("BracketRight"), actions));  // 103
    EXPECT_EQ(state.held.at("BracketRight"), 103u);
    for (int i = 0; i < 6; ++i) keyboard::typing_key(state, fixture.model(), typed("ArrowLeft"), actions);
    EXPECT_EQ(state.base, 24);
    // The first typing_key call built the selector at mf (3); four steps up stop at ff (5).
    for (int i = 0; i < 4; ++i) keyboard::typing_key(state, fixture.model(), typed("ArrowUp"), actions);
    EXPECT_EQ(state.dynamics->selected, 5u);
    // Nine steps down from 5 stop at 0.
    for (int i = 0; i < 9; ++i) keyboard::typing_key(state, fixture.model(), typed("ArrowDown"), actions);
    EXPECT_EQ(state.dynamics->selected, 0u);
    EXPECT_TRUE(actions.empty());  // no target: keys remembered, nothing sent
    // Slash is the top of the lower row, 16 semitones up; K is a command, not a note.
    EXPECT_EQ(keyboard::typing_step("Slash"), 16);
    EXPECT_EQ(keyboard::typing_step("KeyK"), std::nullopt);
}

TEST(KeyboardKeys, EightyEightKeysWhiteThenBlack) {
    // Width 520 over 52 white keys gives 10 px each, starting at x 10.
    std::vector<PianoKey> keys = keyboard::key_rects({10, 20, 520, 100});
    ASSERT_EQ(keys.size(), 88u);
    for (std::size_t i = 0; i < 88; ++i) EXPECT_EQ(keys[i].black, i >= 52) << i;
    const PianoKey& a0 = keys[0];
    EXPECT_EQ(a0.note, 21);
    EXPECT_FLOAT_EQ(a0.x, 10);
    EXPECT_FLOAT_EQ(a0.width, 10);
    EXPECT_FLOAT_EQ(a0.height, 100);
    EXPECT_EQ(keys[51].note, 108);
    // The 52nd white key sits at 10 + 51 × 10.
    EXPECT_FLOAT_EQ(keys[51].x, 520);
    EXPECT_EQ(keys[2].note, 24);  // C1 after A0 and B0
    const PianoKey& a_sharp0 = keys[52];
    EXPECT_EQ(a_sharp0.note, 22);
    // 0.62 of the 10 px white width and 0.62 of the 100 px height.
    EXPECT_FLOAT_EQ(a_sharp0.width, 6.2f);
    EXPECT_FLOAT_EQ(a_sharp0.height, 62);
    EXPECT_FLOAT_EQ(a_sharp0.y, 20);
    // A♯0 is centred on A0's right edge at 20: 20 - 6.2 / 2.
    EXPECT_FLOAT_EQ(a_sharp0.x, 10 + 10 - 3.1f);  // on A0's right edge
    const PianoKey& c_sharp1 = keys[53];
    EXPECT_EQ(c_sharp1.note, 25);
    // C1 is the third white key, at 30, so C♯1 is centred on 40.
    EXPECT_FLOAT_EQ(c_sharp1.x, 30 + 10 - 3.1f);  // on C1's right edge
    // The last black key, 106, lies below the top C at 108.
    EXPECT_EQ(keys[87].note, 106);

    // A zero-width rect still gives 88 keys, all of zero width.
    for (const PianoKey& key : keyboard::key_rects({10, 20, 0, 100})) EXPECT_EQ(key.width, 0);
}

TEST(KeyboardTexts, MidiInputsAndHelp) {
    localization::Localizer english = localization::bundles_for_language("en");
    struct Case {
        studio::MidiInputs inputs;
        std::string text;
    };
    // No names gives the translated "none" text; names are joined; a failure is shown only when no
    // names exist, and names win over it.
    const Case cases[] = {
        {{true, {}, std::nullopt}, "No MIDI keyboard found"},
        {{true, {"Keystation 49", "Pad Controller"}, std::nullopt}, "Keystation 49, Pad Controller"},
        {{false, {}, "the sequencer could not be opened"}, "the sequencer could not be opened"},
        {{true, {"Keystation 49"}, "an earlier failure"}, "Keystation 49"},
    };
    for (const Case& c : cases) EXPECT_EQ(keyboard::midi_inputs_text(c.inputs, english), c.text);

    HoverHelp help = keyboard::musical_typing_help(english, "keyboard-musical-typing", "keyboard-musical-typing-description",
                                                   {"Ctrl", "M"}, {1, 2, 3, 4});
    // The title id is translated; the keys and the rect pass through unchanged.
    EXPECT_EQ(help.title, "Musical typing");
    EXPECT_TRUE(help.description && !help.description->empty());
    EXPECT_EQ(help.keys, (std::vector<std::string>{"Ctrl", "M"}));
    EXPECT_EQ(help.manual_anchor, "note-editor#musical-typing");
    EXPECT_EQ(help.anchor, (render::Rect{1, 2, 3, 4}));
    // No description id, no description.
    EXPECT_FALSE(keyboard::musical_typing_help(english, "keyboard-pedal", std::nullopt, {}, {}).description);
}


TEST_F(Keyboard, AHeldKeyOrTabEndsOnReleaseWhateverTheModifiers) {
    fixture.base.selection.editor_clip = testing::chords;
    state.musical_typing = true;
    // `primary` is Ctrl: a release of Z with Ctrl held.
    const RawKeyEvent ctrl_release_z = typed("KeyZ", false, false, false, true);
    // Z down, Ctrl down, Z up: the note still ends.
    EXPECT_TRUE(keyboard::typing_key(state, fixture.model(), typed("KeyZ"), actions));
    // Z is held, so its release is taken despite Ctrl and ends the note.
    EXPECT_TRUE(keyboard::typing_key(state, fixture.model(), ctrl_release_z, actions));
    // Tab down, Ctrl down, Tab up: the pedal still lifts.
    EXPECT_TRUE(keyboard::typing_key(state, fixture.model(), typed("Tab"), actions));
    // The pedal is down, so Tab's release with Ctrl still lifts it.
    EXPECT_TRUE(keyboard::typing_key(state, fixture.model(), typed("Tab", false, false, false, true), actions));
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note On 4800 on 1:2", "Note Off 4800 on 1:2",
                                                             "Note Pedal 127 on 1:2", "Note Pedal 0 on 1:2"}));
    // Nothing sounds and the pedal is up, so the target is gone.
    EXPECT_FALSE(state.track);
    // With Ctrl, presses and releases of keys not held are shortcuts.
    actions.clear();
    // A Ctrl press is a shortcut and is not taken.
    EXPECT_FALSE(keyboard::typing_key(state, fixture.model(), typed("KeyZ", true, false, false, true), actions));
    // Z is no longer held, so its release with Ctrl is left to the bindings too.
    EXPECT_FALSE(keyboard::typing_key(state, fixture.model(), ctrl_release_z, actions));
    // The pedal is already up, so this Tab release is not taken.
    EXPECT_FALSE(keyboard::typing_key(state, fixture.model(), typed("Tab", false, false, false, true), actions));
    EXPECT_TRUE(actions.empty());
}

TEST_F(Keyboard, ReleasingAllEndsEveryNoteAndThePedalButKeepsTyping) {
    fixture.base.selection.editor_clip = testing::chords;
    state.musical_typing = true;
    keyboard::typing_key(state, fixture.model(), typed("KeyZ"), actions);
    keyboard::typing_key(state, fixture.model(), typed("Tab"), actions);
    // The pointer note and the pedal button are set by hand, as if the pointer held them.
    state.pointer_note = 67;
    state.pedal_button.pressed = true;
    actions.clear();
    keyboard::release_all(state, actions);
    // The typed note, then the pointer note, then the pedal, all on the stored target.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Off 4800 on 1:2", "Note Off 6700 on 1:2",
                                                             "Note Pedal 0 on 1:2"}));
    // Releasing leaves musical typing on.
    EXPECT_TRUE(state.musical_typing);
    EXPECT_TRUE(state.held.empty());
    EXPECT_FALSE(state.pointer_note || state.pedal || state.pedal_button.pressed || state.track);
    // Nothing held: nothing to send.
    actions.clear();
    // No target and nothing held: nothing is sent.
    keyboard::release_all(state, actions);
    EXPECT_TRUE(actions.empty());
}

TEST(KeyboardTexts, NoteNamesAndTypingLabels) {
    // 48 / 12 - 1 = 3; A0 is note 21 and C8 is note 108.
    EXPECT_EQ(keyboard::note_name(std::nullopt, 48), "C3");
    EXPECT_EQ(keyboard::note_name(std::nullopt, 61), "C\u266f4");
    EXPECT_EQ(keyboard::note_name(units::KeyRecord{5, units::KeyMode::major}, 61), "D\u266d4");
    EXPECT_EQ(keyboard::note_name(std::nullopt, 21), "A0");
    EXPECT_EQ(keyboard::note_name(std::nullopt, 108), "C8");
    // All 37 keys are in range from 48. The five steps 12 to 16 are shared by both rows, leaving
    // 32 pitches.
    const std::map<std::int32_t, std::string> labels = keyboard::typing_labels(48);
    EXPECT_EQ(labels.at(48), "Z");
    EXPECT_EQ(labels.at(60), "Q");  // Comma plays it too; the upper row names it
    EXPECT_EQ(labels.at(61), "2");
    EXPECT_EQ(labels.at(64), "E");  // over Slash
    EXPECT_EQ(labels.at(59), "M");
    EXPECT_EQ(labels.at(77), "[");
    EXPECT_EQ(labels.at(78), "=");
    EXPECT_EQ(labels.at(79), "]");
    EXPECT_EQ(labels.size(), 32u);
    // At the top of the piano the keys past C8 play nothing and show nothing.
    EXPECT_EQ(keyboard::typing_labels(84).rbegin()->first, 108);
}

TEST(KeyboardLayout, PlacesTheHeaderFromBothEnds) {
    OnScreenKeyboard state;  // widths as before the first draw: 76, 30, 30, 96
    const keyboard::KeyboardLayout placed = keyboard::keyboard_layout(state, {0, 100, 1200, 200});
    // The header row is 24 px tall. Controls are packed in from the right edge 8 px in, 12 px
    // apart between groups and 4 px apart within the octave group. The track takes what is left,
    // 144 to 638.
    EXPECT_EQ(placed.typing, (render::Rect{8, 103.5f, 124, 24}));
    EXPECT_EQ(placed.midi, (render::Rect{1060, 103.5f, 132, 24}));
    EXPECT_EQ(placed.pedal, (render::Rect{966, 103.5f, 82, 24}));
    EXPECT_EQ(placed.dynamics, (render::Rect{782, 103.5f, 172, 24}));
    EXPECT_EQ(placed.octave_up, (render::Rect{746, 103.5f, 24, 24}));
    EXPECT_EQ(placed.range, (render::Rect{678, 103.5f, 64, 24}));
    EXPECT_EQ(placed.octave_down, (render::Rect{650, 103.5f, 24, 24}));
    EXPECT_EQ(placed.track, (render::Rect{144, 103.5f, 494, 24}));
    // The piano runs from 8 px inside the left edge to 8 px inside the right and bottom: 8 + 1184
    // = 1192 and 142 + 150 = 292.
    EXPECT_EQ(placed.piano, (render::Rect{8, 142, 1184, 150}));
    // A long MIDI text (a problem, say) takes room from the track while the
    // track keeps 160 px for its name; otherwise it is held to 192. A
    // narrow keyboard leaves no room for the track and no piano.
    state.widths[3] = 400;
    const keyboard::KeyboardLayout wide = keyboard::keyboard_layout(state, {0, 100, 1200, 200});
    // A 400 px text plus the same 36 px padding as 96 to 132 gives 436.
    EXPECT_EQ(wide.midi.width, 436);
    EXPECT_GE(wide.track.width, 160);
    EXPECT_EQ(keyboard::keyboard_layout(state, {0, 100, 900, 200}).midi.width, 192);
    const keyboard::KeyboardLayout narrow = keyboard::keyboard_layout(state, {0, 0, 10, 40});
    EXPECT_EQ(narrow.track.width, 0);
    EXPECT_EQ(narrow.piano.width, 0);
    EXPECT_EQ(narrow.piano.height, 0);
}

struct KeyboardPointer : Keyboard {
    // The layout uses the default widths, as no draw has measured them yet.
    const render::Rect rect{0, 0, 1048, 200};
    keyboard::KeyboardLayout placed = keyboard::keyboard_layout(state, rect);
    std::vector<PianoKey> keys = keyboard::key_rects(placed.piano);
    // Notes sound on the keys track, shown as 1:2.
    KeyboardPointer() { fixture.base.selection.editor_clip = testing::chords; }
    // Falls back to the first key when the note is not on the piano.
    const PianoKey& key(std::int32_t note) const {
        for (const PianoKey& k : keys)
            if (k.note == note) return k;
        return keys.front();
    }
    bool send(const PointerEvent& event) { return keyboard::pointer(state, fixture.model(), event, rect, actions); }
};

TEST_F(KeyboardPointer, PlaysBlackKeysOverWhiteAccentsLowAndGlides) {
    const PianoKey& c_sharp = key(61);
    const PianoKey& c = key(60);
    const PianoKey& d = key(62);
    // The top of C♯ lies over C's right edge: the black key wins.
    EXPECT_TRUE(send(testing::press(c_sharp.x + 1, c_sharp.y + 5)));
    EXPECT_EQ(state.pointer_note, 61u);
    // Gliding to C's lower part, then to D, then off the keys.
    EXPECT_TRUE(send(testing::move(c.x + 2, c.y + c.height * 0.9f)));
    EXPECT_TRUE(send(testing::move(c.x + 3, c.y + c.height * 0.9f)));  // same key: nothing
    EXPECT_TRUE(send(testing::move(d.x + d.width / 2, d.y + d.height * 0.9f)));
    // Leaving the keys ends D and still counts as used.
    EXPECT_TRUE(send(testing::move(d.x, 500)));  // pushed the note-off
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note On 6100 on 1:2", "Note Off 6100 on 1:2",
                                                             "Note On 6000 on 1:2", "Note Off 6000 on 1:2",
                                                             "Note On 6200 on 1:2", "Note Off 6200 on 1:2"}));
    // Actions 2 and 4 are the note-ons for C and D, at plain mf despite the low glide.
    for (std::size_t i : {2u, 4u})  // a glide plays no accents
        EXPECT_FLOAT_EQ(std::get<studio::Action::Note>(actions[i].value).event.velocity, 0.65f);
    EXPECT_FALSE(state.track);

    // A press in the lowest quarter is an accent; a release outside ends it.
    actions.clear();
    // At 80% of the height, within the lowest quarter: mf plus one, 0.8.
    EXPECT_TRUE(send(testing::press(d.x + d.width / 2, d.y + d.height * 0.8f)));
    EXPECT_FLOAT_EQ(std::get<studio::Action::Note>(actions.at(0).value).event.velocity, 0.8f);
    // A release far outside the keyboard still ends the held note.
    EXPECT_TRUE(send(testing::release(2000, 2000)));
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note On 6200 on 1:2", "Note Off 6200 on 1:2"}));
    EXPECT_FALSE(state.pointer_note);
    // A move with nothing held is not used.
    EXPECT_FALSE(send(testing::move(d.x + 2, d.y + 2)));
}

TEST_F(KeyboardPointer, HeaderButtonsActOnAClickInside) {
    const auto click = [&](render::Rect box) {
        send(testing::press(box.x + 2, box.y + 2));
        send(testing::release(box.x + 2, box.y + 2));
    };
    // Base 48 steps to 36, then 24, then stays at 24.
    click(placed.octave_down);
    click(placed.octave_down);
    click(placed.octave_down);
    EXPECT_EQ(state.base, 24);
    // Five clicks up: 36, 48, 60, 72, then held at 72.
    for (int i = 0; i < 5; ++i) click(placed.octave_up);
    EXPECT_EQ(state.base, 72);
    click(placed.typing);
    EXPECT_TRUE(state.musical_typing);
    // Press inside, release outside: no click.
    send(testing::press(placed.typing.x + 2, placed.typing.y + 2));
    // The release lands outside the button, so typing stays on from the earlier click.
    send(testing::release(placed.typing.x - 5, placed.typing.y + 2));
    EXPECT_TRUE(state.musical_typing);

    // The dynamics segment under the pointer is hovered, and a press picks it.
    send(testing::move(placed.dynamics.x + 172.0f / 6 * 5 + 2, placed.dynamics.y + 2));
    EXPECT_EQ(state.dynamics->hovered, 5u);
    send(testing::press(placed.dynamics.x + 2, placed.dynamics.y + 2));
    // A press in the first segment picks pp.
    EXPECT_EQ(state.dynamics->selected, 0u);
    send(testing::move(0, 190));
    EXPECT_FALSE(state.dynamics->hovered);
    // Header clicks and dynamics choices push no actions.
    EXPECT_TRUE(actions.empty());

    // The pedal is down while the button is held.
    EXPECT_TRUE(send(testing::press(placed.pedal.x + 2, placed.pedal.y + 2)));
    EXPECT_TRUE(state.pedal);
    send(testing::release(placed.pedal.x + 2, placed.pedal.y + 2));
    EXPECT_FALSE(state.pedal);
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Pedal 127 on 1:2", "Note Pedal 0 on 1:2"}));
}

TEST_F(KeyboardPointer, HoverHelpNamesEachControl) {
    // The typing help shows whatever this binding's keys are.
    fixture.shortcuts.keys["note-input.toggle"] = {"Ctrl", "M"};
    struct Case {
        render::Rect box;
        std::optional<std::string> title;
        std::vector<std::string> keys;
        PointerShape pointer;
    };
    // Titled controls show their help and shortcut keys. The MIDI area shows the status text with
    // an arrow pointer; the piano and the track area show no title.
    const Case cases[] = {
        {placed.typing, "Musical typing", {"Ctrl", "M"}, PointerShape::Hand},
        {placed.octave_down, "Octave down", {"\u2190"}, PointerShape::Hand},
        {placed.octave_up, "Octave up", {"\u2192"}, PointerShape::Hand},
        {placed.midi, "No MIDI keyboard found", {}, PointerShape::Arrow},
        {placed.dynamics, "Dynamics", {"\u2191", "\u2193"}, PointerShape::Hand},
        {placed.pedal, "Pedal", {"Tab"}, PointerShape::Hand},
        {placed.piano, std::nullopt, {}, PointerShape::Hand},
        {placed.track, std::nullopt, {}, PointerShape::Arrow},
    };
    for (const Case& c : cases) {
        const HoverHelp help = keyboard::hover_help(state, fixture.model(), rect, c.box.x + 2, c.box.y + 2);
        EXPECT_EQ(help.title, c.title);
        EXPECT_EQ(help.keys, c.keys);
        EXPECT_EQ(help.pointer, c.pointer);
        // Only titled cases carry the manual section and their own box as the anchor.
        if (c.title) {
            EXPECT_EQ(help.manual_anchor, "note-editor#musical-typing");
            EXPECT_EQ(help.anchor, c.box);
        }
    }
    state.musical_typing = true;
    // The title changes once typing is on.
    EXPECT_EQ(keyboard::hover_help(state, fixture.model(), rect, placed.typing.x + 2, placed.typing.y + 2).title,
              "Musical typing is on");
    fixture.base.midi_inputs.names = {"Keystation 49", "Pad Controller"};
    // Known devices become the title, joined by ", ".
    const HoverHelp midi = keyboard::hover_help(state, fixture.model(), rect, placed.midi.x + 2, placed.midi.y + 2);
    EXPECT_EQ(midi.title, "Keystation 49, Pad Controller");
    EXPECT_EQ(midi.description, "Plays the selected track with real velocity and its own sustain pedal.");
}

TEST_F(KeyboardPointer, DrawsSoundingKeysInTheAccentAndTheTypingLamp) {
    testing::TestFrame frame(1048, 200);
    state.pointer_note = 60;
    // Drawn with note 60 sounding from the pointer.
    keyboard::draw(state, fixture.model(), frame.painter, rect);
    render::testing::Image off = frame.rasterize();
    // Drawing measured the real widths, so the layout and keys are recomputed before probing.
    placed = keyboard::keyboard_layout(state, rect);  // with the measured widths
    keys = keyboard::key_rects(placed.piano);
    const auto probe = [](const render::testing::Image& image, float x, float y) {
        return image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    };
    const render::Theme& theme = fixture.base.theme;
    const PianoKey& c = key(60);
    const PianoKey& d = key(62);
    // Probed at 70% of the height, below the black keys' 62%, so only the white key's colour is
    // seen.
    EXPECT_TRUE(render::testing::looks_like(probe(off, c.x + 4, c.y + c.height * 0.7f), theme.accent));
    EXPECT_TRUE(render::testing::looks_like(probe(off, d.x + 4, d.y + d.height * 0.7f), theme.text_primary));
    // The lamp is a 6 px square 14 px in from the typing button's right edge and 9 px down.
    const render::Rect lamp{placed.typing.right() - 14, placed.typing.y + 9, 6, 6};
    // With typing off the lamp shows the active surface colour; once typing is on it turns to the
    // accent.
    EXPECT_TRUE(render::testing::looks_like(probe(off, lamp.x + 3, lamp.y + 3), theme.surface_active));

    testing::TestFrame lit(1048, 200);
    state.musical_typing = true;
    keyboard::draw(state, fixture.model(), lit.painter, rect);
    EXPECT_TRUE(render::testing::looks_like(probe(lit.rasterize(), lamp.x + 3, lamp.y + 3), theme.accent));
}

}  // namespace
}  // namespace morvalet::views
