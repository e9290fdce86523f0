#pragma once
// The knobs of the inspected track and the records behind them: which
// controls a track has, their ranges, labels and reset values, and the
// refresh that keeps the inspector's caches in step with the song.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/catalogue/kind.hpp"
#include "views/inspector/state.hpp"

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::studio {
struct ViewModel;
}
namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::inspector {

struct InspectorReadings;

// The song's kind numbers are the catalogue's.
inline devices::catalogue::DeviceKind catalogue_kind(DeviceKind kind) {
    return static_cast<devices::catalogue::DeviceKind>(kind);
}

struct UnitRange {
    double min = 0;
    double max = 1;
    double default_value = 0;  // already within min … max
    widgets::ValueScale scale = widgets::ValueScale::Linear;
};

// Volume, Pan, the sends, then each device's continuous parameters (or a
// plug-in's shown knobs) in chain order.
std::vector<ControlTarget> controls_of_track(const model::ProjectRecord& song, ObjectId track);
// The sends leaving the track, ordered stably by where their destination
// stands in the song's track order (a missing destination first).
std::vector<ObjectId> sends_of_track(const model::ProjectRecord& song, ObjectId track);
// The face's knobs when it lists any, else the plug-in's first 24.
std::vector<std::uint32_t> plugin_knob_ids(const model::DeviceRecord& device);
// The distinct group ids of the kind's parameters, in first appearance.
std::vector<std::string_view> parameter_groups(DeviceKind kind);
std::string device_title(const model::DeviceRecord& device, const localization::Localizer& localizer);
// A device of the track shown as a card: an effect kind, or a plug-in that
// plays no notes.
bool is_chain_device(const model::DeviceRecord& device);

// None when the range would not be valid.
std::optional<UnitRange> unit_range(const ControlTarget& target, const model::ProjectRecord& song, double reset);
std::string control_label(const ControlTarget& target, const model::ProjectRecord& song,
                          const localization::Localizer& localizer);

struct ChainRow {
    ObjectId device{};
    float top = 0;
    float bottom = 0;
};
// The rows other than the dragged one whose middle lies above `y`.
std::vector<ChainRow> devices_before(const std::vector<ChainRow>& rows, ObjectId dragged, float y);

// Brings the control map and the per-device caches in step with the song
// and the track; draws nothing and pushes nothing.
void refresh(InspectorState& state, const studio::ViewModel& model, const InspectorReadings& readings,
             const model::TrackRecord& track);

// The inspected track: the lowest selected id, when it is a track.
const model::TrackRecord* inspected_track(const studio::ViewModel& model);

// A heading: the text and a rule to the right edge.
void draw_section_heading(render::Painter& painter, const render::Theme& theme, Rect rect, std::string_view text);
// The heading with the device's load share right-aligned beside it.
void draw_row_caption(render::Painter& painter, const render::Theme& theme, const localization::Localizer& localizer,
                      Rect rect, std::string_view text, const InspectorReadings& readings, ObjectId device);

}  // namespace morvalet::inspector
