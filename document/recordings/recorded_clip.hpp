#pragma once
// Turning a stored recording into the edit that places it as one audio clip:
// a recorded take skips the frames that came before its start (count-in and
// latencies), and every clip's length is kept in 1/96000 of a beat.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "commands/edit_command.hpp"
#include "document/recordings/analysis_record.hpp"
#include "model/object_id.hpp"
#include "model/records.hpp"
#include "units/content_hash.hpp"
#include "units/rational.hpp"

namespace morvalet::document {

// One recording kept in the project's content store, ready to become a clip.
struct StoredRecording {
    std::string name;  // the clip's name
    // Imported files are analysed; a recorded take is placed unanalysed.
    std::optional<analysis::Record> analysis;
    units::ContentHash recording;
    double seconds = 0.0;  // frames of its first channel over its rate
};

// Why a recording cannot become a clip; `name` is the recording's.
struct PlacingError {
    enum class Kind { shorter_than_latency, too_long };
    Kind kind = Kind::too_long;
    std::string name;
    friend bool operator==(const PlacingError&, const PlacingError&) = default;
};

// "{} is shorter than the latency", "{} is too long to place".
std::string describe(const PlacingError& error);

// Clip lengths are whole numbers of these parts of a beat.
inline constexpr std::uint64_t clip_length_units_per_beat = 96000;

// The create-clip edit for `recording` at `position`, `length_beats` long
// (rounded to the nearest unit, halves away from zero) and carrying `audio`.
// Refuses a length that rounds below one unit, is not finite or does not fit.
std::expected<command::edit::CreateAudioClip, PlacingError> audio_clip_command(
    const StoredRecording& recording, model::ObjectId track, units::Rational position, double length_beats,
    const model::AudioReferenceRecord& audio);

// A recorded take at `position` whose first `latency_frames` frames
// (`latency_seconds`) are skipped: plays as recorded, and is as long along
// the song's tempo map as what remains after the skip.
std::expected<command::edit::CreateAudioClip, PlacingError> place_recorded_clip(
    const model::ProjectRecord& song, const StoredRecording& recording, model::ObjectId track,
    units::Rational position, double latency_seconds, std::uint64_t latency_frames);

}  // namespace morvalet::document
