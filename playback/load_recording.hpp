#pragma once
// Reading one recording out of a song's content store and decoding it into
// at most two channels of 32-bit floats. Touches nothing in the store but
// what opening it adds when missing; a store folder that is gone stays gone.
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "devices/sample_data.hpp"
#include "formats/audio/decoded_audio.hpp"
#include "units/content_hash.hpp"

namespace morvalet::playback {

// Fails with "the store: its folder is gone", "the store: {}" or "reading
// it: {}" (the store error's diagnostic form), or "decoding it: {}" (the
// decoder's text). Keeps the first two channels of the decoded audio.
base::Result<decode::DecodedAudio, std::string> read_recording(const std::filesystem::path& store_folder,
                                                               const units::ContentHash& recording);

// The same as one recording ready to play; channels that make none fail
// with the layout's text ("UnequalChannels").
base::Result<devices::SampleData, std::string> load_recording(const std::filesystem::path& store_folder,
                                                              const units::ContentHash& recording);

}  // namespace morvalet::playback
