#pragma once
// The sampled instruments of the catalogue as the inspector and the import's
// choices offer them, each with how far it is from playing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/instruments/catalogue.hpp"

namespace morvalet::instruments {
class Library;
}

namespace morvalet::studio {

struct InstrumentState {
    // The stored codes.
    enum class Code : std::uint8_t {
        available = 0,      // installed, not loaded
        not_installed = 1,  // its recordings download when a track plays it
        installing = 2,
        unreachable = 3,  // the instrument library could not be reached
        loading = 4,
        ready = 5,
        failed = 6,
    };
    Code code = Code::not_installed;
    float progress = 0.0f;   // 0 to 1, while installing or loading
    std::uint8_t stage = 0;  // while loading: 1 once the instrument plays, 0 before
    friend bool operator==(const InstrumentState&, const InstrumentState&) = default;
};

// The message the inspector shows for the state (installing and loading
// take `percent`); none for a ready instrument.
std::optional<std::string_view> instrument_state_message(InstrumentState::Code code);

struct InstrumentChoice {
    std::string name;
    std::string group;  // the category in lower case: "keys", "strings" …
    std::string description;
    std::string source;
    std::string license;
    std::string license_url;
    InstrumentState state;
    std::uint32_t number = 0;
    friend bool operator==(const InstrumentChoice&, const InstrumentChoice&) = default;
};

// The state of one instrument: its load first, then what the library knows
// of its installation.
InstrumentState instrument_state(const instruments::Library& library, std::uint32_t number);

// The entries in their order, less those without a number.
std::vector<InstrumentChoice> instrument_choices(std::span<const formats::CatalogEntry> entries,
                                                 const instruments::Library& library);

}  // namespace morvalet::studio
