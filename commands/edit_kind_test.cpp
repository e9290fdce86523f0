/*
 * Pins every kind number to its stored name independently of the table in edit_kind.cpp, so a
 * reordering there or in the enum fails here. It also checks that no two kinds share a name and
 * that numbers past the last kind give the empty name.
 */
#include "commands/edit_kind.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morvalet::command {
namespace {

// One expected pair: a kind's number and its stored name.
struct KindCase {
    int number;
    std::string_view name;
};

constexpr KindCase kind_cases[] = {
    {0, "rename-project"},
    {1, "write-note"},
    {2, "set-tempo"},
    {3, "set-time-signature"},
    {4, "set-loop"},
    {5, "toggle-loop"},
    {6, "toggle-metronome"},
    {7, "set-swing"},
    {8, "set-key"},
    {9, "add-track"},
    {10, "delete-track"},
    {11, "move-track"},
    {12, "rename-track"},
    {13, "set-track-color"},
    {14, "set-volume"},
    {15, "set-pan"},
    {16, "mute"},
    {17, "solo"},
    {18, "change-instrument"},
    {19, "change-setting"},
    {20, "load-starting-point"},
    {21, "bypass-device"},
    {22, "add-device"},
    {23, "add-plugin"},
    {24, "change-plugin"},
    {25, "choose-knobs-shown"},
    {26, "remove-device"},
    {27, "move-device"},
    {28, "replace-device"},
    {29, "write-automation"},
    {30, "delete-automation"},
    {31, "move-automation-point"},
    {32, "add-send"},
    {33, "set-send-level"},
    {34, "remove-send"},
    {35, "group-tracks"},
    {36, "add-marker"},
    {37, "rename-marker"},
    {38, "move-marker"},
    {39, "remove-marker"},
    {40, "add-tempo-change"},
    {41, "move-tempo-change"},
    {42, "set-tempo-change"},
    {43, "remove-tempo-change"},
    {44, "duplicate-track"},
    {45, "add-shared-reverb"},
    {46, "create-clip"},
    {47, "move-clip"},
    {48, "trim-clip"},
    {49, "split-clip"},
    {50, "consolidate-clips"},
    {51, "duplicate-clip"},
    {52, "delete-clip"},
    {53, "rename-clip"},
    {54, "set-clip-level"},
    {55, "follow-tempo"},
    {56, "set-clip-tempo"},
    {57, "transpose-clip"},
    {58, "reverse-clip"},
    {59, "fade-clip"},
    {60, "add-note"},
    {61, "delete-notes"},
    {62, "move-notes"},
    {63, "resize-notes"},
    {64, "set-velocity"},
    {65, "transpose-notes"},
    {66, "humanize-notes"},
    {67, "quantize-notes"},
    {68, "paste"},
    {69, "keep-other-version"},
    {70, "keep-as-is"},
    {71, "restore-earlier-value"},
};

TEST(EditKind, EveryNumberHasItsStoredName) {
    // Stops the test when the case list and the kind count differ, before any kind could go
    // unchecked.
    ASSERT_EQ(std::size(kind_cases), edit_kind_count);
    std::set<std::string_view> seen;
    for (auto const& [number, name] : kind_cases) {
        EXPECT_EQ(kind_name(static_cast<EditKind>(number)), name) << number;
        // insert's second member is false for a name already seen, which flags two kinds sharing a
        // stored name.
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    // 72 is one past the last kind and 255 is the largest uint8. Both fall outside the table.
    EXPECT_EQ(kind_name(static_cast<EditKind>(72)), "");
    EXPECT_EQ(kind_name(static_cast<EditKind>(255)), "");
}

}  // namespace
}  // namespace morvalet::command
