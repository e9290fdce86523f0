#pragma once
// Recording an audio take: a thread "take writer" moves what the input
// captures into a WAV file in the project's takes folder as it arrives,
// beside the take's record, so that the take survives a crash; finishing
// writes the final header and hands the input back.
#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dsp/peak_reduction.hpp"
#include "hardware/capture_ring.hpp"
#include "playback/audio_playback.hpp"
#include "playback/take_file.hpp"
#include "playback/take_record.hpp"

namespace morvalet::takes {

// The smallest and largest sample of one block of about 5 ms, each taken
// with 0: the same pairs a decoded recording's overview holds, so the
// arrangement draws the take being recorded as it draws every clip.
using Peak = dsp::PeakPair;

struct WriterShared;

// What the starter keeps of a running writer.
struct TakeWriter {
    std::filesystem::path path;  // of the WAV file
    std::shared_ptr<WriterShared> shared;
};

struct TakeOptions {
    // The most sample bytes the file takes (smaller in tests).
    std::uint64_t data_limit = wav_data_limit;
    // The wall-clock time that names the file; none: now.
    std::optional<std::uint64_t> milliseconds;
};

struct CreateFailure {
    std::string text;
    capture::Consumer capture;  // handed back
};

// Makes the take's files and starts its writer, which reads `capture`.
std::expected<TakeWriter, CreateFailure> create_take(const std::filesystem::path& folder, const TakeRecord& record,
                                                     capture::Consumer capture, const TakeOptions& options = {});

// The writer's frames so far, and its peaks from index `first` on.
std::uint64_t frames_written(const TakeWriter& writer);
std::vector<Peak> take_peaks(const TakeWriter& writer, std::size_t first);

// A take being recorded.
struct Take {
    TakeWriter writer;
    TakeRecord record;
    // Capturing, without its capture end, which the writer holds.
    audio::AudioInput input;
    std::uint64_t dropped_at_start = 0;  // the capture ring's lost frames then
    double count_in_seconds = 0.0;      // of the file before the take's start
};

struct StartFailure {
    std::string text;
    audio::AudioInput input;  // handed back as it was
};

std::expected<Take, StartFailure> start_take(audio::AudioInput input, const std::filesystem::path& folder,
                                             std::string_view project, model::ObjectId track,
                                             units::RationalParts start, double count_in_seconds,
                                             const TakeOptions& options = {});

struct FinishedTake {
    std::optional<double> input_latency;  // seconds; none when the input reports none
    TakeFile file;                        // its note: the writer's message
    double count_in_seconds = 0.0;
    std::uint64_t frames_dropped = 0;  // by the capture ring during the take
    audio::AudioInput input;           // its capture end back, no longer capturing
};

// Stops the writer and waits for it. On failure the input is closed.
std::expected<FinishedTake, std::string> finish_take(Take take);

}  // namespace morvalet::takes
