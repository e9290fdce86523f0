#pragma once
// An instrument bundle: a zstd-compressed tar archive whose files all lie in
// the instrument's folder. Read whole in memory; nothing touches the disk.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "formats/instruments/instrument_file_error.hpp"
#include "formats/instruments/manifest.hpp"

namespace morvalet::archive {

// The most the regular files of a bundle may declare together: 256 MiB.
inline constexpr std::uint64_t instrument_bundle_limit = 268'435'456;

struct InstrumentBundle {
    formats::Manifest manifest;
    std::string manifest_text;  // manifest.json exactly as stored
    // Only the files the manifest names, keyed by their name inside the
    // folder, in ascending byte order; never manifest.json itself.
    std::map<std::string, std::string> files;
};

// `folder` is the name the installer has already accepted for the instrument.
base::Result<InstrumentBundle, InstrumentFileError> read_instrument_bundle(std::string_view bytes,
                                                                           std::string_view folder);

}  // namespace morvalet::archive
