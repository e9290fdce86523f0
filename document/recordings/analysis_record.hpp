#pragma once
// The kept analysis of one recording: its length, tempo, key and whether it
// is rhythmic, cached as a small JSON file in the project's content store
// under the recording's content hash, so that a recording that comes back is
// not analysed again.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "document/io_error.hpp"
#include "dsp/analysis/key.hpp"
#include "units/content_hash.hpp"

namespace morvalet::analysis {

struct TempoRecord {
    double beats_per_minute = 0.0;  // 20 ... 400 in every record that is used
    float confidence = 0.0f;        // 0 ... 1
    double first_beat = 0.0;        // seconds from the start, not negative
    bool whole_bars = false;        // a whole number of 4/4 bars long at this tempo
};

struct Record {
    std::uint32_t version = 1;  // the only version this program writes and accepts
    double seconds = 0.0;       // frames of the shortest channel over the rate
    std::optional<TempoRecord> tempo;
    std::optional<KeyRecord> key;
    bool rhythmic = false;

    friend bool operator==(const Record& a, const Record& b);
};

inline constexpr std::uint32_t record_version = 1;

// The cache folders of a store keep within this many bytes.
inline constexpr std::uint64_t analysis_folder_budget = 67108864;

// <store>/analysis/<first two digits>/<64 digits>.json; touches nothing.
std::filesystem::path record_path(const std::filesystem::path& store_folder, const units::ContentHash& hash);

// The cached record, corrected into range, or none when there is no usable
// one: missing, unreadable, another version, or values out of range. A read
// never changes the file.
std::optional<Record> read_record(const std::filesystem::path& store_folder, const units::ContentHash& hash);

// Writes the record whole, making its folders, then trims the store's cache
// folder to its budget (a failed trim does not fail the write).
base::Status<document::IoError> write_record(const std::filesystem::path& store_folder,
                                             const units::ContentHash& hash, const Record& record);

// The file's text: two blanks per level, no line break after the last brace.
std::string record_text(const Record& record);

// The record read from a cache file's text, checked and corrected.
std::optional<Record> record_from_text(std::string_view text);

}  // namespace morvalet::analysis
