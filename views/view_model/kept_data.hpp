#pragma once
// What the studio keeps on the computer, kind by kind, as the settings'
// storage page lists it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace morvalet::studio {

enum class KeptDataKind : std::uint8_t {
    Projects = 0,
    Journal = 1,
    CrashReports = 2,
    Prepared = 3,      // "prepared" in the open project's store
    Analysis = 4,      // "analysis" in the open project's store
    PluginList = 5,    // plugins.json in the cache folder
    Instruments = 6,
};
inline constexpr std::size_t kept_data_kind_count = 7;

struct KeptDataSize {
    std::optional<std::string> place;  // only for the projects: the folder as people read it
    std::uint64_t bytes = 0;
    KeptDataKind kind = KeptDataKind::Projects;
    friend bool operator==(const KeptDataSize&, const KeptDataSize&) = default;
};

}  // namespace morvalet::studio
