/*
 * Checks how studio state becomes the chat activity: the one-line rules of clean_text, how the
 * project line joins name, tempo and key and drops parts it cannot show, how long names are cut to
 * fit a 128-byte line, and the start time, image and button that build_activity adds. The helpers
 * below build a source whose project is shown and read back only the state line, so most cases
 * compare one optional string.
 */
#include "presence/activity_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "presence/presence_profile.hpp"
#include "presence/studio_profile.hpp"

namespace activity_text_test {

using morvalet::presence::ActivitySource;
using morvalet::presence::PresenceProfile;

// Passing std::nullopt as the third field, as the epoch test does, leaves the activity with no
// large image and no large text.
PresenceProfile profile() { return {"123", "https://morvalet.org", "mark"}; }

ActivitySource project(std::string name, std::optional<double> tempo, std::optional<std::string> key) {
    ActivitySource source;
    source.include_project = true;
    source.project_name = std::move(name);
    source.tempo = tempo;
    source.key_name = std::move(key);
    return source;
}

std::optional<std::string> line_of(const ActivitySource& source) {
    return morvalet::presence::build_activity(source, profile()).state;
}

// The 300-byte name is longer than any line would allow, so it is always cut; the tests that use
// this helper check only time, image and button.
ActivitySource activity_test_source_at(std::chrono::sys_time<std::chrono::nanoseconds> at) {
    auto source = project(std::string(300, 'n'), 120, "A minor");
    source.started_at = at;
    return source;
}

}  // namespace activity_text_test

using activity_text_test::activity_test_source_at;

TEST(ActivityText, CleanTextMakesOneLine) {
    using morvalet::presence::clean_text;
    EXPECT_EQ(clean_text("Night\t\n\nDrive"), "Night Drive");
    // No-break, em and ideographic spaces count as white space: they collapse and are trimmed like
    // ASCII blanks.
    EXPECT_EQ(clean_text("  two\u00a0\u2003 words \u3000"), "two words");
    // C0 controls, DEL and C1 controls all become blanks, and a line of nothing but blanks comes
    // out empty.
    EXPECT_EQ(clean_text("\x01\x1f \x7f\u0085\u009f"), "");
    // The literal is split so that the hex escape ends at \xff and does not take in the b; that
    // lone byte is not UTF-8 and becomes U+FFFD.
    EXPECT_EQ(clean_text("a\xff" "b"), "a\ufffd" "b");
    EXPECT_EQ(clean_text("E♭ minor"), "E♭ minor");
}

TEST(ActivityText, ProjectLineJoinsNameTempoAndKey) {
    using activity_text_test::ActivitySource;
    using activity_text_test::line_of;
    using activity_text_test::project;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ActivitySource source;
        std::optional<std::string> line;
    };
    // Tempo shows to one decimal with a trailing .0 dropped: 119.96 rounds to 120.0 and shows as
    // 120, while 119.94 shows as 119.9. Zero, negative, infinite, NaN and 10000 bpm are left out,
    // as is a 33-byte key. A name that cleans to nothing drops both its part and its separator. A
    // one-character line is not kept, but a two-character line is.
    const Case cases[] = {
        {project("Night Drive", 120, "A minor"), "Night Drive · 120 bpm · A minor"},
        {project("Song", 119.96, std::nullopt), "Song · 120 bpm"},
        {project("Song", 119.94, std::nullopt), "Song · 119.9 bpm"},
        {project("Song", 98.5, "C major"), "Song · 98.5 bpm · C major"},
        {project("Song", 0, "C major"), "Song · C major"},
        {project("Song", -5, "C major"), "Song · C major"},
        {project("Song", inf, "C major"), "Song · C major"},
        {project("Song", std::nan(""), "C major"), "Song · C major"},
        {project("Song", 10000, "C major"), "Song · C major"},
        {project("Song", 90, std::string(33, 'k')), "Song · 90 bpm"},
        {project(" \t\x01 ", 90, std::nullopt), "90 bpm"},
        {project("", std::nullopt, std::nullopt), std::nullopt},
        {project("x", std::nullopt, std::nullopt), std::nullopt},
        {project("xy", std::nullopt, std::nullopt), "xy"},
    };
    for (const auto& c : cases) EXPECT_EQ(line_of(c.source), c.line) << c.source.project_name;

    auto hidden = project("Night Drive", 120, "A minor");
    hidden.include_project = false;
    EXPECT_EQ(line_of(hidden), std::nullopt);
}

TEST(ActivityText, LongNamesAreCutToFitTheLine) {
    using activity_text_test::line_of;
    using activity_text_test::project;
    const std::string letters(200, 'n');
    const auto line = line_of(project(letters, 120, "A minor"));
    ASSERT_TRUE(line);
    // 128 bytes: 103 letters, the three-byte ellipsis, and 22 bytes for " · 120 bpm · A minor",
    // where each middle dot takes two bytes.
    EXPECT_EQ(*line, std::string(103, 'n') + "… · 120 bpm · A minor");
    EXPECT_EQ(line->size(), 128u);

    // Byte 103 falls inside "é": the cut comes before it.
    const auto split = line_of(project(std::string(102, 'n') + "é" + letters, 120, "A minor"));
    EXPECT_EQ(*split, std::string(102, 'n') + "… · 120 bpm · A minor");
    // A blank just before the cut goes.
    const auto blank = line_of(project(std::string(102, 'n') + " " + letters, 120, "A minor"));
    EXPECT_EQ(*blank, std::string(102, 'n') + "… · 120 bpm · A minor");
    // Alone, the name has the whole line.
    const auto alone = line_of(project(letters, std::nullopt, std::nullopt));
    // 125 letters plus the three-byte ellipsis again make 128 bytes.
    EXPECT_EQ(*alone, std::string(125, 'n') + "…");
}

TEST(ActivityText, BuiltActivityCarriesStartImageAndButton) {
    using morvalet::presence::build_activity;
    using morvalet::presence::check_activity;
    using std::chrono::milliseconds;
    auto source = activity_test_source_at(std::chrono::sys_time<std::chrono::nanoseconds>(milliseconds(1'700'000'000'999)));
    const auto activity = build_activity(source, morvalet::presence::studio_profile());
    EXPECT_EQ(activity.details, "Making music");
    // 1,700,000,000,999 ms is truncated to whole seconds, not rounded.
    EXPECT_EQ(activity.start, 1'700'000'000u);
    EXPECT_EQ(activity.large_image, "mark");
    EXPECT_EQ(activity.large_text, "Morvalet");
    ASSERT_EQ(activity.buttons.size(), 1u);
    EXPECT_EQ(activity.buttons[0].label, morvalet::presence::studio_button_label);
    EXPECT_EQ(activity.buttons[0].url, "https://morvalet.org");
    EXPECT_EQ(check_activity(activity), std::nullopt);

    // Nothing counts from the epoch itself or before it; no image, no text.
    for (auto at : {milliseconds(0), milliseconds(999), milliseconds(-5000)}) {
        // 999 ms truncates to second zero, so it counts as the epoch itself.
        const auto early = build_activity(activity_test_source_at(std::chrono::sys_time<std::chrono::nanoseconds>(at)),
                                          {"123", "https://morvalet.org", std::nullopt});
        EXPECT_EQ(early.start, std::nullopt) << at.count();
        EXPECT_EQ(early.large_image, std::nullopt);
        EXPECT_EQ(early.large_text, std::nullopt);
    }
}
