#pragma once
// Texts shared by the writers of the home lists.

namespace morvalet::document {

inline constexpr const char* invalid_path_error = "path contains invalid UTF-8 characters";
inline constexpr const char* invalid_text_error = "text contains invalid UTF-8 characters";

}  // namespace morvalet::document
