#pragma once
// Display texts the views share: a kebab-case key as a name, a command's
// shortcut as one text, and a status-bar hint line.
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace morvalet::studio {
struct ViewModel;
}
namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::views {

// "world-percussion" → "World percussion": the first character in upper
// case (fully, so "ß" becomes "SS"), every "-" a space.
std::string name_from_key(std::string_view key);

// The command's key caps joined by "+" when the first is plain ASCII
// ("Ctrl+Z"), joined by nothing otherwise ("⌘Z"); empty when unbound.
std::string shortcut_text(const studio::ViewModel& model, std::string_view command_id);

}  // namespace morvalet::views

namespace morvalet::status_bar {

// `first` (when not empty), then each hint whose command has a shortcut,
// formatted with `key`; the parts joined by " · ".
std::string hint_line(const studio::ViewModel& model, const localization::Localizer& localizer, std::string_view first,
                      std::span<const std::pair<std::string_view, std::string_view>> hints);

}  // namespace morvalet::status_bar
