/*
 * Checks that the format follows only the final path component's extension, and that each exact
 * argument form chooses its mode.
 */
#include "plugins/host/scan.hpp"

#include <gtest/gtest.h>

#include "plugins/host/entry.hpp"

namespace morvalet::plugin_host {
namespace {

TEST(ScanFormat, TheLastComponentsExtensionChooses) {
    using protocol::PluginFormat;
    // A trailing slash still counts the component before it, and a name that is only ".vst3" has
    // no extension. An extension on a directory or with trailing letters does not choose VST3.
    const std::vector<std::pair<std::string_view, PluginFormat>> cases = {
        {"Synth.VST3", PluginFormat::vst3},  {"Synth.vst3", PluginFormat::vst3},
        {"Synth.vst3/", PluginFormat::vst3}, {"/usr/lib/vst3/Synth.Vst3", PluginFormat::vst3},
        {"Synth.clap", PluginFormat::clap},  {"Synth.so", PluginFormat::clap},
        {"Synth", PluginFormat::clap},       {".vst3", PluginFormat::clap},
        {"x.vst3/Synth", PluginFormat::clap}, {"Synth.vst3x", PluginFormat::clap},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(scan_format(path), format) << path;
}

TEST(ReadArguments, OnlyTheTwoExactFormsChooseAMode) {
    const std::vector<std::string_view> run = {"run"};
    EXPECT_EQ(read_arguments(run), Invocation(RunMode{}));
    // The space stays inside the single path argument, which is passed through unchanged.
    const std::vector<std::string_view> scan = {"scan", "x y.clap"};
    EXPECT_EQ(read_arguments(scan), Invocation(ScanMode{"x y.clap"}));
}

}  // namespace
}  // namespace morvalet::plugin_host
