#pragma once
// What the browser's rows say beyond their names: the sample rows' detail
// (the recording's tempo and the key its analysis found), the rows each tab
// shows for the search, and the words of an empty list.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/content_hash.hpp"
#include "views/browser_list.hpp"
#include "views/interface/view.hpp"

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::browser {

// What the studio's analysis found in one recording.
struct SampleAnalysis {
    std::optional<double> tempo;  // beats per minute
    std::optional<std::string> key;  // "F major"
    friend bool operator==(const SampleAnalysis&, const SampleAnalysis&) = default;
};

using AnalysisSource = std::function<std::optional<SampleAnalysis>(const views::ViewModel&, const model::ContentHash&)>;

// The studio's analysis of the recording, when it has one: its tempo only
// when the analysis trusts it.
std::optional<SampleAnalysis> analysis_of_studio(const views::ViewModel& model, const model::ContentHash& recording);

// One decimal, then trailing zeros and a trailing point dropped: 120.0
// gives "120", 92.5 stays "92.5".
std::string tempo_number(double bpm);

// The tempo ("92.5 BPM": the recording's own, else the analysis's) and the
// analysis's key, joined by " · "; empty when neither is known. A tempo
// that is not a positive finite number counts as none.
std::string sample_detail(const views::SampleRow& row, const std::optional<SampleAnalysis>& analysis,
                          const localization::Localizer& localizer);

// The Samples tab's rows whose name matches the search, in order.
std::vector<views::SampleRow> matching_samples(const model::ProjectRecord& project, std::string_view query);

// What an empty list says instead.
std::string empty_list_text(const views::BrowserState& state, const localization::Localizer& localizer);

}  // namespace morvalet::browser
