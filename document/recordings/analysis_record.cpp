/*
 * Stores and loads a recording's analysis Record as a small JSON file under the store folder, at
 * analysis/<first two hex characters>/<hash hex>.json. Writing renders the record, creates its
 * folder, writes the file atomically and then trims the analysis folder to its budget. Reading
 * caps the file size, parses the file through static field tables and then checks the result. A
 * wrong version, a bad length, a tempo outside 20 to 400 or a tonic of 12 or more rejects the
 * whole record, while out-of-range confidences and first beats are corrected instead. operator==
 * compares field by field.
 */
#include "document/recordings/analysis_record.hpp"

#include <cmath>
#include <string>

#include "diagnostics/folders.hpp"
#include "document/whole_file.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::analysis {
namespace json = platform::json;
namespace fs = std::filesystem;
namespace {

// A cache file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t max_record_bytes = 65536;

json::Result<TempoRecord> read_tempo(json::Reader& reader) {
    // Each table is built on the first call and shared afterwards; every entry ties a JSON name to
    // a member and to the reader for its type.
    static const json::RecordFields<TempoRecord> fields{
        "struct TempoRecord",
        {
            json::required("beats_per_minute", &TempoRecord::beats_per_minute,
                           [](json::Reader& r) { return r.read_f64(); }),
            json::required("confidence", &TempoRecord::confidence, [](json::Reader& r) { return r.read_f32(); }),
            json::required("first_beat", &TempoRecord::first_beat, [](json::Reader& r) { return r.read_f64(); }),
            json::required("whole_bars", &TempoRecord::whole_bars, [](json::Reader& r) { return r.read_bool(); }),
        }};
    return fields.read(reader);
}

json::Result<KeyRecord> read_key(json::Reader& reader) {
    static const json::RecordFields<KeyRecord> fields{
        "struct KeyRecord",
        {
            json::required("tonic", &KeyRecord::tonic, [](json::Reader& r) { return r.read_u8(); }),
            json::required("minor", &KeyRecord::minor, [](json::Reader& r) { return r.read_bool(); }),
            json::required("confidence", &KeyRecord::confidence, [](json::Reader& r) { return r.read_f32(); }),
        }};
    return fields.read(reader);
}

json::Result<Record> read_whole_record(json::Reader& reader) {
    // tempo and key are read with nullable, matching the null that record_text writes when either
    // one is absent.
    static const json::RecordFields<Record> fields{
        "struct Record",
        {
            json::required("version", &Record::version, [](json::Reader& r) { return r.read_u32(); }),
            json::required("seconds", &Record::seconds, [](json::Reader& r) { return r.read_f64(); }),
            json::nullable("tempo", &Record::tempo, read_tempo),
            json::nullable("key", &Record::key, read_key),
            json::required("rhythmic", &Record::rhythmic, [](json::Reader& r) { return r.read_bool(); }),
        }};
    return fields.read(reader);
}

// Into 0 ... 1; not a number counts as no confidence at all.
float clamped_confidence(float value) {
    // NaN and negative values become 0, and values above 1 become 1: 1.7 gives 1 and −0.2 gives 0.
    if (std::isnan(value) || value < 0.0f) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

bool keys_equal(const std::optional<KeyRecord>& a, const std::optional<KeyRecord>& b) {
    if (a.has_value() != b.has_value()) return false;
    // Two empty keys are equal. Floats compare with ==, so a NaN confidence never equals itself.
    return !a || (a->tonic == b->tonic && a->minor == b->minor && a->confidence == b->confidence);
}

bool tempos_equal(const std::optional<TempoRecord>& a, const std::optional<TempoRecord>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->beats_per_minute == b->beats_per_minute && a->confidence == b->confidence &&
                  a->first_beat == b->first_beat && a->whole_bars == b->whole_bars);
}

}  // namespace

bool operator==(const Record& a, const Record& b) {
    // seconds compares with ==, so a record holding a NaN length is unequal even to itself.
    return a.version == b.version && a.seconds == b.seconds && tempos_equal(a.tempo, b.tempo) &&
           keys_equal(a.key, b.key) && a.rhythmic == b.rhythmic;
}

fs::path record_path(const fs::path& store_folder, const units::ContentHash& hash) {
    const std::string hex = units::content_hash_to_hex(hash);
    // The first two characters of the hex text name a subfolder, which spreads records over many
    // small folders.
    return store_folder / "analysis" / hex.substr(0, 2) / (hex + ".json");
}

std::optional<Record> record_from_text(std::string_view text) {
    auto read = json::read_document(text, read_whole_record);
    // Any parse failure leaves the caller with no record rather than an error.
    if (!read) return std::nullopt;
    Record record = *read;
    // A record of any other version is treated as absent.
    if (record.version != record_version) return std::nullopt;
    if (!std::isfinite(record.seconds) || record.seconds < 0.0) return std::nullopt;
    if (record.tempo) {
        TempoRecord& tempo = *record.tempo;
        // An impossible tempo rejects the whole record; the lesser faults below are corrected
        // instead.
        if (!std::isfinite(tempo.beats_per_minute) || tempo.beats_per_minute < 20.0 ||
            tempo.beats_per_minute > 400.0)
            return std::nullopt;
        tempo.confidence = clamped_confidence(tempo.confidence);
        // A non-finite or negative first beat is reset to 0 rather than rejecting the record.
        if (!std::isfinite(tempo.first_beat) || tempo.first_beat < 0.0) tempo.first_beat = 0.0;
    }
    if (record.key) {
        // A tonic must be 0 to 11.
        if (record.key->tonic >= 12) return std::nullopt;
        record.key->confidence = clamped_confidence(record.key->confidence);
    }
    return record;
}

std::optional<Record> read_record(const fs::path& store_folder, const units::ContentHash& hash) {
    // The file is read with a cap of max_record_bytes, and any failure to read it gives no record.
    auto bytes = document::read_whole_file(record_path(store_folder, hash), max_record_bytes);
    if (!bytes) return std::nullopt;
    return record_from_text(*bytes);
}

std::string record_text(const Record& record) {
    std::string out;
    // Keys use the same names as the read tables, and an absent tempo or key is written as null,
    // so that read_record accepts what is written here.
    json::Writer writer(out, json::Style::pretty, json::FloatLayout::bare_exponent);
    writer.begin_object();
    writer.key("version").write_integer(record.version);
    writer.key("seconds").write_f64(record.seconds);
    writer.key("tempo");
    if (record.tempo) {
        writer.begin_object();
        writer.key("beats_per_minute").write_f64(record.tempo->beats_per_minute);
        writer.key("confidence").write_f32(record.tempo->confidence);
        writer.key("first_beat").write_f64(record.tempo->first_beat);
        writer.key("whole_bars").write_bool(record.tempo->whole_bars);
        writer.end_object();
    } else {
        writer.write_null();
    }
    writer.key("key");
    if (record.key) {
        writer.begin_object();
        writer.key("tonic").write_integer(record.key->tonic);
        writer.key("minor").write_bool(record.key->minor);
        writer.key("confidence").write_f32(record.key->confidence);
        writer.end_object();
    } else {
        writer.write_null();
    }
    writer.key("rhythmic").write_bool(record.rhythmic);
    writer.end_object();
    return out;
}

base::Status<document::IoError> write_record(const fs::path& store_folder, const units::ContentHash& hash,
                                             const Record& record) {
    const fs::path path = record_path(store_folder, hash);
    // The hash subfolder may not exist yet, so it is created before the write.
    if (auto made = files::create_folders(path.parent_path()); !made)
        return base::fail(document::io_error_from_file_error(made.error()));
    // A failed write returns its error and skips the trim.
    if (auto written = document::write_file_atomically(path, record_text(record)); !written)
        return base::fail(std::move(written).error());
    // The cache only ever holds what can be computed again, so a trim that
    // fails leaves nothing worse than a larger folder.
    (void)diagnostics::trim_to_size(store_folder / "analysis", analysis_folder_budget);
    return {};
}

}  // namespace morvalet::analysis
