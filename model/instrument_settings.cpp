/*
 * Holds the built-in synth presets and the sampled library's instrument names, and turns them into
 * values the model uses. Presets are found by exact id and become Synth settings only once their
 * resonance, sustain and id pass checks. Instrument text becomes a number either as plain decimal
 * or through its place in the name list.
 */
#include "model/instrument_settings.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "model/names.hpp"

namespace morvalet::model {
namespace {

using enum SynthWaveform;

// Fields follow SynthPreset's order: id, title, description, waveform, cutoff, resonance, filter
// envelope octaves, attack, decay, sustain, release, detune and level. synth_presets hands out
// this array directly.
constexpr SynthPreset presets[] = {
    {"warm-bass", "Warm Bass", "Round saw bass with a short filter blip on each note", saw, 360, 0.3F, 2.2, 0.004,
     0.25, 0.5F, 0.08, 6, 1.24F},
    {"sub-bass", "Sub Bass", "Clean sine low end, felt more than heard", sine, 900, 0.0F, 0, 0.006, 0.3, 0.9F, 0.1,
     0, 0.37F},
    {"pluck", "Pluck", "Short bright attack that dies away, for arpeggios", saw, 520, 0.35F, 3.4, 0.002, 0.24, 0.0F,
     0.25, 9, 1.35F},
    {"electric-keys", "Electric Keys", "Soft, bell-edged keys that fade while held", triangle, 1600, 0.12F, 1.5,
     0.004, 1.2, 0.25F, 0.35, 5, 1.18F},
    {"soft-pad", "Soft Pad", "Slow, wide swell for chords under everything else", saw, 650, 0.15F, 1.2, 0.9, 1.5,
     0.75F, 1.4, 16, 0.82F},
    {"bright-lead", "Bright Lead", "Square lead that cuts through a busy mix", square, 2400, 0.3F, 1.2, 0.01, 0.3,
     0.7F, 0.15, 7, 0.45F},
    {"brass-stab", "Brass Stab", "Synth brass with a slow-opening bite", saw, 850, 0.2F, 2.4, 0.04, 0.35, 0.55F, 0.18,
     10, 1.0F},
    {"glass-bell", "Glass Bell", "Detuned triangle chime with a long, beating tail", triangle, 6000, 0.05F, 0, 0.002,
     2.0, 0.0F, 1.5, 22, 1.21F},
};

// A name's number is its position counting from 1, so acoustic-drums is 1 and xylophone is 31;
// reordering or inserting names changes which instrument a stored number means.
constexpr std::string_view instrument_names[] = {
    "acoustic-drums", "bassoon",          "cellos",          "clarinet",       "flute",
    "fm-piano",       "french-horn",      "glockenspiel",    "grand-piano",    "hand-percussion",
    "harp",           "harpsichord",      "kalimba",         "marimba",        "oboe",
    "pipe-organ",     "pizzicato-strings", "solo-violin",    "tenor-saxophone", "timpani",
    "tremolo-strings", "trombone",        "trumpet",         "tuba",           "tubular-bells",
    "upright-bass",   "upright-piano",    "vibraphone",      "violas",         "violins",
    "xylophone",
};

// Inclusive check from 0 to 1, used for resonance and sustain.
bool unit_level(float value) { return !std::isnan(value) && value >= 0.0F && value <= 1.0F; }

}  // namespace

std::span<const SynthPreset> synth_presets() { return presets; }

// A linear, case-sensitive scan; the pointer refers into the static table and stays valid.
const SynthPreset* synth_preset(std::string_view id) {
    for (const SynthPreset& preset : presets)
        if (preset.id == id) return &preset;
    return nullptr;
}

std::optional<InstrumentSettings> synth_preset_record(const SynthPreset& preset) {
    // level is not carried over, since Synth settings have no field for it.
    if (!unit_level(preset.resonance) || !unit_level(preset.sustain) || !is_kebab_name(preset.id))
        return std::nullopt;
    return InstrumentSettings{InstrumentSettings::Synth{
        .preset = std::string(preset.id),
        .cutoff = preset.cutoff,
        .resonance = preset.resonance,
        .filter_envelope_octaves = preset.filter_envelope_octaves,
        .attack = preset.attack,
        .decay = preset.decay,
        .sustain = preset.sustain,
        .release = preset.release,
        .detune = preset.detune,
        .waveform = preset.waveform,
    }};
}

std::optional<std::uint32_t> instrument_number_from_text(std::string_view text) {
    // A leading '0' sends even the text 0 to the name lookup, where it matches nothing, so 0 and
    // 09 both give none.
    const bool digits_only =
        !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos && text.front() != '0';
    if (digits_only) {
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars reports an error for any value past 4294967295, so 4294967296 gives none.
        if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return number;
    }
    // Any other text, including digits mixed with letters, must match a name exactly, case
    // included.
    for (std::size_t i = 0; i < std::size(instrument_names); ++i)
        if (instrument_names[i] == text) return static_cast<std::uint32_t>(i + 1);
    return std::nullopt;
}

}  // namespace morvalet::model
