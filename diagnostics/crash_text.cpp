/*
 * Builds a crash report as pretty-printed JSON text. report_text writes every field of a
 * CrashReport in a fixed key order through one json::Writer, with write_crashed and
 * optional_string filling in nested and possibly absent values. It refuses the finished text when
 * it is longer than max_report_bytes.
 */
#include "diagnostics/crash_json.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::crash {
using namespace diagnostics;
namespace json = platform::json;

namespace {

// Writes the value for a key the caller has just written, so an absent string still leaves its key
// in the object, as JSON null.
void optional_string(json::Writer& w, const std::optional<std::string>& text) {
    if (text)
        w.write_string(*text);
    else
        w.write_null();
}

void write_crashed(json::Writer& w, const Crashed& crashed) {
    w.begin_object();
    // The process name is looked up in crashed_kind_names by the enum's numeric value.
    w.key("process").write_string(crashed_kind_names[static_cast<std::size_t>(crashed.kind)]);
    // Only a plugin host crash carries the plugin's details and its "ended" text; for any other
    // kind the object holds just "process".
    if (crashed.kind == Crashed::Kind::PluginHost) {
        const PluginDescription& plugin = crashed.plugin;
        w.key("plugin").begin_object();
        w.key("name").write_string(plugin.name);
        w.key("vendor").write_string(plugin.vendor);
        w.key("version").write_string(plugin.version);
        w.key("standard").write_string(plugin.standard);
        w.key("identifier").write_string(plugin.identifier);
        w.end_object();
        w.key("ended").write_string(crashed.ended);
    }
    w.end_object();
}

}  // namespace

base::Result<std::string, TooLarge> report_text(const CrashReport& report) {
    std::string text;
    json::Writer w(text, json::Style::pretty);
    w.begin_object();
    w.key("format").write_integer(report.format);
    w.key("occurred").write_string(report.occurred);
    // write_crashed supplies the value for this key, as an object of its own.
    w.key("crashed");
    write_crashed(w, report.crashed);

    w.key("build").begin_object();
    w.key("version").write_string(report.build.version);
    w.key("commit").write_string(report.build.commit);
    w.key("target").write_string(report.build.target);
    w.key("package").write_string(report.build.package);
    w.key("profile").write_string(report.build.profile);
    w.end_object();

    w.key("system").begin_object();
    w.key("os").write_string(report.system.os);
    optional_string(w.key("os_version"), report.system.os_version);
    w.key("architecture").write_string(report.system.architecture);
    optional_string(w.key("graphics"), report.system.graphics);
    w.end_object();

    w.key("seconds_running").write_integer(report.seconds_running);
    w.key("message").write_string(report.message);
    optional_string(w.key("location"), report.location);
    optional_string(w.key("thread"), report.thread);

    w.key("stack").begin_array();
    for (const Frame& frame : report.stack) {
        w.begin_object();
        w.key("module").write_string(frame.module);
        optional_string(w.key("identity"), frame.identity);
        w.key("offset").write_integer(frame.offset);
        w.end_object();
    }
    w.end_array();

    w.key("output").begin_array();
    for (const std::string& line : report.output) w.write_string(line);
    w.end_array();
    w.end_object();

    // The size is known only once the whole text is built, so an oversized report is fully written
    // before it is refused.
    if (text.size() > max_report_bytes) return base::fail(TooLarge{});
    return text;
}

}  // namespace morvalet::crash
