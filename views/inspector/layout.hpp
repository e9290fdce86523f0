#pragma once
// Where everything of the inspector sits, computed afresh for every draw,
// pointer event, key and hover from the pane's rectangle, the song and the
// inspector's state. Pure: it draws nothing and pushes nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/catalogue/description.hpp"
#include "views/inspector/state.hpp"

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::inspector {

struct KnobCell {
    ControlTarget target;
    Rect rect;
};

struct ParameterRow {
    ObjectId device{};
    ParameterName parameter = ParameterName::builtin("volume");
    Rect rect;
};

struct DisplayArea {
    ObjectId device{};
    const devices::catalogue::MeterDescription* meter = nullptr;
    Rect rect;
};

struct GroupTabs {
    ObjectId device{};
    Rect rect;
};

struct MoreButton {
    std::string_view kind_id;  // the kind's catalogue name id
    ObjectId device{};
    Rect rect;
};

struct DeviceCard {
    ObjectId device{};
    Rect heading;  // full width, from the card's top to its heading line's bottom
    Rect bypass;
    Rect remove;
    float bottom = 0;
    bool has_presets = false;
    Rect presets;
};

struct PluginRow {
    ObjectId device{};
    Rect window;
    Rect knobs;
    bool status_shown = false;
    Rect status;
    bool restart_shown = false;
    Rect restart;
};

struct ColourSwatch {
    std::uint8_t colour = 0;
    Rect rect;
};

struct InspectorLayout {
    std::vector<KnobCell> knobs;
    std::vector<ParameterRow> segmented_rows;
    std::vector<DisplayArea> displays;
    std::vector<GroupTabs> group_tabs;
    std::vector<ParameterRow> drop_down_rows;
    std::vector<ParameterRow> toggle_rows;
    std::vector<MoreButton> more_buttons;
    std::vector<DeviceCard> device_cards;
    std::vector<PluginRow> plugin_rows;
    Rect palette;
    std::optional<std::vector<ColourSwatch>> palette_swatches;
    Rect color_button;
    Rect name_field;
    Rect add_effect;
    std::optional<Rect> instrument_row;
    std::optional<Rect> instrument_button;
    std::optional<Rect> instrument_heading;
    float mix_end = 0;
    float info_top = 0;
    float info_left = 0;
    float info_width = 0;
    float content_left = 0;  // the content's left edge and width
    float content_width = 0;
};

// Parameters a person seldom needs, shown only once the device's "More" is
// open: those whose lowest value switches their function off.
bool is_folded(const devices::catalogue::ParameterDescription& parameter);

InspectorLayout layout(const InspectorState& state, const model::ProjectRecord& song, ObjectId track, Rect rect);

}  // namespace morvalet::inspector
