#pragma once
// The control channel between a running side (the studio, the command-line
// program) and one plug-in host process: one compact JSON value per line.
// Requests go to the host's standard input, replies come back on its
// standard output; audio and notes never pass here.
//
// Variants without fields are bare strings ("quit"); variants with fields
// are objects with one member named by the tag, whose value holds the
// fields. Readers skip unknown members and refuse doubled or missing ones.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace morvalet::protocol {

// Why a line could not be read or a message not be written.
struct ProtocolError {
    enum class Kind { not_a_message, path_not_text, damaged_state, not_finite };
    Kind kind = Kind::not_a_message;
    std::string detail;  // what the reader found, for the journal
};
std::string describe(const ProtocolError& error);

template <class T>
using Result = base::Result<T, ProtocolError>;

enum class PluginFormat { clap, vst3 };
// "clap" and "vst3".
std::string_view format_name(PluginFormat format);

struct PluginDescriptor {
    PluginFormat format = PluginFormat::clap;
    std::string id;
    std::string name;
    std::string vendor;
    std::string version;
    bool instrument = false;
    friend bool operator==(const PluginDescriptor&, const PluginDescriptor&) = default;
};

struct PluginParameter {
    std::uint32_t id = 0;
    std::string name;
    std::string module;
    double minimum = 0.0;
    double maximum = 0.0;
    double default_value = 0.0;  // written and read as "default"
    bool stepped = false;
    bool automatable = false;
    bool hidden = false;
    // For a stepped parameter, the number of steps from its minimum to its
    // maximum, each as large; 0 when the host cannot tell (its values are
    // then taken as they come).
    std::uint32_t steps = 0;
    friend bool operator==(const PluginParameter&, const PluginParameter&) = default;
};

// The scan answer. Its payload stands directly as the member's value:
// {"plugins":[...]} or {"failed":"..."}.
struct ScanOutcome {
    struct Plugins {
        std::vector<PluginDescriptor> plugins;
        friend bool operator==(const Plugins&, const Plugins&) = default;
    };
    struct Failed {
        std::string reason;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    std::variant<Plugins, Failed> value;

    static ScanOutcome failed(std::string reason) { return {Failed{std::move(reason)}}; }
    friend bool operator==(const ScanOutcome&, const ScanOutcome&) = default;
};

// How the scan answer begins when the host's dynamic loader refused the
// file (a library it needs is missing, a symbol unresolved): a CLAP file,
// a VST3 bundle's library.
inline constexpr std::string_view clap_load_failure = "The file could not be loaded: ";
inline constexpr std::string_view vst3_load_failure = "The plugin file could not be loaded: ";

struct Request {
    struct Load {
        PluginFormat format = PluginFormat::clap;
        std::string path;  // bytes as the file system gives them
        std::string id;
        double rate = 0.0;
        std::uint32_t block = 0;
        std::string region;
        friend bool operator==(const Load&, const Load&) = default;
    };
    struct SaveState {
        friend bool operator==(const SaveState&, const SaveState&) = default;
    };
    struct LoadState {
        std::string state;  // state text
        friend bool operator==(const LoadState&, const LoadState&) = default;
    };
    struct ShowWindow {
        std::string title;
        double scale = 1.0;
        std::optional<std::uint64_t> above;
        friend bool operator==(const ShowWindow&, const ShowWindow&) = default;
    };
    struct HideWindow {
        friend bool operator==(const HideWindow&, const HideWindow&) = default;
    };
    struct KnobTexts {
        std::uint32_t parameter = 0;
        std::vector<double> values;
        friend bool operator==(const KnobTexts&, const KnobTexts&) = default;
    };
    struct Quit {
        friend bool operator==(const Quit&, const Quit&) = default;
    };
    // In the order of the tags below.
    std::variant<Load, SaveState, LoadState, ShowWindow, HideWindow, KnobTexts, Quit> value;
    friend bool operator==(const Request&, const Request&) = default;
};

struct Reply {
    struct Loaded {
        PluginDescriptor descriptor;
        std::vector<PluginParameter> parameters;
        std::vector<double> values;
        std::uint32_t latency = 0;
        bool stateful = false;
        bool windowed = false;
        bool sidechain = false;
        friend bool operator==(const Loaded&, const Loaded&) = default;
    };
    struct State {
        std::string state;  // state text
        friend bool operator==(const State&, const State&) = default;
    };
    struct Done {
        friend bool operator==(const Done&, const Done&) = default;
    };
    struct KnobTexts {
        std::vector<std::optional<std::string>> texts;
        friend bool operator==(const KnobTexts&, const KnobTexts&) = default;
    };
    struct Failed {
        std::string reason;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Moved {
        std::uint32_t parameter = 0;
        double value = 0.0;
        friend bool operator==(const Moved&, const Moved&) = default;
    };
    struct Gesture {
        std::uint32_t parameter = 0;
        bool begun = false;
        friend bool operator==(const Gesture&, const Gesture&) = default;
    };
    struct Changed {
        friend bool operator==(const Changed&, const Changed&) = default;
    };
    struct WindowClosed {
        friend bool operator==(const WindowClosed&, const WindowClosed&) = default;
    };
    std::variant<Loaded, State, Done, KnobTexts, Failed, Moved, Gesture, Changed, WindowClosed> value;
    friend bool operator==(const Reply&, const Reply&) = default;

    // moved, gesture, changed and window-closed answer no request.
    bool unasked() const {
        return std::holds_alternative<Moved>(value) || std::holds_alternative<Gesture>(value) ||
               std::holds_alternative<Changed>(value) || std::holds_alternative<WindowClosed>(value);
    }
};

// The largest plug-in state either side takes: a song can hold one this
// large, and the studio can save one back as large. A sampler or a
// convolution reverb may well keep several megabytes.
inline constexpr std::size_t largest_state = std::size_t{256} << 20;
// The longest line either side takes whole: a state travels as two digits a
// byte, beside a few short fields.
inline constexpr std::size_t longest_line = 2 * largest_state + (std::size_t{64} << 10);
// The texts that refuse a state above the largest, naming its size.
std::string state_too_large_to_keep(std::uint64_t bytes, std::uint64_t largest = largest_state);
std::string state_too_large_to_give(std::uint64_t bytes);

// Running side.
// The request's line with its final line feed; a load request whose path or
// region is not valid UTF-8 cannot be written.
Result<std::string> write_request(const Request& request);
// One line without its line feed (a carriage return before it is dropped).
Result<Reply> read_reply(std::string_view line);

// Host side.
Result<Request> read_request(std::string_view line);
// The reply's line, with its line feed.
std::string reply_line(const Reply& reply);
// Writes the reply's line to the reply stream in one write under its stdio
// lock, then flushes; failures are ignored.
void write_reply(const Reply& reply);
// Writes one whole line (its line feed included) as write_reply does.
void write_reply_line(std::string_view line);
// Keeps the process's standard output for replies alone: the replies go on
// the same pipe through a descriptor of the host's own, and descriptor 1
// (which a plug-in's printf and its own threads reach) points at standard
// error. Called once, first thing, before any plug-in is opened.
void keep_standard_output_for_replies();

// The scan answer, compact, without a line feed; and one line read as one.
std::string write_scan_outcome(const ScanOutcome& outcome);
Result<ScanOutcome> read_scan_outcome(std::string_view line);

// State bytes as two lowercase hexadecimal digits each, and back: a text of
// odd length, with a character outside ASCII or a pair that is not
// hexadecimal (either case) is damaged as a whole.
std::string state_text(std::span<const std::uint8_t> bytes);
Result<std::vector<std::uint8_t>> state_bytes(std::string_view text);

}  // namespace morvalet::protocol
