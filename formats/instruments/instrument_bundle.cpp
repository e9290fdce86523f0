/*
 * Reads a zstd-compressed tar bundle wholly in memory. read_tar_zst unpacks the members under
 * instrument_bundle_limit. Every member must lie under folder/. manifest.json is then taken out
 * and validated against the names left, and the remaining files are cut down to those the manifest
 * names.
 */
#include "formats/instruments/instrument_bundle.hpp"

#include <fmt/format.h>

#include <set>

#include "formats/instruments/tar_zst.hpp"

namespace morvalet::archive {

base::Result<InstrumentBundle, InstrumentFileError> read_instrument_bundle(std::string_view bytes,
                                                                           std::string_view folder) {
    auto members = read_tar_zst(bytes, instrument_bundle_limit);
    if (!members) {
        auto& error = members.error();
        // Only a Refused archive error stays Refused; any other kind is reported as Damaged.
        if (error.kind == ArchiveReadError::Kind::Refused)
            return base::fail(InstrumentFileError{InstrumentFileError::Refused{std::move(error.text)}});
        return base::fail(InstrumentFileError{InstrumentFileError::Damaged{std::move(error.text)}});
    }

    const std::string prefix = fmt::format("{}/", folder);
    std::map<std::string, std::string> files;
    for (auto& member : *members) {
        // The prefix carries a trailing slash, so a bare member "grand-piano" fails too, and one
        // outside member rejects the whole bundle.
        if (!member.name.starts_with(prefix))
            return base::fail(InstrumentFileError{
                InstrumentFileError::Refused{fmt::format("{} is outside {}", member.name, prefix)}});
        // A later member of the same name replaces the earlier one.
        files.insert_or_assign(member.name.substr(prefix.size()), std::move(member.content));
    }
    members->clear();

    // manifest.json leaves the map here, before present is built, so a manifest naming itself is
    // reported as missing that file.
    auto manifest_entry = files.extract("manifest.json");
    if (manifest_entry.empty())
        return base::fail(InstrumentFileError{
            InstrumentFileError::Format{{formats::FormatError::Malformed{"no manifest.json"}}}});
    std::string manifest_text = std::move(manifest_entry.mapped());

    std::set<std::string, std::less<>> present;
    for (const auto& [name, content] : files) present.insert(name);
    auto manifest = formats::validate_manifest(manifest_text, folder, present);
    if (!manifest) return base::fail(InstrumentFileError{InstrumentFileError::Format{std::move(manifest.error())}});

    const auto named = formats::manifest_file_names(*manifest);
    // Files present but not named, such as a README, are dropped rather than refused.
    std::erase_if(files, [&](const auto& file) { return !named.contains(file.first); });
    return InstrumentBundle{std::move(*manifest), std::move(manifest_text), std::move(files)};
}

}  // namespace morvalet::archive
