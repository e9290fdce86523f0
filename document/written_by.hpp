#pragma once
// The description of the program that wrote a file: project files, shortcut
// files and packed projects carry it.
#include <string>

#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::document {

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

// All four members required, further members ignored.
platform::json::Result<WrittenBy> read_written_by(platform::json::Reader& reader);

// The four members in their order.
void write_written_by(platform::json::Writer& writer, const WrittenBy& written_by);

}  // namespace morvalet::document
