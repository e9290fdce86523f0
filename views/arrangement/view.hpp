#pragma once
// The arrangement: the song as track rows along a time axis, with the
// header column, the ruler and the track area. The record keeps only the
// view's own state between frames; everything else is read from the view
// model each frame.
#include <optional>
#include <utility>
#include <variant>

#include "model/object_id.hpp"
#include "views/arrangement/geometry.hpp"
#include "views/interface/view.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::studio {
struct Playback;
}

namespace morvalet::arrangement {

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A rubber band over the track area, in view coordinates.
struct MarqueeDrag {
    Point start;
    Point current;
};

// A track's volume dragged in its header.
struct HeaderVolumeDrag {
    ObjectId track;
    float volume = 0;  // dB being set
};

using ArrangementDrag = std::variant<MarqueeDrag, HeaderVolumeDrag>;

class ArrangementView : public views::View {
public:
    float pixels_per_beat = 22;  // within 2 … 640
    float scroll_x = 0;          // px of the time axis left of the track area
    float scroll_y = 0;          // px of the rows above the track area
    TrackHeights track_heights;  // a track not in it is 64 px high
    std::optional<double> last_play_position;  // beats, seen by the previous draw while playing
    std::optional<Point> hover_point;
    // The track whose name is being edited and the field editing it; both
    // are set together or neither.
    std::optional<ObjectId> rename_track;
    std::optional<widgets::TextField> rename_field;
    std::optional<ArrangementDrag> drag;
    std::optional<ObjectId> point_drag;  // the automation point dragged

    // Pages the view when the playhead crossed the track area's right edge
    // since the previous frame.
    void follow_playhead(const studio::Playback& playback, Rect tracks);

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    std::optional<views::ViewPlace> saved_place() override;
    void restore_place(const views::ViewPlace& place) override;
};

}  // namespace morvalet::arrangement
