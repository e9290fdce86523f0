#pragma once
// The studio's side of the announcements: the background fetch when the
// studio opens, the running self-replacement, the one announcement the
// status bar offers, its line, and what pressing or dismissing it does.
// Everything here runs on the studio's main thread without waiting; the two
// jobs answer through channels of their own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "announcements/installation.hpp"
#include "announcements/maker_settings.hpp"
#include "application/account/one_message.hpp"
#include "announcements/replacement.hpp"
#include "announcements/signature.hpp"
#include "announcements/state.hpp"
#include "application/studio/record/studio_services.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::announcements {

// What the fetch job answers: its copy of the state, or why it kept none.
using FetchAnswer = std::variant<State, std::string>;
// What the replacement job answers: none for success.
using ReplaceAnswer = std::optional<ReplaceFailure>;

struct FetchJob {
    OneMessage<FetchAnswer>::Receiver receiver;
    std::shared_ptr<processes::Process> process;
    std::uint64_t id = 0;
};

namespace replacement {
struct Idle {};
struct Running {
    OneMessage<ReplaceAnswer>::Receiver receiver;
    std::shared_ptr<processes::Process> process;
    std::uint64_t id = 0;
    UpdateOffer offer;
};
struct Stopping {
    std::shared_ptr<processes::Process> process;
};
struct Replaced {
    Version version;
};
struct Failed {
    UpdateOffer offer;
    ReplaceFailure failure;
};
}  // namespace replacement
using Replacement = std::variant<replacement::Idle, replacement::Running, replacement::Stopping,
                                 replacement::Replaced, replacement::Failed>;

// The announcement chosen under two settings; kept until something changes.
struct ChosenAnnouncement {
    std::optional<Announcement> announcement;
    bool check_for_updates = false;
    bool show_notices = false;
};

// Whole seconds since 1970 UTC by the system clock; 0 before it.
std::int64_t system_seconds();

// What the person decided, which the studio owns in the `State`: the
// dismissed update and the notices shown. The fetch job takes them from
// here, under the lock, just before it writes its copy of the `State`, and
// the studio changes them and writes the file under the same lock, so a
// choice made while a fetch runs is never written over.
struct PersonsChoices {
    std::mutex mutex;
    std::optional<Version> dismissed_update;
    std::vector<std::string> shown;
};

class StudioAnnouncements final : public studio::AnnouncementJob {
public:
    std::filesystem::path state_path;  // empty without a home folder
    State state;
    std::vector<std::string> shown_this_run;
    std::optional<Installation> installation;
    std::optional<std::filesystem::path> appimage_path;
    std::optional<FetchJob> fetch_job;
    Replacement replacement = replacement::Idle{};
    std::optional<ChosenAnnouncement> cache;
    bool replaced_dismissed = false;
    bool newer_dismissed = false;
    std::shared_ptr<PersonsChoices> choices = std::make_shared<PersonsChoices>();
    // The studio wrote the `State` while the fetch job ran: the job's copy
    // is written again once taken, with the studio's choices in it.
    bool written_during_fetch = false;

    MakerSettings maker;
    std::shared_ptr<processes::ProcessList> processes;
    // Where a download's address is fetched from (tests point it elsewhere).
    appimage::AddressFor address_for;
    // The wall clock in whole seconds since 1970 UTC.
    std::function<std::int64_t()> now = system_seconds;
};

// Starts "job-announcements" unless there is no installation, both
// settings are off, or a fetch job is already there.
void start_announcement_fetch(StudioAnnouncements& announcements, const CompositePublicKey& master_key,
                              bool check_for_updates, bool show_notices);

// The body of the fetch job's thread.
void fetch_announcements(OneMessage<FetchAnswer>::Sender sender, State state, std::filesystem::path state_path,
                         Installation installation, CompositePublicKey master_key, bool check_for_updates,
                         bool show_notices, MakerSettings maker, std::shared_ptr<processes::Process> process,
                         std::shared_ptr<PersonsChoices> choices);

void take_announcement_results(StudioAnnouncements& announcements);

std::optional<Announcement> update_announcement_state(StudioAnnouncements& announcements, bool check_for_updates,
                                                      bool show_notices);

void dismiss_announcement(StudioAnnouncements& announcements, const Announcement& shown);

// Starts "job-replacing" when the offer's download suits this AppImage and
// no replacement runs.
void start_replacement(StudioAnnouncements& announcements, const UpdateOffer& offer);

// Pressing (dismissed false) or dismissing the announcement on show; an
// address to open, if any.
std::optional<std::string> handle_announcement_action(StudioAnnouncements& announcements,
                                                      const std::optional<Announcement>& shown, bool dismissed);

// The line of the status bar for an announcement, in the interface language.
std::optional<studio::AnnouncementLine> announcement_message(const Announcement& announcement,
                                                             const localization::Localizer& localizer,
                                                             const MakerSettings& maker);

}  // namespace morvalet::announcements
