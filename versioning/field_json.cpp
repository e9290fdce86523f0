/*
 * Converts edit kinds, edited fields and field values to and from JSON. An edit kind is a named
 * string; a field and a field value are tagged variants whose index selects the kind. Song fields
 * may be a bare name, a device parameter is a two-element array, and note fields are {content,
 * note} records. Every other field is a single object id. A field value always carries a payload,
 * read by a per-kind reader, with range checks for swing and velocity. Writers produce the forms
 * the readers accept, and stop the program through base::panic when a kind has no stored name.
 */
#include "versioning/field_json.hpp"

#include <array>
#include <cmath>

#include "base/panic.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/device_json.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/rule_texts.hpp"
#include "versioning/shared_readers.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::versioning {

using command::EditKind;
using command::Field;
using command::FieldKind;
using command::FieldValue;
using command::FieldValueKind;
namespace value = command::field_value;

namespace {

// The table is built on first call from command::kind_name, so slot i names the EditKind with
// value i, and read_json<EditKind> casts the found index straight back.
const std::array<std::string_view, command::edit_kind_count>& edit_kind_names() {
    static const auto names = [] {
        std::array<std::string_view, command::edit_kind_count> table{};
        for (std::size_t i = 0; i < table.size(); ++i) table[i] = command::kind_name(static_cast<EditKind>(i));
        return table;
    }();
    return names;
}

// What a bare name of a variant with data was expected to be.
std::string_view expected_payload_form(FieldKind kind) {
    if (kind == FieldKind::device_parameter) return "tuple variant";
    if (command::is_note_field(kind)) return "struct variant";
    return "newtype variant";
}

// Holds the two ids of a note field between reading them and building the Field with
// Field::of_note.
struct NoteRef {
    model::ObjectId content{};
    model::ObjectId note{};
};

json::Result<NoteRef> read_note_ref(json::Reader& reader, FieldKind kind) {
    using json::required;
    // The four tables differ only in their description, which names the right variant in length
    // errors.
    static const json::RecordFields<NoteRef> start{"struct variant Field::NoteStart", {
        required("content", &NoteRef::content, read_json<model::ObjectId>),
        required("note", &NoteRef::note, read_json<model::ObjectId>)}};
    static const json::RecordFields<NoteRef> pitch{"struct variant Field::NotePitch", {
        required("content", &NoteRef::content, read_json<model::ObjectId>),
        required("note", &NoteRef::note, read_json<model::ObjectId>)}};
    static const json::RecordFields<NoteRef> length{"struct variant Field::NoteLength", {
        required("content", &NoteRef::content, read_json<model::ObjectId>),
        required("note", &NoteRef::note, read_json<model::ObjectId>)}};
    static const json::RecordFields<NoteRef> velocity{"struct variant Field::NoteVelocity", {
        required("content", &NoteRef::content, read_json<model::ObjectId>),
        required("note", &NoteRef::note, read_json<model::ObjectId>)}};
    // Only note kinds reach here, so the default branch serves note_velocity.
    switch (kind) {
        case FieldKind::note_start: return start.read(reader);
        case FieldKind::note_pitch: return pitch.read(reader);
        case FieldKind::note_length: return length.read(reader);
        default: return velocity.read(reader);
    }
}

// [device, parameter name], and only as an array.
json::Result<Field> read_device_parameter(json::Reader& reader) {
    // next_element gives an empty value when the array ends early. [] reports length 0 and
    // [device] reports length 1, e.g. "invalid length 1, expected tuple variant
    // Field::DeviceParameter with 2 elements".
    static constexpr std::string_view length_text = "tuple variant Field::DeviceParameter with 2 elements";
    if (auto begun = reader.begin_array("tuple variant"); !begun) return std::unexpected(std::move(begun).error());
    auto device = next_element(reader, read_json<model::ObjectId>);
    if (!device) return failure_of(device);
    if (!*device) return reader.fail(json::invalid_length_text(0, length_text));
    auto name = next_element(reader, read_json<model::ParameterName>);
    if (!name) return failure_of(name);
    if (!*name) return reader.fail(json::invalid_length_text(1, length_text));
    // end_array refuses a third element rather than ignoring it.
    if (auto done = reader.end_array(); !done) return std::unexpected(std::move(done).error());
    return Field::device_parameter(**device, **name);
}

json::Result<Field> read_field_payload(json::Reader& reader, FieldKind kind) {
    if (command::is_song_field(kind)) {
        // A song field names no object, so its only allowed payload is null, which is equivalent
        // to the bare name.
        auto null = reader.skip_null();
        if (!null) return failure_of(null);
        if (!*null) return reader.invalid_type("unit");
        return Field::song(kind);
    }
    if (kind == FieldKind::device_parameter) return read_device_parameter(reader);
    if (command::is_note_field(kind)) {
        auto ref = read_note_ref(reader, kind);
        if (!ref) return failure_of(ref);
        return Field::of_note(kind, ref->content, ref->note);
    }
    // Every other field kind names one object by its id.
    auto id = read_json<model::ObjectId>(reader);
    if (!id) return failure_of(id);
    return Field::of(kind, *id);
}

// Reads a whole-number payload and checks it against `allowed`.
template <class T, class Allowed>
json::Result<T> read_checked(json::Reader& reader, json::Result<T> (json::Reader::*read)(), Allowed allowed,
                             std::string_view rule) {
    // The read goes through a Reader member pointer. A failed read is returned unchanged; only a
    // value that was read is checked, e.g. a swing of 101 fails with rule_text::swing.
    auto number = (reader.*read)();
    if (number && !allowed(*number)) return reader.fail(rule);
    return number;
}

json::Result<value::Place> read_place(json::Reader& reader) {
    static const json::RecordFields<value::Place> fields{
        "struct variant FieldValue::Place",
        {
            json::required("parent", &value::Place::parent, read_json<model::ObjectId>),
            json::required("order", &value::Place::order, read_json<model::OrderKey>),
        }};
    return fields.read(reader);
}

// Wraps the payload reader's value in the variant's own type.
template <class V, class R>
json::Result<FieldValue> wrap(R result) {
    // Passing the error through keeps the payload reader's message unchanged.
    if (!result) return std::unexpected(std::move(result).error());
    return FieldValue(V{std::move(*result)});
}

// Each kind has its own payload reader; the numbers are range-checked here, with swing at most 100
// and velocity from 1 to 127.
json::Result<FieldValue> read_value_payload(json::Reader& reader, FieldValueKind kind) {
    switch (kind) {
        case FieldValueKind::name: return wrap<value::Name>(read_name_field(reader));
        case FieldValueKind::note: return wrap<value::Note>(read_name(reader));
        case FieldValueKind::tempo: return wrap<value::Tempo>(read_tempo(reader));
        case FieldValueKind::time_signature:
            return wrap<value::TimeSignature>(read_json<model::TimeSignatureRecord>(reader));
        case FieldValueKind::loop_range: return wrap<value::LoopRange>(read_json<model::LoopRangeRecord>(reader));
        case FieldValueKind::flag: return wrap<value::Flag>(reader.read_bool());
        case FieldValueKind::swing:
            return wrap<value::Swing>(read_checked<std::uint8_t>(
                reader, &json::Reader::read_u8, [](std::uint8_t v) { return v <= 100; }, rule_text::swing));
        case FieldValueKind::key: return wrap<value::Key>(read_optional_key(reader));
        case FieldValueKind::color: return wrap<value::Color>(read_json<model::TrackColor>(reader));
        case FieldValueKind::volume: return wrap<value::Volume>(read_volume_field(reader));
        case FieldValueKind::pan: return wrap<value::Pan>(read_pan_field(reader));
        // Place is already an alternative of FieldValue, so it is stored as read, with no wrapper.
        case FieldValueKind::place: {
            auto place = read_place(reader);
            if (!place) return failure_of(place);
            return FieldValue(std::move(*place));
        }
        case FieldValueKind::parameter: return wrap<value::Parameter>(read_json<model::ParameterValue>(reader));
        case FieldValueKind::state: return wrap<value::State>(read_content_hash(reader));
        case FieldValueKind::knobs: return wrap<value::Knobs>(read_knobs(reader));
        case FieldValueKind::order: return wrap<value::Order>(read_json<model::OrderKey>(reader));
        case FieldValueKind::position: return wrap<value::Position>(read_json<units::Rational>(reader));
        case FieldValueKind::duration: return wrap<value::Duration>(read_json<units::Rational>(reader));
        case FieldValueKind::track: return wrap<value::Track>(read_json<model::ObjectId>(reader));
        case FieldValueKind::pitch: return wrap<value::Pitch>(reader.read_i32());
        case FieldValueKind::velocity:
            return wrap<value::Velocity>(read_checked<std::uint8_t>(
                reader, &json::Reader::read_u8, [](std::uint8_t v) { return v >= 1 && v <= 127; },
                rule_text::velocity));
        case FieldValueKind::level: return wrap<value::Level>(reader.read_f32());
        case FieldValueKind::following: return wrap<value::Following>(read_json<model::AudioFollowing>(reader));
        case FieldValueKind::own_tempo: return wrap<value::OwnTempo>(read_optional_tempo(reader));
        case FieldValueKind::transposition: return wrap<value::Transposition>(read_transposition(reader));
    }
    // Reached only when kind matches no case, i.e. a tag index that has no enumerator.
    return reader.fail(json::text::expected_value);
}

// An absent text is written as null.
void write_optional_text(const std::optional<std::string>& text, std::string& out) {
    if (text)
        json::append_string(out, *text);
    else
        out += "null";
}

// Each alternative is written in the form its reader in read_value_payload accepts. Volume and
// Level both write their decibels as f32, and an absent state hash or own tempo is written as
// null.
void write_payload(const FieldValue& field_value, std::string& out) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, value::Name>) {
                json::append_string(out, v.text);
            } else if constexpr (std::is_same_v<V, value::Note>) {
                write_optional_text(v.text, out);
            } else if constexpr (std::is_same_v<V, value::Tempo>) {
                json::append_f64(out, v.bpm);
            } else if constexpr (std::is_same_v<V, value::TimeSignature> || std::is_same_v<V, value::LoopRange> ||
                                 std::is_same_v<V, value::Key> || std::is_same_v<V, value::Color> ||
                                 std::is_same_v<V, value::Parameter> || std::is_same_v<V, value::Following>) {
                write_json(v.value, out);
            } else if constexpr (std::is_same_v<V, value::Flag>) {
                out += v.on ? "true" : "false";
            } else if constexpr (std::is_same_v<V, value::Swing>) {
                json::append_unsigned(out, v.percent);
            } else if constexpr (std::is_same_v<V, value::Volume> || std::is_same_v<V, value::Level>) {
                json::append_f32(out, v.db);
            } else if constexpr (std::is_same_v<V, value::Pan>) {
                json::append_f32(out, v.value);
            } else if constexpr (std::is_same_v<V, value::Place>) {
                MemberWriter members(out);
                write_object_id_field(members, "parent", v.parent);
                write_order_field(members, v.order);
                members.finish();
            } else if constexpr (std::is_same_v<V, value::State>) {
                if (v.hash)
                    write_json(*v.hash, out);
                else
                    out += "null";
            } else if constexpr (std::is_same_v<V, value::Knobs>) {
                write_u32_list(v.ids, out);
            } else if constexpr (std::is_same_v<V, value::Order>) {
                write_json(v.key, out);
            } else if constexpr (std::is_same_v<V, value::Position>) {
                write_json(v.at, out);
            } else if constexpr (std::is_same_v<V, value::Duration>) {
                write_json(v.length, out);
            } else if constexpr (std::is_same_v<V, value::Track>) {
                write_json(v.id, out);
            } else if constexpr (std::is_same_v<V, value::Pitch>) {
                json::append_signed(out, v.cents);
            } else if constexpr (std::is_same_v<V, value::Velocity>) {
                json::append_unsigned(out, v.value);
            } else if constexpr (std::is_same_v<V, value::OwnTempo>) {
                if (v.bpm)
                    json::append_f64(out, *v.bpm);
                else
                    out += "null";
            } else {
                // Covers the last alternative; when a new alternative is added without a branch
                // above, this assertion stops the build.
                static_assert(std::is_same_v<V, value::Transposition>);
                json::append_signed(out, v.semitones);
            }
        },
        field_value);
}

}  // namespace

// The index returned by read_named_value is an EditKind value, because edit_kind_names() is built
// in enum order.
template <>
json::Result<EditKind> read_json<EditKind>(json::Reader& reader) {
    auto index = json::read_named_value(reader, edit_kind_names());
    if (!index) return failure_of(index);
    return static_cast<EditKind>(*index);
}

void write_json(EditKind kind, std::string& out) {
    const std::string_view name = command::kind_name(kind);
    // The readers give only named kinds; anything else is a broken record.
    if (name.empty()) base::panic("an edit kind has no stored name");
    json::append_string(out, name);
}

template <>
json::Result<Field> read_json<Field>(json::Reader& reader) {
    // The tag index is cast straight to FieldKind, so command::field_kind_names must list the
    // kinds in enum order.
    auto tag = json::read_variant_tag(reader, command::field_kind_names);
    if (!tag) return failure_of(tag);
    const auto kind = static_cast<FieldKind>(tag->index);
    if (!tag->payload) {
        // A bare song field is accepted. Any other bare name is refused with the form it needed,
        // e.g. a bare note-pitch name gives "expected struct variant".
        if (command::is_song_field(kind)) return Field::song(kind);
        return reader.fail(json::invalid_type_text(json::found_unit_variant, expected_payload_form(kind)));
    }
    auto field = read_field_payload(reader, kind);
    if (!field) return field;
    // The variant object must close after its payload, so an extra key is refused.
    if (auto closed = json::end_variant(reader); !closed) return std::unexpected(std::move(closed).error());
    return field;
}

void write_json(const Field& field, std::string& out) {
    const std::string_view name = command::field_name(field.kind);
    if (name.empty()) base::panic("a field has no stored name");
    // A song field names no object, so it is written as its bare name, the form read_json<Field>
    // accepts without a payload.
    if (command::is_song_field(field.kind)) {
        json::append_string(out, name);
        return;
    }
    MemberWriter tagged(out);
    std::string& payload = tagged.key(name);
    if (field.kind == FieldKind::device_parameter) {
        // A device-parameter field always names its parameter.
        if (!field.parameter) base::panic("a device-parameter field without its parameter");
        // Written as [device,"name"] by hand, because read_device_parameter accepts only the array
        // form.
        payload.push_back('[');
        write_json(field.object, payload);
        payload.push_back(',');
        json::append_string(payload, field.parameter->text());
        payload.push_back(']');
    } else if (command::is_note_field(field.kind)) {
        MemberWriter members(payload);
        write_object_id_field(members, "content", field.object);
        write_object_id_field(members, "note", field.note);
        members.finish();
    } else {
        write_json(field.object, payload);
    }
    tagged.finish();
}

template <>
json::Result<FieldValue> read_json<FieldValue>(json::Reader& reader) {
    // As with fields, the tag index is cast straight to the enum, so command::field_value_names
    // must follow FieldValueKind's order.
    auto tag = json::read_variant_tag(reader, command::field_value_names);
    if (!tag) return failure_of(tag);
    const auto kind = static_cast<FieldValueKind>(tag->index);
    // Every field value carries data, so a bare name is never one.
    if (!tag->payload)
        return reader.fail(json::invalid_type_text(
            json::found_unit_variant, kind == FieldValueKind::place ? "struct variant" : "newtype variant"));
    auto field_value = read_value_payload(reader, kind);
    if (!field_value) return field_value;
    if (auto closed = json::end_variant(reader); !closed) return std::unexpected(std::move(closed).error());
    return field_value;
}

void write_json(const FieldValue& field_value, std::string& out) {
    MemberWriter tagged(out);
    // The key comes from the alternative's index and the payload from write_payload, so this
    // writer and read_json<FieldValue> share one name table.
    write_payload(field_value, tagged.key(command::field_value_names[field_value.index()]));
    tagged.finish();
}

// Writes the value as the member `key` of an object that the caller has started and will finish.
void write_field_value_member(MemberWriter& members, std::string_view key, const FieldValue& field_value) {
    write_json(field_value, members.key(key));
}

}  // namespace morvalet::versioning
