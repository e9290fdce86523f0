#pragma once
// Fetching an instrument source's files, from a folder or over the network:
// pieces of 64 KiB into one growing buffer, stopped as soon as it passes the
// expected size, with progress and cancel checks after each piece.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "playback/install_outcome.hpp"
#include "processes/process_list.hpp"

namespace morvalet::instruments {

inline constexpr std::size_t transfer_piece_bytes = 65536;

struct TransferProgress {
    processes::Process* process = nullptr;
    std::uint64_t received = 0;
    std::uint64_t expected = 0;  // 0: no progress is reported
};

// A relative file name inside the source, or Refused with "{} is not a file
// of the instrument source". Refuses NUL bytes too: a path is used only up
// to its first NUL, so "..\0" would act as "..".
base::Status<InstallOutcome> check_source_file_name(std::string_view name);

base::Result<std::string, InstallOutcome> read_source_file(const std::string& source_folder, std::string_view name,
                                                           std::uint64_t limit, TransferProgress& progress);

base::Result<std::string, InstallOutcome> download(const std::string& address, std::uint64_t limit,
                                                   TransferProgress& progress);

}  // namespace morvalet::instruments
