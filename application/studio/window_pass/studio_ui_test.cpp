/*
 * Tests of StudioUi that drive its entry points (keys, text, queued actions, update, waking, lost
 * drags, construction and the view context) against fakes from the interface fixture. Fake views
 * append to a shared log, and window actions append their codes to window_requests, so one vector
 * shows both who was reached and which queued actions ran. Calls the interface makes to the window
 * are read from the fixture's window services as strings. Most tests walk a table of cases and
 * build a fresh Interface for each, so no state leaks from one case to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {
namespace studio_ui_test {

using Log = testing::ViewLog;
using testing::FakeStartScreen;
using testing::FakeView;

using Interface = testing::InterfaceFixture;

// Performing a Window action appends its code to window_requests. Tests queue one to see whether
// the queue was performed.
Action window_action(std::uint8_t code) { return Action{Action::Window{code}}; }

// An open menu swallows the key even ahead of a capturing dialog. A dialog that does not capture
// blocks the views without being reached. The start screen is not given the raw key here.
// Otherwise only views that want raw keys are offered it, in name order: "a" is skipped, "b"
// declines, "c" uses it, so "d" never sees it.
TEST(StudioUiKeys, GoToTheMenuDialogOrCapturingViews) {
    struct Case {
        const char* name;
        bool menu, dialog, dialog_captures, start_screen;
        bool used;
        std::vector<std::string> reached;
    };
    const Case cases[] = {
        {"menu open", true, true, true, false, false, {}},
        {"dialog capturing", false, true, true, false, true, {"dialog key KeyZ"}},
        {"dialog not capturing", false, true, false, false, false, {}},
        {"start screen", false, false, false, true, false, {}},
        {"views", false, false, false, false, true, {"b key KeyZ", "c key KeyZ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interface state;
        state.add_view("a", false, true);
        state.add_view("b", true, false);
        state.add_view("c", true, true);
        state.add_view("d", true, true);
        if (c.menu) state.ui->menu = PopupMenu{};
        if (c.dialog) state.ui->dialog = std::make_unique<FakeView>(state.log, "dialog", c.dialog_captures, true);
        if (c.start_screen) state.ui->start_screen = std::make_unique<FakeStartScreen>(state.log);
        // The queued action is performed in every case, even when nothing used the key.
        state.ui->actions.push_back(window_action(7));

        EXPECT_EQ(state.ui->handle_key(views::RawKeyEvent{"KeyZ"}, 1.0), c.used);
        EXPECT_EQ(*state.log, c.reached);
        EXPECT_EQ(state.ui->window_requests, std::vector<std::uint8_t>{7}) << "queued actions are performed";
        EXPECT_TRUE(state.ui->actions.empty());
    }
}

// Text goes to the view the hover names. A hover on a missing view or on the offer drops it, and
// an open dialog takes it whatever is hovered.
TEST(StudioUiText, FollowsTheDialogOrTheHoverTarget) {
    Interface state;
    state.add_view("arrangement", false, false);
    state.ui->hover = HoverTarget{HoverTarget::Kind::View, "arrangement"};
    state.ui->handle_text_input({views::TextInput::Kind::Typed, "x"}, 0);
    state.ui->hover = HoverTarget{HoverTarget::Kind::View, "gone"};
    state.ui->handle_text_input({views::TextInput::Kind::Typed, "y"}, 0);
    state.ui->hover = HoverTarget{HoverTarget::Kind::Offer, ""};
    state.ui->handle_text_input({views::TextInput::Kind::Typed, "z"}, 0);
    state.ui->dialog = std::make_unique<FakeView>(state.log, "dialog", false, false);
    state.ui->handle_text_input({views::TextInput::Kind::Typed, "w"}, 0);
    EXPECT_EQ(*state.log, (std::vector<std::string>{"arrangement text x", "dialog text w"}));
}

TEST(StudioUiActions, EachKindBuiltHereIsPerformed) {
    Interface state(true);
    auto& studio = *state.ui->studio;
    // The output must be open for the note actions to reach the engine tap.
    ASSERT_TRUE(audio::open_output(*studio.output));
    testing::EngineTap engine = testing::tap_engine(studio);
    model::ObjectId keys{};
    for (const auto& [id, track] : studio.song()->tracks)
        if (track.name == "Keys") keys = id;
    using command::edit::RenameProject;
    using command::edit::SetVolume;
    const float volume = studio.song()->tracks.at(keys).mixer.volume;

    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::vector<std::string> status;
        std::vector<std::string> calls;
        std::optional<std::string> song_name;
    };
    // Each case's actions are performed in one call. The case's status lines, window calls and
    // song name are then compared, and an absent name means the name must not change.
    const std::vector<Case> cases = {
        {"edit", {Action{Action::Edit{RenameProject{"Edited"}}}}, {}, {}, "Edited"},
        {"gesture",
         {Action{Action::Gesture{{GestureStep::Begin{}}}}, Action{Action::Gesture{{GestureStep::Step{RenameProject{"Dragged"}}}}},
          Action{Action::Gesture{{GestureStep::End{}}}}},
         {},
         {},
         "Dragged"},
        {"restore an earlier value, then the same again",
         {Action{Action::RestoreValue{command::field_value::Name{"Earlier"}, command::Field::song(command::FieldKind::project_name)}},
          Action{Action::RestoreValue{command::field_value::Name{"Earlier"}, command::Field::song(command::FieldKind::project_name)}}},
         {},
         {},
         "Earlier"},
        {"undo one of mine, then again on the same objects",
         {Action{Action::Edit{SetVolume{keys, -20.0f}}}, Action{Action::UndoMine{{keys}}}},
         {"Undid \"Set volume\""},
         {},
         std::nullopt},
        {"undo one of mine on what was not changed here",
         {Action{Action::UndoMine{{model::ObjectId{0xffff, 1}}}}},
         {"Nothing of yours to undo here: it was not changed on this computer, or every change was already undone"},
         {},
         std::nullopt},
        {"commands",
         {Action{Action::Command{"transport.toggle"}}, Action{Action::Command{"view.zoom-in"}},
          Action{Action::CommandWithArgument{"transport.toggle", CommandArgument{}}}},
         {},
         {"studio transport.toggle", "interface view.zoom-in", "studio transport.toggle with an argument"},
         std::nullopt},
        {"unknown command", {Action{Action::Command{"no.such"}}}, {"no.such is not built yet"}, {}, std::nullopt},
        {"menu", {Action{Action::Menu{}}}, {}, {"menu"}, std::nullopt},
        {"notes played",
         {Action{Action::Note{NoteEvent::preview(6400, 0.8f, keys)}}, Action{Action::Note{NoteEvent::on(6000, 0.65f, keys)}},
          Action{Action::Note{NoteEvent::pedal(true, keys)}}, Action{Action::Note{NoteEvent::off(6000, keys)}},
          Action{Action::Note{NoteEvent{NoteEvent::Kind::Controller, 0, 0, 0.5f, 0, keys, std::nullopt}}},
          Action{Action::Note{NoteEvent{}}}},
         {},
         {},
         std::nullopt},
        {"announcement",
         {Action{Action::Announcement{{true}}}, Action{Action::Announcement{{false}}}},
         {"/missing/update: no such file"},
         {"show /missing/update"},
         std::nullopt},
        {"open path",
         {Action{Action::OpenPath{"/music/a.wav"}}, Action{Action::OpenPath{"/missing/b.wav"}}},
         {"/missing/b.wav could not be opened: no such file"},
         {"show /music/a.wav", "show /missing/b.wav"},
         std::nullopt},
    };
    // The announcement folder does not exist, so showing it also reports an error in the status.
    state.fixture.announcement_services.shown_folder = "/missing/update";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Status, calls and the song name are reset or captured per case so that each case is
        // judged only on its own actions.
        studio.status.clear();
        state.fixture.window_services.calls.clear();
        const std::string before = studio.song()->name;
        state.ui->actions = c.actions;
        state.ui->handle_view_actions();
        EXPECT_EQ(state.status(), c.status);
        EXPECT_EQ(state.fixture.window_services.calls, c.calls);
        EXPECT_EQ(studio.song()->name, c.song_name.value_or(before));
        // Restoring the same value twice leaves a restore transaction last in the session and no
        // redo available.
        if (c.name == std::string("restore an earlier value, then the same again")) {
            EXPECT_EQ(versioning::line_in_use(*studio.history()).session.transactions.back().kind,
                      command::EditKind::restore_earlier_value);
            EXPECT_FALSE(studio.redo_available);
        }
        if (c.name == std::string("notes played")) {
            // Each kind reaches the engine; nothing to play sends nothing.
            EXPECT_EQ(engine.taken(), (std::vector<std::string>{"kind 9", "kind 10", "kind 12", "kind 11", "kind 13"}));
            // A preview is heard only; the rest is kept for a capture.
            ASSERT_EQ(studio.played_notes.size(), 3u);
            EXPECT_EQ(studio.played_notes[0].event.key, 6000);
        }
    }
    // The "undo one of mine" case undid the volume change, so the volume is back and that undo can
    // be redone.
    EXPECT_EQ(studio.song()->tracks.at(keys).mixer.volume, volume) << "undone";
    EXPECT_TRUE(studio.redo_available);
}

// While the start screen is shown only project.new is passed on. transport.toggle and the unknown
// command are dropped without a status line.
TEST(StudioUiActions, TheStartScreenRunsOnlyItsCommands) {
    Interface state;
    state.ui->start_screen = std::make_unique<FakeStartScreen>(state.log);
    state.ui->actions = {Action{Action::Command{"transport.toggle"}}, Action{Action::Command{"project.new"}},
                         Action{Action::Command{"no.such"}}};
    state.ui->handle_view_actions();
    EXPECT_EQ(state.fixture.window_services.calls, std::vector<std::string>{"studio project.new"});
    EXPECT_TRUE(state.status().empty());
}

// Running view.zoom-in calls on_interface_command, which queues window_action(5) in the middle of
// performing. It waits, so the first pass records {1} and the second adds 5.
TEST(StudioUiActions, ActionsPushedWhilePerformingWaitForTheNext) {
    Interface state;
    state.fixture.window_services.on_interface_command = [](StudioUi& ui) {
        ui.actions.push_back(window_action(5));
    };
    state.ui->actions = {Action{Action::Command{"view.zoom-in"}}, window_action(1)};
    state.ui->handle_view_actions();
    EXPECT_EQ(state.ui->window_requests, std::vector<std::uint8_t>{1});
    ASSERT_EQ(state.ui->actions.size(), 1u);
    state.fixture.window_services.on_interface_command = nullptr;
    state.ui->handle_view_actions();
    EXPECT_EQ(state.ui->window_requests, (std::vector<std::uint8_t>{1, 5}));
    EXPECT_TRUE(state.ui->actions.empty());
}

// Each Overlay action here finds the dialog gone or closes it, so the dialog ends up null.
// Performing also removes ids the song no longer holds from the place and sets keyboard_kept from
// the view doing musical typing.
TEST(StudioUiActions, AfterwardsThePlaceIsPrunedAndTheKeyboardAsked) {
    Interface state;
    state.add_view("keyboard", false, false).typing = true;
    state.ui->dialog = std::make_unique<FakeView>(state.log, "dialog", true, true);
    const auto kept = state.ui->studio->song()->tracks.begin()->first;
    state.ui->place.tracks = {kept, model::ObjectId{0xffff, 9}};
    state.ui->actions = {Action{Action::Overlay{}}, Action{Action::Overlay{}}};
    state.ui->handle_view_actions();
    EXPECT_EQ(state.ui->dialog, nullptr);
    EXPECT_EQ(state.ui->place.tracks, IdSet{kept}) << "what the song no longer holds leaves the place";
    EXPECT_TRUE(state.ui->keyboard_kept);
    state.ui->studio->project.open.reset();  // the start screen stays only while no project is open
    state.ui->start_screen = std::make_unique<FakeStartScreen>(state.log);
    state.ui->handle_view_actions();
    EXPECT_FALSE(state.ui->keyboard_kept) << "not while the start screen is shown";
}

// Reports animation until the frame time reaches 5, so it is animating at the time 1.0 used below.
struct AnimatingView : FakeView {
    using FakeView::FakeView;
    bool animating(const ViewModel&, double now) override { return now < 5.0; }
};

// next_wake_up(1.0) is true for a running export, a pending tooltip or an animating view, but not
// for an export that has an end instant or for a view behind the start screen.
TEST(StudioUiFrames, WakesWhileSomethingMoves) {
    struct Case {
        const char* name;
        std::function<void(Interface&)> make;
        bool wakes;
    };
    const Case cases[] = {
        {"nothing", [](Interface&) {}, false},
        {"an export running", [](Interface& i) { i.ui->studio->exports.push_back({}); }, true},
        {"an export ended", [](Interface& i) { i.ui->studio->exports.push_back({0, nullptr, Instant{}}); }, false},
        {"a tooltip waiting", [](Interface& i) { i.ui->tooltip_pending = true; }, true},
        {"a view animating",
         [](Interface& i) { i.ui->views["meter"] = std::make_unique<AnimatingView>(i.log, "meter", false, false); }, true},
        {"a view animating behind the start screen",
         [](Interface& i) {
             i.ui->views["meter"] = std::make_unique<AnimatingView>(i.log, "meter", false, false);
             i.ui->start_screen = std::make_unique<FakeStartScreen>(i.log);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interface state;
        c.make(state);
        EXPECT_EQ(state.ui->next_wake_up(1.0), c.wakes);
    }
}

// collect_until_done keeps calling update until the background projects reading lands. After that,
// a pass with no change returns false.
TEST(StudioUiUpdate, FollowsTheShownTrackTheAppearanceAndTheOffer) {
    Interface state;
    auto& studio = *state.ui->studio;
    // The projects reading started on opening answers on its own thread;
    // its answer asks for a redraw whenever it lands.
    testing::collect_until_done(studio, [&] { state.ui->update(); });
    EXPECT_FALSE(state.ui->update()) << "a quiet pass";

    // Another first selected track empties the spectra, whatever it holds.
    const auto first = studio.song()->tracks.begin()->first;
    const auto second = std::next(studio.song()->tracks.begin())->first;
    state.ui->place.tracks = {first, second};
    state.ui->update();
    // While the selection still starts with `first`, the shown track stays and the spectra and the
    // watched device are kept. Selecting only `second` changes the shown track and clears both.
    studio.spectra[model::ObjectId{1, 1}] = Spectrum{};
    studio.watched_device = model::ObjectId{1, 1};
    state.ui->update();
    EXPECT_EQ(studio.shown_track, first) << "the same shown track";
    state.ui->place.tracks = {second};
    state.ui->update();
    EXPECT_EQ(studio.shown_track, second);
    EXPECT_TRUE(studio.spectra.empty());
    EXPECT_FALSE(studio.watched_device.has_value());

    struct Appearance {
        std::uint8_t setting;
        DesktopAppearance desktop;
        bool dark;
    };
    // Setting 1 forces dark and 2 forces light. Setting 0 follows the desktop, and an unknown
    // desktop gives light. update returns true only when darkness flips, and the window surface's
    // red becomes 0.1 for dark and 0.9 for light.
    const Appearance appearances[] = {
        {1, DesktopAppearance::unknown, true},  {0, DesktopAppearance::unknown, false},
        {0, DesktopAppearance::dark, true},     {0, DesktopAppearance::light, false},
        {2, DesktopAppearance::dark, false},    {1, DesktopAppearance::light, true},
    };
    for (const auto& a : appearances) {
        SCOPED_TRACE(int(a.setting));
        const bool changes = a.dark != studio.dark;
        studio.settings.appearance = a.setting;
        studio.desktop_appearance->store(a.desktop);
        EXPECT_EQ(state.ui->update(), changes);
        EXPECT_EQ(studio.dark, a.dark);
        EXPECT_EQ(studio.resolved_theme.surface_window.r, a.dark ? 0.1f : 0.9f);
    }

    // The job results pass decides the offer's visibility.
    studio.project_open = true;
    studio.presence_sockets.found = true;
    EXPECT_TRUE(state.ui->update());
    ASSERT_TRUE(state.ui->offer.has_value());
    EXPECT_EQ(*state.ui->offer, (OfferCard{{52.0, 94.0}, 2.0, 0.0, 0.0}));
    EXPECT_FALSE(state.ui->update());
    state.ui->hover = HoverTarget{HoverTarget::Kind::Offer, ""};
    studio.settings.discord_offer_answered = true;
    EXPECT_TRUE(state.ui->update());
    EXPECT_FALSE(state.ui->offer.has_value());
    EXPECT_EQ(state.fixture.window_services.calls, std::vector<std::string>{"hover none"});
}

// Without a drag nothing reaches the window. With a drag and a running gesture, the window is told
// of a drag with a gesture.
TEST(StudioUiFrames, ALostDragIsCancelledOnlyWhenOneIsUnderWay) {
    Interface state;
    state.ui->end_lost_drag(1.0);
    EXPECT_TRUE(state.fixture.window_services.calls.empty());
    state.ui->pointer_drag = PointerDrag{"mixer"};
    state.ui->studio->gesture_running = true;
    state.ui->end_lost_drag(1.0);
    EXPECT_EQ(state.fixture.window_services.calls, std::vector<std::string>{"drag with gesture"});
}

// Local lookups that take a Studio, for cases that edit the studio before any StudioUi exists.
model::ObjectId track_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, track] : studio.song()->tracks)
        if (track.name == name) return id;
    return {};
}
model::ObjectId clip_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, clip] : studio.song()->clips)
        if (clip.name == name) return id;
    return {};
}

// Without a project, or without a clip holding a note, the place is empty. A sampler's clip with a
// note wins over a synth's, even when its track comes later.
TEST(StudioUiNew, StartsFromTheFirstClipASamplerElseASynthPlays) {
    using command::edit::AddNoteToClip;
    const command::edit::NewNote note{rational::exact(0, 1), rational::exact(1, 1)};
    struct Case {
        const char* name;
        bool project;
        std::function<void(Studio&)> make;
        const char* editor_clip;  // none: the empty place
    };
    const Case cases[] = {
        {"the start screen", false, [](Studio&) {}, nullptr},
        {"clips without notes", true, [](Studio&) {}, nullptr},
        {"a synth's clip with a note", true,
         [&](Studio& s) { ASSERT_TRUE(s.apply_edit(AddNoteToClip{clip_named(s, "Chords"), note})); }, "Chords"},
        {"a sampler's clip before the synth's", true,
         [&](Studio& s) {
             ASSERT_TRUE(s.apply_edit(AddNoteToClip{clip_named(s, "Chords"), note}));
             // The sampled Piano track is added after the synth's track, yet its Melody clip is
             // the one chosen.
             ASSERT_TRUE(s.apply_edit(command::edit::AddTrack{
                 std::nullopt, command::Placement::last(), "Piano",
                 model::InstrumentSettings{model::InstrumentSettings::Sampled{}}}));
             ASSERT_TRUE(s.apply_edit(command::edit::CreateNotesClip{
                 track_named(s, "Piano"), rational::exact(8, 1), rational::exact(4, 1), "Melody", {note}}));
         },
         "Melody"},
        // The first sampled track holds only an empty clip: a later sampled
        // track's clip with a note still comes before any synth's.
        {"a later sampler's clip after an empty one", true,
         [&](Studio& s) {
             ASSERT_TRUE(s.apply_edit(AddNoteToClip{clip_named(s, "Chords"), note}));
             for (const char* name : {"Piano", "Strings"})
                 ASSERT_TRUE(s.apply_edit(command::edit::AddTrack{
                     std::nullopt, command::Placement::last(), name,
                     model::InstrumentSettings{model::InstrumentSettings::Sampled{}}}));
             ASSERT_TRUE(s.apply_edit(command::edit::CreateNotesClip{
                 track_named(s, "Piano"), rational::exact(0, 1), rational::exact(4, 1), "Empty", {}}));
             ASSERT_TRUE(s.apply_edit(command::edit::CreateNotesClip{
                 track_named(s, "Strings"), rational::exact(8, 1), rational::exact(4, 1), "Melody", {note}}));
         },
         "Melody"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        fixture.with_project = c.project;
        auto studio = fixture.open();
        c.make(*studio);
        std::optional<InterfacePlace> place_when_built;
        // Records the place at the moment the views are built, showing that the place is set
        // before them.
        fixture.window_services.on_build_views = [&](StudioUi& ui) { place_when_built = ui.place; };
        const StudioUi ui(std::move(studio), 2.0f, 1.25f);

        EXPECT_EQ(ui.panes, layout::default_panes());
        InterfacePlace expected;
        // The expected place makes the clip the editor clip and selects both the clip and its
        // track.
        if (c.editor_clip) {
            const auto clip = clip_named(*ui.studio, c.editor_clip);
            expected.editor_clip = clip;
            expected.clips = {clip};
            expected.tracks = {ui.studio->song()->clips.at(clip).track};
        }
        EXPECT_EQ(ui.place, expected);
        EXPECT_EQ(place_when_built, expected) << "the views are built over the initial place";
        // Without a project the start screen is built over the views, with
        // nothing of them hovered.
        const std::vector<std::string> calls =
            c.project ? std::vector<std::string>{"build views"} : std::vector<std::string>{"build views", "hover none"};
        EXPECT_EQ(fixture.window_services.calls, calls);
        EXPECT_EQ(ui.start_screen != nullptr, !c.project);
        EXPECT_TRUE(ui.places_history.entries.empty());
        EXPECT_EQ(ui.scale, 2.0f);
        EXPECT_EQ(ui.interface_scale, 1.25f);
    }
}

// One key offered to two capturing views gathers once, and text input gathers once more.
// view_context keeps the fake's gathered count, points at the studio's knob texts and uses the
// given time as its clock.
TEST(StudioUiViewContext, IsGatheredOncePerEntryPoint) {
    Interface state;
    auto& gathered = state.fixture.home_services.gathered;
    state.add_view("a", true, false);
    state.add_view("b", true, false);
    state.ui->handle_key(views::RawKeyEvent{"KeyA"}, 1.0);
    EXPECT_EQ(gathered, 1u);
    state.ui->hover = HoverTarget{HoverTarget::Kind::View, "a"};
    state.ui->handle_text_input({views::TextInput::Kind::Typed, "x"}, 1.0);
    EXPECT_EQ(gathered, 2u);
    const auto model = state.ui->view_context(3.5);
    EXPECT_EQ(model.divergence_count, 3u) << "what the panels were gathered into is kept";
    EXPECT_EQ(model.knob_texts, &state.ui->studio->view_state.knob_texts);
    EXPECT_EQ(model.clock, 3.5);
}

TEST(StudioUiActions, ForgettingARecentProjectWritesTheListOnlyWhenItHeldIt) {
    Interface state;
    auto& studio = *state.ui->studio;
    studio.project.open.reset();  // the start screen stays only while no project is open
    auto& home = state.fixture.home_services;
    const auto a = state.fixture.folder / "a";
    const auto b = state.fixture.folder / "b";
    std::filesystem::create_directories(b);
    studio.recent_projects = {{a, "A", 1}, {b, "B", 2}};
    auto screen = std::make_unique<FakeStartScreen>(state.log);
    auto& shown = *screen;
    state.ui->start_screen = std::move(screen);
    const auto forget = [&](const std::filesystem::path& folder) {
        state.ui->actions = {Action{Action::ForgetRecent{folder.string()}}};
        state.ui->handle_view_actions();
    };

    // Forgetting a folder not in the list writes nothing, but the start screen is still given the
    // rows once.
    forget(state.fixture.folder / "elsewhere");
    EXPECT_TRUE(home.recent_written.empty()) << "nothing was removed, nothing is written";
    ASSERT_EQ(shown.given.size(), 1u) << "the rows are made again all the same";
    EXPECT_EQ(shown.given[0], (std::vector<RecentProjectRow>{{"A", a.string(), "", "", true},
                                                             {"B", b.string(), "", "", false}}));

    forget(a);
    ASSERT_EQ(home.recent_written.size(), 1u);
    EXPECT_EQ(home.recent_written[0], (std::vector<RecentProject>{{b, "B", 2}}));
    EXPECT_EQ(shown.given.back(), (std::vector<RecentProjectRow>{{"B", b.string(), "", "", false}}));

    // When saving fails, the entry is still gone from memory and the failure is reported in the
    // status.
    home.recent_failure = "No space left on device";
    forget(b);
    EXPECT_TRUE(studio.recent_projects.empty());
    EXPECT_EQ(state.status(),
              std::vector<std::string>{"The list of recent projects could not be saved: No space left on device"});

    // With the start screen taken away, forgetting still writes the list, but no rows are given,
    // so the count stays at 3.
    const auto kept = std::move(state.ui->start_screen);
    studio.recent_projects = {{a, "A", 1}};
    home.recent_failure.reset();
    forget(a);
    EXPECT_EQ(home.recent_written.size(), 2u);
    EXPECT_EQ(shown.given.size(), 3u) << "no start screen was given the rows";
}

}  // namespace studio_ui_test
}  // namespace morvalet::studio
