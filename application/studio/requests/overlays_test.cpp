/*
 * Exercises open_overlay for each overlay kind, mostly by queuing the request as a view action
 * over an open menu and an old dialog. Requests that build contents must close the menu and make
 * exactly one dialog from the expected data. Requests with nothing to show must leave the menu and
 * the old dialog in place. Separate tests cover a tempo change before and after its removal, a
 * recording's own tempo, and the crash question, which opens with the window and only once a run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::studio {
namespace overlays_test {

using Interface = testing::InterfaceFixture;

// What the open dialog was built from; fails the test without one.
const DialogContents& shown(const Interface& state) {
    // Records the failure but returns a static empty contents, so the caller's checks can still
    // run.
    const auto* built = dynamic_cast<const testing::BuiltDialog*>(state.ui->dialog.get());
    if (!built) {
        ADD_FAILURE() << "no dialog made by the panels is open";
        static const DialogContents none;
        return none;
    }
    return built->contents;
}

// Applies the same fallback per data type, returning a static default value when the dialog holds
// another alternative.
template <class Data>
const Data& shown_as(const Interface& state) {
    static const Data none{};
    const auto* data = std::get_if<Data>(&shown(state).value);
    if (!data) ADD_FAILURE() << "the dialog was built from other data";
    return data ? *data : none;
}

// A menu and a dialog open, then the request performed as a view action.
void open_over_menu(Interface& state, const OverlayRequest& request) {
    // A menu and an old fake dialog are the state the request must replace. The request goes
    // through handle_view_actions rather than straight to open_overlay.
    state.ui->menu = PopupMenu{};
    state.ui->dialog = std::make_unique<testing::FakeView>(state.log, "old dialog", false, false);
    state.ui->actions = {Action{Action::Overlay{request}}};
    state.ui->handle_view_actions();
}

using testing::stored_crash_report;

TEST(OpenOverlay, EachKindIsBuiltFromItsDataOverTheMenu) {
    // The palette and shortcuts cases expect the fixture's window services to supply exactly these
    // two commands.
    const std::vector<PaletteEntry> commands = {{"project.new", "New project", "Project"},
                                                {"transport.toggle", "Play or stop", "Transport"}};
    const DivergenceRow divergence{"Tempo", "Kept here: 120", "Elsewhere: 98", 5, true};
    struct Case {
        const char* name;
        OverlayRequest request;
        std::function<void(Interface&)> prepare;
        std::function<void(Interface&)> check;
    };
    const Case cases[] = {
        {"palette", {OverlayKind::Palette, {}}, nullptr,
         [&](Interface& s) {
             const auto& data = shown_as<CommandPaletteData>(s);
             EXPECT_EQ(data.entries, commands);
             EXPECT_EQ(data.texts, (PaletteTexts{"palette-placeholder", "palette-no-match", "palette-count",
                                                 "palette-count-more", "palette-run"}));
         }},
        {"settings", {OverlayKind::SettingsDialog, {}}, nullptr,
         [](Interface& s) {
             // contents_for passes three fields, so the fourth field, expected true here, comes
             // from the data type's default.
             EXPECT_EQ(shown_as<SettingsDialogData>(s),
                       (SettingsDialogData{s.ui->studio->kept_data_sizes(), SettingsCategory::interface, false, true}));
         }},
        {"account settings", {OverlayKind::AccountSettings, {}}, nullptr,
         [](Interface& s) {
             EXPECT_EQ(shown_as<SettingsDialogData>(s),
                       (SettingsDialogData{s.ui->studio->kept_data_sizes(), SettingsCategory::account, true, true}));
         }},
        {"shortcuts", {OverlayKind::Shortcuts, {}}, nullptr,
         [&](Interface& s) { EXPECT_EQ(shown_as<ShortcutsDialogData>(s).commands, commands); }},
        {"export after two exports", {OverlayKind::ExportDialog, {}},
         [](Interface& s) {
             // Two exports with process ids 7 and 9 are recorded, and the dialog must offer the
             // last one, 9.
             s.ui->studio->exports.push_back({7, nullptr, Instant{}});
             s.ui->studio->exports.push_back({9, nullptr, Instant{}});
         },
         [](Interface& s) { EXPECT_EQ(shown_as<ExportDialogData>(s).last_export, 9u); }},
        {"export before any", {OverlayKind::ExportDialog, {}}, nullptr,
         [](Interface& s) { EXPECT_EQ(shown_as<ExportDialogData>(s).last_export, std::nullopt); }},
        {"open project", {OverlayKind::OpenProjectDialog, {}}, nullptr,
         [](Interface& s) {
             shown_as<OpenProjectDialogData>(s);
             // Opening this dialog starts one reading of the projects as a side effect.
             EXPECT_EQ(s.ui->studio->projects_readings.started, 1u) << "the projects are read for it";
         }},
        {"divergences", {OverlayKind::Divergences, {}},
         [&](Interface& s) { s.fixture.account_services.divergence_rows = {divergence}; },
         [&](Interface& s) {
             EXPECT_EQ(shown_as<DivergencesDialogData>(s).rows, std::vector<DivergenceRow>{divergence});
         }},
        {"note to self", {OverlayKind::NoteToSelf, {}},
         [](Interface& s) { ASSERT_TRUE(s.ui->studio->apply_edit(command::edit::WriteNote{"Call the drummer"})); },
         [](Interface& s) { EXPECT_EQ(shown_as<NoteDialogData>(s).note, "Call the drummer"); }},
        {"no note to self", {OverlayKind::NoteToSelf, {}}, nullptr,
         [](Interface& s) { EXPECT_EQ(shown_as<NoteDialogData>(s).note, ""); }},
        {"knobs of a device that is no plug-in", {OverlayKind::PluginKnobs, model::ObjectId{1, 77}}, nullptr,
         [](Interface& s) {
             const auto& data = shown_as<KnobFinderData>(s);
             // The id reaches the data unchanged even though no plug-in has it.
             EXPECT_EQ(data.device, (model::ObjectId{1, 77}));
             EXPECT_TRUE(data.rows.empty());
             EXPECT_EQ(data.texts.placeholder, "plugin-knobs-placeholder");
             EXPECT_EQ(data.texts.run, "plugin-knobs-run");
         }},
        {"clip tempo from the song's tempo at the clip", {OverlayKind::ClipTempo, {}},
         [](Interface& s) {
             // Take has no tempo of its own, so the dialog starts from the song's 96.5 where Take
             // begins. Chords is not expected in the target.
             ASSERT_TRUE(s.ui->studio->apply_edit(command::edit::SetTempo{96.5}));
             s.ui->place.clips = {s.clip_named("Take"), s.clip_named("Chords")};
         },
         [](Interface& s) {
             EXPECT_EQ(shown_as<TempoDialogData>(s),
                       (TempoDialogData{TempoDialogData::Recordings{{s.clip_named("Take")}}, 96.5, "96.50"}));
         }},
        {"tempo at a position", {OverlayKind::TempoAt, rational::exact(2, 1)}, nullptr,
         [](Interface& s) {
             // The test song reads 120 at position 2, shown as 120.00.
             EXPECT_EQ(shown_as<TempoDialogData>(s),
                       (TempoDialogData{TempoDialogData::NewChange{rational::exact(2, 1)}, 120, "120.00"}));
         }},
        {"crash reports waiting",
         {OverlayKind::CrashReports, {}},
         [](Interface& s) {
             s.ui->studio->crash_reports.waiting = {stored_crash_report(diagnostics::Crashed::application(), "report")};
         },
         [](Interface& s) {
             EXPECT_EQ(shown_as<CrashReportDialogData>(s).question, (CrashReportQuestion{"report", false}));
         }},
        {"devices", {OverlayKind::Devices, {}}, nullptr,
         [](Interface& s) { EXPECT_TRUE(shown_as<DevicesDialogData>(s).entries.empty()); }},
        {"import report without an import", {OverlayKind::ImportReport, {}}, nullptr,
         [](Interface& s) { EXPECT_EQ(shown_as<ImportReportData>(s).data, ImportDialogData{}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interface state;
        // prepare runs before open_over_menu sets the menu and the old dialog.
        if (c.prepare) c.prepare(state);
        open_over_menu(state, c.request);
        EXPECT_FALSE(state.ui->menu) << "the menu closes";
        // Exactly one dialog is made per case, whatever side effects contents_for has.
        EXPECT_EQ(state.fixture.view_services.dialogs_made.size(), 1u);
        c.check(state);
    }
}

TEST(OpenOverlay, ATempoChangeOpensAtItsTempoUntilItIsGone) {
    Interface state;
    Studio& studio = *state.ui->studio;
    // The change is placed at position 8 with a tempo of 133.333, which must show as 133.33.
    ASSERT_TRUE(studio.apply_edit(command::edit::AddTempoChange{rational::exact(8, 1), 133.333}));
    const model::ObjectId change = studio.song()->tempo_map.tempo_changes.begin()->first;
    open_over_menu(state, OverlayRequest::tempo_of_change(change));
    EXPECT_EQ(shown_as<TempoDialogData>(state), (TempoDialogData{TempoDialogData::Change{change}, 133.333, "133.33"}));
    EXPECT_EQ(shown_as<TempoDialogData>(state).text, "133.33");

    // Once the change is removed, the same request yields no contents.
    ASSERT_TRUE(studio.apply_edit(command::edit::RemoveTempoChange{change}));
    open_over_menu(state, OverlayRequest::tempo_of_change(change));
    EXPECT_TRUE(state.ui->menu) << "a request that opens nothing changes nothing";
    // The old fake dialog is still the one held.
    EXPECT_NE(dynamic_cast<testing::FakeView*>(state.ui->dialog.get()), nullptr);
}

// Every case makes contents_for return nothing, so no dialog is made and the menu and the fake
// dialog both stay.
TEST(OpenOverlay, RequestsWithNothingToShowKeepTheOverlayAndTheMenu) {
    struct Case {
        const char* name;
        OverlayRequest request;
        std::function<void(Interface&)> prepare;
    };
    const Case cases[] = {
        {"clip tempo on a note clip", {OverlayKind::ClipTempo, {}},
         [](Interface& s) { s.ui->place.clips = {s.clip_named("Chords")}; }},
        {"clip tempo without a selection", {OverlayKind::ClipTempo, {}}, nullptr},
        {"a tempo change never made", OverlayRequest::tempo_of_change({1, 999}), nullptr},
        {"no crash reports", {OverlayKind::CrashReports, {}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interface state;
        if (c.prepare) c.prepare(state);
        open_over_menu(state, c.request);
        EXPECT_TRUE(state.ui->menu);
        EXPECT_NE(dynamic_cast<testing::FakeView*>(state.ui->dialog.get()), nullptr) << "the old dialog stays";
        EXPECT_TRUE(state.fixture.view_services.dialogs_made.empty());
    }
}

// The recording's own tempo of 87.25 is preferred over the song's tempo at its start.
TEST(OpenOverlay, ARecordingWithItsOwnTempoStartsFromIt) {
    Interface state;
    Studio& studio = *state.ui->studio;
    const model::ObjectId take = state.clip_named("Take");
    ASSERT_TRUE(studio.apply_edit(command::edit::SetRecordingSetting{{take}, command::edit::recording::Tempo{87.25}}));
    state.ui->place.clips = {take};
    // Called directly, with no menu or old dialog to replace.
    state.ui->open_overlay({OverlayKind::ClipTempo, {}});
    EXPECT_EQ(shown_as<TempoDialogData>(state), (TempoDialogData{TempoDialogData::Recordings{{take}}, 87.25, "87.25"}));
}

// Two stored reports, one from a plug-in host crash and one from an application crash, are joined
// into one question separated by a blank line. That question is asked as the window opens.
TEST(CrashQuestionAtStart, AsksOnceWithEveryReport) {
    testing::StudioFixture fixture;
    const auto plugin = diagnostics::Crashed::plugin_host({"Reverb", "Maker", "1.0", "clap", "org.reverb"}, "signal 11");
    fixture.home_services.make = [&] {
        HomePrepared made = fixture.prepared();
        made.crash_reports = {stored_crash_report(plugin, "{\"one\": 1}"), stored_crash_report(diagnostics::Crashed::application(), "{\"two\": 2}")};
        return made;
    };
    // Constructing the interface is enough to open the question.
    StudioUi ui(fixture.open(), 1.0f, 1.0f);
    const auto* built = dynamic_cast<const testing::BuiltDialog*>(ui.dialog.get());
    ASSERT_NE(built, nullptr) << "the question opens with the window";
    EXPECT_EQ(std::get<CrashReportDialogData>(built->contents.value).question,
              (CrashReportQuestion{"{\"one\": 1}\n\n{\"two\": 2}", false}));

    ui.dialog.reset();
    // Asking again in the same run finds no question, so nothing is made and the dialog count
    // stays at one.
    ui.open_overlay({OverlayKind::CrashReports, {}});
    EXPECT_EQ(ui.dialog, nullptr) << "asked once a run";
    EXPECT_EQ(fixture.view_services.dialogs_made.size(), 1u);
}

}  // namespace overlays_test
}  // namespace morvalet::studio
