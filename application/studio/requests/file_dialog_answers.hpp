#pragma once
// What a file dialog's answer starts: the jobs for copies, MIDI files,
// exports and imports, and the mix export's checks.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playback/feeder_message.hpp"
#include "processes/process_list.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {

// The name an export goes by: the chosen file's name before its last "."
// (a name whose only "." leads it is kept whole), or the song's name when
// the path ends in no file name or that part is not UTF-8.
std::string export_name(const std::filesystem::path& path, std::string_view song_name);

// The export dialog's four one-byte choices, lowest byte first: the loop
// range, 32-bit float samples, loudness for streaming, stems; any byte but
// 0 turns its choice on.
feeder::ExportOptions export_options(std::uint32_t choices);

// Registers the listed, cancellable process "process-exporting" with the
// export's name and path and keeps it among the exports; gives the entry.
ExportEntry start_export_process(std::vector<ExportEntry>& exports,
                                 const std::shared_ptr<processes::ProcessList>& processes, std::string_view name,
                                 const std::filesystem::path& path);

}  // namespace morvalet::studio
