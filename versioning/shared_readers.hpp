#pragma once
// Readers that several records share: names, volumes and the element reader
// of an array form.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// The value of a name member, its key already read: a string, trimmed at both
// ends; nothing left fails with the name rule.
json::Result<std::string> read_name_field(json::Reader& reader);

// The value of a volume or send level: a 32-bit float, finite and from -60
// (silence) to +12 dB inclusive.
json::Result<float> read_volume_field(json::Reader& reader);

// The value of a pan member: a 32-bit float, finite and from -1 (left) to
// +1 (right) inclusive.
json::Result<float> read_pan_field(json::Reader& reader);

// A failed read's error, taken out to fail a read of another type.
template <class T>
std::unexpected<json::ReadError> failure_of(json::Result<T>& result) {
    return std::unexpected(std::move(result).error());
}

// The texts of three structural failures, for a reader to place with
// `reader.fail`: "unknown field `x`, expected ...", "invalid length N,
// expected {length text}" (N counting the fields before the missing one) and
// "unknown variant `x`, expected ...".
std::string unknown_field_error(std::string_view name, std::span<const std::string_view> names);
std::string invalid_length_error(std::size_t count, std::string_view length_text);
std::string unknown_variant_error(std::string_view name, std::span<const std::string_view> names);

// Inside an array: reads the separator and, when another element follows,
// that element with `read`. None when the array has ended.
template <class F>
auto next_element(json::Reader& reader, F&& read)
    -> json::Result<std::optional<typename std::invoke_result_t<F&, json::Reader&>::value_type>> {
    auto more = reader.next_element();
    if (!more) return std::unexpected(std::move(more).error());
    if (!*more) return std::nullopt;
    auto value = read(reader);
    if (!value) return std::unexpected(std::move(value).error());
    return std::optional(std::move(*value));
}

}  // namespace morvalet::versioning
