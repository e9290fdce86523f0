#pragma once
// The divergences of the open project's line of work in use as rows of the
// person's language: what diverged, what the song holds and what it does
// not, each side said to come from this computer or another.
#include <string>
#include <string_view>
#include <vector>

#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::versioning {
struct History;
}
namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::cloud {

std::vector<studio::DivergenceRow> divergence_rows(const versioning::History& history,
                                                   const localization::Localizer& localizer);

// The first character upper-cased by the full rule (it may become several),
// the rest unchanged.
std::string capitalize_first(std::string_view text);

}  // namespace morvalet::cloud
