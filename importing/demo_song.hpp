#pragma once
// The built-in demo song, "Nightline": eight bars of drums, bass, piano
// stabs and a pad made from a few tables and rules, built with ordinary
// edits so that its history can be browsed and undone like any other.
#include <cstdint>
#include <string>

#include "base/result.hpp"
#include "versioning/history.hpp"

namespace morvalet::document {

// Every edit is stamped `now_ms`; new objects take identities of `replica`.
// The failure is the refusal of the step that failed.
base::Result<versioning::History, std::string> build_demo_project(std::uint64_t replica,
                                                                  std::uint64_t now_ms);

}  // namespace morvalet::document
