/*
 * Runs presence_step through sequences of passes on one state. It checks when something is sent,
 * what each sending holds, that a clear goes out only once, and how long the activity's start
 * lives.
 */
#include "application/window/presence_activity.hpp"

#include <gtest/gtest.h>

namespace presence_activity_test {

using morvalet::studio::PresenceInputs;
using morvalet::window::PresenceSending;
using morvalet::window::PresenceState;
using morvalet::window::WallInstant;

// Inputs for an open project with the activity allowed; show_project chooses whether the name and
// tempo may show.
PresenceInputs open_project(std::string_view name, double tempo, bool show_project) {
    PresenceInputs inputs;
    inputs.name = name;
    inputs.tempo = tempo;
    inputs.project_open = true;
    inputs.show_activity = true;
    inputs.show_project = show_project;
    return inputs;
}

}  // namespace presence_activity_test

TEST(PresenceActivity, SendsOnlyWhatChanged) {
    using morvalet::window::presence_step;
    using presence_activity_test::open_project;
    using presence_activity_test::PresenceState;
    using presence_activity_test::WallInstant;
    PresenceState state;
    const WallInstant start{100, 5};

    auto shown = open_project("Song", 120, true);
    // The first pass with an open project sends a full activity whose start is this pass's time.
    auto first = presence_step(state, shown, start);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->clear);
    EXPECT_EQ(first->start, start);
    EXPECT_EQ(first->name, "Song");
    EXPECT_EQ(first->tempo, 120);
    EXPECT_EQ(first->key_text, std::nullopt) << "a song without a key has no key text";
    EXPECT_EQ(presence_step(state, shown, {200, 0}), std::nullopt) << "nothing changed";

    shown.tempo = 121;
    const auto faster = presence_step(state, shown, {300, 0});
    ASSERT_TRUE(faster);
    EXPECT_EQ(faster->start, start) << "the activity keeps its start";
    EXPECT_EQ(faster->tempo, 121);

    auto hidden = open_project("Other", 90, false);
    // Switching show_project counts as a change, and the sending then carries no name even though
    // the project's details also differ.
    const auto without_project = presence_step(state, hidden, {400, 0});
    ASSERT_TRUE(without_project) << "the project setting changed";
    EXPECT_EQ(without_project->name, std::nullopt);
    hidden.name = "Third";
    hidden.tempo = 60;
    hidden.key = morvalet::units::KeyRecord{3, morvalet::units::KeyMode::minor};
    EXPECT_EQ(presence_step(state, hidden, {500, 0}), std::nullopt) << "the hidden project's changes send nothing";
}

TEST(PresenceActivity, ClearsOnceAndForgetsTheStartWithTheProject) {
    using morvalet::window::presence_step;
    using presence_activity_test::open_project;
    using presence_activity_test::PresenceInputs;
    using presence_activity_test::PresenceState;
    PresenceState state;
    const PresenceInputs nothing;
    // A default PresenceInputs has no project open, so a state that never sent anything receives a
    // clear.
    const auto first = presence_step(state, nothing, {1, 0});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->clear) << "the very first pass clears when no activity is wanted";
    EXPECT_EQ(presence_step(state, nothing, {2, 0}), std::nullopt);

    ASSERT_TRUE(presence_step(state, open_project("Song", 120, true), {10, 0}));
    auto off = open_project("Song", 120, true);
    off.show_activity = false;
    // The project stays open but its activity is switched off, which clears.
    const auto cleared = presence_step(state, off, {20, 0});
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->clear);
    EXPECT_EQ(presence_step(state, off, {30, 0}), std::nullopt) << "cleared once, then nothing more";

    EXPECT_EQ(state.activity_start, (morvalet::window::WallInstant{10, 0})) << "still open: the start stays";
    // The return value is not needed; the pass runs only for what it does to the stored start.
    presence_step(state, nothing, {40, 0});
    EXPECT_EQ(state.activity_start, std::nullopt) << "closing the project forgets the start";
    // Reopening counts from the reopening pass at 50, not from the first opening at 10.
    const auto reopened = presence_step(state, open_project("Song", 120, true), {50, 0});
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->start, (morvalet::window::WallInstant{50, 0}));
}

TEST(PresenceActivity, KeyTextsSpellTheTonicByMode) {
    using morvalet::units::KeyMode;
    using morvalet::window::presence_key_text;
    // Index 3 minor and 8 major land on flats, 8 minor and 1 minor on sharps, and 1 major on D♭.
    EXPECT_EQ(presence_key_text({3, KeyMode::minor}), "E♭ minor");
    EXPECT_EQ(presence_key_text({8, KeyMode::minor}), "G♯ minor");
    EXPECT_EQ(presence_key_text({8, KeyMode::major}), "A♭ major");
    EXPECT_EQ(presence_key_text({1, KeyMode::minor}), "C♯ minor");
    EXPECT_EQ(presence_key_text({1, KeyMode::major}), "D♭ major");
}
