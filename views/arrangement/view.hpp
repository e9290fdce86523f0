#pragma once
// The arrangement: the song as track rows along a time axis, with the
// header column, the ruler and the track area. The record keeps only the
// view's own state between frames; everything else is read from the view
// model each frame.
#include <optional>
#include <utility>
#include <vector>
#include <variant>

#include "commands/clipboard.hpp"
#include "model/object_id.hpp"
#include "views/arrangement/geometry.hpp"
#include "views/interface/view.hpp"
#include "views/view_model/selection.hpp"
#include "widgets/clipboard.hpp"
#include "widgets/text_field.hpp"
#include "widgets/value.hpp"

namespace morvalet::studio {
struct Playback;
}

namespace morvalet::arrangement {

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The gestures a press starts; `started` says the drag passed its threshold
// and its gesture is open.
struct ScrubDrag {};
struct LoopRangeDrag {
    double anchor = 0;  // beats, not snapped
    bool started = false;
};
// A press on empty lane space: a seek at the release, or a marquee once it
// moves 3 px.
struct PendingClick {
    std::optional<ObjectId> track;
    Point press;
};
// A rubber band over the track area, in view coordinates.
struct MarqueeDrag {
    Point start;
    Point current;
    studio::IdSet base_clips;  // kept selected whatever the band covers
};
struct MoveClipsDrag {
    std::optional<studio::Selection> pending_selection;  // applied at a release without a drag
    std::vector<ObjectId> clips;
    std::optional<std::vector<command::CopiedClip>> copies;  // what an Alt drag pastes
    Point press;
    units::Rational anchor_start;  // of the pressed clip
    std::size_t anchor_row = 0;
    units::Rational min_start;
    std::size_t first_row = 0;
    bool single_track = true;
    bool started = false;
    bool copying = false;
};
struct TrimStartDrag {
    ObjectId clip;
    units::Rational start;
    float press_x = 0;
    bool started = false;
};
struct TrimEndDrag {
    ObjectId clip;
    units::Rational clip_start;
    double end = 0;  // beats
    float press_x = 0;
    bool started = false;
};
struct FadeDrag {
    ObjectId clip;
    double length = 0;  // the fade's beats at the press
    float press_x = 0;
    bool fade_out = false;
    bool started = false;
};
struct MoveTempoChangeDrag {
    ObjectId tempo_change;
    float press_x = 0;
    bool started = false;
};
struct ClipLevelDrag {
    ObjectId clip;
    float clip_x = 0;
    float body_top = 0;
    float clip_width = 0;
    float body_height = 0;
    bool started = false;
};
struct ResizeTrackDrag {
    ObjectId track;
    float press_y = 0;
    float start_height = default_track_height;
};
// A track's volume dragged in its header; the headers show the control's
// value meanwhile.
struct VolumeDrag {
    widgets::ValueControl control;
    ObjectId track;
};
struct HeaderButtonPress {
    ObjectId track;
    HeaderPart part = HeaderPart::Mute;
};

using ArrangementDrag =
    std::variant<ScrubDrag, LoopRangeDrag, PendingClick, MarqueeDrag, MoveClipsDrag, TrimStartDrag, TrimEndDrag,
                 FadeDrag, MoveTempoChangeDrag, ClipLevelDrag, ResizeTrackDrag, VolumeDrag, HeaderButtonPress>;

// The automation point being dragged and the lane it was in at the press.
struct PointDrag {
    model::AutomationTarget target;
    ObjectId point;
    Rect lane;
};

class ArrangementView : public views::View {
public:
    // `connection` is the desktop clipboard the rename field copies to and
    // pastes from; without one the field keeps its own copy.
    explicit ArrangementView(widgets::SystemClipboardConnection* connection = nullptr) : clipboard(connection) {}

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
    std::optional<PointDrag> point_drag;
    widgets::KeptCopyClipboard clipboard;

    // Pages the view when the playhead crossed the track area's right edge
    // since the previous frame.
    void follow_playhead(const studio::Playback& playback, Rect tracks);

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    bool ime(const views::ViewModel& model, const views::TextInput& input, views::Actions& actions) override;
    void hover_changed(bool hovered, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, Rect rect, float x, float y) override;
    std::optional<views::DropTarget> drop_target(const views::ViewModel& model, Rect rect, float x, float y) override;
    // While a take is recorded its box grows with the playhead and its
    // waveform with every pass, so each frame differs from the last.
    bool animating(const views::ViewModel& model, double now) override;

    // Renames the track with the field's text when it survives trimming, and
    // closes the field either way.
    void commit_rename(views::Actions& actions);
    std::optional<views::ViewPlace> saved_place() override;
    void restore_place(const views::ViewPlace& place) override;
};

}  // namespace morvalet::arrangement
