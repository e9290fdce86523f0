#pragma once
// The project maker: small songs written as real project folders, and
// packed project files, through the same edits the studio makes. They are
// the command-line program's fixtures and the song the README renders.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace morvalet::tools {

struct SongRecipe {
    std::uint32_t bars = 8;   // of 4/4 at 120 beats per minute
    bool audio = false;       // a track playing a recording kept in the store
    // A silent recording on that track after the first, beats 4 to 8.
    bool silence = false;
    bool plugin = false;      // a plug-in effect on the chords
    std::optional<std::uint32_t> sampled_instrument;  // a track playing it
    // Sixteen tracks in place of the two: synths of every preset playing
    // chords, bass lines and sixteenth-note figures, and drum kits, all
    // sharing one reverb.
    bool dense = false;
    // One track playing the recording of sine_wav and nothing else, in
    // place of the whole song; `gain` adds the host's test gain plug-in to it.
    bool tone_only = false;
    struct Gain {
        bool vst3 = false;     // else the CLAP gain
        double value = 0;      // the CLAP gain's decibels, the VST3 gain's factor
        bool as_state = false;  // kept as the device's saved state, not as its knob
        // The knob automated from its least value (−60 dB, or a factor of 0)
        // at beat 0 up to `value` at beat 4.
        bool ramp = false;
        // The knob left at its default and automated to hold `value` from
        // beat 0 to beat 4.
        bool hold = false;
    };
    std::optional<Gain> gain;
    // A further test plug-in effect of the host after the gain, by its id and
    // name as its scan describes it, with no knobs.
    struct Effect {
        bool vst3 = false;
        std::string id;
        std::string name;
        // The test plug-in "steps": its stepped knob Divisor (1 to 5)
        // automated from 1 at beat 0 to 5 at beat 4.
        bool divisor_ramp = false;
    };
    std::optional<Effect> effect;
    // A chain of effects on the tone track, all passing the sound on as it
    // is: the host's CLAP test gain at 0 dB, or the built-in utility; the
    // tone is played `repeats` times, one after the other.
    struct Chain {
        std::uint32_t length = 1;
        bool bridged = false;
        std::uint32_t repeats = 1;
    };
    std::optional<Chain> chain;
};

struct MadeFiles {
    std::optional<std::filesystem::path> packed;  // the project as one packed file
    std::optional<std::filesystem::path> midi;    // its notes as a Standard MIDI file
};

// A stereo 16-bit WAV file at 48000 Hz: a 440 Hz sine at `level` of full
// scale (half: −6 dBFS), fading out over its last tenth.
std::vector<std::uint8_t> sine_wav(double seconds, double level = 0.5);

// Makes the project in `folder`, which must not hold one yet: a synth
// track of chords, a drum track and a reverb both share, and what the
// recipe adds, and writes the other files asked for. Fails with one line of
// text.
base::Status<std::string> make_project(const SongRecipe& recipe, const std::filesystem::path& folder,
                                       const MadeFiles& files = {});

}  // namespace morvalet::tools
