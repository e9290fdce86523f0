#pragma once
// The browser's two lists: the song's tracks with their clips, and the
// recordings the song plays; the search match and the scroll limit of both.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/content_hash.hpp"
#include "model/object_id.hpp"
#include "render/measure.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::views {

enum class RowKind : std::uint8_t { Track = 0, Clip = 1 };

// One line of the project tab.
struct ProjectRow {
    RowKind kind = RowKind::Track;
    bool holds_notes = false;   // clip rows: notes (false: audio)
    model::ObjectId id{};       // the track or the clip
    model::ObjectId track{};    // clip rows: the clip's track
    std::uint32_t depth = 0;    // ancestors other than the master; clips one deeper than their track
    friend bool operator==(const ProjectRow&, const ProjectRow&) = default;
};

// One line of the samples tab.
struct SampleRow {
    std::optional<double> tempo;  // the recording's own, beats per minute
    std::string name;             // of the first clip that plays it
    model::ContentHash hash;
    std::uint64_t uses = 0;       // clips that play it
};

enum class BrowserTab : std::uint8_t { Samples = 0, Project = 1 };

// A sample row under the last primary press, where the press went down.
struct PressedSample {
    SampleRow row;
    float x = 0;
    float y = 0;
};

// The browser pane's own state, kept as long as the pane. The helpers below
// read the first three fields; the browser view keeps the rest.
struct BrowserState {
    BrowserTab tab = BrowserTab::Samples;
    widgets::TextField search;
    float offset = 0;  // the list's scroll, logical px
    std::optional<std::size_t> hover;            // a row of the shown tab's filtered list
    std::optional<PressedSample> pressed_sample;
    bool dragging = false;                       // the press has begun its one sample drag
    bool search_focused = false;
    std::vector<render::CaretStop> search_stops;  // of the search text as last drawn
    std::array<float, 2> tab_widths{0, 0};        // label width + 28, measured when drawing
    widgets::ButtonState import_button;
    widgets::ButtonState library_link;
};

}  // namespace morvalet::views

namespace morvalet::browser {

inline constexpr float row_height = 24;

// The tracks below the master in tree order, each followed by its clips,
// kept where the track's name or (for a clip) the clip's name matches.
std::vector<views::ProjectRow> project_rows(std::string_view query, const model::ProjectRecord& project);
// One row per recording in the order first met, the master's clips first.
std::vector<views::SampleRow> song_samples(const model::ProjectRecord& project);
// The trimmed query, in lower case, within the name in lower case; a blank
// query matches every name.
bool name_matches(std::string_view name, std::string_view query);
// The wanted scroll within the shown list; a wish that is not finite keeps
// the current scroll.
float clamp_scroll(const views::BrowserState& state, const model::ProjectRecord& project, float list_height,
                   float wanted);

}  // namespace morvalet::browser
