/*
 * Reads and writes device records, plug-in identities and plug-in knobs as JSON objects. Each
 * reader is a static table of named fields, each required, nullable or given a default, that a
 * shared record reader walks; the device reader then passes the finished record through the
 * model's device check and turns a refusal into the reader's failure. Writers append members in
 * the same order through a MemberWriter, which is finished after its last key. Plug-in, state,
 * face and knob steps are left out when they hold nothing, so reading a written device gives back
 * the same record and the same bytes.
 */
#include "versioning/device_json.hpp"

#include "model/song_rules.hpp"
#include "model/rule_error.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::versioning {

// Reads the object one key at a time, turning each key into a parameter name before reading its
// value; insert_or_assign lets a later duplicate overwrite the earlier one rather than fail. A key
// that is not a valid name fails with the model's rule text.
json::Result<model::ParameterMap> read_parameters(json::Reader& reader) {
    // The label "a map" is what a non-object input is reported against, as in "invalid type:
    // sequence, expected a map".
    if (auto begun = reader.begin_object("a map"); !begun) return std::unexpected(std::move(begun).error());
    model::ParameterMap parameters;
    for (;;) {
        auto key = reader.next_key();
        if (!key) return std::unexpected(std::move(key).error());
        // An empty key means the object closed, so `{}` yields an empty map.
        if (!*key) return parameters;
        // The key's text lives only until the next read; the name holds its
        // own copy.
        auto name = model::ParameterName::from_text(**key);
        if (!name) return reader.fail(model::rule_text::parameter_name);
        auto value = read_json<model::ParameterValue>(reader);
        if (!value) return std::unexpected(std::move(value).error());
        parameters.insert_or_assign(*name, std::move(*value));
    }
}

// Each element goes through read_u32, so a negative entry such as -1 fails the whole list.
json::Result<std::vector<std::uint32_t>> read_knobs(json::Reader& reader) {
    return json::read_list(reader, &json::Reader::read_u32);
}

// Each element is a full knob object read by the table below.
json::Result<std::vector<model::PluginKnob>> read_plugin_knobs(json::Reader& reader) {
    return json::read_list(reader, read_json<model::PluginKnob>);
}

template <>
json::Result<model::PluginKnob> read_json<model::PluginKnob>(json::Reader& reader) {
    using model::PluginKnob;
    // Built once on the first call and shared by every later one; the record name appears in error
    // messages.
    static const json::RecordFields<PluginKnob> fields{
        "struct PluginKnob",
        {
            json::required("id", &PluginKnob::id, &json::Reader::read_u32),
            json::required("name", &PluginKnob::name, &json::Reader::read_string),
            json::required("minimum", &PluginKnob::minimum, &json::Reader::read_f64),
            json::required("maximum", &PluginKnob::maximum, &json::Reader::read_f64),
            json::required("default", &PluginKnob::default_value, &json::Reader::read_f64),
            json::required("stepped", &PluginKnob::stepped, &json::Reader::read_bool),
            json::with_default("steps", &PluginKnob::steps, &json::Reader::read_u32, std::uint32_t{0}),
        }};
    // A missing "steps" reads as 0, and the writer leaves out 0, so absent and zero are one state.
    return fields.read(reader);
}

template <>
json::Result<model::PluginIdentity> read_json<model::PluginIdentity>(json::Reader& reader) {
    using model::PluginIdentity;
    // The texts are the plug-in's own and are kept exactly, blanks included.
    static const json::RecordFields<PluginIdentity> fields{
        "struct PluginIdentity",
        {
            json::required("format", &PluginIdentity::format, read_json<model::PluginFormat>),
            json::required("id", &PluginIdentity::id, &json::Reader::read_string),
            json::required("name", &PluginIdentity::name, &json::Reader::read_string),
            json::required("vendor", &PluginIdentity::vendor, &json::Reader::read_string),
            json::required("version", &PluginIdentity::version, &json::Reader::read_string),
            json::required("instrument", &PluginIdentity::instrument, &json::Reader::read_bool),
            json::with_default("sidechain", &PluginIdentity::sidechain, &json::Reader::read_bool, false),
            json::required("knobs", &PluginIdentity::knobs, read_plugin_knobs),
        }};
    // "sidechain" reads as false when missing, but the writer always writes it.
    return fields.read(reader);
}

template <>
json::Result<model::DeviceRecord> read_json<model::DeviceRecord>(json::Reader& reader) {
    using model::DeviceRecord;
    // The first seven members are required; "plugin" and "state" may be null or left out, and
    // "face" becomes empty when missing.
    static const json::RecordFields<DeviceRecord> fields{
        "struct DeviceRecord",
        {
            json::required("id", &DeviceRecord::id, read_json<model::ObjectId>),
            json::required("track", &DeviceRecord::track, read_json<model::ObjectId>),
            json::required("order", &DeviceRecord::order, read_json<model::OrderKey>),
            json::required("kind", &DeviceRecord::kind, read_json<model::DeviceKind>),
            json::required("enabled", &DeviceRecord::enabled, &json::Reader::read_bool),
            json::required("parameters", &DeviceRecord::parameters, read_parameters),
            json::required("revision", &DeviceRecord::revision, &json::Reader::read_u32),
            json::nullable("plugin", &DeviceRecord::plugin, read_json<model::PluginIdentity>),
            json::nullable("state", &DeviceRecord::state, read_json<model::ContentHash>),
            json::with_default("face", &DeviceRecord::face, read_knobs, std::vector<std::uint32_t>{}),
        }};
    auto device = fields.read(reader);
    // A field error is returned as the reader reported it; the device check only sees complete
    // records.
    if (!device) return device;
    // Rules across fields are enforced here, for example a plugin only on a plugin device, face
    // knobs drawn from the plugin's knobs with each once, and a known revision.
    auto checked = model::check_device_record(std::move(*device));
    if (!checked) return reader.fail(checked.error().text);
    // The checked record is returned, not the one read, so whatever the check supplies (a reverb's
    // default parameters, for one) is kept.
    return std::move(*checked);
}

// Members follow the reader's table order; doubles are written in a form that keeps a fraction, so
// 0 becomes 0.0.
void write_json(const model::PluginKnob& knob, std::string& out) {
    MemberWriter members(out);
    json::append_unsigned(members.key("id"), knob.id);
    json::append_string(members.key("name"), knob.name);
    json::append_f64(members.key("minimum"), knob.minimum);
    json::append_f64(members.key("maximum"), knob.maximum);
    json::append_f64(members.key("default"), knob.default_value);
    members.key("stepped") += boolean_text(knob.stepped);
    // Written only when known, so that a song of knobs without steps keeps
    // its bytes.
    if (knob.steps != 0) json::append_unsigned(members.key("steps"), knob.steps);
    members.finish();
}

void write_json(const model::PluginIdentity& identity, std::string& out) {
    MemberWriter members(out);
    write_json(identity.format, members.key("format"));
    json::append_string(members.key("id"), identity.id);
    json::append_string(members.key("name"), identity.name);
    json::append_string(members.key("vendor"), identity.vendor);
    json::append_string(members.key("version"), identity.version);
    members.key("instrument") += boolean_text(identity.instrument);
    members.key("sidechain") += boolean_text(identity.sidechain);
    // The array is built by hand inside the member's text, with commas only between knobs, so no
    // knobs gives "[]".
    std::string& knobs = members.key("knobs");
    knobs.push_back('[');
    for (std::size_t i = 0; i < identity.knobs.size(); ++i) {
        if (i > 0) knobs.push_back(',');
        write_json(identity.knobs[i], knobs);
    }
    knobs.push_back(']');
    members.finish();
}

void write_json(const model::DeviceRecord& device, std::string& out) {
    MemberWriter members(out);
    // Ids are written as objects with replica and sequence, a form the reader accepts back.
    write_object_id_field(members, "id", device.id);
    write_object_id_field(members, "track", device.track);
    write_order_field(members, device.order);
    write_json(device.kind, members.key("kind"));
    members.key("enabled") += boolean_text(device.enabled);
    std::string& parameters = members.key("parameters");
    // The map is ordered by name byte for byte, a prefix first.
    MemberWriter values(parameters);
    // Names are written in the map's own iteration order, so no sorting is needed here.
    for (const auto& [name, value] : device.parameters) write_json(value, values.key(name.text()));
    values.finish();
    json::append_unsigned(members.key("revision"), device.revision);
    // Absent plugin, state and empty face are skipped, and the reader turns their absence back
    // into none and an empty list.
    if (device.plugin) write_json(*device.plugin, members.key("plugin"));
    if (device.state) write_json(*device.state, members.key("state"));
    if (!device.face.empty()) write_u32_list(device.face, members.key("face"));
    members.finish();
}

}  // namespace morvalet::versioning
