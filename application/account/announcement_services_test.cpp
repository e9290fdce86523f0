/*
 * Runs the announcement services against a temporary home folder. A state written beforehand is
 * read back into the job's record, and the built-in key decodes to the composite size. A key that
 * does not decode gives no key at all.
 */
#include "application/account/announcement_services.hpp"

#include <gtest/gtest.h>

#include "application/account/studio_announcements.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "processes/process_list.hpp"

namespace morvalet::announcements {
namespace announcement_services_test {

TEST(AnnouncementServices, DecodeTheBuiltInKeyAndReadTheRememberedState) {
    base::testing::TemporaryFolder home;
    State remembered;
    remembered.shown = {"seen"};
    ASSERT_TRUE(write_state(remembered, home / "announcements.json"));

    StudioAnnouncementServices services(home / "announcements.json", built_in_maker_settings());
    const auto key = services.read_master_key();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->bytes.size(), composite_key_bytes);

    auto processes = std::make_shared<processes::ProcessList>();
    // Both checks are off here.
    auto job = services.start_announcement_fetch(processes, *key, false, false);
    auto* record = dynamic_cast<StudioAnnouncements*>(job.get());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state.shown, remembered.shown);
    ASSERT_TRUE(record->installation);
    EXPECT_LT((Version{0, 0, 0}), record->installation->version);
    // With both checks off, the record holds no fetch job and no announcement is chosen.
    EXPECT_FALSE(record->fetch_job);
    EXPECT_EQ(services.update_announcement_state(*job, false, false), std::nullopt);
}

TEST(AnnouncementServices, RefuseAMasterKeyThatDoesNotDecode) {
    MakerSettings maker = built_in_maker_settings();
    maker.master_key = "AAAA";
    // An empty state path is accepted, as when the studio runs without a home folder.
    StudioAnnouncementServices services("", maker);
    EXPECT_EQ(services.read_master_key(), std::nullopt);
}

}  // namespace announcement_services_test
}  // namespace morvalet::announcements
