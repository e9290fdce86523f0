#include "commands/edit_command.hpp"

namespace morvalet::command {

EditKind kind_of(const EditCommand& command) {
    return std::visit(
        []<class Form>(const Form& form) {
            if constexpr (std::is_same_v<Form, edit::SetRecordingSetting>)
                return static_cast<EditKind>(static_cast<std::size_t>(EditKind::set_clip_level) +
                                             form.setting.index());
            else
                return Form::kind;
        },
        command);
}

// The recording settings' kinds follow each other in the settings' order.
static_assert(static_cast<int>(EditKind::set_clip_level) + 4 == static_cast<int>(EditKind::reverse_clip));

}  // namespace morvalet::command
