/*
 * Checks the key menu built for a song against its documented order: one leading "no key" entry,
 * then twelve major and twelve minor keys. Each entry's label, its checked mark and the key its
 * action sets are compared, both with a song key and without one.
 */
#include "views/key_menu.hpp"

#include <gtest/gtest.h>

#include "model/records.hpp"

namespace morvalet::views {
namespace {

using studio::Action;

// Outer nullopt means the entry has no SetKey edit at all; an inner nullopt means the entry clears
// the key.
std::optional<std::optional<units::KeyRecord>> key_set_by(const studio::MenuEntry& entry) {
    if (!entry.action) return std::nullopt;
    const auto* edit = std::get_if<Action::Edit>(&entry.action->value);
    if (edit == nullptr) return std::nullopt;
    const auto* set_key = std::get_if<command::edit::SetKey>(&edit->edit);
    if (set_key == nullptr) return std::nullopt;
    return set_key->key;
}

TEST(KeyMenu, NoKeyThenMajorAndMinorKeysFromC) {
    model::ProjectRecord song;
    // Tonic 3 major is the fifth entry, index 4, labelled "E♭ major", so only that entry may be
    // checked.
    song.key = units::KeyRecord{3, units::KeyMode::major};
    studio::MenuEntry none;
    none.label = "No key";
    none.action = Action{Action::Edit{command::edit::SetKey{std::nullopt}}};
    const std::vector<studio::MenuEntry> entries = key_menu_items(song, none);
    ASSERT_EQ(entries.size(), 25u);
    EXPECT_EQ(entries[0].label, "No key");
    EXPECT_FALSE(entries[0].checked);
    EXPECT_EQ(key_set_by(entries[0]), std::make_optional(std::optional<units::KeyRecord>{}));

    const std::pair<std::size_t, std::string_view> labels[] = {
        {1, "C major"},  {2, "D♭ major"},  {4, "E♭ major"},  {7, "F♯ major"}, {12, "B major"},
        {13, "C minor"}, {14, "C♯ minor"}, {16, "E♭ minor"}, {22, "A minor"}, {23, "B♭ minor"},
    };
    for (const auto& [index, label] : labels) EXPECT_EQ(entries[index].label, label) << index;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Index i from 1 to 12 gives major on tonic i - 1, and 13 to 24 gives minor on tonic i -
        // 13. For example, 23 gives tonic 10 minor, "B♭ minor".
        const units::KeyRecord key{static_cast<std::uint8_t>((i - 1) % 12),
                                   i <= 12 ? units::KeyMode::major : units::KeyMode::minor};
        EXPECT_EQ(key_set_by(entries[i]), std::make_optional(std::optional<units::KeyRecord>{key})) << entries[i].label;
        EXPECT_EQ(entries[i].checked, i == 4) << entries[i].label;
    }

    song.key.reset();
    EXPECT_TRUE(key_menu_items(song, none)[0].checked);
}

}  // namespace
}  // namespace morvalet::views
