#pragma once
// The benchmark's report lines. Fields are padded with spaces by characters,
// not bytes, since labels hold "×", "…" and plug-in names; a longer value is
// never cut.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "playback/benchmark/records.hpp"

namespace morvalet::benchmark {

std::string column_header();
// One clocked run's row.
std::string run_row(const RunRecord& record);
// Nothing without records; otherwise where a block's time went, at 128
// frames when a record has that block, else at the first record's.
std::string write_breakdown(std::span<const RunRecord> records);

std::string unclocked_row(std::string_view label, Duration taken, double seconds);
std::string edit_row(std::string_view label, Duration taken);
// `speed` is seconds of audio per second of work; without a `share` (percent
// of a core, a negative one shown as 0) the row is the synth's own.
std::string device_row(std::string_view label, double speed, std::optional<double> share);

}  // namespace morvalet::benchmark
