// What the mixer explains under the pointer.
#include "localization/localizer.hpp"
#include "views/mixer/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::mixer {
namespace mixer_help {

using views::HoverHelp;
using views::PointerShape;

// Wraps render::Rect::contains so the hit tests below read as inside(rect, x, y). Edges count
// however Rect::contains counts them.
bool inside(const Rect& rect, float x, float y) { return render::Rect::contains(rect, x, y); }

// Takes the help by value, sets only its pointer shape and returns it. This lets a finished entry
// get the Hand or ResizeVertical cursor in one expression.
HoverHelp with_pointer(HoverHelp help, PointerShape pointer) {
    help.pointer = pointer;
    return help;
}

// Widens r by dx on each side and by dy above and below, keeping it centred. For example, {21.5,
// 152, 20, 120} grown by 5, 5 becomes {16.5, 147, 30, 130}; negative amounts shrink it.
Rect grown(const Rect& r, float dx, float dy) { return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy}; }

}  // namespace mixer_help

// Title and, when given, description are message keys passed through the localizer. Without a
// description that field keeps its default. rect is where the help is placed, and manual_anchor
// points into the manual.
views::HoverHelp help_entry_optional(const localization::Localizer& localizer, std::string_view title,
                                     std::optional<std::string_view> description, std::string_view manual_anchor,
                                     Rect rect) {
    views::HoverHelp help;
    help.title = localization::format_message(localizer, title);
    if (description) help.description = localization::format_message(localizer, *description);
    help.manual_anchor = std::string(manual_anchor);
    help.anchor = rect;
    return help;
}

// Shorthand for entries that always carry a description.
views::HoverHelp help_entry(const localization::Localizer& localizer, std::string_view title,
                            std::string_view description, std::string_view manual_anchor, Rect rect) {
    return help_entry_optional(localizer, title, description, manual_anchor, rect);
}

// Lays out the strips with the current scroll_x, as pointer() does, so the help matches the
// controls that react. The meter panel is tried first and, once it contains the point, decides
// alone. Otherwise the first strip containing the point decides. Anything else gives a default
// HoverHelp, which the tests read as no title and the Arrow pointer.
views::HoverHelp MixerView::hover_help(const views::ViewModel& model, Rect rect, float x, float y) {
    using mixer_help::grown;
    using mixer_help::inside;
    using mixer_help::with_pointer;
    using views::PointerShape;
    // Both model.localizer and model.project are dereferenced unchecked, so both must be set.
    const localization::Localizer& localizer = *model.localizer;
    const std::vector<StripLayout> layouts = strip_layouts(*model.project, rect, scroll_x);
    // The panel layout is empty when the song has no master strip, and then only the strips are
    // tried.
    if (const std::optional<MeterPanelLayout> panel = meter_panel_layout(layouts, rect);
        panel && inside(panel->panel, x, y)) {
        // One row of the panel: its rect, the title and description message keys, the manual
        // anchor and the cursor it shows.
        struct Line {
            Rect rect;
            std::string_view title;
            std::string_view description;
            std::string_view anchor;
            PointerShape pointer;
        };
        // Only the overs row gets the Hand cursor, since a press there sends mixer.forget-overs in
        // pointer().
        const Line lines[] = {
            {panel->loudness_song, "mixer-loudness-song", "mixer-loudness-song-description", "meters#meters-loudness",
             PointerShape::Arrow},
            {panel->loudness_now, "mixer-loudness-now", "mixer-loudness-now-description", "meters#meters-loudness",
             PointerShape::Arrow},
            {panel->true_peak, "mixer-true-peak", "mixer-true-peak-description", "meters#meters-true-peak",
             PointerShape::Arrow},
            {panel->overs, "mixer-overs", "mixer-overs-description", "mixer#master", PointerShape::Hand},
        };
        // The first row whose grown rect holds the point wins. The help is anchored at the row's
        // own, ungrown rect.
        for (const Line& line : lines)
            // Each line answers 2 px above and below its text.
            if (inside(grown(line.rect, 0, 2), x, y))
                return with_pointer(help_entry(localizer, line.title, line.description, line.anchor, line.rect),
                                    line.pointer);
        // The spectrum is checked only after the rows. A panel point on neither gets no help, such
        // as the test's (480, 80).
        if (inside(panel->spectrum, x, y))
            return help_entry(localizer, "mixer-spectrum", "mixer-spectrum-description", "meters#meters",
                              panel->spectrum);
        // Returning here keeps a panel point from reaching any strip.
        return {};
    }
    // Only the first strip containing the point is consulted: every path after the continue
    // returns.
    for (const StripLayout& strip : layouts) {
        if (!inside(strip.strip, x, y)) continue;
        // A name the strip showed shortened shows whole.
        if (const auto state = strips.find(strip.track->id);
            state != strips.end() && state->second.name_cut && inside(strip.name, x, y)) {
            // The name entry carries just a title and anchor: default pointer, no description, no
            // manual link. A track with no stored state in strips never gets it.
            views::HoverHelp name;
            // The master shows the localized mixer-master text rather than its track's name.
            name.title = strip.kind == StripKind::Master ? localization::format_message(localizer, "mixer-master")
                                                         : strip.track->name;
            name.anchor = strip.name;
            return name;
        }
        // The fader answers 5 px beyond its rect on every side, and that grown rect is also the
        // help's anchor.
        const Rect fader = grown(strip.fader, 5, 5);
        // The master has a mono check instead of mute, solo and pan, so *strip.mono must be set on
        // master layouts.
        if (strip.kind == StripKind::Master) {
            // The title follows model.mono, naming the state the check is in now.
            if (inside(*strip.mono, x, y))
                return with_pointer(help_entry(localizer, model.mono ? "mixer-mono-on" : "mixer-mono-off",
                                               "mixer-mono-description", "meters#meters-mono", *strip.mono),
                                    PointerShape::Hand);
            if (inside(fader, x, y))
                return with_pointer(
                    help_entry(localizer, "track-volume", "track-volume-description", "mixer#master", fader),
                    PointerShape::ResizeVertical);
            return {};
        }
        // Track layouts must carry mute, solo and pan, since all three are dereferenced. Mute and
        // solo get a title and manual anchor but no description.
        if (inside(*strip.mute, x, y))
            return with_pointer(help_entry_optional(localizer, "track-mute", std::nullopt, "tracks#mute", *strip.mute),
                                PointerShape::Hand);
        if (inside(*strip.solo, x, y))
            return with_pointer(help_entry_optional(localizer, "track-solo", std::nullopt, "tracks#solo", *strip.solo),
                                PointerShape::Hand);
        // The fader is checked before the pan. Where the grown fader overlaps the pan rect, the
        // volume help wins.
        if (inside(fader, x, y))
            return with_pointer(help_entry(localizer, "track-volume", "track-volume-description", "mixer#volume", fader),
                                PointerShape::ResizeVertical);
        if (inside(*strip.pan, x, y))
            return with_pointer(help_entry(localizer, "track-pan", "track-pan-description", "mixer#pan", *strip.pan),
                                PointerShape::ResizeVertical);
        // A point on the strip but on none of its controls gives no help, without trying later
        // strips.
        return {};
    }
    return {};
}

}  // namespace morvalet::mixer
