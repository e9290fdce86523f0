/*
 * Turns an errno value into its text through std::generic_category.
 */
#include "base/system_error_text.hpp"

#include <system_error>

namespace morvalet::base {

std::string system_error_text(int code) { return std::error_code(code, std::generic_category()).message(); }

}  // namespace morvalet::base
