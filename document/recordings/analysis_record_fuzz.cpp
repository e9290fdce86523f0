// Fuzz target for the analysis cache reader: any text gives no record or one
// whose values lie in the ranges the callers rely on, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/recordings/analysis_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const auto record =
        analysis::record_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record) return 0;
    if (record->version != 1 || !std::isfinite(record->seconds) || record->seconds < 0.0) std::abort();
    if (const auto& tempo = record->tempo) {
        if (!(tempo->beats_per_minute >= 20.0 && tempo->beats_per_minute <= 400.0)) std::abort();
        if (!(tempo->confidence >= 0.0f && tempo->confidence <= 1.0f)) std::abort();
        if (!(tempo->first_beat >= 0.0) || !std::isfinite(tempo->first_beat)) std::abort();
    }
    if (const auto& key = record->key) {
        if (key->tonic >= 12 || !(key->confidence >= 0.0f && key->confidence <= 1.0f)) std::abort();
    }
    // What is read writes back to a text that reads as the same record.
    if (analysis::record_from_text(analysis::record_text(*record)) != record) std::abort();
    return 0;
}
