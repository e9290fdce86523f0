#pragma once
// The sound proposed for each part of an imported song: a sampled
// instrument the studio lists when the part's programme or name points to
// one, the drum kit for drum parts, the plug-in the part had when this
// computer has it, else the synth with a starting point that suits the part.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "importing/song/imported_song.hpp"
#include "importing/song/sound_choice.hpp"

namespace morvalet::document {

// Whether the studio lists the sampled instrument of this number.
using InstrumentListed = std::function<bool(std::uint32_t)>;
// The scanned plug-in an imported one names, if this computer has it.
using FindPlugin = std::function<std::optional<SoundChoice::Plugin>(const ImportedPlugin&)>;

SoundChoice instrument_for_program_name(const ImportedTrack& part,
                                        const InstrumentListed& instruments,
                                        const FindPlugin& plugins);

// The synth with the starting point of that exact name; none for any other.
std::optional<SoundChoice> synth_preset(std::string_view name);

// The tentative choice when there is one, else the sound the lower-cased
// part name suggests.
SoundChoice sound_for_name(const std::optional<SoundChoice>& tentative,
                           std::string_view lower_name);

}  // namespace morvalet::document
