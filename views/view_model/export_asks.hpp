#pragma once
// What the export dialog learns of its asks for a file.
#include <cstdint>
#include <optional>
#include <string>

namespace morvalet::studio {

// The export dialog's asks for a file that started no export (the chooser
// was closed or failed, or the export was refused): how many so far, and the
// chooser's failure for the last one.
struct ExportAsks {
    std::uint64_t unstarted = 0;
    std::optional<std::string> failure;
    friend bool operator==(const ExportAsks&, const ExportAsks&) = default;
};

}  // namespace morvalet::studio
