/*
 * Formats the benchmark's text report: one fixed-width row per clocked run, a per-device-kind
 * breakdown at one block size, and rows for unclocked, edit and single-device timings. Block times
 * are shown as percentages of the block's deadline through share_of. Labels pass through shown and
 * are padded by code points, not bytes, so the columns line up in characters.
 */
#include "playback/benchmark/report.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "playback/benchmark/statistics.hpp"

namespace morvalet::benchmark {

namespace {

// Labels and device names come from songs and plug-ins: a line feed or an
// escape byte in one would break the report's columns or reach the
// terminal, so control characters (and bytes that are not UTF-8) become
// U+FFFD, one column each.
std::string shown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // next_code_point advances `at` past what it reads. A sequence that is not UTF-8 gives no
    // value and becomes U+FFFD.
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = base::next_code_point(text, at).value_or(base::replacement_character);
        // C0 controls, DEL and the C1 range 0x80–0x9f.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) c = base::replacement_character;
        base::append_utf8(out, c);
    }
    return out;
}

// Counts code points of the already-cleaned text and pads to `width`. Longer text is left whole: a
// 45-character label stays 45 and pushes the row's later columns right.
std::string left(std::string_view text, std::size_t width) {
    std::string out = shown(text);
    const std::size_t n = base::code_point_count(out);
    return out + std::string(n < width ? width - n : 0, ' ');
}

// Does not clean its text. Here its callers give it formatted numbers, header words and the CPU
// columns.
std::string right(std::string_view text, std::size_t width) {
    const std::size_t n = base::code_point_count(text);
    return std::string(n < width ? width - n : 0, ' ') + std::string(text);
}

// A zero whole gives "0.0%" instead of dividing by zero. For example, 1 ms of a 2 ms deadline
// gives "50.0%".
std::string share_of(Duration part, Duration whole) {
    if (whole.count() == 0) return "0.0%";
    return fmt::format("{:.1f}%", static_cast<double>(part.count()) / static_cast<double>(whole.count()) * 100.0);
}

// Column widths are 40 for the label, then 6, 9, 9, 9, 6, 7 and 8. The header and the run rows
// share them.
std::string row(std::string_view label, std::string_view block, std::string_view median,
                std::string_view one_in_100, std::string_view longest, std::string_view late,
                std::string_view studio, std::string_view plugins) {
    return "  " + left(label, 40) + " " + right(block, 6) + " " + right(median, 9) + " " + right(one_in_100, 9) +
           " " + right(longest, 9) + " " + right(late, 6) + " " + right(studio, 7) + " " + right(plugins, 8) + "\n";
}

}  // namespace

std::string column_header() {
    return row("song", "block", "median", "1 in 100", "longest", "late", "studio", "plugins");
}

std::string run_row(const RunRecord& r) {
    // The studio and plug-in CPU columns come from the process times taken before and after the
    // run.
    const CpuColumns cpu = cpu_columns(r.before, r.after);
    return row(r.label, fmt::format("{}", r.block), share_of(r.median, r.deadline), share_of(r.one_in_100, r.deadline),
               share_of(r.longest, r.deadline), fmt::format("{}", r.late), cpu.studio, cpu.plugins);
}

std::string write_breakdown(std::span<const RunRecord> records) {
    if (records.empty()) return {};
    // For example, records at blocks 64 and 256 give a breakdown at 64, the first record's block.
    // Only records with the chosen block are listed.
    const bool any_128 =
        std::any_of(records.begin(), records.end(), [](const RunRecord& r) { return r.block == 128; });
    const std::uint64_t block = any_128 ? 128 : records.front().block;
    std::string out =
        fmt::format("\nWhere a block's time went, at {} frames (each kind of device together):\n", block);
    for (const RunRecord& record : records) {
        if (record.block != block) continue;
        out += "  " + shown(record.label) + "\n";
        for (const DeviceKindTime& kind : record.device_kinds)
            out += "    " + left(kind.name, 36) + " " + right(fmt::format("×{}", kind.count), 4) + " " +
                   right(share_of(kind.time, record.deadline), 8) + "\n";
    }
    return out;
}

std::string unclocked_row(std::string_view label, Duration taken, double seconds) {
    // Seconds of work over seconds of audio. For example, 0.5 s taken for 10 s gives "5.0% of real
    // time".
    const double share = static_cast<double>(taken.count()) / 1e9 / seconds * 100.0;
    return "  " + left(label, 40) + " " + right(fmt::format("{:.1f}", share), 6) + "% of real time\n";
}

std::string edit_row(std::string_view label, Duration taken) {
    return "  " + left(label, 40) + " " + fmt::format("{:.1f} ms", static_cast<double>(taken.count()) / 1e6) + "\n";
}

std::string device_row(std::string_view label, double speed, std::optional<double> share) {
    // An infinite speed, as when no work time was measured, is printed as "inf" rather than
    // through the number format.
    const std::string shown = std::isinf(speed) ? std::string("inf") : fmt::format("{:.0f}", speed);
    std::string out = "  " + left(label, 40) + " " + right(shown, 7) + "× real time";
    if (share) out += fmt::format("  ({:.2f}% of a core by itself)", std::max(0.0, *share));
    return out + "\n";
}

}  // namespace morvalet::benchmark
