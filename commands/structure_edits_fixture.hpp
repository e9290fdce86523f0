#pragma once
// Running one device, automation or track-structure edit against a song in
// the tests of this folder, and the round trip every accepted edit must
// survive: its operations apply, the song they make passes the stored-form
// check unchanged, and their inverses give the song back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/edit_context.hpp"
// The rules must be declared before edit_song, whose call of rules::apply
// finds its overloads where it is defined.
#include "commands/automation_rules.hpp"
#include "commands/device_rules.hpp"
#include "commands/track_structure.hpp"
#include "commands/operation.hpp"
#include "commands/song_fixture.hpp"
#include "model/song_rules.hpp"

namespace morvalet::command::testing {

// The small song of song_fixture.hpp as the stored-form check gives it back:
// every device holds all of its parameters.
inline model::ProjectRecord full_song() {
    auto checked = model::check_project(model::project_in_stored_order(song()));
    if (!checked) ADD_FAILURE() << checked.error().text;
    return checked ? std::move(*checked) : song();
}

inline model::ParameterValue number(double value) { return model::ParameterValue::number(value); }

struct Outcome {
    EditOutcome outcome;
    std::vector<Operation> operations;
    model::IdAllocator ids;
};

template <class Form>
Outcome edit_song(const model::ProjectRecord& project, const Form& form, model::IdAllocator ids = {1, 100}) {
    EditContext context{project, ids, {}};
    auto outcome = rules::apply(context, form);
    return {std::move(outcome), std::move(context.operations), ids};
}

inline std::vector<std::string_view> operation_kinds(const std::vector<Operation>& operations) {
    std::vector<std::string_view> names;
    for (auto const& op : operations) names.push_back(operation_names[op.index()]);
    return names;
}

// Applies the operations to a copy of `before`, checks the result and the
// undo, and gives the song after the edit.
inline model::ProjectRecord expect_round_trip(const model::ProjectRecord& before,
                                              const std::vector<Operation>& operations) {
    auto after = before;
    for (auto const& op : operations) {
        auto const applied = apply_operation(after, op);
        EXPECT_TRUE(applied) << "operation " << operation_names[op.index()] << " did not apply";
        if (!applied) return after;
    }
    auto const checked = model::check_project(model::project_in_stored_order(after));
    EXPECT_TRUE(checked) << (checked ? "" : std::string(checked.error().text));
    if (checked) {
        EXPECT_EQ(*checked, after) << "the stored form does not give the same song";
    }

    auto undone = after;
    for (auto op = operations.rbegin(); op != operations.rend(); ++op) {
        auto const inverse = inverse_operation(undone, *op);
        EXPECT_TRUE(inverse) << "no inverse of " << operation_names[op->index()];
        if (!inverse) return after;
        EXPECT_TRUE(apply_operation(undone, *inverse));
    }
    EXPECT_EQ(undone, before) << "undoing the edit did not give the song back";
    return after;
}

}  // namespace morvalet::command::testing
