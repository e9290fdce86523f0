/*
 * Parses a web studio project's JSON text into a WebProject with the platform::json Reader.
 * read_web_project hands read_project to read_document. Each reader declares a RecordFields table
 * of member names, presence rules and value readers; each table is a function-local static built
 * on first use. Nested values go through read_loop, read_tracks, the clip and note readers, and
 * read_instrument. For tracks and instruments, find_kind first reads the object's "kind" with a
 * separate Reader, which picks the table; the full read then starts at the original position and
 * skips "kind" through kind_member. Each failure is passed up as std::unexpected and turned into
 * text at the top.
 */
#include "formats/webstudio/web_project.hpp"

#include <array>

#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"

namespace morvalet::web_studio {

namespace {

namespace json = platform::json;
using json::Reader;
using json::required;

// A member that may be absent or null, both reading as `fallback`.
template <class Record, class T, class F>
json::Field<Record> null_or(std::string_view name, T Record::*member, F read, T fallback) {
    // Defaulted presence: the third lambda runs when the member is absent and gives it the
    // fallback. The second handles a member that is present.
    return {{name, json::Presence::defaulted},
            [member, read, fallback](Reader& reader, Record& record) -> json::Status {
                // skip_null either fails, which is passed on, or reports whether it consumed a
                // null. A null takes the fallback; any other value goes to `read`.
                auto null = reader.skip_null();
                if (!null) return std::unexpected(std::move(null).error());
                if (*null) {
                    record.*member = fallback;
                    return {};
                }
                auto value = std::invoke(read, reader);
                if (!value) return std::unexpected(std::move(value).error());
                record.*member = std::move(*value);
                return {};
            },
            [member, fallback](Record& record) { record.*member = fallback; }};
}

// The "kind" member of a record told apart by it: read beforehand, so here
// it is only counted once (a second one is refused) and skipped.
template <class Record>
json::Field<Record> kind_member() {
    // Defaulted because find_kind has already refused an object without "kind", so this field
    // never has to report one missing.
    return json::custom<Record>("kind", json::Presence::defaulted,
                                [](Reader& reader, Record&) -> json::Status { return reader.skip_value(); });
}

// Looks ahead through the object at the reader's position for its "kind"
// member and reads it with `read_kind`; the reader itself does not move.
template <class F>
auto find_kind(const Reader& at, std::string_view expected, F read_kind) -> decltype(read_kind(std::declval<Reader&>())) {
    // The look-ahead walks a copy; `at` is const, and the caller's full read starts from it
    // afterwards.
    Reader probe = at;
    if (auto begun = probe.begin_object(expected); !begun) return std::unexpected(begun.error());
    for (;;) {
        auto key = probe.next_key();
        if (!key) return std::unexpected(std::move(key).error());
        // An empty key means the object closed without a "kind" member, which is reported as
        // missing.
        if (!*key) return probe.fail(json::missing_field_text("kind"));
        // The first "kind" decides. Any later one is met only in the full read, where kind_member
        // refuses it.
        if (**key == "kind") return read_kind(probe);
        if (auto skipped = probe.skip_value(); !skipped) return std::unexpected(skipped.error());
    }
}

// Returns the index of the matching name, so "drums" in {"synth", "drums", "sampled"} gives 1. A
// non-string and an unknown name each give their own error, the latter listing the accepted names.
json::Result<std::size_t> named_kind(Reader& reader, std::span<const std::string_view> names) {
    if (reader.peek() != json::Kind::string) return reader.invalid_type("a string");
    auto text = reader.read_string_view();
    if (!text) return std::unexpected(std::move(text).error());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == *text) return i;
    return reader.fail(json::unknown_variant_text(*text, names));
}

json::Result<WebLoop> read_loop(Reader& reader) {
    static const json::RecordFields<WebLoop> fields{"struct WebLoop",
                                                    {
                                                        required("enabled", &WebLoop::enabled, &Reader::read_bool),
                                                        required("start", &WebLoop::start, &Reader::read_i64),
                                                        required("end", &WebLoop::end, &Reader::read_i64),
                                                    }};
    return fields.read(reader);
}

json::Result<WebInstrument> read_instrument(Reader& reader) {
    static constexpr std::array<std::string_view, 3> names = {"synth", "drums", "sampled"};
    auto kind = find_kind(reader, "struct WebInstrument", [](Reader& probe) -> json::Result<std::size_t> {
        // An instrument's kind may also be a number, with 0, 1 and 2 taking the same indices as
        // the names. A 3 or -1 fails with "0, 1 or 2".
        if (probe.peek() == json::Kind::number) {
            auto number = probe.read_i64();
            if (!number) return std::unexpected(std::move(number).error());
            if (*number < 0 || *number > 2)
                return probe.fail(json::invalid_value_text(std::to_string(*number), "0, 1 or 2"));
            return static_cast<std::size_t>(*number);
        }
        return named_kind(probe, names);
    });
    if (!kind) return std::unexpected(std::move(kind).error());
    // Index 0 is a synth, 1 is drums, and any other index, which can only be 2, is a sampled
    // instrument.
    if (*kind == 0) {
        static const json::RecordFields<WebSynth> fields{
            "struct WebSynth",
            {
                kind_member<WebSynth>(),
                required("waveform", &WebSynth::waveform, &Reader::read_string),
                required("cutoff", &WebSynth::cutoff, &Reader::read_f64),
                required("resonance", &WebSynth::resonance, &Reader::read_f64),
                required("filterEnvelopeOctaves", &WebSynth::filter_envelope_octaves, &Reader::read_f64),
                required("attackSeconds", &WebSynth::attack_seconds, &Reader::read_f64),
                required("decaySeconds", &WebSynth::decay_seconds, &Reader::read_f64),
                required("sustain", &WebSynth::sustain, &Reader::read_f64),
                required("releaseSeconds", &WebSynth::release_seconds, &Reader::read_f64),
                required("detuneCents", &WebSynth::detune_cents, &Reader::read_f64),
                json::nullable("presetId", &WebSynth::preset_id, &Reader::read_string),
            }};
        auto synth = fields.read(reader);
        if (!synth) return std::unexpected(std::move(synth).error());
        return WebInstrument{std::move(*synth)};
    }
    if (*kind == 1) {
        static const json::RecordFields<WebDrums> fields{"struct WebDrums",
                                                         {
                                                             kind_member<WebDrums>(),
                                                             required("decay", &WebDrums::decay, &Reader::read_f64),
                                                             required("tone", &WebDrums::tone, &Reader::read_f64),
                                                         }};
        auto drums = fields.read(reader);
        if (!drums) return std::unexpected(std::move(drums).error());
        return WebInstrument{*drums};
    }
    static const json::RecordFields<WebSampled> fields{
        "struct WebSampled",
        {
            kind_member<WebSampled>(),
            json::nullable("instrumentNumber", &WebSampled::instrument_number, &Reader::read_u32),
            json::nullable("instrumentId", &WebSampled::instrument_id, &Reader::read_string),
        }};
    auto sampled = fields.read(reader);
    if (!sampled) return std::unexpected(std::move(sampled).error());
    return WebInstrument{std::move(*sampled)};
}

json::Result<WebNote> read_note(Reader& reader) {
    static const json::RecordFields<WebNote> fields{"struct WebNote",
                                                    {
                                                        required("pitch", &WebNote::pitch, &Reader::read_i32),
                                                        required("start", &WebNote::start, &Reader::read_i64),
                                                        required("length", &WebNote::length, &Reader::read_i64),
                                                        required("velocity", &WebNote::velocity, &Reader::read_f64),
                                                    }};
    return fields.read(reader);
}

// Reads a JSON list, applying read_note to each element.
json::Result<std::vector<WebNote>> read_notes(Reader& reader) { return json::read_list(reader, read_note); }

json::Result<WebNoteClip> read_note_clip(Reader& reader) {
    static const json::RecordFields<WebNoteClip> fields{"struct WebNoteClip",
                                                        {
                                                            required("name", &WebNoteClip::name, &Reader::read_string),
                                                            required("start", &WebNoteClip::start, &Reader::read_i64),
                                                            required("length", &WebNoteClip::length, &Reader::read_i64),
                                                            required("notes", &WebNoteClip::notes, read_notes),
                                                        }};
    return fields.read(reader);
}

json::Result<WebAudioClip> read_audio_clip(Reader& reader) {
    static const json::RecordFields<WebAudioClip> fields{
        "struct WebAudioClip",
        {
            required("name", &WebAudioClip::name, &Reader::read_string),
            required("start", &WebAudioClip::start, &Reader::read_i64),
            required("length", &WebAudioClip::length, &Reader::read_i64),
            required("sampleId", &WebAudioClip::sample_id, &Reader::read_string),
            required("offsetSeconds", &WebAudioClip::offset_seconds, &Reader::read_f64),
            required("gainDecibels", &WebAudioClip::gain_decibels, &Reader::read_f64),
        }};
    return fields.read(reader);
}

json::Result<std::vector<WebNoteClip>> read_note_clips(Reader& reader) { return json::read_list(reader, read_note_clip); }
json::Result<std::vector<WebAudioClip>> read_audio_clips(Reader& reader) { return json::read_list(reader, read_audio_clip); }

// The kind's own members come first so that they are named first when
// missing.
json::Result<WebTrack> read_track(Reader& reader) {
    static constexpr std::array<std::string_view, 2> names = {"instrument", "audio"};
    auto kind = find_kind(reader, "struct WebTrack", [](Reader& probe) { return named_kind(probe, names); });
    if (!kind) return std::unexpected(std::move(kind).error());
    // named_kind with two names returns only 0 or 1, so anything other than 0 is an audio track.
    if (*kind == 0) {
        using T = WebInstrumentTrack;
        static const json::RecordFields<T> fields{"struct WebInstrumentTrack",
                                                  {
                                                      kind_member<T>(),
                                                      required("instrument", &T::instrument, read_instrument),
                                                      required("clips", &T::clips, read_note_clips),
                                                      required("name", &T::name, &Reader::read_string),
                                                      required("color", &T::color, &Reader::read_string),
                                                      required("volumeDecibels", &T::volume_decibels, &Reader::read_f64),
                                                      required("pan", &T::pan, &Reader::read_f64),
                                                      required("muted", &T::muted, &Reader::read_bool),
                                                      required("soloed", &T::soloed, &Reader::read_bool),
                                                  }};
        auto track = fields.read(reader);
        if (!track) return std::unexpected(std::move(track).error());
        return WebTrack{std::move(*track)};
    }
    using T = WebAudioTrack;
    static const json::RecordFields<T> fields{"struct WebAudioTrack",
                                              {
                                                  kind_member<T>(),
                                                  required("clips", &T::clips, read_audio_clips),
                                                  required("name", &T::name, &Reader::read_string),
                                                  required("color", &T::color, &Reader::read_string),
                                                  required("volumeDecibels", &T::volume_decibels, &Reader::read_f64),
                                                  required("pan", &T::pan, &Reader::read_f64),
                                                  required("muted", &T::muted, &Reader::read_bool),
                                                  required("soloed", &T::soloed, &Reader::read_bool),
                                              }};
    auto track = fields.read(reader);
    if (!track) return std::unexpected(std::move(track).error());
    return WebTrack{std::move(*track)};
}

json::Result<std::vector<WebTrack>> read_tracks(Reader& reader) { return json::read_list(reader, read_track); }

json::Result<WebProject> read_project(Reader& reader) {
    using P = WebProject;
    static const json::RecordFields<P> fields{
        "struct WebProject",
        {
            null_or("schemaVersion", &P::schema_version, &Reader::read_u32, std::uint32_t{1}),
            required("name", &P::name, &Reader::read_string),
            required("tempo", &P::tempo, &Reader::read_f64),
            required("beatsPerBar", &P::beats_per_bar, &Reader::read_u32),
            null_or("beatUnit", &P::beat_unit, &Reader::read_u32, std::uint32_t{4}),
            required("loop", &P::loop, read_loop),
            required("metronome", &P::metronome, &Reader::read_bool),
            required("masterVolumeDecibels", &P::master_volume_decibels, &Reader::read_f64),
            required("tracks", &P::tracks, read_tracks),
        }};
    return fields.read(reader);
}

}  // namespace

base::Result<WebProject, std::string> read_web_project(std::string_view text) {
    // read_document runs read_project over the whole text; its error becomes a message through
    // json::describe.
    auto project = json::read_document(text, read_project);
    if (!project) return std::unexpected(json::describe(project.error()));
    return std::move(*project);
}

}  // namespace morvalet::web_studio
