/*
 * Picks a plug-in format from a path's final extension, scans the file with that format's reader,
 * and writes the outcome as one line.
 */
#include "plugins/host/scan.hpp"

#include <string>

#include "base/text.hpp"
#include "platform/paths/path.hpp"
#include "plugins/host/clap_module.hpp"
#include "plugins/host/vst3_module.hpp"

namespace morvalet::plugin_host {

protocol::PluginFormat scan_format(std::string_view path) {
    const auto extension = paths::extension(path);
    // Only the last component's extension counts, compared without regard to ASCII case.
    if (extension && base::equal_ignoring_ascii_case(*extension, "vst3")) return protocol::PluginFormat::vst3;
    return protocol::PluginFormat::clap;
}

protocol::ScanOutcome scan_plugin_file(std::string_view path) {
    switch (scan_format(path)) {
        case protocol::PluginFormat::clap: return scan_clap_file(path);
        case protocol::PluginFormat::vst3: return scan_vst3_file(path);
    }
    // Reached only for a format value outside the two named ones; such a value is scanned as CLAP,
    // like an unknown extension.
    return scan_clap_file(path);
}

void write_scan_answer(const protocol::ScanOutcome& outcome) {
    std::string line = protocol::write_scan_outcome(outcome);
    // The newline ends the single line that the reader of standard output expects.
    line += '\n';
    protocol::write_reply_line(line);
}

}  // namespace morvalet::plugin_host
