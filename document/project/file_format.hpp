#pragma once
// The format gate every small JSON file of the program's own passes before
// anything else of it is read, and the writer of such files.
#include <cstdint>
#include <filesystem>

#include "base/result.hpp"
#include "document/errors.hpp"
#include "document/json_object.hpp"
#include "document/whole_file.hpp"

namespace morvalet::document {

// The one format this program writes and reads.
inline constexpr std::uint32_t known_file_format = 1;

// Parses the file and checks `format` and `oldest_reader_format` (absent
// means 1). Gives the whole object, the two format keys still inside.
base::Result<JsonObject, FileFormatError> check_file_format(std::string_view bytes, std::uint32_t known_format);

// Writes a small file of the program's own: refused when the file at `target`
// is newer than this program, or when `fields` names a format key; otherwise
// the fields with format 1 and oldest reader format 1, in the pretty form.
base::Status<IoError> write_own_json_file(const std::filesystem::path& target, const JsonObject& fields);
// The same for a file that several programs may write at once; with
// `ContendedWrite::keep_first`, true only when this one was put in place.
base::Result<bool, IoError> write_own_json_file(const std::filesystem::path& target, const JsonObject& fields,
                                                ContendedWrite how);

}  // namespace morvalet::document
