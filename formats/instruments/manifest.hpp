#pragma once
// A validated instrument manifest, converted for the sampler: pitches in
// cents (MIDI note number times 100), velocities and gains as 32-bit floats.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "formats/instruments/format_error.hpp"
#include "formats/instruments/instrument_category.hpp"

namespace morvalet::formats {

// The ways a note sounds and ends. (Declared outside `Articulation` so the
// variant below sees complete, default-constructible types.)
namespace articulation_kinds {
struct Piano {
    std::int32_t first_undamped = 0;  // cents; strings from here up have no damper
    friend bool operator==(const Piano&, const Piano&) = default;
};
struct Sustained {
    double release = 0;  // seconds
    friend bool operator==(const Sustained&, const Sustained&) = default;
};
struct Decaying {
    double release = 0;  // seconds
    friend bool operator==(const Decaying&, const Decaying&) = default;
};
struct OneShot {
    friend bool operator==(const OneShot&, const OneShot&) = default;
};
}  // namespace articulation_kinds

// How a note sounds and ends.
struct Articulation {
    using Piano = articulation_kinds::Piano;
    using Sustained = articulation_kinds::Sustained;
    using Decaying = articulation_kinds::Decaying;
    using OneShot = articulation_kinds::OneShot;
    std::variant<Piano, Sustained, Decaying, OneShot> kind;
    friend bool operator==(const Articulation&, const Articulation&) = default;
};

// How played pitches are mapped onto recordings.
enum class PitchMapping : std::uint8_t { Nearest, Exact };

struct ManifestLayer {
    float lowest_velocity = 0;
    float highest_velocity = 0;
    float gain = 0;
    friend bool operator==(const ManifestLayer&, const ManifestLayer&) = default;
};

struct ManifestNote {
    std::string file;
    std::size_t layer = 0;
    std::int32_t pitch = 0;  // cents
    friend bool operator==(const ManifestNote&, const ManifestNote&) = default;
};

struct ManifestRelease {
    std::string file;
    std::int32_t pitch = 0;  // cents
    friend bool operator==(const ManifestRelease&, const ManifestRelease&) = default;
};

struct Manifest {
    std::string id;
    std::string name;
    std::string description;
    std::string source;
    std::string license;
    std::string license_url;
    std::string source_url;
    InstrumentCategory category = InstrumentCategory::Keys;
    std::vector<ManifestLayer> layers;
    std::vector<ManifestNote> notes;
    std::vector<ManifestRelease> releases;
    std::vector<std::vector<std::int32_t>> choke_groups;  // cents
    std::vector<std::string> pedal_down;
    std::vector<std::string> pedal_up;
    Articulation articulation;
    std::uint32_t sample_rate = 0;
    std::int32_t lowest_pitch = 0;   // cents
    std::int32_t highest_pitch = 0;  // cents
    float gain = 0;
    PitchMapping pitch_mapping = PitchMapping::Nearest;
};

// Reads the manifest text and applies every rule, a named file counting as
// present when the bundle's set of names for the folder holds it.
base::Result<Manifest, FormatError> validate_manifest(std::string_view bytes,
                                                      std::string_view folder,
                                                      const std::set<std::string, std::less<>>& files);

// The distinct file names the manifest refers to (notes, releases, pedal
// down and up), in ascending byte order, borrowed from the manifest.
std::set<std::string_view> manifest_file_names(const Manifest& manifest);

}  // namespace morvalet::formats

namespace morvalet::instruments {

// The same rules for an installed instrument: a named file is present when
// `folder_path / name` leads, following symbolic links, to a regular file.
base::Result<formats::Manifest, formats::FormatError> validate_manifest(
    std::string_view bytes, std::string_view folder, const std::filesystem::path& folder_path);

}  // namespace morvalet::instruments
