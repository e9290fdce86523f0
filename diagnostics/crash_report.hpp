#pragma once
// One crash report: what stopped, when, which build on which system, and
// what is known of the stop.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::diagnostics {

struct PluginDescription {
    std::string name;
    std::string vendor;
    std::string version;
    std::string standard;
    std::string identifier;
    bool operator==(const PluginDescription&) const = default;
};

// What stopped working.
struct Crashed {
    enum class Kind : std::uint8_t { Application, PluginHost, Unknown };
    Kind kind = Kind::Application;
    PluginDescription plugin;  // PluginHost only
    std::string ended;         // PluginHost only: how the host ended

    static Crashed application() { return {Kind::Application, {}, {}}; }
    static Crashed unknown() { return {Kind::Unknown, {}, {}}; }
    static Crashed plugin_host(PluginDescription plugin, std::string ended) {
        return {Kind::PluginHost, std::move(plugin), std::move(ended)};
    }
    bool operator==(const Crashed&) const = default;
};

// The stored tag of each kind, in the order of Crashed::Kind.
inline constexpr std::array<std::string_view, 3> crashed_kind_names = {"application", "plugin-host", "unknown"};

struct BuildIdentity {
    std::string version;
    std::string commit;
    std::string target;
    std::string package;
    std::string profile;
    bool operator==(const BuildIdentity&) const = default;
};

struct System {
    std::string os = "linux";
    std::optional<std::string> os_version;
    std::string architecture = "x86_64";
    std::optional<std::string> graphics;
    bool operator==(const System&) const = default;
};

// One return address: the loaded object that holds it and its place there.
struct Frame {
    std::string module;
    std::optional<std::string> identity;  // GNU build id, lowercase hexadecimal
    std::uint64_t offset = 0;
    bool operator==(const Frame&) const = default;
};

struct CrashReport {
    std::uint32_t format = 1;
    std::string occurred;  // 2026-10-10T12:00:00Z
    Crashed crashed;
    BuildIdentity build;
    System system;
    std::uint64_t seconds_running = 0;
    std::string message;
    std::optional<std::string> location;  // file:line:column
    std::optional<std::string> thread;
    std::vector<Frame> stack;  // innermost first
    std::vector<std::string> output;

    // A report made now, with no message, place, thread, stack or output.
    static CrashReport create(Crashed crashed, BuildIdentity build, System system, std::uint64_t seconds_running);

    // The report of a plug-in host that ended: the end text and the last 20
    // output lines, masked.
    static CrashReport for_plugin_host(PluginDescription plugin, std::string_view ended,
                                       const std::vector<std::string>& output, BuildIdentity build, System system,
                                       std::uint64_t seconds_running);

    bool operator==(const CrashReport&) const = default;
};

// The most bytes a report's text may have.
inline constexpr std::size_t max_report_bytes = 1'048'576;

// The writer's only failure: the text would exceed max_report_bytes.
struct TooLarge {};
std::string describe(const TooLarge&);

}  // namespace morvalet::diagnostics

namespace morvalet::crash {

inline constexpr std::size_t masked_text_limit = 300;

// The home folder written as "~", then cut to its first 300 characters.
// Ill-formed bytes become U+FFFD so that the report stays valid text.
std::string mask_home(std::string_view text);

}  // namespace morvalet::crash
