#pragma once
// The playing settings of the built-in instruments, the synth's built-in
// presets and the names of the sampled library's built-in instruments.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace morvalet::model {

enum class SynthWaveform : std::uint8_t { saw, square, triangle, sine };
inline constexpr std::string_view synth_waveform_names[] = {"saw", "square", "triangle", "sine"};

struct InstrumentSettings {
    struct Synth {
        std::optional<std::string> preset;  // the id of a synth preset
        double cutoff = 1800;
        float resonance = 0.25F;
        double filter_envelope_octaves = 2;
        double attack = 0.005;
        double decay = 0.25;
        float sustain = 0.6F;
        double release = 0.2;
        std::int32_t detune = 8;
        SynthWaveform waveform = SynthWaveform::saw;
        friend bool operator==(const Synth&, const Synth&) = default;
    };
    struct Drums {
        float decay = 0.5F;
        float tone = 0.5F;
        friend bool operator==(const Drums&, const Drums&) = default;
    };
    struct Sampled {
        std::uint32_t instrument = 9;  // the number of an instrument of the sampled library
        friend bool operator==(const Sampled&, const Sampled&) = default;
    };

    std::variant<Synth, Drums, Sampled> value;
    friend bool operator==(const InstrumentSettings&, const InstrumentSettings&) = default;
};

struct SynthPreset {
    std::string_view id;
    std::string_view title;
    std::string_view description;
    SynthWaveform waveform;
    double cutoff;
    float resonance;
    double filter_envelope_octaves;
    double attack;
    double decay;
    float sustain;
    double release;
    std::int32_t detune;
    float level;  // the synth's level while the preset is chosen
};

std::span<const SynthPreset> synth_presets();

// By exact id; none otherwise.
const SynthPreset* synth_preset(std::string_view id);

// Synth settings holding the preset's values and id; none when its
// resonance or sustain lies outside 0 to 1 or its id is not in kebab form.
std::optional<InstrumentSettings> synth_preset_record(const SynthPreset& preset);

// A decimal number without a leading zero that fits 32 bits, or one of the
// built-in instrument names.
std::optional<std::uint32_t> instrument_number_from_text(std::string_view text);

}  // namespace morvalet::model
