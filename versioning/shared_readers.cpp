#include "versioning/shared_readers.hpp"

#include <cmath>

#include "model/names.hpp"
#include "versioning/rule_texts.hpp"

namespace morvalet::versioning {

json::Result<std::string> read_name_field(json::Reader& reader) {
    auto text = reader.read_string_view();
    if (!text) return std::unexpected(std::move(text).error());
    auto name = model::read_name(*text);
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

}  // namespace morvalet::versioning
