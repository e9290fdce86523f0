#pragma once
// The inspector pane: the first selected track's header, instrument, mix
// knobs, instrument controls, information block and chain of effect
// devices, in one scrolling column under a fixed header. It never changes
// the song: every change leaves as an action.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/inspector/readings.hpp"
#include "views/inspector/state.hpp"
#include "views/interface/view.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::render {
struct Theme;
}

namespace morvalet::inspector {

struct InspectorLayout;
struct PluginRow;

class InspectorView : public views::View {
public:
    using ReadingsSource = std::function<InspectorReadings(const views::ViewModel&)>;

    InspectorState state;
    widgets::KeptCopyClipboard clipboard;  // for the name and typed values
    ReadingsSource readings = readings_of_studio;

    explicit InspectorView(widgets::SystemClipboardConnection* connection = nullptr) : clipboard(connection) {}

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, Rect rect, float x, float y) override;
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    void hover_changed(bool hovered, views::Actions& actions) override;

    // The pane lost the keyboard focus: focus marks and typed values go, a
    // name being typed is committed.
    void focus_lost(const views::ViewModel& model, views::Actions& actions);
};

// Every control of the body after the inspector's own wheel and menu
// handling; pushes the actions of the event.
void pointer_controls(InspectorState& state, const views::ViewModel& model, const InspectorReadings& readings,
                      const views::PointerEvent& event, const model::TrackRecord& track,
                      const InspectorLayout& layout, views::Actions& actions);
// Closes the name edit; a name left after trimming is a rename.
void commit_name_edit(InspectorState& state, ObjectId track, views::Actions& actions);

// The device cards' headings, the chain's knobs, segments, displays and
// rows, the drag marker, the More buttons and the "Add effect" row.
void draw_chain(InspectorState& state, const views::ViewModel& model, const InspectorReadings& readings,
                render::Painter& painter, const InspectorLayout& layout);
void draw_plugin_row(const InspectorState& state, const render::Theme& theme, const localization::Localizer& localizer,
                     render::Painter& painter, const PluginRow& row);

// The instrument's side (true) or the effects' side of the displays, group
// tabs, drop-down rows and toggles.
void draw_device_controls(const InspectorState& state, const views::ViewModel& model,
                          const InspectorReadings& readings, render::Painter& painter, const InspectorLayout& layout,
                          bool instrument_side);

views::HoverHelp inspector_hover_help(const InspectorState& state, const views::ViewModel& model,
                                      const InspectorReadings& readings, Rect rect, float x, float y);

// The drum kit's main keys with their note names as the song's key spells
// them: "Kick C2 · Snare D2 · …".
std::string drum_keys_text(const model::ProjectRecord& song, const localization::Localizer& localizer);

// A device heading's description: what the kind does, how to move it and,
// when measured, its share of each audio block.
std::string device_heading_help(const model::DeviceRecord& device, const views::ViewModel& model,
                                const InspectorReadings& readings);
views::HoverHelp presets_help(model::DeviceKind kind, Rect rect, const localization::Localizer& localizer);

}  // namespace morvalet::inspector
