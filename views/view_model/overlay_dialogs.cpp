#include "views/view_model/overlay_dialogs.hpp"

#include <fmt/format.h>

namespace morvalet::studio {

// Two fixed decimals, so 97.5 becomes "97.50".
std::string tempo_text(double tempo) { return fmt::format("{:.2f}", tempo); }

}  // namespace morvalet::studio
