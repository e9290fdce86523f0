/*
 * Every fake writes to one shared log, so a test can read in a single list the order in which the
 * interface reached views, the dialog and the start screen. FakeView derives from views::Dialog,
 * so the same class serves as a pane view added by name and as the open dialog. InterfaceFixture
 * opens a studio through the studio fixture, builds the StudioUi over it and then clears the
 * recorded window calls, so tests compare only the calls their own steps cause.
 */
#pragma once
// For tests: views, dialogs and start screens that log what reached them,
// answer as told and queue `push` on each input they receive; and the
// interface over a studio of the studio fixture.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/start_screen.hpp"

namespace morvalet::studio::testing {

using ViewLog = std::shared_ptr<std::vector<std::string>>;

// `captures` is what wants_raw_keys answers and `uses` is what raw_key returns. raw_key and ime
// log and queue every action of `push` on each call, but command queues `push` only for an id
// listed in `takes`.
struct FakeView : views::Dialog {
    FakeView(ViewLog log_, std::string name_, bool captures_, bool uses_)
        : log(std::move(log_)), name(std::move(name_)), captures(captures_), uses(uses_) {}
    ViewLog log;
    std::string name;
    bool captures = false;
    bool uses = false;
    bool typing = false;
    std::vector<Action> push;
    // The place it gives and the places it was given back.
    std::optional<views::ViewPlace> saved;
    std::vector<views::ViewPlace> restored;
    // The commands it takes.
    std::vector<std::string> takes;

    void draw(const ViewModel&, render::Painter&, render::Rect) override {}
    void pointer(const ViewModel&, const views::PointerEvent&, render::Rect, views::Actions&) override {}
    bool wants_raw_keys() override { return captures; }
    bool raw_key(const ViewModel&, const views::RawKeyEvent& event, views::Actions& actions) override {
        log->push_back(name + " key " + event.code);
        for (const auto& action : push) actions.push_back(action);
        return uses;
    }
    // Always returns true, so text given to a fake is reported as used whatever its content.
    bool ime(const ViewModel&, const views::TextInput& input, views::Actions& actions) override {
        log->push_back(name + " text " + input.text);
        for (const auto& action : push) actions.push_back(action);
        return true;
    }
    bool musical_typing() override { return typing; }
    std::optional<views::ViewPlace> saved_place() override { return saved; }
    void restore_place(const views::ViewPlace& given) override { restored.push_back(given); }
    // The offer is logged before `takes` is checked, so the log also names views that declined the
    // command.
    bool command(const ViewModel&, std::string_view id, views::Actions& actions) override {
        log->push_back(name + " offered " + std::string(id));
        for (const auto& taken : takes)
            if (taken == id) {
                for (const auto& action : push) actions.push_back(action);
                return true;
            }
        return false;
    }
    // Uses the whole content rectangle as its own.
    render::Rect place(render::Rect content) override { return content; }
};

// raw_key always logs "start key …" and reports the key used, so an empty log shows the start
// screen was never given the key.
struct FakeStartScreen : StartScreen {
    explicit FakeStartScreen(ViewLog log_) : log(std::move(log_)) {}
    ViewLog log;
    std::vector<std::vector<RecentProjectRow>> given;  // every replacement of the recent rows
    void draw(const ViewModel&, render::Painter&, render::Rect) override {}
    void pointer(const ViewModel&, const views::PointerEvent&, render::Rect, views::Actions&) override {}
    bool raw_key(const ViewModel&, const views::RawKeyEvent& event, views::Actions&) override {
        log->push_back("start key " + event.code);
        return true;
    }
    // Records each list of rows, so a test can count how many times the rows were replaced.
    void replace_recent(std::vector<RecentProjectRow> rows) override { given.push_back(std::move(rows)); }
};

struct InterfaceFixture {
    StudioFixture fixture;
    ViewLog log = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<StudioUi> ui;

    // With an audio output over one fake device, opened when first needed.
    explicit InterfaceFixture(bool with_output = false) {
        if (with_output) {
            fixture.with_output = true;
            fixture.devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
        }
        ui = std::make_unique<StudioUi>(fixture.open(), 1.0f, 1.0f);
        // Building the interface already records calls such as "build views"; clearing them leaves
        // each test only its own.
        fixture.window_services.calls.clear();
    }
    FakeView& add_view(const std::string& name, bool captures, bool uses) {
        auto view = std::make_unique<FakeView>(log, name, captures, uses);
        auto& kept = *view;
        // Assigning by name replaces any earlier view of that name. The returned reference points
        // at the view now held by the map.
        ui->views[name] = std::move(view);
        return kept;
    }
    std::vector<std::string> status() const { return {ui->studio->status.begin(), ui->studio->status.end()}; }
    // Returns the first match in the song's map order, or an empty id when no track has that name.
    model::ObjectId track_named(const std::string& name) const {
        for (const auto& [id, track] : ui->studio->song()->tracks)
            if (track.name == name) return id;
        return {};
    }
    model::ObjectId clip_named(const std::string& name) const {
        for (const auto& [id, clip] : ui->studio->song()->clips)
            if (clip.name == name) return id;
        return {};
    }
};

}  // namespace morvalet::studio::testing
