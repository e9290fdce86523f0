/*
 * Fills MakerSettings from build-time macros and derives download_site, the host named in the
 * download page address.
 */
#include "announcements/maker_settings.hpp"

namespace morvalet::announcements {

MakerSettings built_in_maker_settings() {
    MakerSettings settings{MORVALET_SITE_DOMAIN, MORVALET_ANNOUNCEMENT_SERVER, MORVALET_DOWNLOAD_PAGE,
                           MORVALET_ANNOUNCEMENT_MASTER_KEY, {}};
    // "https://{host}/..." names its host after the scheme.
    std::string_view page = settings.download_page;
    if (page.starts_with("https://")) page.remove_prefix(8);
    settings.download_site = std::string(page.substr(0, page.find_first_of("/?#")));
    return settings;
}

}  // namespace morvalet::announcements
