#pragma once
// The name every program of the system uses for its own folders: in the
// user's base folders and in the runtime folder where holds meet.
#include <string_view>

namespace morvalet::paths {

inline constexpr std::string_view application_identifier = "org.morvalet.Morvalet";

}  // namespace morvalet::paths
