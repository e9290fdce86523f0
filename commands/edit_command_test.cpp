/*
 * Checks kind_of for every form of EditCommand against a table of expected kind numbers kept in
 * variant order. Also checks that a SetRecordingSetting takes its kind from the setting it holds,
 * not from its clips. Reordering the variant's forms means reordering the table.
 */
#include "commands/edit_command.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace morvalet::command {
namespace {

// The kind of each form, in the order of the forms; the six two-form kinds
// appear twice, the recording setting (here at its first setting) once.
constexpr int form_kinds[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 29, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
    46, 46, 47, 48, 48, 49, 50, 51, 52, 53, 54, 59, 60, 60, 61, 62, 63, 64, 65, 66, 67, 68, 68,
};
// One entry per form: a form added to the variant fails to compile until its kind is listed.
static_assert(std::size(form_kinds) == std::variant_size_v<EditCommand>);

template <std::size_t I>
EditCommand make_form() {
    using Form = std::variant_alternative_t<I, EditCommand>;
    // ChangeSetting is given an explicit parameter and value. Every other form is
    // value-initialized from {}.
    if constexpr (std::is_same_v<Form, edit::ChangeSetting>)
        return edit::ChangeSetting{{}, model::ParameterName::builtin("cutoff"), model::ParameterValue::number(1)};
    else
        return Form{};
}

TEST(EditCommand, EveryFormHasTheKindOfItsTable) {
    auto const kinds = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<int, sizeof...(I)>{static_cast<int>(kind_of(make_form<I>()))...};
    }(std::make_index_sequence<std::variant_size_v<EditCommand>>{});
    for (std::size_t form = 0; form < kinds.size(); ++form) EXPECT_EQ(kinds[form], form_kinds[form]) << form;
}

TEST(EditCommand, RecordingSettingDecidesTheKind) {
    namespace r = edit::recording;
    std::pair<edit::RecordingSetting, EditKind> const cases[] = {
        {r::Level{-3}, EditKind::set_clip_level},
        {r::Following{2}, EditKind::follow_tempo},
        {r::Tempo{}, EditKind::set_clip_tempo},
        {r::Transposition{-7}, EditKind::transpose_clip},
        {r::Reversed{true}, EditKind::reverse_clip},
    };
    for (auto const& [setting, kind] : cases) {
        EXPECT_EQ(kind_of(edit::SetRecordingSetting{{}, setting}), kind);
        // Two clips instead of none must not change the kind.
        EXPECT_EQ(kind_of(edit::SetRecordingSetting{{{1, 2}, {1, 3}}, setting}), kind);
    }
    EXPECT_EQ(kind_name(kind_of(edit::SetRecordingSetting{{}, r::Transposition{12}})), "transpose-clip");
}

}  // namespace
}  // namespace morvalet::command
