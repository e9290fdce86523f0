#pragma once
// Where sampled instruments come from: the instrument catalogue's web
// address or a local folder holding a catalogue and its bundles, read from
// the text a person or the settings give.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace morvalet::settings {

struct InstrumentSource {
    // A folder holding "catalog.json" and the bundle files it names.
    struct Folder {
        std::string path;
        friend bool operator==(const Folder&, const Folder&) = default;
    };
    // The address of the catalogue document itself.
    struct Web {
        std::string address;
        friend bool operator==(const Web&, const Web&) = default;
    };
    std::variant<Folder, Web> value;
    friend bool operator==(const InstrumentSource&, const InstrumentSource&) = default;
};

// The catalogue this program uses when nothing else is named.
inline constexpr std::string_view built_in_instruments_source = "https://instruments.morvalet.org/instruments.json";

// The text without White_Space at either end: nothing when that leaves
// nothing, a web address when it begins with "https://" or "http://"
// (exactly, in lower case), else a folder.
std::optional<InstrumentSource> parse_instruments_source(std::string_view text);

}  // namespace morvalet::settings
