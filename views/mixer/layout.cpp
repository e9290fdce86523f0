/*
 * Computes every rectangle of the mixer from the project and the view rectangle. Track strips come
 * first, in track order, starting at the view's left edge minus the clamped scroll; the master
 * strip follows them, and the meter panel sits to its right. clamp_scroll measures the content
 * with the same widths and the same track walk that strip_layouts uses, so the scroll can bring
 * the last strip or panel to the view's right edge and no further. meter_panel_layout works from
 * an already built strip list and returns a panel only when that list ends with the master strip.
 */
#include "views/mixer/layout.hpp"

#include <algorithm>
#include <cmath>

#include "model/project.hpp"

namespace morvalet::mixer {
namespace strip_geometry {

// The master counts only when its id is a key in the tracks map; an id that points at no record
// adds no master strip and no panel width.
bool has_master(const model::ProjectRecord& project) { return project.tracks.contains(project.master); }

// Walks the same ordered track list as strip_layouts and skips the master, so the width computed
// here matches the strips actually laid out.
std::size_t track_strip_count(const model::ProjectRecord& project) {
    std::size_t count = 0;
    for (const model::TrackRecord* track : model::tracks_in_order(project))
        if (track->id != project.master) ++count;
    return count;
}

}  // namespace strip_geometry

Rect StripLayout::knob_hit() const {
    if (!pan) return {};
    // Centres a 32 px square horizontally in the pan area, at its top; a pan area 68 wide at x 4
    // gives a knob at x 22.
    return {pan->x + (pan->width - 32) / 2, pan->y, 32, 32};
}

float clamp_scroll(const model::ProjectRecord& project, float view_width, float scroll) {
    // A NaN or infinite scroll becomes 0 rather than being clamped.
    if (!std::isfinite(scroll)) return 0;
    const float content = track_strip_width * static_cast<float>(strip_geometry::track_strip_count(project)) +
                          (strip_geometry::has_master(project) ? master_strip_width + meter_panel_width : 0.0f);
    // With 10 tracks and a master, the content is 760 + 84 + 196 = 1040; in an 800 px view the
    // scroll is kept within 0…240. Content narrower than the view gives a limit of 0.
    const float most = std::fmax(content - view_width, 0.0f);
    return std::fmin(std::fmax(scroll, 0.0f), most);
}

std::vector<StripLayout> strip_layouts(const model::ProjectRecord& project, Rect rect, float scroll) {
    const float x0 = rect.x - clamp_scroll(project, rect.width, scroll);
    const float y = rect.y;
    const float h = rect.height;
    // The fader gets whatever height remains after 154 px for the name, pan, buttons and label,
    // kept within 0…120. A height of 300 gives 120, and a height of 200 gives 46.
    const float fader_height = std::fmin(std::fmax(h - 154, 0.0f), 120.0f);
    // Faders and meters end 28 px above the bottom, which leaves room for the value label at h −
    // 22.
    const float top = y + h - 28 - fader_height;
    std::vector<StripLayout> strips;
    float s = x0;
    for (const model::TrackRecord* track : model::tracks_in_order(project)) {
        if (track->id == project.master) continue;
        StripLayout strip;
        strip.track = track;
        strip.strip = {s, y, track_strip_width, h};
        strip.name = {s + 4, y + 6, 68, 14};
        strip.pan = Rect{s + 4, y + 26, 68, 68};
        strip.mute = Rect{s + 16, y + 100, 20, 20};
        strip.solo = Rect{s + 40, y + 100, 20, 20};
        strip.fader = {s + 21.5f, top, 20, fader_height};
        strip.left_meter = {s + 47.5f, top, 3, fader_height};
        // The two 3 px meters sit right of the 20 px fader, with 1 px between them.
        strip.right_meter = {s + 51.5f, top, 3, fader_height};
        strip.value_label = {s + 4, y + h - 22, 68, 14};
        strips.push_back(strip);
        s += track_strip_width;
    }
    // The master strip is pushed last, at the x where the track strips end, so it closes the
    // vector whenever it exists; meter_panel_layout depends on this order.
    if (auto master = project.tracks.find(project.master); master != project.tracks.end()) {
        StripLayout strip;
        strip.track = &master->second;
        strip.kind = StripKind::Master;
        strip.strip = {s, y, master_strip_width, h};
        strip.name = {s + 4, y + 6, 76, 14};
        strip.mono = Rect{s + 32, y + 100, 20, 20};
        strip.fader = {s + 25.5f, top, 20, fader_height};
        strip.left_meter = {s + 51.5f, top, 3, fader_height};
        strip.right_meter = {s + 55.5f, top, 3, fader_height};
        strip.value_label = {s + 4, y + h - 22, 76, 14};
        strips.push_back(strip);
    }
    return strips;
}

std::optional<MeterPanelLayout> meter_panel_layout(const std::vector<StripLayout>& strips, Rect rect) {
    if (strips.empty() || strips.back().kind != StripKind::Master) return std::nullopt;
    // The panel begins at the master strip's right edge, so it scrolls together with the strips.
    const float p = strips.back().strip.right();
    const float y = rect.y;
    MeterPanelLayout panel;
    panel.panel = {p, y, meter_panel_width, rect.height};
    panel.loudness_song = {p + 12, y + 6, 172, 14};
    panel.loudness_now = {p + 12, y + 24, 172, 14};
    panel.true_peak = {p + 12, y + 42, 172, 14};
    panel.overs = {p + 12, y + 60, 172, 14};
    // The spectrum fills the space below the overs line down to 6 px above the bottom, and its
    // height is never negative.
    panel.spectrum = {p + 12, y + 86, 172, std::fmax(rect.height - 92, 0.0f)};
    return panel;
}

std::optional<MeterPanelLayout> meter_panel_layout(const model::ProjectRecord& project, Rect rect, float scroll) {
    return meter_panel_layout(strip_layouts(project, rect, scroll), rect);
}

}  // namespace morvalet::mixer
