#pragma once
// The two files of an audio take: the 44-byte header of its WAV file of
// 32-bit float samples, and the JSON take record beside it that says which
// project, track and song position the take belongs to.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/object_id.hpp"
#include "platform/json/reader.hpp"
#include "units/rational.hpp"

namespace morvalet::takes {

inline constexpr std::size_t wav_header_bytes = 44;
// The most sample bytes a take holds: with 36 added the RIFF size still
// fits 32 bits.
inline constexpr std::uint64_t wav_data_limit = 4294967251u;

using WavHeader = std::array<std::uint8_t, wav_header_bytes>;

// The header for `data_bytes` of samples: data size min(data_bytes, the
// limit), RIFF size 36 more. A take being recorded has 0.
WavHeader wav_header(std::uint16_t channels, std::uint32_t rate, std::uint64_t data_bytes);

struct TakeRecord {
    std::string project;
    model::ObjectId track;
    units::RationalParts start;  // beats
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    friend bool operator==(const TakeRecord&, const TakeRecord&) = default;
};

// Two-space indentation, members in the order above, no final line break.
std::string write_take_record(const TakeRecord& record);

// Reads a whole record: unknown members are skipped; missing or doubled
// ones, a zero denominator or anything after the record refuse it. The
// start comes back reduced.
platform::json::Result<TakeRecord> read_take_record(std::string_view text);

// The record's path beside a take's WAV file.
std::filesystem::path record_path(const std::filesystem::path& wav);

}  // namespace morvalet::takes
