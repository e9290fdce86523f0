#include "plugins/host/scan.hpp"

#include <stdio.h>

#include <string>

#include "platform/paths/path.hpp"
#include "plugins/host/clap_module.hpp"
#include "plugins/host/vst3_module.hpp"

namespace morvalet::plugin_host {

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

protocol::PluginFormat scan_format(std::string_view path) {
    const auto extension = paths::extension(path);
    if (extension && equal_ignoring_ascii_case(*extension, "vst3")) return protocol::PluginFormat::vst3;
    return protocol::PluginFormat::clap;
}

protocol::ScanOutcome scan_plugin_file(std::string_view path) {
    switch (scan_format(path)) {
        case protocol::PluginFormat::clap: return scan_clap_file(path);
        case protocol::PluginFormat::vst3: return scan_vst3_file(path);
    }
    return scan_clap_file(path);
}

void write_scan_answer(const protocol::ScanOutcome& outcome) {
    std::string line = protocol::write_scan_outcome(outcome);
    line += '\n';
    ::flockfile(stdout);
    (void)::fwrite_unlocked(line.data(), 1, line.size(), stdout);
    (void)::fflush_unlocked(stdout);
    ::funlockfile(stdout);
}

}  // namespace morvalet::plugin_host
