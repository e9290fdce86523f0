/*
 * Reads a record's fields from a JSON array or object through two callbacks, and reads choice
 * names from a bare string or a one-key object. read_record peeks at the next value and picks the
 * array or object form. Each form calls read_field(i) for every field it meets and take_default(i)
 * for each absent defaulted field. It fails at the first absent required field. When a payload
 * follows the tag, read_variant_tag leaves the reader inside the object, so the caller must call
 * end_variant after reading that payload.
 */
#include "platform/json/record.hpp"

#include <algorithm>

namespace morvalet::platform::json {
namespace {

// Gathers names in declaration order so an unknown-field failure can list every accepted key.
std::vector<std::string_view> names_of(std::span<const FieldRule> rules) {
    std::vector<std::string_view> names;
    for (const auto& rule : rules) names.push_back(rule.name);
    return names;
}

Status read_array_form(Reader& reader, std::string_view expected, std::span<const FieldRule> rules,
                       FunctionRef<Status(std::size_t)> read_field,
                       FunctionRef<void(std::size_t)> take_default) {
    MORVALET_CHECK(reader.begin_array(expected));
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // A false result means the array closed before field i, so fields i onward are settled
        // here, in order, without reading further.
        if (!MORVALET_TRY(reader.next_element())) {
            for (std::size_t j = i; j < rules.size(); ++j) {
                if (rules[j].presence == Presence::required)
                    return reader.fail(invalid_length_text(j, length_text(expected, rules.size())));
                take_default(j);
            }
            // next_element has already reported the closing bracket, so end_array is not called on
            // this path.
            return {};
        }
        MORVALET_CHECK(read_field(i));
    }
    // Reached only when every field had an element; end_array then deals with any element too
    // many.
    return reader.end_array();
}

Status read_object_form(Reader& reader, std::string_view expected, std::span<const FieldRule> rules,
                        UnknownFields unknown, FunctionRef<Status(std::size_t)> read_field,
                        FunctionRef<void(std::size_t)> take_default) {
    MORVALET_CHECK(reader.begin_object(expected));
    // Marks fields seen, both to refuse a repeated key and to find absent fields after the closing
    // brace.
    std::vector<bool> given(rules.size(), false);
    while (const auto key = MORVALET_TRY(reader.next_key())) {
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const FieldRule& r) { return r.name == *key; });
        if (rule == rules.end()) {
            if (unknown == UnknownFields::refuse) return reader.fail(unknown_field_text(*key, names_of(rules)));
            MORVALET_CHECK(reader.skip_value());
            continue;
        }
        const auto i = static_cast<std::size_t>(rule - rules.begin());
        // Checked before read_field, so a doubled key fails at the key even if its value is
        // malformed.
        if (given[i]) return reader.fail(duplicate_field_text(rule->name));
        given[i] = true;
        MORVALET_CHECK(read_field(i));
    }
    // Walks in declaration order, so the first absent required field in that order is reported,
    // positioned after the closing brace.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (given[i]) continue;
        if (rules[i].presence == Presence::required) return reader.fail(missing_field_text(rules[i].name));
        take_default(i);
    }
    return {};
}

}  // namespace

Status read_record(Reader& reader, std::string_view expected, std::span<const FieldRule> rules,
                   UnknownFields unknown, FunctionRef<Status(std::size_t)> read_field,
                   FunctionRef<void(std::size_t)> take_default) {
    // peek does not consume, so each form begins by opening the same value.
    switch (reader.peek()) {
        case Kind::array: return read_array_form(reader, expected, rules, read_field, take_default);
        case Kind::object: return read_object_form(reader, expected, rules, unknown, read_field, take_default);
        default: return reader.invalid_type(expected);
    }
}

namespace {

Result<std::size_t> match_name(Reader& reader, std::string_view name, std::span<const std::string_view> names) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return reader.fail(unknown_variant_text(name, names));
    return static_cast<std::size_t>(found - names.begin());
}

}  // namespace

Result<VariantTag> read_variant_tag(Reader& reader, std::span<const std::string_view> names) {
    switch (reader.peek()) {
        case Kind::string: {
            const std::string_view name = MORVALET_TRY(reader.read_string_view());
            // A bare string carries no payload.
            return VariantTag{MORVALET_TRY(match_name(reader, name, names)), false};
        }
        case Kind::object: {
            MORVALET_CHECK(reader.begin_object("variant identifier"));
            // Only the first key is read; a second key fails later, when end_variant closes the
            // object.
            const auto key = MORVALET_TRY(reader.next_key());
            // An empty object names no choice.
            if (!key) return reader.fail(text::expected_value);
            return VariantTag{MORVALET_TRY(match_name(reader, *key, names)), true};
        }
        case Kind::end_of_input: return reader.fail(text::eof_in_value);
        default: return reader.fail_on_next(text::expected_value);
    }
}

Status end_variant(Reader& reader) { return reader.end_object(); }

Result<std::size_t> read_named_value(Reader& reader, std::span<const std::string_view> names) {
    const VariantTag tag = MORVALET_TRY(read_variant_tag(reader, names));
    if (tag.payload) {
        // skip_null reports whether the value was null; any other value is refused as not a unit.
        if (!MORVALET_TRY(reader.skip_null())) return reader.invalid_type("unit");
        MORVALET_CHECK(end_variant(reader));
    }
    return tag.index;
}

}  // namespace morvalet::platform::json
