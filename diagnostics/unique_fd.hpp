#pragma once
#include "base/unique_fd.hpp"

namespace morvalet::diagnostics {
using base::UniqueFd;
}  // namespace morvalet::diagnostics
