/*
 * Produces what the sample list shows and filters. It supplies a tempo and key detail line for
 * each recording, drawn from the recording itself and from the studio's decoded analysis. It also
 * supplies the sample rows that match the search, and the text for an empty list. sample_detail
 * takes the analysis that analysis_of_studio reads.
 */
#include "views/browser/rows.hpp"

#include <cmath>

#include <fmt/format.h>

#include "localization/localizer.hpp"
#include "model/names.hpp"
#include "views/view_model/studio_readings.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::browser {

// Returns no analysis without a studio or without a decoded entry. A tempo is kept only when
// flagged trusted and positive. The key is copied even when empty, and sample_detail skips an
// empty key.
std::optional<SampleAnalysis> analysis_of_studio(const views::ViewModel& model, const model::ContentHash& recording) {
    if (!model.studio) return std::nullopt;
    const studio::DecodedEntry* found = model.studio->decoded(recording);
    if (!found) return std::nullopt;
    const studio::DecodedEntry& entry = *found;
    SampleAnalysis analysis;
    if (entry.tempo_trusted && entry.tempo > 0) analysis.tempo = entry.tempo;
    analysis.key = entry.key_text;
    return analysis;
}

std::string tempo_number(double bpm) {
    // Rounds to one decimal, then strips trailing zeros and a bare point: 99.96 gives "100.0" and
    // then "100"; 92.54 gives "92.5".
    std::string text = fmt::format("{:.1f}", bpm);
    if (text.find('.') != std::string::npos) {
        while (text.ends_with('0')) text.pop_back();
        if (text.ends_with('.')) text.pop_back();
    }
    return text;
}

std::string sample_detail(const views::SampleRow& row, const std::optional<SampleAnalysis>& analysis,
                          const localization::Localizer& localizer) {
    // A damaged file may carry any number; a tempo no recording can have
    // counts as none.
    auto usable = [](std::optional<double> tempo) { return tempo && std::isfinite(*tempo) && *tempo > 0; };
    std::optional<double> tempo;
    // The recording's own tempo wins. The analysis tempo is used only when the recording's tempo
    // is missing, non-finite or not positive.
    if (usable(row.tempo))
        tempo = row.tempo;
    else if (analysis && usable(analysis->tempo))
        tempo = analysis->tempo;
    std::string detail;
    if (tempo) {
        const std::string number = tempo_number(*tempo);
        detail = localization::format_message(localizer, "browser-recording-tempo", {{"tempo", number}});
    }
    if (analysis && analysis->key && !analysis->key->empty()) {
        // The middle-dot separator appears only when both a tempo and a key are shown.
        if (!detail.empty()) detail += " \u00b7 ";
        detail += *analysis->key;
    }
    return detail;
}

std::vector<views::SampleRow> matching_samples(const model::ProjectRecord& project, std::string_view query) {
    std::vector<views::SampleRow> rows = song_samples(project);
    // Rows keep song_samples' order; only those whose names fail name_matches are removed.
    std::erase_if(rows, [&](const views::SampleRow& row) { return !name_matches(row.name, query); });
    return rows;
}

std::string empty_list_text(const views::BrowserState& state, const localization::Localizer& localizer) {
    if (state.tab == views::BrowserTab::Project)
        return localization::format_message(localizer, "browser-empty-project");
    // A blank query counts as no search and gets the no-recordings text. Otherwise the query is
    // quoted untrimmed, as typed.
    if (model::trim_name(state.search.text))
        return localization::format_message(localizer, "browser-no-match", {{"query", state.search.text}});
    return localization::format_message(localizer, "browser-no-recordings");
}

}  // namespace morvalet::browser
