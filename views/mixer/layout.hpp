#pragma once
// Where the mixer's strips and the meter panel lie: track strips 76 px wide
// in track order, then the master strip (84 px) and the meter panel
// (196 px). Computed whenever needed, never stored.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.hpp"
#include "render/geometry.hpp"

namespace morvalet::mixer {

using render::Rect;

inline constexpr float track_strip_width = 76;
inline constexpr float master_strip_width = 84;
inline constexpr float meter_panel_width = 196;

enum class StripKind : std::uint8_t { Track, Master };

struct StripLayout {
    const model::TrackRecord* track = nullptr;
    StripKind kind = StripKind::Track;
    Rect strip;
    Rect name;
    std::optional<Rect> pan;   // track strips
    std::optional<Rect> mute;  // track strips
    std::optional<Rect> solo;  // track strips
    std::optional<Rect> mono;  // the master strip
    Rect fader;
    Rect left_meter;
    Rect right_meter;
    Rect value_label;

    // The fader grown by 5 px above and below, where it takes the pointer.
    Rect fader_hit() const { return {fader.x, fader.y - 5, fader.width, fader.height + 10}; }
    // The 32 px square at the top centre of the pan area.
    Rect knob_hit() const;
};

struct MeterPanelLayout {
    Rect panel;
    Rect loudness_song;
    Rect loudness_now;
    Rect true_peak;
    Rect overs;
    Rect spectrum;
};

// The scroll limited to 0 … content width − view width; 0 when not finite.
float clamp_scroll(const model::ProjectRecord& project, float view_width, float scroll);

std::vector<StripLayout> strip_layouts(const model::ProjectRecord& project, Rect rect, float scroll);

// Present only when the last strip is the master's.
std::optional<MeterPanelLayout> meter_panel_layout(const model::ProjectRecord& project, Rect rect, float scroll);
std::optional<MeterPanelLayout> meter_panel_layout(const std::vector<StripLayout>& strips, Rect rect);

}  // namespace morvalet::mixer
