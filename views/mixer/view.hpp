#pragma once
// The mixer: one strip per track in track order (pan knob, mute and solo,
// fader and meters), the master strip with its mono check, and the meter
// panel beside it. Volume and pan drags are gestures, buttons single
// edits or commands; the view never changes the song itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/object_id.hpp"
#include "model/records.hpp"
#include "render/geometry.hpp"
#include "render/icon.hpp"
#include "views/interface/view.hpp"
#include "views/mixer/layout.hpp"
#include "views/mixer/meter.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/value.hpp"

namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::render {
struct Theme;
}

namespace morvalet::mixer {

using model::ObjectId;

inline constexpr double volume_floor_db = -60;
inline constexpr double volume_top_db = 6;

struct StripState {
    ChannelMeter left;
    ChannelMeter right;
    widgets::Knob pan;             // −1 … 1, track strips only
    widgets::ValueControl volume;  // −60 … 6 dB, drawn as a fader
    widgets::ButtonState mute;     // track strips only
    widgets::ButtonState solo;     // track strips only
    widgets::ButtonState mono;     // the master strip only
    bool name_cut = false;         // the last frame showed the name shortened
};

class MixerView : public views::View {
public:
    std::map<ObjectId, StripState> strips;  // by track; dropped when its track is no longer shown
    float scroll_x = 0;                     // logical px scrolled right
    widgets::KeptCopyClipboard clipboard;   // for the typed-value fields

    explicit MixerView(widgets::SystemClipboardConnection* connection = nullptr) : clipboard(connection) {}

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, Rect rect, float x, float y) override;
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    void hover_changed(bool hovered, views::Actions& actions) override;
    bool animating(const views::ViewModel& model, double now) override;
};

// The track's strip state, made when missing. Its fader and knob follow the
// song unless held, dragged or typed into.
StripState& strip_state(MixerView& view, const localization::Localizer& localizer, const model::TrackRecord& track);

// A 20 px button with a 12 px icon: filled with `on` when given, else
// outlined, lighter when hovered.
void draw_toggle_button(render::Painter& painter, const render::Theme& theme, Rect rect, const render::Icon& icon,
                        std::optional<render::Color> on, bool hovered, render::Color hovered_icon);

// A control's event as actions: drags as gesture steps, a set value as one
// edit. Values outside the control's range are not pushed.
void push_pan_result(widgets::ValueEvent event, ObjectId track, views::Actions& actions, double value);
void push_volume_result(widgets::ValueEvent event, ObjectId track, views::Actions& actions, double value);

// "-6.0 dB", "-∞ dB" at the floor, empty outside what a volume can be.
std::string volume_text(double db);

views::HoverHelp help_entry(const localization::Localizer& localizer, std::string_view title,
                            std::string_view description, std::string_view manual_anchor, Rect rect);
views::HoverHelp help_entry_optional(const localization::Localizer& localizer, std::string_view title,
                                     std::optional<std::string_view> description, std::string_view manual_anchor,
                                     Rect rect);

}  // namespace morvalet::mixer
