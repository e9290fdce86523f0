#pragma once
// The history pop-up's texts: when some objects last changed, and the
// values a field had before, each with when it was set, from the line of
// work in use.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "views/view_model/earlier_value.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio {
class Studio;
}  // namespace morvalet::studio

namespace morvalet::home {

inline constexpr std::size_t most_earlier_values = 12;

// Answers for the studio it is pointed at; none and nothing while it is
// pointed at none or the studio is on its start screen.
class FieldHistoryTexts final : public studio::HistoryQueries {
public:
    explicit FieldHistoryTexts(const studio::Studio* studio = nullptr) : studio_(studio) {}
    void point_at(const studio::Studio* studio) { studio_ = studio; }

    // "history-last-change" with the edit's name and when it was made.
    std::optional<std::string> last_change(const std::vector<model::ObjectId>& objects) const override;
    // Newest first, runs of one value shown once, at most 12.
    std::vector<studio::EarlierValue> earlier_values(const command::Field& field) const override;

private:
    const studio::Studio* studio_ = nullptr;
};

}  // namespace morvalet::home
