#pragma once
// The description of the program that wrote a stored object or file: the
// history's head, project files, shortcut files and packed projects carry it.
#include <optional>
#include <string>

#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::versioning {

struct WrittenBy {
    std::string application;
    std::string version;
    std::string build;
    std::string system;

    // This program: "Morvalet", its version, its 12-digit build identifier
    // and "linux".
    static WrittenBy this_build();

    friend bool operator==(const WrittenBy&, const WrittenBy&) = default;
};

// All four members required and taken as they are, untrimmed; further
// members are skipped.
platform::json::Result<WrittenBy> read_written_by(platform::json::Reader& reader);
// Null for none.
platform::json::Result<std::optional<WrittenBy>> read_optional_written_by(platform::json::Reader& reader);

// The four members in their order, compact.
void write_json(const WrittenBy& written_by, std::string& out);
// The same through a writer, for files written in the pretty style.
void write_written_by(platform::json::Writer& writer, const WrittenBy& written_by);

}  // namespace morvalet::versioning
