#pragma once
// One change the shortcuts dialog asks for.
#include <optional>
#include <string>
#include <variant>

namespace morvalet::studio {

namespace key_binding_change {
// The command gets this shortcut (a key chord as the key bindings keep
// it); with none the command has no shortcut.
struct Bind {
    std::string command;
    std::optional<std::string> shortcut;
    friend bool operator==(const Bind&, const Bind&) = default;
};
// The person's own binding of the command goes; its default applies again.
struct Reset {
    std::string command;
    friend bool operator==(const Reset&, const Reset&) = default;
};
// Every binding of the person's own goes.
struct ResetAll {
    friend bool operator==(const ResetAll&, const ResetAll&) = default;
};
}  // namespace key_binding_change

struct KeyBindingChange {
    using Bind = key_binding_change::Bind;
    using Reset = key_binding_change::Reset;
    using ResetAll = key_binding_change::ResetAll;
    std::variant<Bind, Reset, ResetAll> value;
    friend bool operator==(const KeyBindingChange&, const KeyBindingChange&) = default;
};

}  // namespace morvalet::studio
