#pragma once
// The scan mode: list the plug-ins one file offers, as one line.
#include <string_view>

#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

// VST3 when the last component's extension is "vst3" in any ASCII case;
// everything else, a file without an extension included, is taken as CLAP.
protocol::PluginFormat scan_format(std::string_view path);

// What the file offers, or why it cannot be used. No instance is made.
protocol::ScanOutcome scan_plugin_file(std::string_view path);

// The answer as one compact line on standard output, written whole under
// its lock; a failure to write is ignored.
void write_scan_answer(const protocol::ScanOutcome& outcome);

}  // namespace morvalet::plugin_host
