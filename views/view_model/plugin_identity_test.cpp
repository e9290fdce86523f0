/*
 * Checks find_plugin_by_identity and swapped_class_id against a fixed list of three scanned
 * plug-ins: lookup by a VST3 class id in either byte order, and the fallback to a name match that
 * ignores case.
 */
#include "views/view_model/plugin_identity.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace morvalet::application {

namespace plugin_identity_test {

struct Scanned {
    model::PluginFormat format;
    std::string id;
    std::string name;
};

// The CLAP entry's id is exactly the swapped form of the VST3 id and comes first, so a search by
// the swapped id finds Pads only because plug-ins other than VST3 are skipped.
const std::vector<Scanned> scanned{
    {model::PluginFormat::clap, "01EFCDAB45238967ABCDEF0123456789", "Not VST3"},
    {model::PluginFormat::clap, "org.example.lead", "Lead"},
    {model::PluginFormat::vst3, "ABCDEF0123456789ABCDEF0123456789", "Pads"},
};

}  // namespace plugin_identity_test

TEST(FindPluginByIdentity, FindsAVst3ClassIdInEitherByteOrder) {
    using plugin_identity_test::scanned;
    const FoundPlugin pads{model::PluginFormat::vst3, "ABCDEF0123456789ABCDEF0123456789"};
    EXPECT_EQ(swapped_class_id("ABCDEF0123456789ABCDEF0123456789"), "01EFCDAB45238967ABCDEF0123456789");
    EXPECT_EQ(find_plugin_by_identity(scanned, "", std::string("ABCDEF0123456789ABCDEF0123456789")), pads);
    // The lower-case swapped form matches Pads through both the swap and the comparison that
    // ignores case.
    EXPECT_EQ(find_plugin_by_identity(scanned, "", std::string("01efcdab45238967abcdef0123456789")), pads);
    // 31 characters are compared only as they are.
    EXPECT_EQ(swapped_class_id("ABCDEF0123456789ABCDEF012345678"), std::nullopt);
    EXPECT_EQ(find_plugin_by_identity(scanned, "", std::string("01EFCDAB45238967ABCDEF012345678")), std::nullopt);
}

TEST(FindPluginByIdentity, FallsBackToTheNameInAnyFormat) {
    using plugin_identity_test::scanned;
    // A CLAP plug-in is never found by its id, only by its name.
    EXPECT_EQ(find_plugin_by_identity(scanned, "Lead", std::string("org.example.lead")),
              (FoundPlugin{model::PluginFormat::clap, "org.example.lead"}));
    // The id equals the CLAP plug-in's, but ids are only matched against VST3 plug-ins, and no
    // plug-in is named Missing.
    EXPECT_EQ(find_plugin_by_identity(scanned, "Missing", std::string("org.example.lead")), std::nullopt);
    EXPECT_EQ(find_plugin_by_identity(scanned, "pADS", std::nullopt),
              (FoundPlugin{model::PluginFormat::vst3, "ABCDEF0123456789ABCDEF0123456789"}));
    // Names are compared whole; a trailing space is not trimmed.
    EXPECT_EQ(find_plugin_by_identity(scanned, "Lead ", std::nullopt), std::nullopt);
}

}  // namespace morvalet::application
