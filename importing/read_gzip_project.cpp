#include "importing/import_other_project.hpp"
#include "importing/liveset/read_live_set.hpp"

namespace morvalet::formats {

// Of the programs whose files this reads, only the Live Set is a gzip stream.
base::Result<document::ImportedSong, document::ImportError> read_gzip_project(std::span<const std::uint8_t> bytes) {
    return live_set::read_live_set(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace morvalet::formats
