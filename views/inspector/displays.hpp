#pragma once
// The device displays inside the inspector: gain-reduction meters, the
// equaliser's picture with its draggable band points, and the geometry both
// the drawing and the dragging share.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "views/inspector/state.hpp"
#include "views/interface/view.hpp"

namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::inspector {

struct InspectorLayout;

// 20 Hz at the left edge (0) to 20 kHz at the right (1).
float frequency_position(double hertz);
// The larger magnitude of band 1's gain range, or 18.
double equalizer_gain_range();

struct BandPoint {
    double frequency = 0;
    double gain = 0;  // 0 for the cut shapes, which have none
    bool on = false;
};
std::optional<BandPoint> eq_band_point(const model::DeviceRecord& device, std::size_t band);
// The band's frequency, and its gain unless its shape is a cut, for the
// pointer at (x, y) over the display.
std::vector<std::pair<ParameterName, double>> eq_band_values_at(Rect display, double range,
                                                                const model::DeviceRecord& device, std::size_t band,
                                                                float x, float y);

// What a drop-down row reads: the chosen option's words, the track a source
// listens to ("A removed track" in the warning colour once it is gone), or
// "Nothing".
struct RowValue {
    std::string text;
    bool warning = false;
};
RowValue drop_down_value(const model::ProjectRecord& song, const localization::Localizer& localizer,
                         const model::DeviceRecord& device, const ParameterName& parameter);

void draw_reduction_meter(render::Painter& painter, const render::Theme& theme, Rect rect, std::optional<float> reading);

// The equaliser point drag; true when the event belonged to it.
bool equalizer_pointer(InspectorState& state, const views::ViewModel& model, const views::PointerEvent& event,
                       const InspectorLayout& layout, views::Actions& actions);

}  // namespace morvalet::inspector
