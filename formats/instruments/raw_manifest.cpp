/*
 * Turns manifest JSON text into a `RawManifest` without applying any validation rule. Each record
 * type has a table of fields, pairing a key with a member and a read function, and the shared
 * record reader walks the object or array form against that table. Articulation is the one value
 * with its own reader: its kind decides which other field is read, and in the object form the kind
 * may come after that field. The same function is also offered in the `instruments` namespace.
 */
#include "formats/instruments/raw_manifest.hpp"

#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"

namespace morvalet::formats {
namespace {

namespace json = platform::json;
using json::Reader;
using json::required;
using json::with_default;

// Thin adapters so the reader's methods can be named as field read functions. The u32 read makes
// -1 or 2^32 a sample rate error.
json::Result<std::string> read_text(Reader& reader) { return reader.read_string(); }
json::Result<std::int64_t> read_whole(Reader& reader) { return reader.read_i64(); }
json::Result<double> read_number(Reader& reader) { return reader.read_f64(); }
json::Result<std::uint32_t> read_rate(Reader& reader) { return reader.read_u32(); }

// The index returned is a position in `instrument_category_names`, cast straight to the enum, so
// the names must stay in enum order.
json::Result<InstrumentCategory> read_category(Reader& reader) {
    auto index = MORVALET_TRY(json::read_named_value(reader, instrument_category_names));
    return static_cast<InstrumentCategory>(index);
}

json::Result<RawPitchMapping> read_pitch_mapping(Reader& reader) {
    auto index = MORVALET_TRY(json::read_named_value(reader, pitch_mapping_names));
    return static_cast<RawPitchMapping>(index);
}

// `kind` is a plain string, never the one-key object form.
json::Result<RawArticulation::Kind> read_kind(Reader& reader) {
    auto name = MORVALET_TRY(reader.read_string_view());
    // A name's position in `articulation_kind_names` is its `Kind` value. An unknown name fails
    // with a message listing every accepted name.
    for (std::size_t i = 0; i < std::size(articulation_kind_names); ++i)
        if (name == articulation_kind_names[i]) return static_cast<RawArticulation::Kind>(i);
    return reader.fail(json::unknown_variant_text(name, articulation_kind_names));
}

json::Result<RawLayer> read_layer(Reader& reader) {
    // The table is built once and kept. Its entries give the order of the array form, and the
    // quoted type name is what error messages report as expected.
    static const json::RecordFields<RawLayer> fields{"struct RawLayer", {
        required("lowestVelocity", &RawLayer::lowest_velocity, read_number),
        required("highestVelocity", &RawLayer::highest_velocity, read_number),
        required("gain", &RawLayer::gain, read_number),
    }};
    return fields.read(reader);
}

json::Result<RawNote> read_note(Reader& reader) {
    static const json::RecordFields<RawNote> fields{"struct RawNote", {
        required("file", &RawNote::file, read_text),
        required("pitch", &RawNote::pitch, read_whole),
        required("layer", &RawNote::layer, read_whole),
    }};
    return fields.read(reader);
}

json::Result<RawRelease> read_release(Reader& reader) {
    static const json::RecordFields<RawRelease> fields{"struct RawRelease", {
        required("file", &RawRelease::file, read_text),
        required("pitch", &RawRelease::pitch, read_whole),
    }};
    return fields.read(reader);
}

// The type description used in articulation error messages, for both the array and the object
// form.
constexpr std::string_view articulation_expected = "internally tagged enum RawArticulation";

// Only OneShot has no extra field. Sustained and Decaying share releaseSeconds, while Piano uses
// firstUndampedPitch.
bool has_field(RawArticulation::Kind kind) { return kind != RawArticulation::Kind::OneShot; }
std::string_view field_name(RawArticulation::Kind kind) {
    return kind == RawArticulation::Kind::Piano ? "firstUndampedPitch" : "releaseSeconds";
}

// Piano reads a whole number and every other kind reads a float. Callers check `has_field` first,
// so OneShot never gets here.
json::Status read_variant_field(Reader& reader, RawArticulation& articulation) {
    if (articulation.kind == RawArticulation::Kind::Piano) {
        articulation.first_undamped_pitch = MORVALET_TRY(reader.read_i64());
    } else {
        articulation.release_seconds = MORVALET_TRY(reader.read_f64());
    }
    return {};
}

// The array form: the kind, then the variant's one field if it has one.
json::Result<RawArticulation> read_articulation_array(Reader& reader) {
    MORVALET_CHECK(reader.begin_array(articulation_expected));
    // An empty array fails with a length of 0 before any kind is read.
    if (!MORVALET_TRY(reader.next_element()))
        return reader.fail(json::invalid_length_text(0, articulation_expected));
    RawArticulation articulation;
    articulation.kind = MORVALET_TRY(read_kind(reader));
    if (has_field(articulation.kind)) {
        // A kind that needs a field but has no second element fails with a length of 1. For
        // example, ["sustained"] fails here.
        if (!MORVALET_TRY(reader.next_element()))
            return reader.fail(json::invalid_length_text(1, articulation_expected));
        MORVALET_CHECK(read_variant_field(reader, articulation));
    }
    MORVALET_CHECK(reader.end_array());
    return articulation;
}

// The object form. `kind` may stand after the variant's field, so every
// member is first passed over once (which also finds doubled keys and checks
// the whole object is well formed), remembering where the two values that
// matter start; those are then read from their own place in the text.
json::Result<RawArticulation> read_articulation(Reader& reader, std::string_view bytes) {
    // The array form is chosen by peeking, so nothing is consumed before the choice is made.
    if (reader.peek() == json::Kind::array) return read_articulation_array(reader);
    MORVALET_CHECK(reader.begin_object(articulation_expected));
    std::set<std::string, std::less<>> seen;
    std::optional<std::size_t> kind_at, undamped_at, release_at;
    for (;;) {
        auto key = MORVALET_TRY(reader.next_key());
        if (!key) break;
        // Any repeated key fails, including keys this reader otherwise ignores.
        if (!seen.emplace(*key).second) return reader.fail(json::duplicate_field_text(*key));
        std::string name(*key);
        // The reader's position right after the key, kept as the start of that value within the
        // whole document.
        std::size_t at = reader.offset();
        if (name == "kind") kind_at = at;
        else if (name == "firstUndampedPitch") undamped_at = at;
        else if (name == "releaseSeconds") release_at = at;
        // Every value is skipped, including the ones remembered, so an object with a malformed
        // value fails here even if that value would never be read.
        MORVALET_CHECK(reader.skip_value());
    }
    // Without a kind there is no way to know which field is needed, so this fails even when both
    // fields are present.
    if (!kind_at) return reader.fail(json::missing_field_text("kind"));

    // Failures inside a value are placed at the object's closing brace.
    auto reread = [&](std::size_t at, auto read) {
        // A fresh reader begins at the saved offset and reads just one value there. The offsets
        // only line up because the outer reader was started on this same `bytes` from its
        // beginning.
        Reader value(bytes.substr(at));
        auto result = read(value);
        // The inner error's text is rethrown through the outer reader, so the reported position is
        // the outer reader's, not the inner one's.
        if (!result) return decltype(result)(reader.fail(result.error().text));
        return result;
    };
    RawArticulation articulation;
    articulation.kind = MORVALET_TRY(reread(*kind_at, read_kind));
    if (has_field(articulation.kind)) {
        // Only the field matching the kind is read. The other field may be absent or of any type.
        auto field_at = articulation.kind == RawArticulation::Kind::Piano ? undamped_at : release_at;
        if (!field_at) return reader.fail(json::missing_field_text(field_name(articulation.kind)));
        // The callback writes into `articulation` by reference and returns only a status.
        MORVALET_CHECK(reread(*field_at, [&](Reader& value) -> json::Status {
            return read_variant_field(value, articulation);
        }));
    }
    return articulation;
}

}  // namespace

json::Result<RawManifest> read_raw_manifest(std::string_view bytes) {
    // Wraps an element reader into a list reader. Applying it twice gives the list of lists used
    // for choke groups.
    const auto list_of = [](auto element) {
        return [element](Reader& reader) { return json::read_list(reader, element); };
    };
    // Captures the whole text because the object form rereads values from their saved offsets.
    const auto articulation = [bytes](Reader& reader) { return read_articulation(reader, bytes); };
    // Built on every call, unlike the static tables above, because the articulation entry captures
    // this call's text. `with_default` fields may be absent and then come back empty, but an
    // explicit null is still an error. The entry order is the order of the array form.
    const json::RecordFields<RawManifest> fields{"struct RawManifest", {
        required("id", &RawManifest::id, read_text),
        required("name", &RawManifest::name, read_text),
        required("category", &RawManifest::category, read_category),
        required("description", &RawManifest::description, read_text),
        required("source", &RawManifest::source, read_text),
        required("license", &RawManifest::license, read_text),
        required("licenseUrl", &RawManifest::license_url, read_text),
        required("sourceUrl", &RawManifest::source_url, read_text),
        required("sampleRate", &RawManifest::sample_rate, read_rate),
        required("layers", &RawManifest::layers, list_of(read_layer)),
        required("notes", &RawManifest::notes, list_of(read_note)),
        required("pitchMapping", &RawManifest::pitch_mapping, read_pitch_mapping),
        required("articulation", &RawManifest::articulation, articulation),
        with_default("releases", &RawManifest::releases, list_of(read_release)),
        with_default("chokeGroups", &RawManifest::choke_groups, list_of(list_of(read_whole))),
        with_default("pedalDown", &RawManifest::pedal_down, list_of(read_text)),
        with_default("pedalUp", &RawManifest::pedal_up, list_of(read_text)),
        required("lowestPitch", &RawManifest::lowest_pitch, read_whole),
        required("highestPitch", &RawManifest::highest_pitch, read_whole),
        required("gain", &RawManifest::gain, read_number),
    }};
    // Reads exactly one document, so anything but whitespace after it fails with "trailing
    // characters".
    return json::read_document(bytes, [&](Reader& reader) { return fields.read(reader); });
}

}  // namespace morvalet::formats

namespace morvalet::instruments {

// Forwards to the formats reader, so the loading module reads manifests with exactly the same
// rules.
platform::json::Result<formats::RawManifest> read_raw_manifest(std::string_view bytes) {
    return formats::read_raw_manifest(bytes);
}

}  // namespace morvalet::instruments
