#pragma once
// Running one edit's rules against a song in the tests of this folder, and
// the checks every applied edit must pass: its operations apply, the song
// they make survives the stored-form check and keeps only values the record
// readers accept, and undoing the operations gives the song back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/clip_rules.hpp"
#include "commands/edit_context.hpp"
#include "commands/note_rules.hpp"
#include "commands/operation.hpp"
#include "commands/recording_rules.hpp"
#include "model/names.hpp"
#include "model/song_rules.hpp"

namespace morvalet::command::testing {

struct Ran {
    EditOutcome outcome;
    std::vector<Operation> operations;
    model::IdAllocator ids;
};

inline constexpr model::IdAllocator fresh_ids{1, 100};

template <class Form>
Ran run(const model::ProjectRecord& project, const Form& form, model::IdAllocator ids = fresh_ids) {
    EditContext context{project, ids, {}};
    auto outcome = rules::apply(context, form);
    return {std::move(outcome), std::move(context.operations), ids};
}

// Operations compared as values; the kinds these tests make are compared, any
// other kind counts as different.
inline bool same_operation(const Operation& a, const Operation& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&]<class T>(const T& x) {
            auto const& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, operation::Assign>)
                return x.field == y.field && field_values_equal(x.from, y.from) &&
                       field_values_equal(x.to, y.to);
            else if constexpr (std::is_same_v<T, operation::CreateContent> ||
                               std::is_same_v<T, operation::DeleteContent>)
                return x.id == y.id && x.content == y.content;
            else if constexpr (std::is_same_v<T, operation::CreateClip> ||
                               std::is_same_v<T, operation::DeleteClip>)
                return x.clip == y.clip;
            else if constexpr (std::is_same_v<T, operation::InsertNote> ||
                               std::is_same_v<T, operation::RemoveNote>)
                return x.content == y.content && x.note == y.note;
            else
                return false;
        },
        a);
}

inline bool same_operations(const std::vector<Operation>& a, const std::vector<Operation>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_operation(a[i], b[i])) return false;
    return true;
}

// The first value in the song that the record readers would refuse, or an
// empty text.
inline std::string unreadable_value(const model::ProjectRecord& project) {
    for (auto const& [id, clip] : project.clips)
        if (model::trim_name(clip.name) != clip.name) return "clip name \"" + clip.name + "\"";
    for (auto const& [id, content] : project.contents) {
        if (auto const* audio = content.audio()) {
            if (audio->offset < 0 || !std::isfinite(audio->gain)) return "recording offset or gain";
            if (audio->tempo && !(*audio->tempo >= 20 && *audio->tempo <= 400))
                return "recording tempo";
            if (audio->transposition < -24 || audio->transposition > 24)
                return "recording transposition";
            if (static_cast<int>(audio->following) > 2) return "recording following";
            continue;
        }
        for (auto const& [note_id, note] : *content.notes()) {
            if (note.pitch < 0 || note.pitch > 12700) return "note pitch";
            if (note.velocity < 1 || note.velocity > 127) return "note velocity";
            if (note.start < units::Rational() || note.length <= units::Rational())
                return "note extent";
        }
    }
    return {};
}

// Applies the operations to a copy of `before` and checks the result as
// above; gives the song after the edit.
inline model::ProjectRecord expect_applies_and_undoes(const model::ProjectRecord& before,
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
        // Devices come back with their kinds' defaults filled in; no edit
        // here touches them.
        auto rebuilt = *checked;
        rebuilt.devices = after.devices;
        EXPECT_TRUE(rebuilt == after) << "the stored form does not give the same song";
    }
    EXPECT_EQ(unreadable_value(after), "");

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
