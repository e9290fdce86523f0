#pragma once
// The web studio's project document ("project.json") as it stands: its
// records and values without any range judged or any reference followed.
// Positions and lengths are whole ticks, 960 to a beat.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace morvalet::web_studio {

struct WebLoop {
    bool enabled = false;
    std::int64_t start = 0;
    std::int64_t end = 0;
    friend bool operator==(const WebLoop&, const WebLoop&) = default;
};

struct WebSynth {
    std::string waveform;
    double cutoff = 0;  // hertz
    double resonance = 0;
    double filter_envelope_octaves = 0;
    double attack_seconds = 0;
    double decay_seconds = 0;
    double sustain = 0;
    double release_seconds = 0;
    double detune_cents = 0;
    std::optional<std::string> preset_id;
    friend bool operator==(const WebSynth&, const WebSynth&) = default;
};

struct WebDrums {
    double decay = 0;
    double tone = 0;
    friend bool operator==(const WebDrums&, const WebDrums&) = default;
};

struct WebSampled {
    std::optional<std::uint32_t> instrument_number;
    std::optional<std::string> instrument_id;
    friend bool operator==(const WebSampled&, const WebSampled&) = default;
};

using WebInstrument = std::variant<WebSynth, WebDrums, WebSampled>;

struct WebNote {
    std::int32_t pitch = 60;  // MIDI key
    std::int64_t start = 0;
    std::int64_t length = 0;
    double velocity = 0;
    friend bool operator==(const WebNote&, const WebNote&) = default;
};

struct WebNoteClip {
    std::string name;
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::vector<WebNote> notes;
    friend bool operator==(const WebNoteClip&, const WebNoteClip&) = default;
};

struct WebAudioClip {
    std::string name;
    std::int64_t start = 0;
    std::int64_t length = 0;
    std::string sample_id;  // a sample of the file's header
    double offset_seconds = 0;
    double gain_decibels = 0;
    friend bool operator==(const WebAudioClip&, const WebAudioClip&) = default;
};

struct WebInstrumentTrack {
    std::string name;
    std::string color;
    double volume_decibels = 0;
    double pan = 0;
    bool muted = false;
    bool soloed = false;
    WebInstrument instrument;
    std::vector<WebNoteClip> clips;
    friend bool operator==(const WebInstrumentTrack&, const WebInstrumentTrack&) = default;
};

struct WebAudioTrack {
    std::string name;
    std::string color;
    double volume_decibels = 0;
    double pan = 0;
    bool muted = false;
    bool soloed = false;
    std::vector<WebAudioClip> clips;
    friend bool operator==(const WebAudioTrack&, const WebAudioTrack&) = default;
};

using WebTrack = std::variant<WebInstrumentTrack, WebAudioTrack>;

struct WebProject {
    std::uint32_t schema_version = 1;
    std::string name;
    double tempo = 120;
    std::uint32_t beats_per_bar = 4;
    std::uint32_t beat_unit = 4;
    WebLoop loop;
    bool metronome = false;
    double master_volume_decibels = 0;
    std::vector<WebTrack> tracks;
    friend bool operator==(const WebProject&, const WebProject&) = default;
};

// Reads the whole document; a refusal is one text naming the first fault
// ("missing field `name`", "duplicate field `tempo`", ...) and where it is.
base::Result<WebProject, std::string> read_web_project(std::string_view text);

}  // namespace morvalet::web_studio
