/*
 * Fits the announcement functions to the studio's service interface. Each studio-facing method
 * casts the studio's job back to a StudioAnnouncements record and forwards it to the announcements
 * namespace, returning nothing when the cast fails. Starting a fetch builds that record from the
 * state file, the running installation and the maker settings, but starts the fetch itself only
 * when the key has the composite size. After an action, the shown announcement is chosen again
 * from the same record.
 */
#include "application/account/announcement_services.hpp"

#include <algorithm>

#include "application/account/studio_announcements.hpp"
#include "application/studio/record/studio.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::announcements {

StudioAnnouncementServices::StudioAnnouncementServices(std::filesystem::path state_path, MakerSettings maker)
    : state_path_(std::move(state_path)), maker_(std::move(maker)) {}

std::optional<studio::MasterKey> StudioAnnouncementServices::read_master_key() {
    const auto key = announcements::read_master_key(maker_.master_key);
    // A maker key that does not decode yields no key, as the test with "AAAA" shows.
    if (!key) return std::nullopt;
    return studio::MasterKey{{key->bytes.begin(), key->bytes.end()}};
}

std::unique_ptr<studio::AnnouncementJob> StudioAnnouncementServices::start_announcement_fetch(
    const std::shared_ptr<processes::ProcessList>& processes, const studio::MasterKey& key, bool check_for_updates,
    bool show_notices) {
    auto record = std::make_unique<StudioAnnouncements>();
    record->state_path = state_path_;
    // The remembered state is read again each time a fetch starts.
    record->state = read_state(state_path_);
    const auto facts = running_facts();
    // The AppImage is looked up first because the installation is described by whether one was
    // found.
    record->appimage_path = find_running_appimage(facts);
    record->installation = this_installation(MORVALET_VERSION, facts, record->appimage_path.has_value());
    record->maker = maker_;
    record->processes = processes;
    // A key of any other length leaves the record without a fetch, yet the record is still
    // returned so later updates can use it.
    if (key.bytes.size() == composite_key_bytes) {
        CompositePublicKey master;
        std::copy(key.bytes.begin(), key.bytes.end(), master.bytes.begin());
        announcements::start_announcement_fetch(*record, master, check_for_updates, show_notices);
    }
    return record;
}

std::optional<std::filesystem::path> StudioAnnouncementServices::handle_announcement_action(
    studio::Studio& studio, const studio::AnnouncementChoice& choice) {
    // A job of any other type gives no path and changes nothing.
    auto* record = dynamic_cast<StudioAnnouncements*>(studio.announcements.get());
    if (!record) return std::nullopt;
    auto address = announcements::handle_announcement_action(*record, studio.announcement_shown, choice.dismiss);
    // The announcement is chosen again at once, so that a dismissed notice
    // makes way for the next one within the same pass.
    studio.announcement_shown = announcements::update_announcement_state(*record, studio.settings.check_for_updates,
                                                                         studio.settings.show_notices);
    // Only choices that lead to an address give a path.
    if (!address) return std::nullopt;
    return std::filesystem::path(*address);
}

void StudioAnnouncementServices::take_announcement_results(studio::AnnouncementJob& announcements) {
    if (auto* record = dynamic_cast<StudioAnnouncements*>(&announcements))
        announcements::take_announcement_results(*record);
}

std::optional<announcements::Announcement> StudioAnnouncementServices::update_announcement_state(
    studio::AnnouncementJob& announcements, bool check_for_updates, bool show_notices) {
    auto* record = dynamic_cast<StudioAnnouncements*>(&announcements);
    if (!record) return std::nullopt;
    return announcements::update_announcement_state(*record, check_for_updates, show_notices);
}

}  // namespace morvalet::announcements
