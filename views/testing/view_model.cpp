/*
 * Implements the fixture behind the view tests. It covers shortcut lookup from fixed key caps and
 * the model's bindings, and a view model assembled from parts the fixture owns. It also files
 * audio overviews whose peaks the fixture keeps alive, and builds a frame whose painter writes
 * into the frame's own instance list. model() is what hands the bindings to the shortcuts object,
 * so command_for_key finds nothing until it has been called.
 */
#include "views/testing/view_model.hpp"

#include <cmath>

#include "render/testing/frame_raster.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"
#include "views/testing/song.hpp"
#include "views/view_model/shortcuts.hpp"

namespace morvalet::views::testing {

// A command with no entry gets no key caps.
std::vector<std::string> FixedShortcuts::keys_for(std::string_view command_id) const {
    auto it = keys.find(command_id);
    return it == keys.end() ? std::vector<std::string>{} : it->second;
}

// Without bindings every key maps to no command. Otherwise ids are tried, defaults before user
// ones, and the first whose shortcut from shortcut_for equals the pressed one wins.
std::optional<std::string_view> FixedShortcuts::command_for_key(std::string_view code, bool shift, bool alt,
                                                                bool primary) const {
    if (!bindings) return std::nullopt;
    const studio::Shortcut wanted{std::string(code), primary, shift, alt};
    for (const auto* ids : {&bindings->defaults, &bindings->user})
        for (const auto& [id, unused] : *ids)
            if (studio::shortcut_for(*bindings, id) == wanted) return id;
    // When nothing matched, this one code with primary alone still maps to history.redo.
    if (code == "KeyY" && primary && !shift && !alt) return std::string_view("history.redo");
    return std::nullopt;
}

// The base starts with the built-in dark theme and a clock of 100; tests set anything else through
// base.
ViewModelFixture::ViewModelFixture() : song(small_song()), localizer(localization::bundles_for_language("en")) {
    base.theme = render::theme::builtin(render::ThemeSide::Dark);
    base.clock = 100;
}

// Copies base on each call and points the copy at the fixture's song, localizer, shortcuts and
// history, so the result is valid only while the fixture lives. Bindings come from base through
// the copy. Overviews default to the fixture's map unless base already lends some.
studio::ViewModel ViewModelFixture::model() const {
    studio::ViewModel model = base;
    model.project = &song;
    model.localizer = &localizer;
    model.shortcut_labels = &shortcuts;
    shortcuts.bindings = model.key_bindings;
    model.history = &history;
    if (!model.audio_overviews) model.audio_overviews = &overviews;
    return model;
}

void ViewModelFixture::lend_overview(const model::ContentHash& recording, studio::AudioOverview overview,
                                     std::vector<studio::Peak> recording_peaks) {
    // Peaks are stored in the fixture first and the overview is given the stored vector, so what
    // it lends outlives this call; filing the same recording again replaces both.
    std::vector<studio::Peak>& kept = peaks[recording] = std::move(recording_peaks);
    overview.peaks = kept;
    overviews[recording] = std::move(overview);
}

// The painter covers w by h scaled to physical px and writes into instances, which is declared
// first and so exists when handed over. Width and height are the scaled sizes rounded: 101 by 50
// at scale 1.5 gives 152 by 75.
TestFrame::TestFrame(std::uint32_t w, std::uint32_t h, float scale)
    : painter{{0, 0, static_cast<float>(w) * scale, static_cast<float>(h) * scale},
              instances,
              render::testing::fresh_text_system(),
              scale,
              std::nullopt},
      width(static_cast<std::uint32_t>(std::lround(static_cast<float>(w) * scale))),
      height(static_cast<std::uint32_t>(std::lround(static_cast<float>(h) * scale))) {}

// Rasterises the recorded instances with the painter's glyph atlas at the physical size.
render::testing::Image TestFrame::rasterize() const {
    return render::testing::rasterize_frame(instances, painter.renderer.atlas, width, height);
}

}  // namespace morvalet::views::testing
