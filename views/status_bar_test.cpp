/*
 * Tests for the status bar view, driving it through `collect`, `pointer`, `hover_help` and `draw`
 * with a test view model and a 900 by 24 frame. Most tests read the items `collect` returns, since
 * they are what `draw` paints in order; `collect` also records the hit areas, so each test calls
 * it before reading a `StatusHitArea` rect or sending pointer events. Clicks are checked as press
 * and release pairs that yield `Actions`. Two tests rasterize the painted frame, one comparing it
 * against a stored reference image.
 */
#include "views/status_bar.hpp"

#include "views/view_model/processes_view_data.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/temporary_folder_for_tests.hpp"
#include "localization/localizer.hpp"
#include "render/testing/image.hpp"
#include "render/theme.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::views {
namespace {

using status_bar::FillItem;
using status_bar::Item;
using status_bar::TextItem;

// Holds one view across calls, so hit areas recorded by one `collect` stay in place for the
// pointer and hover calls that follow; `bar` matches the frame's size unless a test changes it.
struct StatusBar : ::testing::Test {
    testing::ViewModelFixture fixture;
    testing::TestFrame frame{900, 24};
    StatusBarView view;
    render::Rect bar{0, 0, 900, 24};

    // Each call re-collects from the current fixture state, so a test can change the model and
    // call this again to see the result.
    std::vector<Item> items() { return view.collect(fixture.model(), frame.painter, bar); }
    // The text items, right group first as collected, the left text last.
    std::vector<const TextItem*> texts(const std::vector<Item>& all) {
        // Keeps pointers into `all`, so the vector passed in must outlive the result.
        std::vector<const TextItem*> out;
        for (const Item& item : all)
            if (const auto* t = std::get_if<TextItem>(&item)) out.push_back(t);
        return out;
    }
    // Exact match on the whole string; returns null when no text item is equal, which tests use to
    // tell a shortened text from the full one.
    const TextItem* text_of(const std::vector<Item>& all, std::string_view text) {
        for (const TextItem* t : texts(all))
            if (t->text == text) return t;
        return nullptr;
    }
    // Builds a pointer event at (x, y) over the whole bar; the actions the view emits are appended
    // to `actions`.
    void send(PointerKind kind, float x, float y, Actions& actions) {
        view.pointer(fixture.model(), {.kind = kind, .x = x, .y = y}, bar, actions);
    }
};

TEST_F(StatusBar, StatusTexts) {
    using Running = studio::AudioState::Running;
    const render::Theme& theme = fixture.base.theme;
    struct Case {
        studio::AudioState audio;
        bool technical;
        std::optional<std::string> text;  // none: no sound text at all
        render::Color color;
    };
    // The technical line divides the buffer by the rate: 256 / 48000 gives 5.33 ms, shown as "5.3
    // ms", and 480 / 48000 gives "10.0 ms"; without a buffer size only the rate shows.
    const Case cases[] = {
        {{Running{48000, std::nullopt, 0}}, true, "48 kHz", theme.text_secondary},
        {{Running{44100, std::nullopt, 0}}, true, "44.1 kHz", theme.text_secondary},
        {{Running{48000, 256, 0}}, true, "48 kHz · 256 · 5.3 ms", theme.text_secondary},
        {{Running{48000, 256, 3}}, true, "48 kHz · 256 · 5.3 ms · 3 dropouts", theme.warning},
        {{Running{48000, 480, 0}}, true, "48 kHz · 480 · 10.0 ms", theme.text_secondary},
        {{Running{48000, 256, 3}}, false, std::nullopt, {}},
        {{studio::AudioState::Failed{"The device is busy"}}, false, "The device is busy", theme.recording},
    };
    // Each case overwrites the audio state and the technical flag on the same fixture, so cases do
    // not depend on one another.
    for (const Case& c : cases) {
        fixture.base.audio = c.audio;
        fixture.base.panels.technical_details = c.technical;
        auto all = items();
        // With technical details off, a running device leaves only the left text; a failed device
        // still shows its message in the recording colour.
        if (!c.text) {
            EXPECT_EQ(texts(all).size(), 1u);  // the left text only
            continue;
        }
        const TextItem* t = text_of(all, *c.text);
        ASSERT_TRUE(t) << *c.text;
        EXPECT_EQ(t->color, c.color) << *c.text;
    }

    fixture.base.audio = {studio::AudioState::Off{}};
    // With a shortcut bound to the transport toggle, its key is appended to the off text; with
    // none it is dropped.
    fixture.shortcuts.keys["transport.toggle"] = {"Space"};
    EXPECT_TRUE(text_of(items(), "Audio off · press Space"));
    fixture.shortcuts.keys.clear();
    EXPECT_TRUE(text_of(items(), "Audio off"));
}

TEST_F(StatusBar, OneJobShowsItsPercentageBarAndCutLabel) {
    const render::Theme& theme = fixture.base.theme;
    struct Case {
        float progress;
        std::string percent;
        float fill;
    };
    // A progress of 0.5 fills 24 px of the 48 px track; 1.7 is held at 100% and fills all 48.
    for (Case c : {Case{0.5f, "50%", 24}, Case{1.7f, "100%", 48}}) {
        fixture.base.processes = {{"Exporting Song", studio::ProcessLine::Running{}, c.progress, 7, true}};
        auto all = items();
        ASSERT_TRUE(text_of(all, c.percent)) << c.percent;
        bool found = false;
        for (const Item& item : all)
            if (const auto* f = std::get_if<FillItem>(&item); f && f->color == theme.accent && f->rect.height == 2) {
                EXPECT_FLOAT_EQ(f->rect.width, c.fill);
                found = true;
            }
        EXPECT_TRUE(found);
        EXPECT_TRUE(view.cancel_button.drawn);
    }
    // A label longer than 224 px takes what the hints on the left leave of
    // the bar; only what is longer still ends in "…" and shows whole in its
    // hover help.
    const std::string sentence = "Checking for updates failed: the update server could not be reached";
    // This sentence fits uncut once it may grow past 224 px, so no shortened-text hit area is
    // recorded.
    fixture.base.processes = {{sentence, studio::ProcessLine::Running{}, std::nullopt, 7, false}};
    auto all = items();
    ASSERT_TRUE(text_of(all, sentence));
    EXPECT_GT(text_of(all, sentence)->rect.width, 224);
    EXPECT_FALSE(view.job_line.drawn);

    // 200 wide characters exceed what the bar leaves, so the label must be cut.
    std::string long_label(200, 'W');
    fixture.base.processes = {{long_label, studio::ProcessLine::Running{}, std::nullopt, 7, false}};
    all = items();
    EXPECT_FALSE(text_of(all, long_label));
    const TextItem* label = nullptr;
    for (const TextItem* t : texts(all))
        if (t->text.starts_with("WWW")) label = t;
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text.ends_with("\u2026")) << label->text;
    // The left hints are collected last; they are expected to stay whole while the job label gives
    // way.
    const TextItem* hints = texts(all).back();
    EXPECT_FALSE(hints->text.ends_with("\u2026")) << hints->text;
    const float hints_width =
        render::text::measure(frame.painter, hints->text, render::TextStyle::Ui, theme.text_caption).width;
    // Its state icon and the gaps beside it, 30 px, stand between.
    EXPECT_GE(label->rect.x, hints->rect.x + hints_width + 30 - 0.5f);
    // The label starts at least 30 px past the end of the hints, less half a pixel of rounding,
    // and at most 12 px beyond that.
    EXPECT_LE(label->rect.x, hints->rect.x + hints_width + 30 + 12);
    // The `false` last field of this process line leaves the cancel button out.
    EXPECT_FALSE(view.cancel_button.drawn);
    // Hovering inside the cut label returns the full label as the help title.
    const HoverHelp whole = view.hover_help(fixture.model(), bar, label->rect.x + 2, label->rect.y + 2);
    EXPECT_EQ(whole.title, long_label);

    // The studio's own message may take more of the bar than a job's label.
    const std::string message =
        "The plugin file Spectral Granular Delay.clap was skipped. The plugin did not answer in time.";
    // A failed line carrying `studio::last_status_row` may grow wider than a job label; the bar is
    // widened to 1600 to give it room.
    fixture.base.processes = {{message, studio::ProcessLine::Failed{}, std::nullopt, studio::last_status_row, false}};
    bar = {0, 0, 1600, 24};
    all = items();
    ASSERT_TRUE(text_of(all, message));
    EXPECT_GT(text_of(all, message)->rect.width, 224);
}

TEST_F(StatusBar, SeveralJobsAndANarrowWindow) {
    const render::Theme& theme = fixture.base.theme;
    // With two lines the bar shows counts per state instead of a label.
    fixture.base.processes = {{"Saving", studio::ProcessLine::Running{}, std::nullopt, 1, true},
                              {"Export", studio::ProcessLine::Failed{"disk full"}, std::nullopt, 2, false}};
    auto all = items();
    ASSERT_TRUE(text_of(all, "1 running · 1 failed"));
    bool red_dot = false, bar_half = false;
    for (const Item& item : all)
        if (const auto* f = std::get_if<FillItem>(&item)) {
            // A 6 px fill in the recording colour marks the failed line.
            if (f->rect.width == 6 && f->color == theme.recording) red_dot = true;
            // Neither line has a known progress, and the bar is 20 px wide, which the assertion
            // below counts as half.
            if (f->color == theme.accent && f->rect.height == 2 && f->rect.width == 20) bar_half = true;
        }
    EXPECT_TRUE(red_dot);
    EXPECT_TRUE(bar_half);  // an unknown progress counts as half

    bar = {0, 0, 120, 24};
    // At 120 px wide nothing remains for the left text, so its rect has zero width.
    EXPECT_EQ(texts(items()).back()->rect.width, 0);
}

TEST_F(StatusBar, LeftTextFollowsTheSelection) {
    fixture.shortcuts.keys["transport.toggle"] = {"Space"};
    fixture.shortcuts.keys["view.palette"] = {"Ctrl", "K"};
    fixture.shortcuts.keys["clip.duplicate"] = {"Ctrl", "D"};
    // With nothing selected the hints name the play key and the palette key, each from the bound
    // shortcuts.
    EXPECT_EQ(texts(items()).back()->text, "Space to play · Ctrl+K to open commands");
    fixture.base.selection.clips = {testing::chords};
    std::string clip = texts(items()).back()->text;
    EXPECT_TRUE(clip.starts_with("Chords on Keys · ")) << clip;
    fixture.base.selection.clips.clear();
    fixture.base.selection.tracks = {testing::drums};
    // A selected track's name replaces the play hint; the palette hint stays.
    EXPECT_EQ(texts(items()).back()->text, "Drums · Ctrl+K to open commands");
    fixture.base.selection.tracks.clear();
    fixture.shortcuts.keys.clear();
    // With no shortcuts bound at all, a fixed sentence replaces every key hint.
    EXPECT_EQ(texts(items()).back()->text, "Every command is in the command palette");
}

TEST_F(StatusBar, ClicksArePressAndReleaseOnOneElement) {
    // Records the browser and inspector rects before any pointer event.
    items();
    Actions actions;
    render::Rect b = view.browser.rect;
    render::Rect i = view.inspector.rect;
    // A press on one element and a release on another, or on empty bar, emit nothing.
    send(PointerKind::Press, b.x + 5, b.y + 5, actions);
    send(PointerKind::Release, i.x + 5, i.y + 5, actions);
    send(PointerKind::Press, b.x + 5, b.y + 5, actions);
    send(PointerKind::Release, 400, 12, actions);
    EXPECT_TRUE(actions.empty());
    // Only press and release on the same element produce its command.
    send(PointerKind::Press, i.x + 5, i.y + 5, actions);
    send(PointerKind::Release, i.x + 5, i.y + 5, actions);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(studio::describe(actions[0]), "Command view.inspector");
}

TEST_F(StatusBar, TheJobsMenuListsLinesLastToFirstWithCancelEntries) {
    // The fourth field is the line's id; only Saving has the `true` field that offers cancelling.
    fixture.base.processes = {{"Saving", studio::ProcessLine::Running{}, 0.25f, 1, true},
                              {"Export", studio::ProcessLine::Failed{"disk full"}, std::nullopt, 2, false},
                              {"Scan", studio::ProcessLine::Running{}, std::nullopt, 3, false}};
    items();
    ASSERT_TRUE(view.jobs_area.drawn);
    Actions actions;
    float x = view.jobs_area.rect.x + 4, y = view.jobs_area.rect.y + 4;
    send(PointerKind::Press, x, y, actions);
    send(PointerKind::Release, x, y, actions);
    ASSERT_EQ(actions.size(), 1u);
    const auto& menu = std::get<Action::Menu>(actions[0].value).menu;
    EXPECT_EQ(menu.anchor, view.jobs_area.rect);
    std::vector<std::string> labels;
    for (const auto& e : menu.entries) labels.push_back(e.label);
    // Lines appear last to first: a failure appends its reason after ": ", a known progress
    // appends its percentage, and a cancel entry for each cancellable line follows the lines.
    EXPECT_EQ(labels, (std::vector<std::string>{"Scan", "Export: disk full", "Saving · 25%", "Cancel: Saving"}));
    ASSERT_TRUE(menu.entries[3].action);
    const auto& cancel = std::get<Action::CommandWithArgument>(menu.entries[3].action->value);
    EXPECT_EQ(cancel.id, "process.cancel");
    // The cancel entry carries the id of Saving, 1, as its process argument.
    EXPECT_EQ(cancel.argument, (studio::CommandArgument{studio::CommandArgument::Process{1}}));
    // Plain line entries carry no action.
    EXPECT_FALSE(menu.entries[0].action);
}

TEST_F(StatusBar, HoverHelpPerElement) {
    fixture.base.divergence_count = 2;
    fixture.base.announcement = studio::AnnouncementLine{"Version 2 is out", "New version", "Get it now", "news#2", 0, true};
    fixture.shortcuts.keys["view.browser"] = {"Ctrl", "B"};
    items();
    // Hovers 2 px inside an area's top left corner, which lies inside the rect recorded by the
    // last `collect`.
    auto at = [&](const StatusHitArea& area) {
        return view.hover_help(fixture.model(), bar, area.rect.x + 2, area.rect.y + 2);
    };
    HoverHelp browser = at(view.browser);
    EXPECT_EQ(browser.title, "Show or hide the browser");
    EXPECT_EQ(browser.keys, (std::vector<std::string>{"Ctrl", "B"}));
    // Every bar element shown here points its manual anchor at the status bar section except the
    // announcement, which uses its own anchor.
    EXPECT_EQ(browser.manual_anchor, "getting-started#status-bar");
    EXPECT_EQ(browser.pointer, PointerShape::Hand);
    EXPECT_EQ(browser.anchor, view.browser.rect);
    HoverHelp divergences = at(view.divergences_area);
    EXPECT_EQ(divergences.title, "Changed in two places");
    EXPECT_TRUE(divergences.description);
    HoverHelp news = at(view.announcement_area);
    EXPECT_EQ(news.title, "New version");
    EXPECT_EQ(news.manual_anchor, "news#2");
    EXPECT_EQ(news.pointer, PointerShape::Arrow);
    // The close button and empty bar give no title.
    EXPECT_FALSE(at(view.announcement_close).title);
    EXPECT_FALSE(view.hover_help(fixture.model(), bar, 400, 12).title);

    Actions actions;
    render::Rect close = view.announcement_close.rect;
    // Close and divergences clicks emit, in order, a dismiss choice and the divergences overlay
    // request.
    send(PointerKind::Press, close.x + 4, close.y + 4, actions);
    send(PointerKind::Release, close.x + 4, close.y + 4, actions);
    render::Rect div = view.divergences_area.rect;
    send(PointerKind::Press, div.x + 4, div.y + 4, actions);
    send(PointerKind::Release, div.x + 4, div.y + 4, actions);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(std::get<Action::Announcement>(actions[0].value).choice.dismiss);
    EXPECT_EQ(std::get<Action::Overlay>(actions[1].value).request, studio::OverlayRequest::divergences());
}

TEST_F(StatusBar, AsAPersonSeesIt) {
    const render::Theme& theme = fixture.base.theme;
    fixture.base.processes = {{"Exporting", studio::ProcessLine::Running{}, 0.5f, 7, true}};
    fixture.base.panels.musical_typing = true;
    view.draw(fixture.model(), frame.painter, bar);
    render::testing::Image image = frame.rasterize();
    // A pixel matches a colour when each of red, green and blue is within 10 of the colour scaled
    // to 0..255.
    auto near = [](render::testing::Rgba p, render::Color c) {
        const float ch[] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - static_cast<int>(std::lround(ch[i] * 255))) > 10) return false;
        return true;
    };
    // The job's bar: filled on its left half, track on its right half.
    const FillItem* track = nullptr;
    // The 48 px wide, 2 px high fill is the track under the job's progress; at 0.5 its left
    // quarter point shows accent and its right quarter point the track colour.
    for (const Item& item : items())
        if (const auto* f = std::get_if<FillItem>(&item); f && f->rect.width == 48 && f->rect.height == 2) track = f;
    ASSERT_TRUE(track);
    auto px = [&](float x, float y) { return image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)); };
    EXPECT_TRUE(near(px(track->rect.x + 12, track->rect.y + 1), theme.accent));
    EXPECT_TRUE(near(px(track->rect.x + 36, track->rect.y + 1), theme.surface_active));
    // The musical-typing pill, just inside its left end.
    for (const Item& item : items()) {
        // The musical-typing pill is the only fill in the muted accent colour; its rounded corners
        // are avoided by sampling 2 px in and 8 px down.
        if (const auto* f = std::get_if<FillItem>(&item); f && f->color == theme.accent_muted) {
            EXPECT_TRUE(near(px(f->rect.x + 2, f->rect.y + 8), theme.accent_muted));
        }
    }

    base::testing::TemporaryFolder scratch;
    // Yields either an error or a count of differing pixels, which must be zero.
    auto differing = render::testing::check_reference(image, MORVALET_TESTDATA, "status_bar.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

TEST_F(StatusBar, DropoutsTurnTheSoundTextWarningOnScreen) {
    const render::Theme& theme = fixture.base.theme;
    fixture.base.audio = {studio::AudioState::Running{48000, 256, 3}};
    fixture.base.panels.technical_details = true;
    view.draw(fixture.model(), frame.painter, bar);
    render::testing::Image image = frame.rasterize();
    const TextItem* sound = text_of(items(), "48 kHz · 256 · 5.3 ms · 3 dropouts");
    ASSERT_TRUE(sound);
    // The strongest glyph pixel of the text is the warning colour, not the
    // usual secondary text.
    int best = 1 << 30;
    render::testing::Rgba strongest{};
    for (auto y = static_cast<std::uint32_t>(sound->rect.y); y < static_cast<std::uint32_t>(sound->rect.bottom()); ++y)
        for (auto x = static_cast<std::uint32_t>(sound->rect.x); x < static_cast<std::uint32_t>(sound->rect.right());
             ++x) {
            render::testing::Rgba p = image.at(x, y);
            int d = 0;
            const float ch[] = {theme.warning.r, theme.warning.g, theme.warning.b};
            // The distance is the sum of absolute differences over the three colour channels.
            for (int i = 0; i < 3; ++i) d += std::abs(p[i] - static_cast<int>(std::lround(ch[i] * 255)));
            if (d < best) {
                best = d;
                strongest = p;
            }
        }
    // A best distance under 40 shows some glyph pixel is near the warning colour; the failure
    // message prints the closest pixel found.
    EXPECT_LT(best, 40) << int(strongest[0]) << "," << int(strongest[1]) << "," << int(strongest[2]);
}

}  // namespace
}  // namespace morvalet::views
