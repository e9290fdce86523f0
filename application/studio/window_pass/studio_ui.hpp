#pragma once
// The studio together with the interface state the window keeps beside it:
// the views, the place, the menu, the open dialog, the start screen and the
// queue of actions the views push. Every entry point lets the views act
// and then performs what they queued, in order.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "application/studio/record/hover_target.hpp"
#include "application/studio/record/place_history.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/frame_painter.hpp"
#include "layout/panes.hpp"
#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/interface/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/selection.hpp"
#include "views/view_model/start_screen.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio {

class StudioUi;

// A pointer drag under way; the window keeps what it needs of it.
struct PointerDrag {
    std::string view;  // the view that owns the drag
    float x = 0;       // the pointer now, window logical px
    float y = 0;
    bool active = false;  // moved far enough for the dragged item to show
};

// The card that offers to show the activity in the chat client; its
// drawing reads the numbers.
struct OfferCard {
    std::array<double, 2> numbers{52.0, 94.0};
    double line_count = 2.0;
    double shown = 0.0;
    double hover = 0.0;
    friend bool operator==(const OfferCard&, const OfferCard&) = default;
};

// A text being edited outside the views (the window's own fields).
class InterfaceTextField {
public:
    virtual ~InterfaceTextField() = default;
    virtual bool editing() const = 0;
    virtual void text_input(const views::TextInput& input) = 0;
};

// What the window's frame drawing measures about once a second.
struct Readings {
    std::optional<std::uint64_t> memory;              // bytes the studio holds
    std::optional<std::uint32_t> frames_per_second;  // frames drawn in the last second
    friend bool operator==(const Readings&, const Readings&) = default;
};

// The place the interface starts from when a project opens: made from the
// first clip holding a note on the first track played by a sampler, else
// by a synth; empty without one (or without a song).
InterfacePlace initial_place(const Studio& studio);

class StudioUi {
public:
    // The interface over a studio just opened: the default panes, the
    // initial place and the views of the panes.
    StudioUi(std::unique_ptr<Studio> studio, float scale, float interface_scale);

    // A raw key: true when the dialog or a view used it. Keys not used go on
    // through the window's own routing.
    bool handle_key(const views::RawKeyEvent& event, double frame_time);
    void handle_text_input(const views::TextInput& input, double frame_time);
    // A content capture or a divider drag is under way.
    bool pointer_drag_under_way() const;
    // The release of the drag under way never came (the window lost the
    // focus, or the pointer moves with no button held): the drag is
    // cancelled as Escape cancels it. Nothing without a drag.
    void end_lost_drag(double frame_time);
    // One pass of the window's loop: follows the shown track and the
    // appearance, and the offer card; true when the window must be drawn
    // again.
    bool update();
    // True while something moves and the loop must wake again soon.
    bool next_wake_up(double frame_time);
    // Performs the whole queue; actions pushed meanwhile wait for the next
    // performing.
    void handle_view_actions();
    void run_command(std::string_view command_id, std::optional<CommandArgument> argument);

    // "view.forward": the nearest later place that still names something of
    // the song; nothing changes when there is none.
    void go_forward();
    // "edit.select-all": everything of the note editor's clip while the
    // "editor" pane has the keyboard focus, else every clip.
    void select_all();
    // "history.bookmarks": a menu of the bookmarks, newest first, each
    // trying again from its bookmark.
    void show_bookmarks();
    // "note-input.toggle": offered to the views in name order until one
    // takes it.
    void toggle_note_input();
    // Every view lets go of the keys and pedal it holds, played at once:
    // for when their releases can no longer reach the views (the window
    // lost focus, a dialog or menu opens).
    void release_held_keys();

    // Opens the dialog the request asks for, built from its data: an open
    // menu closes and the open dialog gives way. A clip tempo without a
    // selected recording, a tempo change that is gone and crash reports
    // already asked about open nothing and change nothing.
    void open_overlay(const OverlayRequest& request);
    // Keeps the start screen and the dialogs in step with the studio: the
    // start screen gives way when a project opens (the note to self then
    // opens) and is built when none is open; a requested import report
    // opens.
    void refresh_overlay();

    // The record every view operation reads, for this frame.
    ViewModel view_context(double frame_time) const;
    // Composes one frame: the panes with their views, the bars, the offer
    // card and the drag, or the start screen; then the overlay, the menu
    // and the tooltip.
    void draw_frame(FramePainter& painter, double frame_time);

    // Fields, released in this order.
    std::unique_ptr<Studio> studio;
    layout::PaneLayout panes;
    std::map<std::string, std::unique_ptr<views::View>> views;
    std::array<std::unique_ptr<InterfaceTextField>, 2> text_fields;
    InterfacePlace place;
    PlacesHistory places_history;
    std::optional<HoverTarget> hover;
    std::optional<PointerDrag> pointer_drag;
    std::optional<SamplePreview> sample_preview;  // while a recording is dragged
    std::optional<PopupMenu> menu;
    std::optional<ShownTooltip> tooltip;  // as the last frame drew it
    std::unique_ptr<views::Dialog> dialog;
    std::unique_ptr<StartScreen> start_screen;
    std::vector<std::uint8_t> window_requests;
    std::vector<Action> actions;

    std::optional<OfferCard> offer;
    bool tooltip_pending = false;
    bool keyboard_kept = false;
    float scale = 1.0f;
    float interface_scale = 1.0f;
    Readings readings;
    render::Rect window;  // the window's rectangle, logical px
    WindowFrame window_frame;  // kept up to date by the window handler
    // The dialog whose size the last frame settled, and that size.
    const views::Dialog* settled_dialog = nullptr;
    render::Rect settled_dialog_box;
    // The key caps of the studio's bindings the views show, made by the
    // view state's gathering on first use (the bindings' own module lies
    // above this one) and lent to every view model after.
    mutable std::unique_ptr<const ShortcutLabels> shortcut_labels;

private:
    void perform(Action& action);
};

}  // namespace morvalet::studio
