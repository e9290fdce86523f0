/*
 * Tests the limit check by changing one field of an activity that keeps every limit and expecting
 * the first problem reported. The cases sit on the edges: 128 bytes pass and 129 fail, and 32
 * two-byte characters pass a label limit counted in characters. The JSON form is checked against
 * fixed text and against an outside reader.
 */
#include "presence/activity.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace activity_test {

using morvalet::presence::Activity;
using morvalet::presence::ActivityField;
using morvalet::presence::ActivityProblem;

// Every field is set and within its limits, so check_activity returns none and each case's change
// alone decides the result.
Activity valid() {
    Activity activity;
    activity.details = "Making music";
    activity.state = "Night Drive · 120 bpm";
    activity.start = 1'700'000'000;
    activity.large_image = "mark";
    activity.large_text = "Morvalet";
    // One button, so cases can reach buttons[0] or push a second one.
    activity.buttons = {{"Visit the site", "https://example.org"}};
    return activity;
}

}  // namespace activity_test

TEST(Activity, CheckReportsTheFirstFieldOutsideItsLimits) {
    using namespace activity_test;
    using morvalet::presence::check_activity;
    struct Case {
        const char* what;
        void (*change)(Activity&);
        std::optional<ActivityProblem> expected;
    };
    const Case cases[] = {
        {"valid", [](Activity&) {}, std::nullopt},
        {"two characters of two bytes each", [](Activity& a) { a.details = "é♯"; }, std::nullopt},
        {"one-character details, bad buttons too",
         [](Activity& a) {
             // Three empty buttons break limits too, but details come first in the check order, so
             // only details is reported, as too short.
             a.details = "x";
             a.buttons.assign(3, {"", ""});
         },
         ActivityProblem{ActivityField::details, false}},
        {"details of 129 bytes", [](Activity& a) { a.details.assign(129, 'a'); },
         ActivityProblem{ActivityField::details, true}},
        {"details of 128 bytes", [](Activity& a) { a.details.assign(128, 'a'); }, std::nullopt},
        {"one-character state", [](Activity& a) { a.state = "x"; }, ActivityProblem{ActivityField::state, false}},
        {"empty image key", [](Activity& a) { a.large_image = ""; }, ActivityProblem{ActivityField::large_image, false}},
        {"image key of 33 bytes", [](Activity& a) { a.large_image = std::string(33, 'k'); },
         ActivityProblem{ActivityField::large_image, true}},
        {"one-character image text", [](Activity& a) { a.large_text = "M"; },
         ActivityProblem{ActivityField::large_text, false}},
        {"three buttons", [](Activity& a) { a.buttons.assign(3, {"ok", "https://a"}); },
         ActivityProblem{ActivityField::buttons, true}},
        {"second label of 33 characters",
         [](Activity& a) { a.buttons.push_back({std::string(33, 'l'), ""}); },
         ActivityProblem{ActivityField::label, true, 1}},
        {"label of 32 two-byte characters",
         [](Activity& a) {
             // 32 characters of two bytes each make 64 bytes, accepted because the label limit
             // counts characters.
             a.buttons[0].label.clear();
             for (int i = 0; i < 32; ++i) a.buttons[0].label += "é";
         },
         std::nullopt},
        {"empty link", [](Activity& a) { a.buttons[0].url.clear(); }, ActivityProblem{ActivityField::url, false, 0}},
        {"link of 513 bytes", [](Activity& a) { a.buttons[0].url.assign(513, 'u'); },
         ActivityProblem{ActivityField::url, true, 0}},
        {"state that is not UTF-8", [](Activity& a) { a.state = "ab\xff"; },
         ActivityProblem{ActivityField::state, false}},
    };
    for (const auto& c : cases) {
        Activity activity = valid();
        c.change(activity);
        EXPECT_EQ(check_activity(activity), c.expected) << c.what;
    }
}

TEST(Activity, JsonHasOnlyPresentFieldsWithKeysInByteOrder) {
    using namespace activity_test;
    using morvalet::presence::activity_json;
    Activity bare;
    bare.details = "Making music";
    // Absent optional fields and an empty button list leave no key at all.
    EXPECT_EQ(activity_json(bare), R"({"details":"Making music"})");

    Activity full = activity_test::valid();
    // Quotes in the state test escaping inside a written string.
    full.state = "A \"quoted\" name";
    const std::string json = activity_json(full);
    EXPECT_EQ(json, R"({"assets":{"large_image":"mark","large_text":"Morvalet"},)"
                    R"("buttons":[{"label":"Visit the site","url":"https://example.org"}],)"
                    R"("details":"Making music","state":"A \"quoted\" name","timestamps":{"start":1700000000}})");
    // An outside reader agrees that this is compact JSON with sorted keys.
    morvalet::base::testing::TemporaryFolder folder;
    std::ofstream(folder / "activity.json") << json;
    // Python reads the file back and rewrites it with sorted keys, compact separators and
    // non-ASCII kept as is; the same bytes coming back show the writer's output already has that
    // form. The test needs python3 on the path.
    const std::string again = morvalet::base::testing::command_output(
        "python3 -c 'import json,sys; sys.stdout.write(json.dumps(json.load(open(sys.argv[1])), sort_keys=True, "
        "separators=(\",\",\":\"), ensure_ascii=False))' " +
        (folder / "activity.json").native());
    EXPECT_EQ(again, json);
}
