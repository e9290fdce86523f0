#pragma once
// Installing one sampled instrument from the instrument source: fetch its
// bundle, check size and digest against the catalogue, unpack it in memory,
// write it into a "{folder}.arriving" sibling and move that into place.
// Nothing is written into the instruments folder before every check passed.
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "formats/instruments/catalogue.hpp"
#include "playback/install_outcome.hpp"
#include "playback/instrument_transfer.hpp"
#include "playback/instruments_source.hpp"
#include "processes/process_list.hpp"

namespace morvalet::instruments {

// A little over the archive's own limit: a catalogue that claims a larger
// bundle is refused before anything is fetched.
inline constexpr std::uint64_t max_bundle_bytes = std::uint64_t{257} << 20;

struct InstallRequest {
    std::uint32_t instrument = 0;
    std::string folder;  // the instrument's folder name in the instruments folder
    formats::CatalogBundle bundle;
    settings::InstrumentSource source;
    std::filesystem::path instruments_folder;
};

InstallOutcome install_bundle(const std::filesystem::path& instruments_folder, const std::string& folder,
                              const formats::CatalogBundle& bundle, const settings::InstrumentSource& source,
                              TransferProgress& progress);

// The body of an installation thread: runs install_bundle, sends its
// outcome and marks the process ended without an outcome text (the library
// reports the outcome itself).
void install_job(const InstallRequest& request, std::promise<InstallOutcome> result,
                 std::shared_ptr<processes::Process> process);

}  // namespace morvalet::instruments
