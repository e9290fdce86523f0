/*
 * Appends JSON object text to a caller's string. MemberWriter remembers whether the object already
 * has a member, so key puts a comma before every member but the first and hands back the buffer
 * for the value to be appended in place. Each writer here calls key, writes its value straight
 * after, and nested objects open their own MemberWriter on the same buffer and call finish when
 * done.
 */
#include "versioning/field_writers.hpp"

#include "platform/json/writer.hpp"
#include "versioning/small_values.hpp"

namespace morvalet::versioning {

// The caller must append the whole value before the next key call, since the returned buffer is
// shared with the following members.
std::string& MemberWriter::key(std::string_view key) {
    if (has_member_) out_.push_back(',');
    has_member_ = true;
    json::append_string(out_, key);
    out_.push_back(':');
    return out_;
}

// Members come in the fixed order physical, logical, replica.
void write_json(const commands::Timestamp& stamp, std::string& out) {
    MemberWriter members(out);
    json::append_unsigned(members.key("physical"), stamp.physical);
    json::append_unsigned(members.key("logical"), stamp.logical);
    json::append_unsigned(members.key("replica"), stamp.replica);
    members.finish();
}

void write_covers_field(MemberWriter& members, std::string_view key, const commands::Covers& covers) {
    std::string& out = members.key(key);
    // Entries go into the same buffer as the outer member, so each stamp object is nested inside
    // the covers object.
    MemberWriter entries(out);
    // The map is ordered by the replica as a number, which is the order the
    // stored form needs; the text order would put "10" before "9".
    for (const auto& [replica, stamp] : covers.entries) {
        std::string& value = entries.key(std::to_string(replica));
        write_json(stamp, value);
    }
    entries.finish();
}

void write_order_field(MemberWriter& members, const model::OrderKey& order) {
    write_json(order, members.key("order"));
}

void write_name_field(MemberWriter& members, std::string_view name) {
    json::append_string(members.key("name"), name);
}

void write_object_id_field(MemberWriter& members, std::string_view key, model::ObjectId id) {
    write_json(id, members.key(key));
}

}  // namespace morvalet::versioning
