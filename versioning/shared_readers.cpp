/*
 * Reads the shared field values. Each reader takes one primitive from the pull reader and hands a
 * failed read back unchanged. A value outside its rule becomes a failure placed with reader.fail.
 * The three error-text functions only forward to the json library's texts.
 */
#include "versioning/shared_readers.hpp"

#include <cmath>

#include "model/names.hpp"
#include "versioning/rule_texts.hpp"

namespace morvalet::versioning {

json::Result<std::string> read_name_field(json::Reader& reader) {
    auto text = reader.read_string_view();
    if (!text) return std::unexpected(std::move(text).error());
    // read_name decides what is trimmed and what counts as empty; its own error text is what the
    // reader reports.
    auto name = model::read_name(*text);
    // The model's failure carries no position, so the text is placed again through the reader.
    if (!name) return reader.fail(name.error().text);
    return std::move(*name);
}

json::Result<float> read_volume_field(json::Reader& reader) {
    auto volume = reader.read_f32();
    if (!volume) return volume;
    // The comparisons are false for a NaN, so it fails with the rule too.
    if (!(std::isfinite(*volume) && *volume >= -60.0f && *volume <= 12.0f)) return reader.fail(rule_text::volume);
    return volume;
}

json::Result<float> read_pan_field(json::Reader& reader) {
    auto pan = reader.read_f32();
    if (!pan) return pan;
    // The same NaN reasoning holds here; 1.0 passes and 1.0001 fails.
    if (!(std::isfinite(*pan) && *pan >= -1.0f && *pan <= 1.0f)) return reader.fail(rule_text::pan);
    return pan;
}

std::string unknown_field_error(std::string_view name, std::span<const std::string_view> names) {
    return json::unknown_field_text(name, names);
}

std::string invalid_length_error(std::size_t count, std::string_view length_text) {
    return json::invalid_length_text(count, length_text);
}

std::string unknown_variant_error(std::string_view name, std::span<const std::string_view> names) {
    return json::unknown_variant_text(name, names);
}

}  // namespace morvalet::versioning
