/*
 * Drives the inspector pane view with scripted pointer, key and text steps and checks the actions
 * it appends and the interaction state it keeps. The Inspector fixture draws once on construction.
 * Tests that change the song, the selection, the instrument data or the pane draw again before
 * sending input, because the rectangles the input hits (such as view.state.link) are set while
 * drawing. now() recomputes the layout the same way the view does, so tests can aim presses at
 * knob, card and button centres. run() plays a list of steps and returns the actions they
 * produced.
 */
#include <gtest/gtest.h>

#include "render/testing/image.hpp"
#include "views/inspector/inspector_fixture_for_tests.hpp"
#include "views/inspector/layout.hpp"
#include "views/testing/script.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/instrument_choices.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::inspector {
namespace view_test {

using namespace inspector::testing;
using namespace views::testing;
using studio::Action;

views::KeyEvent press_key(views::Key k, Modifiers m = {}) { return views::testing::key(k, m); }

// Test supplies TEST_F's hooks; InspectorFixture supplies the view, model(), the fixture song, the
// pane, the data and the object ids that the tests use unqualified.
struct Inspector : ::testing::Test, InspectorFixture {
    Inspector() { draw(); }

    // Lays out the first selected track, so it may only be called while the selection holds at
    // least one track; the no-track test never calls it.
    InspectorLayout now() { return layout(view.state, fixture.song, *fixture.base.selection.tracks.begin(), pane); }
    std::vector<Action> run(std::initializer_list<Step> steps) { return play(view, model(), pane, steps); }

    static float mid_x(Rect r) { return r.x + r.width / 2; }
    static float mid_y(Rect r) { return r.y + r.height / 2; }
    // Linear search by device id; throwing makes a missing card fail the test instead of returning
    // a dangling reference.
    const DeviceCard& card(const InspectorLayout& out, ObjectId device) {
        for (const DeviceCard& c : out.device_cards)
            if (c.device == device) return c;
        throw std::logic_error("no card");
    }
    // Returns the target of the first knob whose control is focused; with none focused it returns
    // a send target on id(999), which no test expects.
    ControlTarget focused() {
        for (const auto& [target, knob] : view.state.controls)
            if (knob.control.focused) return target;
        return ControlTarget::send(id(999));
    }
};

TEST_F(Inspector, WithoutATrackItTakesNoInput) {
    // With no track selected and with a selected id that names no track, the same press on the
    // volume knob must produce nothing.
    fixture.base.selection.tracks.clear();
    EXPECT_TRUE(run({press(42, 62), release(42, 62)}).empty());
    fixture.base.selection.tracks = {id(404)};  // deleted
    EXPECT_TRUE(run({press(42, 62), release(42, 62)}).empty());
    views::Actions actions;
    // Tab is not used either, so the window may offer it to others.
    EXPECT_FALSE(view.key(model(), press_key(views::Key::Tab), actions));
}

// Moving from y 62 to 52 to 42 drags upward; the two moves give two steps, bracketed by one Begin
// and one End.
TEST_F(Inspector, DraggingTheVolumeKnobIsOneGesture) {
    EXPECT_THAT(run({press(42, 62), move(42, 52), move(42, 42), release(42, 42)}),
                ActionsAre(std::vector<std::string>{"Gesture Begin", "Gesture Step set-volume",
                                                    "Gesture Step set-volume", "Gesture End"}));
    // Past +12 dB no step goes out, but the gesture still ends.
    const auto steep = run({press(42, 62), move(42, 60), move(42, -4000), release(42, -4000)});
    EXPECT_EQ(describe_all(steep).back(), "Gesture End");
    // The null checks skip Begin, End and anything that is not a step; every step that did go out
    // must carry a volume of at most 6.0.
    for (const Action& action : steep) {
        const auto* gesture = std::get_if<Action::Gesture>(&action.value);
        const auto* step = gesture ? std::get_if<studio::GestureStep::Step>(&gesture->step.value) : nullptr;
        if (step) {
            EXPECT_LE(std::get<command::edit::SetVolume>(step->edit).volume, 6.0f);
        }
    }
}

// The first Alt+click writes exactly one automation point on the vocal device's volume target.
TEST_F(Inspector, AltClickGivesAKnobItsFirstCurvePointOnce) {
    const auto first = run({press(42, 62, 1, {.alt = true}), release(42, 62)});
    ASSERT_THAT(first, ActionsAre(std::vector<std::string>{"Edit write-automation"}));
    const auto& write = std::get<command::edit::WriteAutomation>(std::get<Action::Edit>(first[0].value).edit);
    EXPECT_EQ(write.target.device, vocal);
    ASSERT_EQ(write.points.size(), 1u);
    // Putting a point into the song's automation for that target makes the next Alt+click a no-op,
    // which is the "once" of the test name.
    fixture.song.automation[write.target].emplace(id(91), model::PointRecord{id(91), units::Rational{}, 0});
    EXPECT_TRUE(run({press(42, 62, 1, {.alt = true}), release(42, 62)}).empty());
    // Ctrl+click on a knob already at its reset value changes nothing.
    EXPECT_TRUE(run({press(42, 62, 1, {.primary = true}), release(42, 62)}).empty());
}

TEST_F(Inspector, SecondaryPressOpensTheKnobsHistory) {
    const InspectorLayout out = now();
    // Knob 2 gets a single Menu action on a secondary press, without needing a release.
    const auto send = run({secondary_press(mid_x(out.knobs[2].rect), mid_y(out.knobs[2].rect))});
    ASSERT_EQ(send.size(), 1u);
    EXPECT_EQ(send[0].kind(), Action::Kind::Menu);
    Rect device_knob;
    // The last knob belonging to the compressor wins; its menu must end with the device undo
    // entry.
    for (const KnobCell& cell : out.knobs)
        if (cell.target.object == compressor) device_knob = cell.rect;
    const auto menu = run({secondary_press(mid_x(device_knob), mid_y(device_knob))});
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(std::get<Action::Menu>(menu[0].value).menu.entries.back().label, "Undo the last edit of this device");
}

TEST_F(Inspector, TabWalksTheKnobsBothWaysAndWraps) {
    views::Actions actions;
    // From no focus, Tab lands on the volume knob.
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Tab), actions));
    EXPECT_EQ(focused(), ControlTarget::volume());
    // Shift+Tab from the volume knob wraps to the last knob in layout order, which belongs to the
    // equalizer.
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Tab, {.shift = true}), actions));
    const InspectorLayout out = now();
    EXPECT_EQ(focused(), out.knobs.back().target);
    EXPECT_EQ(focused().object, equalizer);
    view.key(model(), press_key(views::Key::Tab), actions);
    EXPECT_EQ(focused(), ControlTarget::volume());
    // A focused knob steps with the arrows, one edit per key.
    view.key(model(), press_key(views::Key::ArrowUp), actions);
    // actions has gathered every key above; Tab and Shift+Tab appended nothing, so the arrow's
    // single edit is the whole list.
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit set-volume"}));
}

TEST_F(Inspector, EscapeClosesThePaletteAndDropsATypedName) {
    const InspectorLayout out = now();
    // A full click on the colour button opens the palette; the swatch below then applies on the
    // press alone and closes it.
    run({press(mid_x(out.color_button), mid_y(out.color_button)), release(mid_x(out.color_button), mid_y(out.color_button))});
    EXPECT_TRUE(view.state.palette_open);
    const InspectorLayout open = now();
    const Rect swatch = (*open.palette_swatches)[3].rect;
    EXPECT_THAT(run({press(mid_x(swatch), mid_y(swatch))}), ActionsAre(std::vector<std::string>{"Edit set-track-color"}));
    EXPECT_FALSE(view.state.palette_open);

    view.state.palette_open = true;
    views::Actions actions;
    EXPECT_TRUE(view.key(model(), press_key(views::Key::Escape), actions));
    EXPECT_FALSE(view.state.palette_open);

    // Escape in the name field ends the edit and drops "Lead" without appending anything.
    run({press(mid_x(out.name_field), mid_y(out.name_field))});
    ASSERT_TRUE(view.state.name_edit);
    view.ime(model(), typed("Lead"), actions);
    view.key(model(), press_key(views::Key::Escape), actions);
    EXPECT_FALSE(view.state.name_edit);
    EXPECT_TRUE(actions.empty());

    run({press(mid_x(out.name_field), mid_y(out.name_field))});
    view.ime(model(), typed("  Lead "), actions);
    // Enter commits the trimmed text: "  Lead " becomes "Lead".
    view.key(model(), press_key(views::Key::Enter), actions);
    ASSERT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit rename-track"}));
    EXPECT_EQ(std::get<command::edit::RenameTrack>(std::get<Action::Edit>(actions[0].value).edit).name, "Lead");

    // A blank name is no rename, also when the focus leaves.
    run({press(mid_x(out.name_field), mid_y(out.name_field))});
    view.ime(model(), typed("   "), actions);
    // Losing the key focus with only blanks typed ends the edit without a rename, so actions still
    // holds just the earlier rename.
    view.hover_changed(false, actions);
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_FALSE(view.state.name_edit);
}

TEST_F(Inspector, WheelScrollingStaysWithinTheContent) {
    // At the default pane height the content fits, so a wheel step scrolls nothing and scroll
    // stays 0.
    EXPECT_TRUE(run({wheel(100, 400, 0, -40)}).empty());
    EXPECT_EQ(view.state.scroll, 0);
    pane.height = 300;
    draw();
    run({wheel(100, 200, 0, 100000)});
    // A huge wheel amount clamps at content_height minus the visible height, which is the 300 px
    // pane less the 36 px header.
    EXPECT_FLOAT_EQ(view.state.scroll, view.state.content_height - (300 - 36));
    EXPECT_GT(view.state.scroll, 0);
}

TEST_F(Inspector, ASegmentActsOnThePressAndNotOnTheSelectedOne) {
    // The Keys track shows exactly one segmented row.
    select(keys);
    draw();
    const InspectorLayout out = now();
    ASSERT_EQ(out.segmented_rows.size(), 1u);
    const Rect row = out.segmented_rows[0].rect;
    // At row.width/8 and 3·width/8 the presses fall in the first and second quarters of the row.
    // The first holds the current choice, so nothing goes out; the second yields a change-setting
    // to "square".
    EXPECT_TRUE(run({press(row.x + row.width / 8, mid_y(row))}).empty());  // Saw, already chosen
    const auto square = run({press(row.x + row.width * 3 / 8, mid_y(row))});
    ASSERT_THAT(square, ActionsAre(std::vector<std::string>{"Edit change-setting"}));
    EXPECT_EQ(*std::get<command::edit::ChangeSetting>(std::get<Action::Edit>(square[0].value).edit).value.as_choice(),
              "square");
}

TEST_F(Inspector, CardButtonsAndTheAddEffectMenu) {
    const InspectorLayout out = now();
    const DeviceCard& first = card(out, compressor);
    const auto bypass = run({press(mid_x(first.bypass), mid_y(first.bypass)), release(mid_x(first.bypass), mid_y(first.bypass))});
    ASSERT_THAT(bypass, ActionsAre(std::vector<std::string>{"Edit bypass-device"}));
    // Clicking bypass on the compressor card sends enabled = false.
    EXPECT_FALSE(std::get<command::edit::BypassDevice>(std::get<Action::Edit>(bypass[0].value).edit).enabled);

    const auto presets = run({press(mid_x(first.presets), mid_y(first.presets)), release(mid_x(first.presets), mid_y(first.presets))});
    ASSERT_EQ(presets.size(), 1u);
    const auto& entries = std::get<Action::Menu>(presets[0].value).menu.entries;
    EXPECT_FALSE(entries.empty());
    EXPECT_TRUE(std::get<Action::Menu>(presets[0].value).menu.align_right);

    // The plugin list is replaced after the layout was taken but before the click, and the menu
    // still shows "Wide", so the add-effect menu reads the data when it is pressed. The "keys"
    // plugin, the one with its last field set to true, is absent from the expected labels.
    data.plugins = {{"wide", "Wide", "Acme", protocol::PluginFormat::clap, false},
                    {"keys", "Keys", "", protocol::PluginFormat::clap, true}};
    const Rect add = out.add_effect;
    const auto menu = run({press(mid_x(add), mid_y(add)), release(mid_x(add), mid_y(add))});
    ASSERT_EQ(menu.size(), 1u);
    std::vector<std::string> labels;
    for (const auto& entry : std::get<Action::Menu>(menu[0].value).menu.entries) labels.push_back(entry.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"EQ", "Compressor", "Ducker", "Gate", "Limiter", "Delay",
                                                "Reverb", "Filter", "Drive", "Chorus", "Utility", "Wide"}));
}

TEST_F(Inspector, DraggingACardHeadingMovesItOnlyWhereTheOrderChanges) {
    // A third device, a delay with id 62, joins the vocal track; the expected placements show it
    // sorting as the third card.
    fixture.song.devices.emplace(id(62), device::new_builtin(id(62), vocal, order_key(0x70), model::DeviceKind::delay));
    draw();
    const InspectorLayout out = now();
    ASSERT_EQ(out.device_cards.size(), 3u);
    const DeviceCard& second = out.device_cards[1];
    const float grab_y = second.heading.y + 5;
    // Each drop grabs the second card 5 px into its heading, moves to y and releases there.
    auto drop_at = [&](float y) { return run({press(40, grab_y), move(40, y), release(300 - 1, y)}); };
    auto middle = [](const DeviceCard& c) { return c.heading.y + (c.bottom - c.heading.y) / 2; };

    // Just below the first card's middle means after the first card, where the dragged card
    // already is, so no move goes out.
    EXPECT_TRUE(drop_at(middle(out.device_cards[0]) + 2).empty());
    // Just below the third card's middle places it after id(62).
    const auto after_third = drop_at(middle(out.device_cards[2]) + 2);
    ASSERT_THAT(after_third, ActionsAre(std::vector<std::string>{"Edit move-device"}));
    const auto& move_after = std::get<command::edit::MoveDevice>(std::get<Action::Edit>(after_third[0].value).edit);
    EXPECT_EQ(move_after.placement, command::Placement::after(id(62)));
    // Just above the first card's middle places it first.
    const auto to_first = drop_at(middle(out.device_cards[0]) - 2);
    ASSERT_EQ(to_first.size(), 1u);
    EXPECT_EQ(std::get<command::edit::MoveDevice>(std::get<Action::Edit>(to_first[0].value).edit).placement,
              command::Placement::first());
    // After the release no move stays armed.
    EXPECT_FALSE(view.state.move.armed);
}

TEST_F(Inspector, APressInTheHeaderNeverReachesWhatIsScrolledBehindIt) {
    pane.height = 300;
    draw();
    // With a 300 px pane, scrolling by 100 px pushes the top of the volume knob up under the 36 px
    // header.
    run({wheel(100, 200, 0, 100)});
    const InspectorLayout out = now();
    // The volume knob now lies partly behind the header.
    ASSERT_LT(out.knobs[0].rect.y, 36);
    // The press falls in the knob's rectangle but inside the header strip, and the drag that
    // follows must produce nothing.
    EXPECT_TRUE(run({press(42, out.knobs[0].rect.y + 20), move(42, 0), release(42, 0)}).empty());
}

TEST_F(Inspector, DrawingTheMasterAndAnInstrumentTrackDoesNotFail) {
    // Each track kind must draw its info section and a positive content height; streaming the
    // sequence names the failing track.
    for (ObjectId track : {master, keys, drums, band}) {
        select(track);
        draw();
        EXPECT_TRUE(view.state.info_shown);
        EXPECT_GT(view.state.content_height, 0) << track.sequence;
    }
}

TEST_F(Inspector, AReadyInstrumentsLinkOpensOnlyAWebAddress) {
    fixture.song.devices.erase(keys_synth);
    // The keys synth is rebuilt as a sampled instrument with index 5, matching the last field of
    // the choice below, so the inspector shows that choice's licence link.
    fixture.song.devices.emplace(keys_synth, device::new_with_settings(keys_synth, keys, order_key(0x80),
                                                                       {model::InstrumentSettings::Sampled{5}}));
    studio::InstrumentChoice piano{"Piano", "keys", "A grand piano", "Recorded in a hall", "Licence",
                                   "https://example.org/licence", {}, 5};
    piano.state.code = studio::InstrumentState::Code::ready;
    data.instruments = {piano};
    select(keys);
    draw();
    ASSERT_TRUE(view.state.link_shown);
    const Rect link = view.state.link;
    EXPECT_THAT(run({press(mid_x(link), mid_y(link)), release(mid_x(link), mid_y(link))}),
                ActionsAre(std::vector<std::string>{"OpenPath https://example.org/licence"}));

    // After the licence URL becomes a file URL and the view is redrawn, the same click on the link
    // produces nothing.
    data.instruments[0].license_url = "file:///usr/bin/xterm";
    draw();
    EXPECT_TRUE(run({press(mid_x(link), mid_y(link)), release(mid_x(link), mid_y(link))}).empty());
}

TEST_F(Inspector, ADownloadingInstrumentShowsItsProgress) {
    fixture.song.devices.erase(keys_synth);
    fixture.song.devices.emplace(keys_synth, device::new_with_settings(keys_synth, keys, order_key(0x80),
                                                                       {model::InstrumentSettings::Sampled{5}}));
    studio::InstrumentChoice piano{"Piano", "keys", "Grand", "", "", "", {}, 5};
    // The state is installing with progress 0.426, so the bar is filled up to about 42.6% of the
    // info width.
    piano.state = {studio::InstrumentState::Code::installing, 0.426f, 0};
    data.instruments = {piano};
    select(keys);
    TestFrame frame(300, 900);
    view.draw(model(), frame.painter, pane);
    const auto image = frame.rasterize();
    const InspectorLayout out = now();
    // The bar stands below the one line of description.
    const auto y = static_cast<std::uint32_t>(out.info_top + 14 + 8 + 2);
    const render::Theme& theme = fixture.base.theme;
    // Compares the rasterized pixel to a theme colour, allowing a difference of under 5 out of 255
    // on each channel.
    auto is = [&](float x, render::Color c) {
        const auto p = image.at(static_cast<std::uint32_t>(x), y);
        return std::abs(p[0] - c.r * 255) < 5 && std::abs(p[1] - c.g * 255) < 5 && std::abs(p[2] - c.b * 255) < 5;
    };
    // 40% lies inside the filled part of the bar and 45% lies past it, showing the window surface.
    EXPECT_TRUE(is(out.info_left + out.info_width * 0.40f, theme.text_secondary));
    EXPECT_TRUE(is(out.info_left + out.info_width * 0.45f, theme.surface_window));
}

TEST(DrumKeys, NameTheFiveMainKeysAsTheSongsKeySpellsThem) {
    // Needs only the song and localizer, so the plain view-model fixture is enough.
    ViewModelFixture fixture;
    EXPECT_EQ(drum_keys_text(fixture.song, fixture.localizer),
              "Kick C2 \u00b7 Snare D2 \u00b7 Clap D\u266f2 \u00b7 Closed hat F\u266f2 \u00b7 Open hat A\u266f2");
    fixture.song.key = units::KeyRecord{5, units::KeyMode::major};  // F major is written with flats
    EXPECT_EQ(drum_keys_text(fixture.song, fixture.localizer),
              "Kick C2 \u00b7 Snare D2 \u00b7 Clap E\u266d2 \u00b7 Closed hat G\u266d2 \u00b7 Open hat B\u266d2");
}

}  // namespace view_test
}  // namespace morvalet::inspector
