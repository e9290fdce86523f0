/*
 * Builds the 44-byte WAV header of a take, and writes and reads its JSON record. The header is
 * filled byte by byte at fixed offsets in little-endian order. The record is written member by
 * member in a fixed order. It is read back through a table of required fields, then through a
 * check that nothing but white space follows it.
 */
#include "playback/take_record.hpp"

#include <algorithm>
#include <limits>

#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::takes {
namespace {

namespace json = platform::json;

// Low byte first, as WAV stores every integer, whatever the host's byte order.
void put_u16(WavHeader& header, std::size_t at, std::uint16_t value) {
    header[at] = static_cast<std::uint8_t>(value);
    header[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(WavHeader& header, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Copies the characters only, with no terminator; each tag is four characters, so it fills its
// field exactly.
void put_text(WavHeader& header, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), header.begin() + static_cast<std::ptrdiff_t>(at));
}

// The value is read as 32 bits and then range-checked, so 70000 is refused rather than cut to 16
// bits.
json::Result<std::uint16_t> read_u16(json::Reader& reader) {
    auto value = reader.read_u32();
    if (!value) return std::unexpected(std::move(value).error());
    if (*value > std::numeric_limits<std::uint16_t>::max())
        return reader.fail("invalid value: integer out of range, expected u16");
    return static_cast<std::uint16_t>(*value);
}

// Reading through Rational is what refuses a zero denominator and turns 6/4 into 3/2; only the
// parts are kept.
json::Result<units::RationalParts> read_start(json::Reader& reader) {
    auto value = versioning::read_json<units::Rational>(reader);
    if (!value) return std::unexpected(std::move(value).error());
    return value->parts();
}

void write_object_id(json::Writer& writer, model::ObjectId id) {
    writer.begin_object();
    writer.key("replica").write_integer(id.replica);
    writer.key("sequence").write_integer(id.sequence);
    writer.end_object();
}

}  // namespace

WavHeader wav_header(std::uint16_t channels, std::uint32_t rate, std::uint64_t data_bytes) {
    WavHeader header{};
    // Held to wav_data_limit so that 36 more still fits 32 bits; a take of 2^32 + 8 bytes gets
    // 4294967251.
    const auto data = static_cast<std::uint32_t>(std::min(data_bytes, wav_data_limit));
    // Computed in 64 bits so that channels × 4 × rate cannot overflow; stereo at 48000 gives 8
    // bytes a frame and 384000 bytes a second.
    const std::uint64_t frame_bytes = std::uint64_t{channels} * 4;
    const std::uint64_t byte_rate = frame_bytes * rate;
    put_text(header, 0, "RIFF");
    put_u32(header, 4, data + 36);
    put_text(header, 8, "WAVE");
    put_text(header, 12, "fmt ");
    // The fmt chunk's body is 16 bytes, offsets 20 to 35, ending where the data tag begins at 36.
    put_u32(header, 16, 16);
    put_u16(header, 20, 3);  // IEEE float
    put_u16(header, 22, channels);
    put_u32(header, 24, rate);
    put_u32(header, 28, static_cast<std::uint32_t>(std::min<std::uint64_t>(byte_rate, 0xFFFFFFFFu)));
    // The block align field is 16 bits: 16384 channels give 65536 bytes, written as 65535.
    put_u16(header, 32, static_cast<std::uint16_t>(std::min<std::uint64_t>(frame_bytes, 0xFFFFu)));
    put_u16(header, 34, 32);
    put_text(header, 36, "data");
    put_u32(header, 40, data);
    return header;
}

std::string write_take_record(const TakeRecord& record) {
    std::string out;
    json::Writer writer(out, json::Style::pretty);
    writer.begin_object();
    writer.key("project").write_string(record.project);
    writer.key("track");
    write_object_id(writer, record.track);
    writer.key("start").begin_object();
    writer.key("numerator").write_integer(record.start.numerator);
    writer.key("denominator").write_integer(record.start.denominator);
    writer.end_object();
    writer.key("rate").write_integer(record.rate);
    writer.key("channels").write_integer(record.channels);
    // Any line breaks after the closing brace are stripped next, so the text ends at the brace, as
    // the layout test expects.
    writer.end_object();
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

json::Result<TakeRecord> read_take_record(std::string_view text) {
    // Built once, on first use; every field is required, so a record missing any of the five is
    // refused.
    static const json::RecordFields<TakeRecord> fields{
        "struct TakeRecord",
        {
            json::required("project", &TakeRecord::project, &json::Reader::read_string),
            json::required("track", &TakeRecord::track, versioning::read_json<model::ObjectId>),
            json::required("start", &TakeRecord::start, read_start),
            json::required("rate", &TakeRecord::rate, &json::Reader::read_u32),
            json::required("channels", &TakeRecord::channels, read_u16),
        }};
    json::Reader reader(text);
    auto record = fields.read(reader);
    if (!record) return record;
    // Only white space may follow the record: a trailing space is accepted, while a second object
    // is refused.
    if (auto end = reader.end(); !end) return std::unexpected(std::move(end).error());
    return record;
}

std::filesystem::path record_path(const std::filesystem::path& wav) {
    std::filesystem::path path = wav;
    // p-20.wav gives p-20.json; an upper-case .WAV extension is replaced as well.
    path.replace_extension(".json");
    return path;
}

}  // namespace morvalet::takes
