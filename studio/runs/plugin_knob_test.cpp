// A plug-in's knob in the inspector as a person meets it, with the host's
// test gain on the tone's track: once the plug-in runs, the knob reads as
// the plug-in writes its value ("-6.0 dB", not the bare "-6.00"), its hover
// help offers a curve, and Alt-click on it makes the curve, which the
// arrangement shows and the project keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "base/temporary_folder_for_tests.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "model/device.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace plugin_knob_test {

using namespace std::chrono_literals;
using morvalet::scripted::Box;
using morvalet::scripted::Image;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the 1600 × 1000 window at scale 1 with the project maker's tone
// song: the track's header, and in the inspector the gain's knob and the
// line under it that gives its value.
constexpr Point tone_header{243, 85};
constexpr Point gain_knob{1373, 282};
constexpr Box gain_value{1300, 318, 150, 22};
// The arrangement below the track's row, where its lanes open.
constexpr Box below_track{390, 140, 900, 200};

// How wide the text in `box` is, in pixels: from the first to the last
// column that holds a dark pixel of it on the light panel.
int text_width(const Image& image, Box box) {
    int first = -1, last = -1;
    for (int x = box.x; x < box.x + box.width; ++x) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            const auto pixel = image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            if (std::max({pixel[0], pixel[1], pixel[2]}) < 170) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// The points of the gain's curve in the project on disk; none while it
// cannot be read or has no such curve.
std::optional<std::vector<double>> gain_curve_on_disk(const std::filesystem::path& project) {
    auto read = morvalet::document::read_project(project, 9, morvalet::document::load_project_history);
    if (!read) return std::nullopt;
    const auto& song = read->history->current_song();
    for (const auto& [target, curve] : song.automation) {
        if (target.parameter != morvalet::device::plugin_parameter_name(7)) continue;
        std::vector<double> values;
        for (const auto& [id, point] : curve) values.push_back(point.value);
        return values;
    }
    return std::nullopt;
}

}  // namespace plugin_knob_test

TEST(PluginKnob, ReadsAsThePluginWritesItAndAltClickMakesItsCurve) {
    using namespace plugin_knob_test;
    using morvalet::scripted::changed_pixels;
    morvalet::base::testing::TemporaryFolder plugins;
    std::filesystem::copy_file(MORVALET_TEST_CLAP_MODULE, plugins / "test-plugins.clap");
    morvalet::scripted::StartOptions options;
    options.project_maker_arguments = {"--gain", "clap", "-6"};
    options.environment = {"CLAP_PATH=" + plugins.path().native()};
    // The plug-in starts once the sound does.
    options.paced_output = true;
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    (*studio)->click(tone_header);
    const auto selected = (*studio)->wait_for_change(*shown);
    ASSERT_TRUE(selected) << "the track was not selected; " << (*studio)->keep("selected", &*shown);
    // Before the plug-in runs, its value is a bare number.
    const int bare = text_width(*selected, gain_value);
    EXPECT_GT(bare, 20) << (*studio)->keep("bare", &*shown);

    (*studio)->key("space");
    (*studio)->key("space");
    const auto worded = (*studio)->wait_until(
        [&](const Image& now) { return text_width(now, gain_value) > bare + 8; });
    ASSERT_TRUE(worded) << "the knob never read in the plug-in's words; " << (*studio)->keep("worded", &*selected);

    (*studio)->click_with("alt", gain_knob);
    const auto curved = (*studio)->wait_for_change(*worded, below_track, 2000);
    EXPECT_TRUE(curved) << "no lane opened for the curve; " << (*studio)->keep("curved", &*worded);
    std::optional<std::vector<double>> points;
    EXPECT_TRUE(morvalet::base::testing::eventually([&] {
        points = gain_curve_on_disk((*studio)->project());
        return points.has_value();
    }, 250ms)) << "the curve did not reach the project";
    // One point, at the knob's value.
    if (points) {
        EXPECT_EQ(*points, std::vector<double>{-6.0});
    }
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
