#pragma once
// The view model's words shared by the arrangement's menus and hover help: a
// catalogue message in the user's language and the keys bound to a command.
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::arrangement {

// The catalogue message `id` in the model's language.
std::string message_text(const studio::ViewModel& model, std::string_view id);

// The keys the user bound to `command_id`; none without shortcut labels.
std::vector<std::string> command_keys(const studio::ViewModel& model, std::string_view command_id);

}  // namespace morvalet::arrangement
