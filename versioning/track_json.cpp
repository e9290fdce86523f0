/*
 * Reads and writes mixer settings, track records and sends as JSON. Each reader is a read_json
 * specialisation built on a static RecordFields table. The table names the struct for error text
 * and maps each member name to a field pointer and a reader. The tests show that the same table
 * reads the object form and a positional array form. A track record nests its Mixer through
 * read_json<Mixer>, and a send adds one rule after its table has read it. Each writer appends
 * members through MemberWriter in the table's order and calls finish last.
 */
#include "versioning/track_json.hpp"

#include <cmath>

#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/rule_texts.hpp"
#include "versioning/shared_readers.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::versioning {

namespace {

}  // namespace

template <>
json::Result<model::Mixer> read_json<model::Mixer>(json::Reader& reader) {
    using model::Mixer;
    // A static local is built once, on the first call. The field order here is also the order a
    // positional array must follow, so "[0,0,false]" fails with "expected struct Mixer with 4
    // elements".
    static const json::RecordFields<Mixer> fields{
        "struct Mixer",
        {
            json::required("volume", &Mixer::volume, read_volume_field),
            json::required("pan", &Mixer::pan, read_pan_field),
            json::required("muted", &Mixer::muted, &json::Reader::read_bool),
            json::required("soloed", &Mixer::soloed, &json::Reader::read_bool),
        }};
    return fields.read(reader);
}

template <>
json::Result<model::TrackRecord> read_json<model::TrackRecord>(json::Reader& reader) {
    using model::TrackRecord;
    static const json::RecordFields<TrackRecord> fields{
        "struct TrackRecord",
        {
            json::required("id", &TrackRecord::id, read_json<model::ObjectId>),
            json::nullable("parent", &TrackRecord::parent, read_json<model::ObjectId>),
            json::required("order", &TrackRecord::order, read_json<model::OrderKey>),
            json::required("name", &TrackRecord::name, read_name_field),
            json::required("color", &TrackRecord::color, read_json<model::TrackColor>),
            json::required("mixer", &TrackRecord::mixer, read_json<model::Mixer>),
        }};
    return fields.read(reader);
}

template <>
json::Result<model::SendRecord> read_json<model::SendRecord>(json::Reader& reader) {
    using model::SendRecord;
    static const json::RecordFields<SendRecord> fields{
        "struct SendRecord",
        {
            json::required("id", &SendRecord::id, read_json<model::ObjectId>),
            json::required("from", &SendRecord::from, read_json<model::ObjectId>),
            json::required("to", &SendRecord::to, read_json<model::ObjectId>),
            json::required("level", &SendRecord::level, read_volume_field),
        }};
    auto send = fields.read(reader);
    if (!send) return send;
    // The table checks each field on its own, so the rule that from and to differ can only be
    // checked once the record is whole. from [1,2] and to [1,2] are each valid ids, but together
    // they fail with the send rule.
    if (send->from == send->to) return reader.fail(rule_text::send);
    return send;
}

// append_f32 writes a float with its own shortest digits, so 0.1f is written as 0.1.
void write_json(const model::Mixer& mixer, std::string& out) {
    MemberWriter members(out);
    json::append_f32(members.key("volume"), mixer.volume);
    json::append_f32(members.key("pan"), mixer.pan);
    members.key("muted") += boolean_text(mixer.muted);
    members.key("soloed") += boolean_text(mixer.soloed);
    members.finish();
}

void write_json(const model::TrackRecord& track, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", track.id);
    // The parent member is always written, as null when absent, so written text never relies on
    // the reader's leave-out allowance.
    std::string& parent = members.key("parent");
    if (track.parent)
        write_json(*track.parent, parent);
    else
        parent += "null";
    write_order_field(members, track.order);
    write_name_field(members, track.name);
    write_json(track.color, members.key("color"));
    write_json(track.mixer, members.key("mixer"));
    members.finish();
}

void write_json(const model::SendRecord& send, std::string& out) {
    MemberWriter members(out);
    write_object_id_field(members, "id", send.id);
    write_object_id_field(members, "from", send.from);
    write_object_id_field(members, "to", send.to);
    json::append_f32(members.key("level"), send.level);
    members.finish();
}

}  // namespace morvalet::versioning
