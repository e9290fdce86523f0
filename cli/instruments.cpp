/*
 * Turns the options into the instrument library's folder and source, and opens the library there.
 * instrument_source settles the place: an explicit --instruments folder wins and has no source.
 * Otherwise the given or built-in source text is parsed, and the folder is derived from the home
 * folders. open_library hands that place to instruments::Library::open.
 */
#include "cli/instruments.hpp"

#include "cli/opening.hpp"

namespace morvalet::cli {

base::Result<LibraryPlace, std::string> instrument_source(const Options& options) {
    // Any --instruments-source given alongside is ignored here, even one that would fail to parse.
    if (options.instruments) return LibraryPlace{std::filesystem::path(*options.instruments), std::nullopt};
    const std::string text =
        options.instruments_source.value_or(std::string(settings::built_in_instruments_source));
    auto source = settings::parse_instruments_source(text);
    if (!source) return base::fail(text + " is neither a web address nor a folder");
    const document::HomeFolders home = MORVALET_TRY(home_folders(options));
    return LibraryPlace{home.local / "instruments", std::move(source)};
}

base::Result<instruments::Library, std::string> open_library(const Options& options) {
    LibraryPlace place = MORVALET_TRY(instrument_source(options));
    return instruments::Library::open(std::move(place.folder), std::move(place.source),
                                      std::make_shared<processes::ProcessList>());
}

}  // namespace morvalet::cli
