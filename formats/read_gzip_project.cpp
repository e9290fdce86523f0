#include "formats/import_other_project.hpp"

namespace morvalet::formats {

// The Live Set reader takes these bytes once it is part of the build; the
// dispatcher already sends every gzip stream here.
base::Result<document::ImportedSong, document::ImportError> read_gzip_project(
    std::span<const std::uint8_t>) {
    return base::fail(document::ImportError{document::ImportError::NotRecognised{}});
}

}  // namespace morvalet::formats
