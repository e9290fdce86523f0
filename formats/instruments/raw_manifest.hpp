#pragma once
// An instrument's manifest.json as read, before its rules are applied.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/instruments/instrument_category.hpp"
#include "platform/json/error.hpp"

namespace morvalet::formats {

struct RawLayer {
    double lowest_velocity = 0;
    double highest_velocity = 0;
    double gain = 0;
};

struct RawNote {
    std::string file;
    std::int64_t pitch = 0;  // MIDI note number
    std::int64_t layer = 0;  // index into the layers
};

struct RawRelease {
    std::string file;
    std::int64_t pitch = 0;
};

struct RawArticulation {
    enum class Kind : std::uint8_t { Piano, Sustained, Decaying, OneShot };
    Kind kind = Kind::OneShot;
    std::int64_t first_undamped_pitch = 0;  // Piano only
    double release_seconds = 0;             // Sustained and Decaying only
};

// Stored names, indexed by the enumeration's value.
inline constexpr std::string_view articulation_kind_names[] = {"piano", "sustained", "decaying",
                                                               "one-shot"};

enum class RawPitchMapping : std::uint8_t { Nearest, Exact };
inline constexpr std::string_view pitch_mapping_names[] = {"nearest", "exact"};

struct RawManifest {
    std::string id;
    std::string name;
    InstrumentCategory category = InstrumentCategory::Keys;
    std::string description;
    std::string source;
    std::string license;
    std::string license_url;
    std::string source_url;
    std::uint32_t sample_rate = 0;
    std::vector<RawLayer> layers;
    std::vector<RawNote> notes;
    RawPitchMapping pitch_mapping = RawPitchMapping::Nearest;
    RawArticulation articulation;
    std::vector<RawRelease> releases;
    std::vector<std::vector<std::int64_t>> choke_groups;
    std::vector<std::string> pedal_down;
    std::vector<std::string> pedal_up;
    std::int64_t lowest_pitch = 0;
    std::int64_t highest_pitch = 0;
    double gain = 0;
};

// Reads the whole text; only white space may follow the manifest.
platform::json::Result<RawManifest> read_raw_manifest(std::string_view bytes);

}  // namespace morvalet::formats

namespace morvalet::instruments {

// The same reader, as the loading of installed instruments calls it.
platform::json::Result<formats::RawManifest> read_raw_manifest(std::string_view bytes);

}  // namespace morvalet::instruments
