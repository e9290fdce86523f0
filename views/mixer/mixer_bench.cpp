// One frame of the mixer on one core: 64 track strips and the master, every
// meter moving, the glyph cache warm.
#include <benchmark/benchmark.h>

#include <cmath>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/painter.hpp"
#include "render/text_system.hpp"
#include "render/theme.hpp"
#include "views/mixer/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::mixer {
namespace mixer_bench {

// Builds a new project and adds 64 tracks to it. Colours cycle through 12 values, volumes run from
// 0 down to −19 dB, and pans step from −1 to 1 in quarters.
struct SixtyFourTracks {
    model::ProjectRecord song;
    localization::Localizer localizer = localization::bundles_for_language("en");
    studio::ViewModel model;

    SixtyFourTracks() {
        model::IdAllocator ids{1, 1};
        song = *model::new_project(ids);
        std::optional<model::OrderKey> last;
        for (std::uint64_t t = 0; t < 64; ++t) {
            const model::ObjectId track{1, 1000 + t};
            // Each order key comes after the previous one, so the tracks stay in creation order.
            model::OrderKey order = order_key::between(last, std::nullopt);
            last = order;
            model::TrackRecord record{track, song.master, order, "Track " + std::to_string(t),
                                      static_cast<model::TrackColor>(t % 12), {}};
            record.mixer.volume = -static_cast<float>(t % 20);
            // t % 9 of 0 gives −1, 4 gives 0, and 8 gives 1.
            record.mixer.pan = static_cast<float>(t % 9) / 4 - 1;
            song.tracks.emplace(track, std::move(record));
        }
        model.project = &song;
        model.localizer = &localizer;
        model.theme = render::theme::builtin(render::ThemeSide::Dark);
        model.spectrum.assign(96, -30);
        model.loudness_song = -14;
        model.loudness_now = -12;
        model.true_peak = -1.5f;
    }

    // Levels that change every frame, so every meter moves.
    void advance(std::uint64_t frame) {
        // The clock advances 1/60 s per frame, so the meters fall as they would at 60 frames a
        // second.
        model.clock = static_cast<double>(frame) / 60;
        for (const auto& [id, track] : song.tracks) {
            // The level swings between 0.05 and 0.95, and the phase is offset by each id's
            // sequence, so neighbouring tracks differ every frame.
            const float level = 0.5f + 0.45f * std::sin(static_cast<float>(frame + id.sequence) * 0.1f);
            model.track_levels[id] = {level, level * 0.9f};
        }
        model.master_levels = {0.8f, 0.7f};
        for (std::size_t band = 0; band < model.spectrum.size(); ++band)
            model.spectrum[band] = -60 + 40 * std::fabs(std::sin(static_cast<float>(frame + band) * 0.05f));
    }
};

render::TextSystem& text_system() {
    // Kept in a function-local static so the glyph cache it holds outlasts each call of frame.
    static render::TextSystem system;
    return system;
}

void frame(benchmark::State& state, float width) {
    SixtyFourTracks large;
    MixerView view;
    std::vector<render::Instance> instances;
    // Reserved up front so the vector does not grow during the timed loop.
    instances.reserve(1 << 16);
    const render::Rect rect{0, 0, width, 400};
    std::uint64_t frame = 0;
    auto draw = [&] {
        large.advance(frame++);
        instances.clear();
        // A new painter is made each frame over the vector that was cleared just before.
        render::Painter painter{{0, 0, rect.width, rect.height}, instances, text_system(), 1, std::nullopt};
        view.draw(large.model, painter, rect);
    };
    for (int warm = 0; warm < 30; ++warm) draw();  // warms the glyph cache over the value texts
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(instances.data());
    }
    // Reports the instance count of the last drawn frame.
    state.counters["instances"] = static_cast<double>(instances.size());
}
// Wide enough to show every strip.
void mixer_frame_64_strips(benchmark::State& state) {
    // 64 × 76 + 84 + 196 = 5144 px, the full content width, so clamp_scroll allows no scroll.
    frame(state, 64 * track_strip_width + master_strip_width + meter_panel_width);
}
BENCHMARK(mixer_frame_64_strips)->Unit(benchmark::kMicrosecond);

// A window's width: the strips scrolled out of sight only update their meters.
void mixer_frame_64_strips_1920_wide(benchmark::State& state) { frame(state, 1920); }
BENCHMARK(mixer_frame_64_strips_1920_wide)->Unit(benchmark::kMicrosecond);

}  // namespace mixer_bench
}  // namespace morvalet::mixer
