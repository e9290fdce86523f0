#include "views/arrangement/model_words.hpp"

#include "localization/localizer.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {

std::string message_text(const studio::ViewModel& model, std::string_view id) {
    return localization::format_message(*model.localizer, id);
}

std::vector<std::string> command_keys(const studio::ViewModel& model, std::string_view command_id) {
    return model.shortcut_labels ? model.shortcut_labels->keys_for(command_id) : std::vector<std::string>{};
}

}  // namespace morvalet::arrangement
