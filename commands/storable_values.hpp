#pragma once
// The value rules the stored-record readers apply. An edit that would store a
// value they refuse is refused instead, so that every song the session holds
// can be saved and read back.
#include <optional>
#include <string>
#include <string_view>

#include "commands/field_value.hpp"
#include "model/records.hpp"

namespace morvalet::command {

// The name trimmed of white space at both ends; none when nothing is left.
std::optional<std::string> storable_name(std::string_view text);

bool storable_tempo(double bpm);               // finite, 20 to 400
bool storable_volume(float db);                // finite, -60 to +12
bool storable_pan(float pan);                  // finite, -1 to 1
bool storable_time_signature(const model::TimeSignatureRecord& signature);
bool storable_loop_range(const model::LoopRangeRecord& range);
bool storable_key(const model::KeyRecord& key);

// The value as it would be stored (names trimmed), or none when the readers
// would refuse it.
std::optional<FieldValue> storable_value(FieldValue value);

}  // namespace morvalet::command
