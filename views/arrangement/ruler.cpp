/*
 * Paints the arrangement's ruler and its playhead. draw_ruler fills the ruler, then, inside a clip
 * to it, draws bar ticks with their numbers, the marker and tempo tags and the loop bar, and ends
 * with a border on the ruler's bottom row. marker_tags and tempo_tags both place their tags
 * through tag_rect, so a tag's x follows the same zoom and scroll as the ticks. draw_playhead
 * needs only the layout, zoom, scroll and playback state.
 */
#include "views/arrangement/ruler.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/painter.hpp"
#include "views/arrangement/colors.hpp"
#include "views/arrangement/view.hpp"
#include "views/number_label.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using render::Color;
using render::Painter;

// Tags start 19 px below the ruler's top and leave its last pixel row free: in a 36 px ruler from
// x 176 at 22 px per beat, with no scroll, a tag at beat 4 is at x 264, y 19, and is 16 px high.
Rect tag_rect(units::Rational at, float width, Rect ruler, float pixels_per_beat, float scroll_x) {
    return {x_of_beat(rational::to_beats(at), ruler, scroll_x, pixels_per_beat), ruler.y + 19, width,
            ruler.height - 20};
}

// A rounded raised box, a square 2 px stripe in the mark colour on its left edge, and the label
// set 6 px in from that edge.
void draw_tag(Painter& painter, const render::Theme& theme, Rect tag, Color mark, std::string_view label) {
    painter.fill_rect(tag, theme.surface_raised, 2);
    painter.fill_rect({tag.x, tag.y, 2, tag.height}, mark, 0);
    painter.draw_text(label, {tag.x + 6, tag.y, tag.width - 6, tag.height}, render::TextStyle::Ui, theme.text_primary,
                      theme.text_caption);
}

}  // namespace

// Values within 1e-9 of a whole number print as that number, so 120.0000000001 reads "120"; all
// others round to two places, so 60.126 gives "60.13".
std::string tempo_change_text(double tempo) {
    if (std::fabs(tempo - std::round(tempo)) <= 1e-9) return fmt::format("{}", std::round(tempo));
    return fmt::format("{:.2f}", tempo);
}

std::vector<MarkerTag> marker_tags(const model::ProjectRecord& song, Rect ruler, float pixels_per_beat,
                                   float scroll_x) {
    std::vector<MarkerTag> tags;
    for (const model::Marker* marker : model::markers_in_order(song)) {
        // The width counts code points, not bytes, at 6.5 px each plus 12: a ten-character name
        // with two accented letters is 10 × 6.5 + 12 = 77 px.
        const float width = static_cast<float>(base::code_point_count(marker->name)) * 6.5f + 12;
        tags.push_back({marker, tag_rect(marker->at, width, ruler, pixels_per_beat, scroll_x)});
    }
    return tags;
}

std::vector<TempoTag> tempo_tags(const model::ProjectRecord& song, Rect ruler, float pixels_per_beat, float scroll_x) {
    std::vector<TempoTag> tags;
    for (const model::TempoChange& change : tempo_map::changes_in_order(song.tempo_map)) {
        // Leaves room for four characters beyond the number: "120" is (3 + 4) × 6.5 + 12 = 57.5
        // px, and "97.50" is 70.5 px.
        const float width = static_cast<float>(tempo_change_text(change.tempo).size() + 4) * 6.5f + 12;
        tags.push_back({change, tag_rect(change.at, width, ruler, pixels_per_beat, scroll_x)});
    }
    return tags;
}

void draw_ruler(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                const ArrangementLayout& layout) {
    const model::ProjectRecord& song = *model.project;
    const render::Theme& theme = model.theme;
    const Rect& r = layout.ruler;
    const float ppb = view.pixels_per_beat;
    painter.fill_rect(r, theme.surface_panel, 0);
    {
        render::ClipScope scope(painter, r);
        const double bar = bar_beats(song.time_signature);
        // Only bars whose index is a multiple of k get a tick and a number; the other bars are
        // still stepped over so that x stays exact.
        const std::int64_t k = bar_label_step(bar, ppb);
        // A zoom no view state reaches (0, NaN) would put every bar on one x
        // and never end the loop; it draws no ticks.
        const double first = std::max(std::floor(static_cast<double>(view.scroll_x) / ppb / bar), 0.0);
        // first is clamped at 0, so a negative scroll starts at bar 1: a scroll of −48 at 22 px
        // per beat gives floor(−0.55) = −1, which becomes 0. The 1e15 bound keeps it inside the
        // int64 range that the loop casts it to.
        const bool drawable = ppb > 0 && std::isfinite(ppb) && first < 1e15;
        for (auto i = static_cast<std::int64_t>(drawable ? first : 0); drawable; ++i) {
            const float x = x_of_beat(static_cast<double>(i) * bar, r, view.scroll_x, ppb);
            if (!(x <= r.right())) break;
            if (i % k != 0) continue;
            // Every fourth numbered tick takes the stronger panel border. Bar index i is labelled
            // i + 1, so the first bar reads 1.
            painter.fill_rect({x, r.y + 18, 1, r.height - 18}, i % (4 * k) == 0 ? theme.border_panel : theme.border_subtle,
                              0);
            views::draw_number_label(painter, theme, i + 1, {x + 5, r.y + 19, 40, r.height - 18}, r.right());
        }

        for (const MarkerTag& tag : marker_tags(song, r, ppb, view.scroll_x))
            draw_tag(painter, theme, tag.tag, theme.text_secondary, tag.marker->name);
        for (const TempoTag& tag : tempo_tags(song, r, ppb, view.scroll_x))
            draw_tag(painter, theme, tag.tag, theme.accent,
                     localization::format_message(*model.localizer, "tempo-change-tag",
                                                  {{"tempo", tempo_change_text(tag.change.tempo)}}));

        const float xs = x_of_beat(rational::to_beats(song.loop_range.start), r, view.scroll_x, ppb);
        const float xe = x_of_beat(rational::to_beats(song.loop_range.end), r, view.scroll_x, ppb);
        // A zero-length loop still shows as a 1 px bar.
        const Rect loop{xs, r.y + 5, std::max(xe - xs, 1.0f), 8};
        const Color cap = song.loop_enabled ? theme.accent : theme.border_strong;
        painter.fill_rect(loop, song.loop_enabled ? theme.surface_active : with_alpha(theme.surface_hover, 0.6f), 2);
        // Each cap is the bar's own rounded shape seen through a 3 px window,
        // so the ends keep the bar's corners.
        for (float cap_x : {xs, xs + loop.width - 3}) {
            render::ClipScope cap_scope(painter, {cap_x, r.y + 5, 3, 8});
            painter.fill_rect(loop, cap, 2);
        }
    }
    painter.fill_rect({r.x, r.y + r.height - 1, r.width, 1}, theme.border_panel, 0);
}

void draw_playhead(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                   const ArrangementLayout& layout) {
    const Rect& tracks = layout.tracks;
    const float x = x_of_beat(model.playback.position, tracks, view.scroll_x, view.pixels_per_beat);
    if (!(tracks.x <= x && x <= tracks.right())) return;
    // At position 0 and stopped, the playhead is idle: it takes the tertiary text colour and gets
    // no line, only the cap.
    const bool active = model.playback.position > 0 || model.playback.playing;
    const Color color = active ? model.theme.accent : model.theme.text_tertiary;
    const float y = layout.ruler.y;
    const float h = layout.ruler.height + tracks.height;
    // The clip runs from the ruler's top to the track area's bottom but covers only the track
    // area's width, so a cap near its left edge is cut there.
    render::ClipScope scope(painter, {tracks.x, y, tracks.width, h});
    if (active) painter.fill_rect({x, y, 1, h}, color, 0);
    // Five rows that narrow by 2 px each, from 9 px wide down to 1, centred on x. At x 176, row 0
    // spans 172 to 181 and row 4 is the single pixel at 176.
    for (int row = 0; row < 5; ++row) {
        const auto inset = static_cast<float>(4 - row);
        painter.fill_rect({x - inset, y + static_cast<float>(row), 2 * inset + 1, 1}, color, 0);
    }
}

}  // namespace morvalet::arrangement
