#pragma once
// The studio's announcement services: the record of the announcements made
// when the studio opens, over the maker's built-in values and the state
// file beside settings.json.
#include <filesystem>
#include <memory>
#include <optional>

#include "announcements/maker_settings.hpp"
#include "application/studio/record/studio_services.hpp"

namespace morvalet::announcements {

class StudioAnnouncementServices final : public studio::AnnouncementServices {
public:
    // `state_path` is empty when the studio runs without a home folder.
    StudioAnnouncementServices(std::filesystem::path state_path, MakerSettings maker);

    std::optional<studio::MasterKey> read_master_key() override;
    std::unique_ptr<studio::AnnouncementJob> start_announcement_fetch(
        const std::shared_ptr<processes::ProcessList>& processes, const studio::MasterKey& key, bool check_for_updates,
        bool show_notices) override;
    std::optional<std::filesystem::path> handle_announcement_action(studio::Studio& studio,
                                                                    const studio::AnnouncementChoice& choice) override;
    void take_announcement_results(studio::AnnouncementJob& announcements) override;
    std::optional<announcements::Announcement> update_announcement_state(studio::AnnouncementJob& announcements,
                                                                          bool check_for_updates,
                                                                          bool show_notices) override;

private:
    std::filesystem::path state_path_;
    MakerSettings maker_;
};

}  // namespace morvalet::announcements
