#pragma once
// morvalet-cli install-instrument <number or bundle.tar.zst>: one sampled
// instrument installed into the library, from its source by its number or
// from a bundle file, waiting on this thread until the library knows how it
// ended.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/options.hpp"
#include "cli/outcome.hpp"

namespace morvalet::cli {

inline constexpr std::chrono::steady_clock::duration install_patience = std::chrono::seconds(600);

// Digits with at most one leading "+", from 1 to 4294967295.
std::optional<std::uint32_t> instrument_number(std::string_view text);

// `patience` is one deadline for every wait, taken before the argument is
// looked at.
Outcome install_instrument(const Options& options, const std::string& argument,
                           std::chrono::steady_clock::duration patience = install_patience);

}  // namespace morvalet::cli
