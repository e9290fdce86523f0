#pragma once
// The rules of the edit kinds, one overload of `rules::apply` per command
// form. Each group of kinds declares its overloads in a header of its own
// (song_setting_rules.hpp, track_rules.hpp, …) that apply_command.cpp
// includes; a form no group handles falls to the template below and is
// refused, so a build without a kind's rules refuses that kind cleanly.
#include "commands/edit_command.hpp"
#include "commands/edit_context.hpp"

namespace morvalet::command::rules {

template <class Form>
EditOutcome apply(EditContext&, const Form&) {
    return base::fail(EditError::out_of_range());
}

}  // namespace morvalet::command::rules
