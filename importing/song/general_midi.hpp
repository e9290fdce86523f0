#pragma once
// The names of the 128 General MIDI programmes, in this system's own words,
// which name imported parts and the sound a part asks for.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvalet::document {

// Programme 0 ("Acoustic Grand Piano") first, programme 127 ("Gunshot") last.
const std::array<std::string_view, 128>& general_midi_names();

// None for a programme number above 127.
std::optional<std::string_view> general_midi_name(std::uint32_t programme);

}  // namespace morvalet::document
