#pragma once
// The real services the studio is opened with, made once for the run: the
// home's, the views', the window's, the account's, the announcements', the
// chat client's presence, and the least forms of the parts this build
// leaves out. They outlive the studio, which holds pointers to them.
#include <memory>

#include "application/account/announcement_services.hpp"
#include "application/home/import_services.hpp"
#include "application/home/studio_home.hpp"
#include "application/shell/studio_views.hpp"
#include "application/startup/chat_presence.hpp"
#include "application/startup/null_services.hpp"
#include "application/studio/record/studio.hpp"
#include "application/window/studio_window_services.hpp"
#include "application/account/account_services.hpp"

namespace morvalet::application {

class StudioServices : public std::enable_shared_from_this<StudioServices> {
public:
    explicit StudioServices(home::HomeStart start);
    StudioServices(const StudioServices&) = delete;
    StudioServices& operator=(const StudioServices&) = delete;

    // What Studio::open is given: pointers into this object, the home's
    // sharing this object's life (it must be held by a shared handle).
    studio::StudioEnvironment environment();

    home::StudioHome home;
    shell::StudioViews views;
    window::StudioWindowServices window;
    cloud::CloudAccountServices account;
    ::morvalet::announcements::StudioAnnouncementServices announcements;
    ChatPresenceServices presence;
    home::ImportedPartServices import;
};

}  // namespace morvalet::application
