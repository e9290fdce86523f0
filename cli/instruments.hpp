#pragma once
// Where the command line finds sampled instruments: a library folder and
// the source missing instruments come from.
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "cli/options.hpp"
#include "playback/instrument_library.hpp"
#include "playback/instruments_source.hpp"

namespace morvalet::cli {

// The instrument library's folder and source as the options settle them;
// either may be absent.
struct LibraryPlace {
    std::optional<std::filesystem::path> folder;
    std::optional<settings::InstrumentSource> source;
};

// --instruments F alone gives F without a source. Otherwise the source is
// --instruments-source or the built-in catalogue, and the folder is
// "instruments" in the local home folder. A source text that is only white
// space fails, before any home folder is looked for.
base::Result<LibraryPlace, std::string> instrument_source(const Options& options);

// The library at the place the options settle, with a process list of its
// own; it starts fetching its source's catalogue at once.
base::Result<instruments::Library, std::string> open_library(const Options& options);

}  // namespace morvalet::cli
