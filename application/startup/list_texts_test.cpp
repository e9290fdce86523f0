// The relative ages and file names the studio's lists show.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "application/studio/record/age_text.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "localization/localizer.hpp"

namespace morvalet::application {

TEST(ListTexts, AgesInWholeUnitsWithTheirPluralsAndTheFutureAsNow) {
    const auto english = localization::bundles_for_language("en");
    // A fixed instant is used, so each age is an exact number of seconds before it.
    const studio::WallTime now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    // The cases sit on unit boundaries: 59 s is still "Just now" and 60 s is "1 min ago", and
    // 86'399 s is "23 h ago" while 86'400 s is "1 day ago". An age of −3'600 is an hour in the
    // future and still reads "Just now".
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "Just now"},         {59, "Just now"},          {60, "1 min ago"},     {3'599, "59 min ago"},
        {3'600, "1 h ago"},      {86'399, "23 h ago"},      {86'400, "1 day ago"}, {172'800, "2 days ago"},
        {-3'600, "Just now"},
    };
    for (const auto& [age, text] : cases)
        EXPECT_EQ(age_text(english, now - std::chrono::seconds(age), now), text) << age;
}

TEST(ListTexts, FileNamesAreTheLastPlainComponentOrTheWholePath) {
    // "/" and "a/.." have no plain last component, so the whole path is shown. The byte 0xff,
    // which is not valid UTF-8, is shown as the Unicode replacement character.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/a/Song.morvalet", "Song.morvalet"},
        {"/", "/"},
        {"a/..", "a/.."},
        {"Song", "Song"},
        {"/home/a/bad\xff.morvalet", "bad\xef\xbf\xbd.morvalet"},
    };
    for (const auto& [path, text] : cases) EXPECT_EQ(file_name_text(path), text) << path;
}

}  // namespace morvalet::application
