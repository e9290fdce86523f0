#pragma once
// The status bar's rows: the processes of the shared process list, then the
// standing conditions that are no processes (instruments that cannot be
// used or installed, the instrument catalogue, a failed save, a paused
// synchronisation and the last status message).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace morvalet::studio {

enum class ProcessKind : std::uint8_t {
    Instrument = 0,
    Exporting = 1,
    Saving = 2,
    Other = 3,
};

struct ProcessRowState {
    struct Running {
        friend bool operator==(const Running&, const Running&) = default;
    };
    struct Succeeded {
        // What the finished work could not do, in words; empty when it did
        // everything.
        std::string remark;
        friend bool operator==(const Succeeded&, const Succeeded&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };
    struct Failed {
        std::string detail;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    std::variant<Running, Succeeded, Cancelled, Failed> value;
    friend bool operator==(const ProcessRowState&, const ProcessRowState&) = default;
};

struct ProcessRow {
    std::string text;
    ProcessRowState state;
    bool progress_known = false;
    float progress = 0.0f;  // 0 to 1
    std::uint64_t id = 0;   // the process's, or a standing condition's own
    bool cancellable = false;
    ProcessKind kind = ProcessKind::Other;
    friend bool operator==(const ProcessRow&, const ProcessRow&) = default;
};

// Standing conditions' ids start far beyond the process counter.
inline constexpr std::uint64_t standing_row_ids = std::uint64_t{1} << 40;
inline constexpr std::uint64_t catalogue_missing_row = standing_row_ids + 10000;
inline constexpr std::uint64_t failed_save_row = standing_row_ids + 10001;
inline constexpr std::uint64_t last_status_row = standing_row_ids + 10002;
inline constexpr std::uint64_t catalogue_newer_row = standing_row_ids + 10003;
inline constexpr std::uint64_t sync_paused_row = standing_row_ids + 10004;
inline constexpr std::uint64_t installation_problem_rows = standing_row_ids + 20000;

// The kind of a process by its label's message id.
ProcessKind process_kind(std::string_view message_id);

// Bytes in units of 2^30 with one decimal, cut off: "1.5".
std::string gigabytes_text(std::uint64_t bytes);

// The date at the start of a time stamp: its first 10 bytes when they are
// whole characters, else the whole text.
std::string date_part(const std::string& stamp);

}  // namespace morvalet::studio
