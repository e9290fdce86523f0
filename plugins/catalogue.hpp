#pragma once
// The plug-in catalogue: what scanning found in each plug-in file, kept in
// plugins.json so that a file is scanned again only when it changed. The
// file is a cache: one that cannot be read counts as empty and is rebuilt.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::catalogue {

struct Entry {
    std::string path;
    std::uint64_t modified = 0;  // whole seconds since 1970, links followed
    std::uint64_t size = 0;      // bytes, links followed
    protocol::ScanOutcome found;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Catalogue {
    std::vector<Entry> entries;  // in the order of the last file list
    friend bool operator==(const Catalogue&, const Catalogue&) = default;
};

struct CatalogueError {
    enum class Kind { path_not_text, io };
    Kind kind = Kind::io;
    int code = 0;  // errno for io
};
std::string describe(const CatalogueError& error);

// A file that is missing, unreadable or damaged gives an empty catalogue.
Catalogue read_catalogue(const std::string& path);

// Writes the indented JSON in place (created or truncated, no rename): the
// file is a cache and a half-written one is simply rebuilt.
base::Status<CatalogueError> write_catalogue(const Catalogue& catalogue, const std::string& path);

// The catalogue's JSON text.
base::Result<std::string, CatalogueError> catalogue_text(const Catalogue& catalogue);

// Asked once before each scan; the first no leaves out every further file
// that needs one.
using GoOn = std::function<bool(const std::string& path)>;

// Keeps the entries of unchanged files, scans new and changed ones one at a
// time, drops the files no longer listed. Gives the number of files scanned.
std::size_t update(Catalogue& catalogue, const std::string& host_program, const std::vector<std::string>& files,
                   std::chrono::nanoseconds limit, const GoOn& go_on);

// Time for one file's scan.
inline constexpr std::chrono::seconds scan_limit{15};

// The refresh both programs run: read `catalogue_path` when there is one
// (else start empty), find the plug-in files, update with the scan limit and
// write the file back when something was scanned (a write failure is
// ignored). Gives none when there is no host program.
std::optional<Catalogue> refresh(const std::optional<std::string>& catalogue_path,
                                 const std::vector<std::string>& extra_folders);
// The same with the host program given; `before_scan`, when given, is the
// go-on check (a program shows the file being scanned there), else every
// file that needs a scan is scanned.
Catalogue refresh_with(const std::string& host_program, const std::optional<std::string>& catalogue_path,
                       const std::vector<std::string>& extra_folders,
                       std::chrono::nanoseconds limit = scan_limit, const GoOn& before_scan = {});

// A plug-in that can be offered: its description and the file to load it from.
struct UsablePlugin {
    std::string path;
    protocol::PluginDescriptor descriptor;
};
// Entry by entry in catalogue order; failed entries offer nothing.
std::vector<UsablePlugin> usable_plugins(const Catalogue& catalogue);

}  // namespace morvalet::catalogue
