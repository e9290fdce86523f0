#pragma once
// What the inspector pane keeps between events: the inspected track, one
// value control per knob, the segment labels, the hover and press marks of
// every button and the measurements the last draw took.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "model/object_id.hpp"
#include "model/parameter_name.hpp"
#include "model/records.hpp"
#include "playback/feeder_state.hpp"
#include "render/geometry.hpp"
#include "render/measure.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"
#include "widgets/value.hpp"

namespace morvalet::inspector {

using model::DeviceKind;
using model::ObjectId;
using model::ParameterName;
using render::Rect;

// One knob of the inspected track; the key of the control map.
struct ControlTarget {
    enum class Kind : std::uint8_t { Volume = 0, Pan = 1, Send = 2, Parameter = 3 };
    Kind kind = Kind::Volume;
    ObjectId object{};  // the send, or the device
    DeviceKind device_kind = DeviceKind::synth;
    ParameterName parameter = ParameterName::builtin("volume");  // a plug-in knob's is "p<id>"

    static ControlTarget volume() { return {Kind::Volume, {}, DeviceKind::synth, ParameterName::builtin("volume")}; }
    static ControlTarget pan() { return {Kind::Pan, {}, DeviceKind::synth, ParameterName::builtin("volume")}; }
    static ControlTarget send(ObjectId send) {
        return {Kind::Send, send, DeviceKind::synth, ParameterName::builtin("volume")};
    }
    static ControlTarget of_parameter(DeviceKind kind, ObjectId device, ParameterName name) {
        return {Kind::Parameter, device, kind, name};
    }

    // Volume, Pan, the sends by id, then parameters by device, kind and name.
    static auto key(const ControlTarget& t) {
        const bool parameter = t.kind == Kind::Parameter;
        const bool object = t.kind == Kind::Send || parameter;
        return std::make_tuple(t.kind, object ? t.object : ObjectId{},
                               parameter ? static_cast<std::uint8_t>(t.device_kind) : std::uint8_t{0},
                               parameter ? t.parameter.text() : std::string_view{});
    }
    friend bool operator==(const ControlTarget& a, const ControlTarget& b) { return key(a) == key(b); }
    friend auto operator<=>(const ControlTarget& a, const ControlTarget& b) { return key(a) <=> key(b); }

};

// The device's three heading buttons.
struct CardButtons {
    widgets::ButtonState bypass;
    widgets::ButtonState remove;
    widgets::ButtonState presets;
};

struct PluginButtons {
    widgets::ButtonState window;
    widgets::ButtonState knobs;
    widgets::ButtonState restart;
};

using ParameterKey = std::pair<ObjectId, ParameterName>;

struct InspectorState {
    std::optional<ObjectId> track;  // the track the caches below belong to
    bool gesture_open = false;      // a gesture begin was pushed and its end not yet

    struct MoveDrag {
        bool armed = false;
        ObjectId device{};
        float y = 0;
    } move;

    struct EqualizerDrag {
        bool active = false;
        ObjectId device{};
        std::size_t band = 0;
    } equalizer;

    std::optional<widgets::TextField> name_edit;
    std::vector<render::CaretStop> name_stops;  // of the drawn name, from its left edge

    std::map<ControlTarget, widgets::Knob> controls;
    std::map<ParameterKey, widgets::Segmented> choice_segments;
    std::map<ObjectId, widgets::Segmented> group_tabs;
    std::map<ObjectId, std::size_t> remembered_groups;
    std::set<std::string, std::less<>> unfolded_kinds;  // catalogue name ids
    std::map<ObjectId, feeder::PluginStatus> plugin_states;

    std::map<ObjectId, CardButtons> cards;
    std::map<ObjectId, PluginButtons> plugin_rows;
    std::map<ParameterKey, widgets::ButtonState> drop_downs;
    std::map<ParameterKey, widgets::ButtonState> toggles;
    std::map<ObjectId, widgets::ButtonState> more_buttons;

    bool link_shown = false;
    Rect link;
    widgets::ButtonState link_button;

    bool drawn = false;
    Rect last_rect;
    float scroll = 0;
    float content_height = 0;
    float instrument_name_width = 0;
    float kind_label_width = 0;
    // The track's name did not fit its field and ends in "…"; its hover
    // help then shows it whole.
    bool name_shortened = false;

    bool palette_open = false;
    widgets::ButtonState color_button;
    widgets::ButtonState instrument_button;
    widgets::ButtonState add_effect;

    bool info_shown = false;
    float info_height = 0;
};

// Forgets everything kept for the previous track: the controls, the
// per-device marks, the name edit, the palette and the scroll.
void forget_track(InspectorState& state);

}  // namespace morvalet::inspector
