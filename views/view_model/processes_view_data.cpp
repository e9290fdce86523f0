/*
 * Helpers for the status bar rows: they classify a process by its label's message id, write a byte
 * count as gigabytes and cut a time stamp down to its date.
 */
#include "views/view_model/processes_view_data.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace morvalet::studio {

namespace {

constexpr std::uint64_t bytes_per_gigabyte = std::uint64_t{1} << 30;

}  // namespace

// Message ids are compared exactly; any id not listed here is Other.
ProcessKind process_kind(std::string_view message_id) {
    if (message_id == "process-loading-instrument" || message_id == "process-installing-instrument")
        return ProcessKind::Instrument;
    if (message_id == "process-exporting") return ProcessKind::Exporting;
    if (message_id == "process-saving" || message_id == "process-saving-copy" || message_id == "process-saving-take" ||
        message_id == "process-recovering-take")
        return ProcessKind::Saving;
    return ProcessKind::Other;
}

std::string gigabytes_text(std::uint64_t bytes) {
    const std::uint64_t whole = bytes / bytes_per_gigabyte;
    // For 1.5 × 2^30 bytes, whole is 1 and tenfold / 2^30 is 15, so the tenth is 5 and the text is
    // "1.5"; a byte count too large to multiply by ten takes the largest value instead of
    // wrapping.
    const std::uint64_t tenfold =
        bytes > std::numeric_limits<std::uint64_t>::max() / 10 ? std::numeric_limits<std::uint64_t>::max() : bytes * 10;
    const std::uint64_t tenth = (tenfold / bytes_per_gigabyte) % 10;
    return std::to_string(whole) + "." + std::to_string(tenth);
}

std::string date_part(const std::string& stamp) {
    constexpr std::size_t date_bytes = 10;
    if (stamp.size() <= date_bytes) return stamp;
    // A byte of the form 10xxxxxx continues the character before it.
    const auto next = static_cast<unsigned char>(stamp[date_bytes]);
    // A continuation byte at position 10 means cutting there would split a character, so the whole
    // stamp is returned.
    if ((next & 0xC0) == 0x80) return stamp;
    return stamp.substr(0, date_bytes);
}

}  // namespace morvalet::studio
