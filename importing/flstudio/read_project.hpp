#pragma once
// Reads an FL Studio project: a header chunk and one chunk of events, each
// an identifier with a value or a block of data whose meaning depends on the
// channel, pattern or mixer insert selected before it. Bounded in the events,
// channels, notes and playlist items it takes; a pure function of the bytes.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "document/errors.hpp"

namespace morvalet::flp {

inline constexpr std::uint64_t most_events = 10000000;
inline constexpr std::size_t most_channels = 2000;
inline constexpr std::uint64_t most_notes = 1000000;
inline constexpr std::size_t most_playlist_items = 200000;
inline constexpr std::size_t text_bytes_used = 8192;

struct FlpWrappedPlugin {
    std::string name;
    std::optional<std::string> id;  // 32 uppercase hexadecimal digits, VST3 only
    bool vst3 = false;
    friend bool operator==(const FlpWrappedPlugin&, const FlpWrappedPlugin&) = default;
};

struct FlpChannel {
    std::string name;
    std::optional<std::string> plugin_name;
    std::optional<FlpWrappedPlugin> wrapped_plugin;
    std::optional<std::string> sample_path;
    std::uint32_t kind = 0;
    std::uint32_t tuning = 0;
    std::uint32_t timing_offset = 0;
    bool enabled = true;
    friend bool operator==(const FlpChannel&, const FlpChannel&) = default;
};

struct FlpNote {
    std::uint32_t position = 0;  // ticks from the pattern's start
    std::uint32_t length = 0;
    std::uint16_t channel = 0;
    std::uint16_t key = 60;
    std::uint8_t velocity = 100;
    friend bool operator==(const FlpNote&, const FlpNote&) = default;
};

struct FlpPattern {
    std::string name;
    std::vector<FlpNote> notes;
    std::int32_t length = 0;  // ticks
    bool looping = false;
    bool has_curves = false;
    friend bool operator==(const FlpPattern&, const FlpPattern&) = default;
};

struct FlpPlaylistItem {
    enum class Kind : std::uint8_t { Pattern, Channel };
    Kind kind = Kind::Pattern;
    std::uint16_t index = 0;
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::uint32_t offset = 0;  // ticks for a pattern, the bits of a float for a channel
    std::uint16_t track = 0;
    bool muted = false;
    friend bool operator==(const FlpPlaylistItem&, const FlpPlaylistItem&) = default;
};

struct FlpMarker {
    std::uint32_t position = 0;
    std::string name;
    friend bool operator==(const FlpMarker&, const FlpMarker&) = default;
};

struct FlpInsert {
    std::string name;
    std::vector<std::string> effects;
    friend bool operator==(const FlpInsert&, const FlpInsert&) = default;
};

struct FlpProject {
    std::string version;
    std::uint32_t version_major = 0;
    std::uint32_t version_minor = 0;
    std::uint16_t ppq = 96;
    std::map<std::uint16_t, FlpChannel> channels;
    std::map<std::uint16_t, FlpPattern> patterns;
    std::vector<FlpPlaylistItem> playlist;
    std::uint64_t playlist_arrangement = 0;
    std::uint64_t arrangement_number = 0;
    std::uint64_t further_arrangements = 0;
    std::set<std::uint32_t> switched_off_tracks;
    std::vector<FlpMarker> markers;
    std::uint64_t signature_markers = 0;
    std::optional<std::uint32_t> fine_tempo;    // thousandths of a beat per minute
    std::optional<std::uint32_t> coarse_tempo;  // beats per minute
    std::uint32_t tempo_fraction = 0;           // thousandths
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
    std::uint32_t swing = 0;
    std::uint32_t main_pitch = 0;  // signed 16-bit cents
    std::vector<FlpInsert> inserts;
    std::uint64_t notes_read = 0;
    std::uint64_t notes_too_high = 0;
    std::uint64_t slide_notes = 0;
    std::uint64_t notes_with_settings = 0;
    friend bool operator==(const FlpProject&, const FlpProject&) = default;
};

// A cursor over the events chunk that counts the events it reads.
struct EventCursor {
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
    std::uint64_t events = 0;
    std::uint32_t version_major = 0;  // event 172 changes size above 24
};

struct FlpEvent {
    std::uint8_t id = 0;
    std::uint32_t value = 0;
    std::span<const std::uint8_t> data;  // for identifiers 192 and above
};
struct EndOfEvents {};

std::variant<EndOfEvents, FlpEvent, document::ImportError> read_event(EventCursor& cursor);

// Latin-1 for projects before 11.5, UTF-16 little-endian after; the first
// 8,192 bytes only, trailing U+0000 removed.
std::string decode_text(std::span<const std::uint8_t> data, std::uint32_t major,
                        std::uint32_t minor);

// The plug-in a wrapper event names; none without a name.
std::optional<FlpWrappedPlugin> read_wrapped_plugin(std::span<const std::uint8_t> data);

base::Result<FlpProject, document::ImportError> read_project(std::span<const std::uint8_t> bytes);

}  // namespace morvalet::flp
