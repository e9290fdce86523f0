#pragma once
// How the arrangement divides its rectangle, maps beats to x and back,
// stacks track rows and automation lanes, spaces grid lines and bar labels,
// and tells what lies under a point. Every drawing and input routine of the
// arrangement takes its coordinates from here.
#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "model/automation.hpp"
#include "model/object_id.hpp"
#include "model/records.hpp"
#include "render/geometry.hpp"
#include "units/rational.hpp"

namespace morvalet::devices::catalogue {
struct ParameterDescription;
}

namespace morvalet::arrangement {

using model::ObjectId;
using render::Rect;

// The corner, the ruler along the top, the header column and the track area.
struct ArrangementLayout {
    Rect corner;
    Rect ruler;
    Rect headers;
    Rect tracks;

    static ArrangementLayout of(Rect view);
};

inline constexpr float default_track_height = 64;
inline constexpr float lane_height = 44;

struct TrackRow {
    ObjectId track;
    std::int64_t depth = 0;       // groups between the track and the master
    std::int64_t lane_count = 0;  // automation lanes under the track
    float top = 0;                // relative to the first row's top
    float total_height = 0;       // track_height + 44 × lane_count
    float track_height = default_track_height;
    friend bool operator==(const TrackRow&, const TrackRow&) = default;
};

using TrackHeights = std::map<ObjectId, float>;

struct LaneRect {
    model::AutomationTarget target;
    Rect rect;
    friend bool operator==(const LaneRect&, const LaneRect&) = default;
};

enum class HeaderPart : std::uint8_t { Background, Mute, Solo, Arm, Volume, ResizeEdge, Name };
enum class ClipPart : std::uint8_t { LeftEdge, RightEdge, FadeInHandle, FadeOutHandle, LevelLine, Body };

struct ArrangementHit {
    struct AddTrackButton {
        friend bool operator==(const AddTrackButton&, const AddTrackButton&) = default;
    };
    struct RulerUpper {
        friend bool operator==(const RulerUpper&, const RulerUpper&) = default;
    };
    struct RulerLower {
        friend bool operator==(const RulerLower&, const RulerLower&) = default;
    };
    struct TrackHeader {
        ObjectId track;
        HeaderPart part = HeaderPart::Background;
        friend bool operator==(const TrackHeader&, const TrackHeader&) = default;
    };
    struct Clip {
        ObjectId clip;
        ClipPart part = ClipPart::Body;
        friend bool operator==(const Clip&, const Clip&) = default;
    };
    struct TrackLane {
        ObjectId track;
        friend bool operator==(const TrackLane&, const TrackLane&) = default;
    };
    struct TrackLaneBottom {
        ObjectId track;
        friend bool operator==(const TrackLaneBottom&, const TrackLaneBottom&) = default;
    };
    struct Nothing {
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    std::variant<AddTrackButton, RulerUpper, RulerLower, TrackHeader, Clip, TrackLane, TrackLaneBottom, Nothing> value;
    friend bool operator==(const ArrangementHit&, const ArrangementHit&) = default;
};

// tracks.x + beats × pixels_per_beat − scroll_x; the product is rounded to
// float before the sum so every caller lands on the same pixel.
float x_of_beat(double beats, Rect tracks, float scroll_x, float pixels_per_beat);

// The exact position under x: a multiple of `grid_step` when one is given,
// else on the 1/960-beat grid; never before 0. None when the position does
// not fit the exact form.
std::optional<units::Rational> beat_at_x(float pixels_per_beat, float scroll_x, float tracks_x, float x,
                                         std::optional<units::Rational> grid_step);

// A raw position b in beats (negative taken as 0) as an exact one: whole
// steps of `step` when given, else 1/960 beats; none when it does not fit.
std::optional<units::Rational> snap(double beats, std::optional<units::Rational> step);

std::vector<TrackRow> track_rows(const model::ProjectRecord& song, const TrackHeights& track_heights);

// The targets shown under a track, in lane order: its volume, its pan, then
// its devices' parameters in catalogue order; only those with a curve.
std::vector<model::AutomationTarget> automation_lanes(const model::ProjectRecord& song, ObjectId track);

std::vector<LaneRect> visible_lanes(const model::ProjectRecord& song, const ArrangementLayout& layout,
                                    const std::vector<TrackRow>& rows, float scroll_y);

// The value a y inside a lane stands for; 6 px are kept free at either end.
double lane_value_at_y(const devices::catalogue::ParameterDescription& description, float lane_top, float lane_height,
                       float y);
// The inverse for drawing: the height fraction 0…1 of a value.
double lane_fraction_of(const devices::catalogue::ParameterDescription& description, double value);

// Grid lines in beats, at least 12 px apart.
double grid_line_step(const model::TimeSignatureRecord& signature, float pixels_per_beat);
// Bars between two labelled bars: the smallest power of two giving 40 px.
std::int64_t bar_label_step(double bar_beats, float pixels_per_beat);
double bar_beats(const model::TimeSignatureRecord& signature);

ArrangementHit hit_test(const model::ProjectRecord& song, const std::vector<TrackRow>& rows, Rect view,
                        float pixels_per_beat, float scroll_x, float scroll_y, float x, float y);

// A clip's geometry in the track area, shared by drawing and the hit test.
struct ClipBox {
    float cx = 0;
    float cw = 0;
    float top = 0;        // of the box
    float height = 0;     // ch
    float strip = 0;      // sh
    float body_top = 0;
    float body_height = 0;  // bh
    Rect box() const { return {cx, top, cw, height}; }
    Rect strip_rect() const { return {cx, top, cw, strip}; }
    Rect body() const { return {cx, body_top, cw, body_height}; }
};

ClipBox clip_box(double start, double end, float row_top, float track_height, Rect tracks, float scroll_x,
                 float pixels_per_beat);

// The x of the two fade handles and the y of the gain line of an audio clip.
float fade_in_handle_x(const model::ClipRecord& clip, const ClipBox& box, float pixels_per_beat);
float fade_out_handle_x(const model::ClipRecord& clip, const ClipBox& box, float pixels_per_beat);
float gain_line_y(float gain, const ClipBox& box);

// A wheel turn of `wheel_dy` with the zoom modifier: the zoom stays within
// 2 … 640 and the beat under the pointer stays under it unless the scroll
// would go negative. A factor that is not a usable number changes nothing.
void zoom_around(float& pixels_per_beat, float& scroll_x, float wheel_dy, float pointer_x, Rect tracks);
// Keeps both scrolls within the song (16 bars past its end) and the rows
// (40 px past the last).
void limit_scroll(float& scroll_x, float& scroll_y, float pixels_per_beat, const model::ProjectRecord& song,
                  const std::vector<TrackRow>& rows, Rect tracks);

}  // namespace morvalet::arrangement
