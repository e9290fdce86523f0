/*
 * Builds crash reports in memory. create stamps the format and the current time, and
 * for_plugin_host adds the host's end text and output lines after mask_home has hidden the home
 * folder and cut them.
 */
#include "diagnostics/crash_report.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "diagnostics/home_mask.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::diagnostics {

CrashReport CrashReport::create(Crashed crashed, BuildIdentity build, System system, std::uint64_t seconds_running) {
    CrashReport report;
    report.format = 1;
    report.occurred = journal::format_timestamp(std::chrono::system_clock::now(), false);
    report.crashed = std::move(crashed);
    report.build = std::move(build);
    report.system = std::move(system);
    report.seconds_running = seconds_running;
    return report;
}

CrashReport CrashReport::for_plugin_host(PluginDescription plugin, std::string_view ended,
                                         const std::vector<std::string>& output, BuildIdentity build, System system,
                                         std::uint64_t seconds_running) {
    // Only the end text and the output are masked; the plugin description goes in as given.
    CrashReport report = create(Crashed::plugin_host(std::move(plugin), crash::mask_home(ended)), std::move(build),
                                std::move(system), seconds_running);
    constexpr std::size_t kept_lines = 20;
    const std::size_t first = output.size() - std::min(output.size(), kept_lines);
    for (std::size_t i = first; i < output.size(); ++i) report.output.push_back(crash::mask_home(output[i]));
    return report;
}

std::string describe(const TooLarge&) { return fmt::format("the report is larger than {} bytes", max_report_bytes); }

}  // namespace morvalet::diagnostics

namespace morvalet::crash {

std::string mask_home(std::string_view text) {
    // Repair comes after masking and before the cut, so the 300-character limit counts whole code
    // points of valid text.
    const std::string masked = base::lossy_utf8(diagnostics::mask_home_folder(text));
    return std::string(base::first_code_points(masked, masked_text_limit));
}

}  // namespace morvalet::crash
