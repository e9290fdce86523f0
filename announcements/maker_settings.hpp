#pragma once
// The maker's values the announcements depend on, supplied at build time.
#include <string>

namespace morvalet::announcements {

struct MakerSettings {
    std::string site_domain;       // links must lie on it; the signature contexts name it
    std::string server;            // the announcement server's base address
    std::string download_page;     // offered when a release has no page of its own
    std::string master_key;        // base64 of the composite master public key
    std::string download_site;     // the host of the download page, named in texts
};

MakerSettings built_in_maker_settings();

}  // namespace morvalet::announcements
