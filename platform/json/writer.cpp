/*
 * Builds JSON text by appending to a string the caller owns: the free appenders escape strings and
 * format integers and floats, and Writer adds nesting on top of them. Writer keeps a stack of
 * Level records, one for each open object or array. Each value write first calls value_start,
 * which checks that an object member has its key and writes the separating comma and, in pretty
 * style, the line break and indent. Begin calls write the bracket and then push a level; end calls
 * pop the level before breaking, so the closer lines up with its opener.
 */
#include "platform/json/writer.hpp"

#include <charconv>
#include <cmath>

#include "base/panic.hpp"
#include "platform/json/float_text.hpp"

namespace morvalet::platform::json {

void append_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only control bytes, the quote and the backslash stop the scan. Bytes 0x80 and above pass
        // through, so UTF-8 sequences are copied whole and unchecked. Each escape first flushes
        // the pending stretch text[run, i) and then skips the escaped byte.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
        }
    }
    // Copies the tail after the last escape. With no escapes at all, run is still 0 and the whole
    // text is copied here.
    out.append(text, run);
    out.push_back('"');
}

void append_signed(std::string& out, std::int64_t value) {
    // 24 chars hold the longest 64-bit decimal (20 digits for uint64 max, or a sign plus 19 digits
    // for int64 min), so to_chars cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void append_unsigned(std::string& out, std::uint64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void append_f64(std::string& out, double value, FloatLayout layout) {
    // JSON has no NaN or infinity, so any non-finite value is written as null instead.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    append_float_text(out, value, 64, layout);
}

void append_f32(std::string& out, float value, FloatLayout layout) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    append_float_text(out, value, 32, layout);
}

Writer::Writer(std::string& out, Style style, FloatLayout layout)
    : out_(out), style_(style), layout_(layout) {}

void Writer::line_break() {
    out_.push_back('\n');
    // The indent is two spaces for each open level. A closer's level has already been popped, so
    // its indent is one level shallower.
    out_.append(levels_.size() * 2, ' ');
}

void Writer::value_start() {
    // A top-level value needs no separator and no key.
    if (levels_.empty()) return;
    Level& level = levels_.back();
    // Inside an object, key already wrote the comma and line break, so here the key only has to be
    // paired with this value and the flag reset.
    if (level.object) {
        if (!level.key_given) base::panic("json writer: a member value without its key");
        level.key_given = false;
        return;
    }
    if (!level.empty) out_.push_back(',');
    level.empty = false;
    if (style_ == Style::pretty) line_break();
}

Writer& Writer::key(std::string_view key) {
    // Panics if no container is open, if the innermost one is an array, or if the previous key is
    // still waiting for its value.
    if (levels_.empty() || !levels_.back().object || levels_.back().key_given)
        base::panic("json writer: a key outside an object");
    Level& level = levels_.back();
    if (!level.empty) out_.push_back(',');
    level.empty = false;
    level.key_given = true;
    if (style_ == Style::pretty) line_break();
    append_string(out_, key);
    out_ += style_ == Style::pretty ? ": " : ":";
    return *this;
}

Writer& Writer::begin_object() {
    value_start();
    out_.push_back('{');
    // The designated initializer leaves empty true and key_given false, so the first child gets no
    // comma.
    levels_.push_back({.object = true});
    return *this;
}

Writer& Writer::begin_array() {
    value_start();
    out_.push_back('[');
    levels_.push_back({.object = false});
    return *this;
}

Writer& Writer::end_object() {
    // Also rejects closing an object while a key is still waiting for its value.
    if (levels_.empty() || !levels_.back().object || levels_.back().key_given)
        base::panic("json writer: an unmatched end of object");
    // Read before the pop so an empty container closes on its own line: pretty output still gives
    // {} and [].
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (style_ == Style::pretty && !empty) line_break();
    out_.push_back('}');
    return *this;
}

Writer& Writer::end_array() {
    if (levels_.empty() || levels_.back().object) base::panic("json writer: an unmatched end of array");
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (style_ == Style::pretty && !empty) line_break();
    out_.push_back(']');
    return *this;
}

Writer& Writer::write_null() {
    value_start();
    out_ += "null";
    return *this;
}

Writer& Writer::write_bool(bool value) {
    value_start();
    out_ += value ? "true" : "false";
    return *this;
}

Writer& Writer::write_f64(double value) {
    value_start();
    append_f64(out_, value, layout_);
    return *this;
}

Writer& Writer::write_f32(float value) {
    value_start();
    append_f32(out_, value, layout_);
    return *this;
}

Writer& Writer::write_string(std::string_view text) {
    value_start();
    append_string(out_, text);
    return *this;
}

Writer& Writer::write_raw(std::string_view json) {
    value_start();
    // Appended verbatim, with no check and no re-indent, so a raw value keeps its compact form
    // inside pretty output.
    out_ += json;
    return *this;
}

}  // namespace morvalet::platform::json
