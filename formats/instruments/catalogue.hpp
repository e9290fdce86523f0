#pragma once
// The published instrument catalogue (catalog.json): the instruments that
// can be installed, each with how its bundle is fetched and checked.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "formats/instruments/format_error.hpp"
#include "formats/instruments/instrument_category.hpp"
#include "platform/json/error.hpp"

namespace morvalet::formats {

struct CatalogBundle {
    // Relative to an instrument source that is a folder; a safe relative path.
    std::string path;
    // The bundle's web address; always "https://…" when present.
    std::optional<std::string> url;
    // The bundle file's exact size.
    std::uint64_t bytes = 0;
    // SHA-256 of the bundle file, in the order of its hexadecimal text.
    std::array<std::uint8_t, 32> sha256{};

    friend bool operator==(const CatalogBundle&, const CatalogBundle&) = default;
};

struct CatalogEntry {
    // 1 or more; unique within a catalogue.
    std::uint32_t number = 0;
    // One safe path component; unique within a catalogue.
    std::string folder;
    std::string name;
    InstrumentCategory category = InstrumentCategory::Keys;
    std::string description;
    std::uint64_t size_bytes = 0;
    std::string source;
    std::string license;
    std::string license_url;
    std::string source_url;
    bool recommended = false;
    std::optional<std::string> highlight;
    std::optional<CatalogBundle> bundle;

    friend bool operator==(const CatalogEntry&, const CatalogEntry&) = default;
};

}  // namespace morvalet::formats

namespace morvalet::catalogue {

using formats::CatalogBundle;
using formats::CatalogEntry;

// The catalogue format this reader knows.
inline constexpr std::uint32_t known_format = 1;

// The whole catalogue, in the order of its `instruments`, or: Malformed (not
// the JSON expected), Newer (its oldestReaderFormat is above 1) or Invalid
// (every broken rule of every entry). Never a part of a catalogue.
base::Result<std::vector<CatalogEntry>, formats::FormatError> parse_catalog(std::string_view text);

// The reader's one-line description, with " at line {} column {}" when it
// knows where reading stopped.
std::string describe_json_error(const platform::json::ReadError& error);

}  // namespace morvalet::catalogue
