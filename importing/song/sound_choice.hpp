#pragma once
// What plays one part of an imported song; variants in their stored order.
#include <cstdint>
#include <string>
#include <variant>

#include "model/instrument_settings.hpp"
#include "model/records.hpp"

namespace morvalet::document {

// The alternatives live outside SoundChoice so that their member defaults
// count when the variant is made.
namespace sound_choice {
struct DrumKit {
    float decay = 0.5f;
    float tone = 0.5f;
    friend bool operator==(const DrumKit&, const DrumKit&) = default;
};
struct Sampled {
    std::uint32_t number = 0;  // in the instruments library
    friend bool operator==(const Sampled&, const Sampled&) = default;
};
struct Nothing {  // the part's notes come across; nothing plays them
    friend bool operator==(const Nothing&, const Nothing&) = default;
};
struct Synth {
    model::InstrumentSettings::Synth settings;
    friend bool operator==(const Synth&, const Synth&) = default;
};
struct Plugin {
    model::PluginFormat format = model::PluginFormat::clap;
    std::string identifier;
    friend bool operator==(const Plugin&, const Plugin&) = default;
};
}  // namespace sound_choice

struct SoundChoice {
    using DrumKit = sound_choice::DrumKit;
    using Sampled = sound_choice::Sampled;
    using Nothing = sound_choice::Nothing;
    using Synth = sound_choice::Synth;
    using Plugin = sound_choice::Plugin;
    std::variant<DrumKit, Sampled, Nothing, Synth, Plugin> value;
    friend bool operator==(const SoundChoice&, const SoundChoice&) = default;
};

}  // namespace morvalet::document
