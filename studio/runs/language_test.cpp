// A language chosen in the settings reaches every text at once: the status
// bar and the inspector shown after the switch are the ones a studio started
// in that language shows.
#include <gtest/gtest.h>

#include "studio/testing/scripted_studio.hpp"

namespace language_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the 1600 × 1000 window at scale 1.
constexpr Point next_language{1114, 145};
constexpr Point resting{700, 400};
constexpr Box status_bar{0, 978, 1600, 22};
constexpr Box inspector{1160, 30, 440, 540};

// The settings opened, the language stepped `steps` times onwards, the
// settings closed; the settled picture then.
std::optional<Image> after_settings(ScriptedStudio& studio, int steps) {
    const auto shown = studio.wait_for_quiet();
    if (!shown) return std::nullopt;
    studio.key("ctrl+,");
    auto open = studio.wait_for_change(*shown);
    if (!open) return std::nullopt;
    for (int step = 0; step < steps; ++step) {
        studio.click(next_language);
        open = studio.wait_for_change(*open);
        if (!open) return std::nullopt;
    }
    studio.key("Escape");
    studio.move(resting);
    if (!studio.wait_for_change(*open)) return std::nullopt;
    return studio.wait_for_quiet();
}

}  // namespace language_test

TEST(Language, TheStatusBarAndInspectorFollowALanguageChosenInTheSettings) {
    using namespace language_test;
    std::optional<Image> started_german;
    {
        auto studio = ScriptedStudio::start({.environment = {"LANG=de_DE.UTF-8"}});
        ASSERT_TRUE(studio) << studio.error();
        started_german = after_settings(**studio, 0);
        ASSERT_TRUE(started_german) << (*studio)->keep("language-started");
        EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
    }
    auto studio = ScriptedStudio::start();
    ASSERT_TRUE(studio) << studio.error();
    // From the system's language (English here) to English, then German.
    const auto switched = after_settings(**studio, 2);
    ASSERT_TRUE(switched) << (*studio)->keep("language-switch");
    EXPECT_LE(morvalet::scripted::changed_pixels(*started_german, *switched, status_bar), 20)
        << "the status bar kept words of the old language; " << (*studio)->keep("language-switched", &*started_german);
    EXPECT_LE(morvalet::scripted::changed_pixels(*started_german, *switched, inspector), 20)
        << "the inspector kept words of the old language; " << (*studio)->keep("language-inspector", &*started_german);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
