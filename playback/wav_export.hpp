#pragma once
// The sound files an export writes: stereo RIFF/WAVE at 48000 Hz, 24-bit
// integer samples with triangular dither or 32-bit IEEE float samples. A file
// is written under a partial name beside it, synced and moved over the
// target, so the target is never seen half written.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace morvalet::exporting {

enum class WavSamples : std::uint8_t { integer_24, float_32 };

enum class WavExportFailure : std::uint8_t {
    unequal_channels,
    nul_in_name,
    cannot_create,
    too_long,
    cannot_write,  // the header or a frame
    cannot_finish,  // the last flush, the sync or the close
    cannot_move,
};

struct WavExportError {
    WavExportFailure failure = WavExportFailure::cannot_write;
    int code = 0;             // errno where the system gave one
    std::string system_text;  // the system's description of it
    std::filesystem::path file;  // the file being written, named in the text
};

std::string describe(const WavExportError& error);

// The most frames a file of this kind can hold: its sizes are 32-bit fields.
std::uint64_t max_wav_frames(WavSamples samples);

// Writes `left` and `right` (equal lengths) to `target`, each sample first
// multiplied by `gain` (the levelling's factor; 1 keeps it as it is). On
// failure the target keeps what it held and no partial file is left.
base::Status<WavExportError> write_wav(const std::filesystem::path& target, std::span<const float> left,
                                       std::span<const float> right, WavSamples samples, float gain = 1.0f);

inline base::Status<WavExportError> write_wav(const std::filesystem::path& target,
                                              const std::vector<float>& left, const std::vector<float>& right,
                                              WavSamples samples) {
    return write_wav(target, std::span<const float>(left), std::span<const float>(right), samples);
}

}  // namespace morvalet::exporting
