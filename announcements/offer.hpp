#pragma once
// Which update is offered to this installation, and which notices are shown
// now and in what order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "announcements/announcement.hpp"

namespace morvalet::announcements {

struct Installation;
struct State;
struct UpdateManifest;

// The maker's values the choices depend on.
struct OfferSettings {
    std::string_view site_domain;
    std::string_view download_page;
};

std::optional<UpdateOffer> newest_update(const UpdateManifest& manifest, const Installation& installation,
                                         std::span<const std::string> preferred, const OfferSettings& settings);

// None for a managed installation, without a kept manifest, or when the
// offered version is not above the dismissed one.
std::optional<UpdateOffer> offered_update(const State& state, const Installation& installation,
                                          std::span<const std::string> preferred, const OfferSettings& settings);

// The kept notices that apply today and were not shown yet, urgent first,
// then important and unknown severities, then information; stable.
std::vector<Notice> notices_to_show(const State& state, const Installation& installation, std::int64_t now,
                                    std::string_view site_domain);

// Whether a notice applies on `today` (a day number) to the installation.
bool notice_applies(const Notice& notice, const Installation& installation, std::int64_t today);

}  // namespace morvalet::announcements
