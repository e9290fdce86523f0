/*
 * Decides what to put before the user. newest_update picks the newest release above the installed
 * version that has a usable file for this platform and architecture, and collects change texts
 * from all such releases. offered_update withholds the offer from managed installations and
 * versions already dismissed. notices_to_show keeps the accepted notices that apply today to this
 * installation and have not been shown, ordered by seriousness.
 */
#include "announcements/offer.hpp"

#include <algorithm>

#include "announcements/encoding.hpp"
#include "announcements/installation.hpp"
#include "announcements/state.hpp"
#include "announcements/text_rules.hpp"

namespace morvalet::announcements {

namespace {

bool fits(const File& file, const Installation& installation, std::string_view site_domain) {
    return is_usable_file(file, site_domain) && file.platform == installation.platform &&
           file.architecture == installation.architecture;
}

Package package_kind(const Installation& installation) {
    switch (installation.platform) {
        case Platform::macos: return Package::dmg;
        case Platform::windows: return Package::installer;
        // On Linux the wanted package follows how the program runs: an AppImage is offered an
        // AppImage, anything else an archive.
        case Platform::linux: return installation.appimage ? Package::appimage : Package::archive;
    }
    // This return serves values outside the listed platforms.
    return Package::archive;
}

// A lower value sorts first: urgent 0, important and unknown severities 1, information 2.
int seriousness(Severity severity) {
    switch (severity) {
        case Severity::urgent: return 0;
        case Severity::important:
        case Severity::other: return 1;
        case Severity::information: return 2;
    }
    return 2;
}

}  // namespace

std::optional<UpdateOffer> newest_update(const UpdateManifest& manifest, const Installation& installation,
                                         std::span<const std::string> preferred, const OfferSettings& settings) {
    std::vector<const Release*> candidates;
    for (const auto& release : manifest.releases) {
        // Only strictly newer releases are candidates; the installed version itself is never
        // offered.
        if (!(installation.version < release.version)) continue;
        if (std::any_of(release.files.begin(), release.files.end(),
                        [&](const File& file) { return fits(file, installation, settings.site_domain); }))
            candidates.push_back(&release);
    }
    if (candidates.empty()) return std::nullopt;
    // Newest first. The stable sort keeps manifest order between equal versions, so the first of
    // them is offered.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Release* a, const Release* b) { return b->version < a->version; });

    const Release& first = *candidates.front();
    UpdateOffer offer;
    offer.version = first.version;
    offer.stage = first.stage;
    const Package wanted = package_kind(installation);
    for (const auto& file : first.files) {
        // If no fitting file has the wanted package kind, the loop assigns nothing and the offer
        // is still returned.
        if (fits(file, installation, settings.site_domain) && file.package == wanted) {
            offer.download = file;
            break;
        }
    }
    offer.page = first.page && is_site_address(*first.page, settings.site_domain) ? *first.page
                                                                                   : std::string(settings.download_page);
    // Change texts come from every candidate, newest first, and stop at 8 in total. Invalid texts
    // and texts with no preferred language are left out.
    for (const Release* release : candidates) {
        for (const auto& change : release->changes) {
            if (offer.changes.size() == 8) break;
            if (!is_valid_text(change)) continue;
            if (auto text = choose_text(change, preferred)) offer.changes.push_back(std::move(*text));
        }
    }
    return offer;
}

std::optional<UpdateOffer> offered_update(const State& state, const Installation& installation,
                                          std::span<const std::string> preferred, const OfferSettings& settings) {
    // A managed installation never gets an update offer.
    if (installation.managed || !state.update_file) return std::nullopt;
    auto offer = newest_update(*state.update_file, installation, preferred, settings);
    if (!offer) return std::nullopt;
    // Only a version strictly newer than the dismissed one is offered: with 1.3.0 dismissed, 1.3.0
    // gives none and 1.4.0 is offered.
    if (state.dismissed_update && !(*state.dismissed_update < offer->version)) return std::nullopt;
    return offer;
}

bool notice_applies(const Notice& notice, const Installation& installation, std::int64_t today) {
    // Both dates are inclusive days, and a date that does not parse hides the notice.
    if (notice.starts) {
        const auto starts = day_number(*notice.starts);
        if (!starts || today < *starts) return false;
    }
    if (notice.ends) {
        const auto ends = day_number(*notice.ends);
        if (!ends || *ends < today) return false;
    }
    if (notice.applies_to) {
        const auto& applies = *notice.applies_to;
        if (applies.operating_systems &&
            std::find(applies.operating_systems->begin(), applies.operating_systems->end(), installation.platform) ==
                applies.operating_systems->end())
            return false;
        if (applies.architectures &&
            std::find(applies.architectures->begin(), applies.architectures->end(), installation.architecture) ==
                applies.architectures->end())
            return false;
        if (applies.versions) {
            // `from` is inclusive and `before` exclusive, so from 1.2.3 and before 1.2.3 never
            // match any version.
            if (applies.versions->from && installation.version < *applies.versions->from) return false;
            if (applies.versions->before && !(installation.version < *applies.versions->before)) return false;
        }
    }
    return true;
}

std::vector<Notice> notices_to_show(const State& state, const Installation& installation, std::int64_t now,
                                    std::string_view site_domain) {
    if (!state.notice_file) return {};
    // Floor division also for negative times: now = -1 gives (-1 - 86399) / 86400 = -1, the day
    // before day 0, and now = 86399 gives day 0.
    const std::int64_t today = now >= 0 ? now / 86400 : (now - 86399) / 86400;
    const auto read = read_notices(*state.notice_file, site_domain);
    std::vector<const Notice*> chosen;
    for (const auto& notice : read.accepted) {
        if (!notice_applies(notice, installation, today)) continue;
        if (std::find(state.shown.begin(), state.shown.end(), notice.id) != state.shown.end()) continue;
        chosen.push_back(&notice);
    }
    // The stable sort keeps file order among notices of equal seriousness.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Notice* a, const Notice* b) {
        return seriousness(a->severity) < seriousness(b->severity);
    });
    std::vector<Notice> out;
    out.reserve(chosen.size());
    // The pointers point into `read`, which ends with this call, so the notices are copied out
    // first.
    for (const Notice* notice : chosen) out.push_back(*notice);
    return out;
}

}  // namespace morvalet::announcements
