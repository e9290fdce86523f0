/*
 * Turns typed or stored text into an instrument source. After trimming, blank text gives nothing,
 * and the opening characters alone choose web or folder.
 */
#include "playback/instruments_source.hpp"

#include "base/text.hpp"

namespace morvalet::settings {

std::optional<InstrumentSource> parse_instruments_source(std::string_view text) {
    const std::string_view trimmed = base::trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    if (trimmed.starts_with("https://") || trimmed.starts_with("http://"))
        return InstrumentSource{InstrumentSource::Web{std::string(trimmed)}};
    return InstrumentSource{InstrumentSource::Folder{std::string(trimmed)}};
}

}  // namespace morvalet::settings
