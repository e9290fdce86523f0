/*
 * Adapts the studio's import lookups to the document layer's import functions, which do the work.
 */
#include "application/home/import_services.hpp"

#include "importing/song/instrument_for_part.hpp"
#include "document/recordings/stored_recording.hpp"

namespace morvalet::home {

document::SoundChoice ImportedPartServices::instrument_for_program_name(
    const document::ImportedPart& part, const studio::ImportChoiceLookups& lookups) {
    // Wraps the studio's plug-in lookup in the form the document layer takes; with no lookup given
    // every plug-in counts as not found, and a found one becomes a plug-in choice of its format
    // and id.
    const document::FindPlugin plugins = [&lookups](const document::ImportedPlugin& plugin)
        -> std::optional<document::SoundChoice::Plugin> {
        if (!lookups.find_plugin) return std::nullopt;
        auto found = lookups.find_plugin(plugin);
        if (!found) return std::nullopt;
        return document::SoundChoice::Plugin{found->format, std::move(found->id)};
    };
    return document::instrument_for_program_name(part, lookups.instrument_listed, plugins);
}

std::expected<document::StoredRecording, std::string> ImportedPartServices::store_recording_as_clip(
    store::Store& store, std::span<const std::uint8_t> bytes, std::string_view extension,
    std::string_view name) {
    // The bytes are copied into a vector, and an empty extension is passed as none.
    return document::store_recording_as_clip(
        store, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
        extension.empty() ? std::nullopt : std::optional(extension), name);
}

}  // namespace morvalet::home
