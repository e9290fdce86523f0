#include "commands/apply_command.hpp"

#include "commands/kind_rules.hpp"
// One include per group of kinds; a group's forms are refused until its
// header is listed here.
#include "commands/automation_rules.hpp"
#include "commands/clip_rules.hpp"
#include "commands/device_rules.hpp"
#include "commands/note_rules.hpp"
#include "commands/recording_rules.hpp"
#include "commands/song_setting_rules.hpp"
#include "commands/track_rules.hpp"
#include "commands/track_structure.hpp"

namespace morvalet::command {

EditOutcome apply_command(EditContext& context, const EditCommand& command) {
    return std::visit([&context](const auto& form) { return rules::apply(context, form); }, command);
}

}  // namespace morvalet::command
