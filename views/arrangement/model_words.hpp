#pragma once
// The view model's words shared by the arrangement's menus and hover help: a
// catalogue message in the user's language and the keys bound to a command.
#include <string>
#include <string_view>
#include <vector>

#include "devices/catalogue/description.hpp"
#include "model/records.hpp"

namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::arrangement {

// The catalogue message `id` in the model's language.
std::string message_text(const studio::ViewModel& model, std::string_view id);

// An automation lane's parameter in the user's words: the catalogue label,
// or a plug-in knob's own name.
std::string lane_label(const studio::ViewModel& model, const model::AutomationTarget& target,
                       const devices::catalogue::ParameterDescription& description);
// The lane's whole name: "Synth: Cutoff" for a device's parameter (the
// plug-in's own name for a plug-in), "Volume" for a track's own.
std::string lane_name(const studio::ViewModel& model, const model::AutomationTarget& target,
                      const devices::catalogue::ParameterDescription& description);

// The keys the user bound to `command_id`; none without shortcut labels.
std::vector<std::string> command_keys(const studio::ViewModel& model, std::string_view command_id);

}  // namespace morvalet::arrangement
