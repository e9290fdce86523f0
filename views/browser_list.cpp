/*
 * Builds the rows of the browser's two lists from a project record and matches names against the
 * search. Project rows walk the tracks in tree order, leaving out the master, each track followed
 * by its clips. Sample rows come one per entry of recording_uses. clamp_scroll recounts the shown
 * tab's rows with the same matching the list uses, so the scroll limit fits what is drawn. Both
 * sides of a match are lower-cased through ICU's root locale.
 */
#include "views/browser_list.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "model/names.hpp"
#include "model/project.hpp"

namespace morvalet::browser {
namespace {

// The root locale, so the person's language never changes what matches
// (a Turkish dotless i, say).
std::string lower_case(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    std::string lower;
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

// Counts ancestors until the master, a missing parent or the step bound: Low in Bass in Band,
// under the master, gives 2.
std::uint32_t depth_of(const model::ProjectRecord& project, const model::TrackRecord& track) {
    std::uint32_t depth = 0;
    std::optional<model::ObjectId> parent = track.parent;
    // A valid song has no cycles; the bound only keeps a damaged one finite.
    for (std::size_t steps = 0; parent && *parent != project.master && steps <= project.tracks.size(); ++steps) {
        const model::TrackRecord* up = model::find_track(project, *parent);
        if (!up) break;
        ++depth;
        parent = up->parent;
    }
    return depth;
}

}  // namespace

// A query that trim_name rejects matches every name; otherwise it is a plain substring test after
// lower-casing, with no case folding, so "STRASSE" does not find "Straße".
bool name_matches(std::string_view name, std::string_view query) {
    std::optional<std::string> trimmed = model::trim_name(query);
    if (!trimmed) return true;
    return lower_case(name).find(lower_case(*trimmed)) != std::string::npos;
}

std::vector<views::ProjectRow> project_rows(std::string_view query, const model::ProjectRecord& project) {
    std::vector<views::ProjectRow> rows;
    for (const model::TrackRecord* track : model::tracks_in_order(project)) {
        if (track->id == project.master) continue;
        // A matching track brings all its clips; for a track that does not match, each clip is
        // tested on its own and can appear without its track row.
        bool track_matches = name_matches(track->name, query);
        std::uint32_t depth = depth_of(project, *track);
        if (track_matches) rows.push_back({views::RowKind::Track, false, track->id, {}, depth});
        for (const model::ClipRecord* clip : model::clips_on_track(project, track->id)) {
            if (!track_matches && !name_matches(clip->name, query)) continue;
            const model::ContentRecord* content = model::find_content(project, clip->content);
            // A clip whose content is missing counts as audio.
            bool notes = content && content->notes();
            rows.push_back({views::RowKind::Clip, notes, clip->id, track->id, depth + 1});
        }
    }
    return rows;
}

std::vector<views::SampleRow> song_samples(const model::ProjectRecord& project) {
    std::vector<views::SampleRow> rows;
    for (const model::RecordingUse& use : model::recording_uses(project))
        rows.push_back({use.audio->tempo, use.first->name, use.audio->recording, use.uses});
    return rows;
}

float clamp_scroll(const views::BrowserState& state, const model::ProjectRecord& project, float list_height,
                   float wanted) {
    // A wish that is not finite keeps the current offset.
    if (!std::isfinite(wanted)) return state.offset;
    std::size_t count = 0;
    if (state.tab == views::BrowserTab::Project) {
        count = project_rows(state.search.text, project).size();
    } else {
        for (const views::SampleRow& row : song_samples(project))
            if (name_matches(row.name, state.search.text)) ++count;
    }
    // Eight project rows in a list 100 high give a limit of 192 − 100 = 92; a height that is not a
    // number makes the limit NaN, which the next line turns into 0.
    float limit = row_height * static_cast<float>(count) - list_height;
    if (!(limit > 0)) limit = 0;  // a list that fits, or a height that is not a number
    return std::min(limit, std::max(wanted, 0.0f));
}

}  // namespace morvalet::browser
