#include "document/recordings/recorded_clip.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "model/tempo_map.hpp"

namespace morvalet::document {

std::string describe(const PlacingError& error) {
    switch (error.kind) {
        case PlacingError::Kind::shorter_than_latency:
            return fmt::format("{} is shorter than the latency", error.name);
        case PlacingError::Kind::too_long:
            break;
    }
    return fmt::format("{} is too long to place", error.name);
}

std::expected<command::edit::CreateAudioClip, PlacingError> audio_clip_command(
    const StoredRecording& recording, model::ObjectId track, units::Rational position, double length_beats,
    const model::AudioReferenceRecord& audio) {
    const double units = std::round(length_beats * static_cast<double>(clip_length_units_per_beat));
    // 2^63 itself would not fit the length's numerator, so it is refused too.
    constexpr double numerator_limit = 9223372036854775808.0;
    if (!std::isfinite(units) || units < 1.0 || units >= numerator_limit)
        return std::unexpected(PlacingError{PlacingError::Kind::too_long, recording.name});
    const auto length =
        rational::from_parts({static_cast<std::int64_t>(units), clip_length_units_per_beat});
    if (!length) return std::unexpected(PlacingError{PlacingError::Kind::too_long, recording.name});
    return command::edit::CreateAudioClip{track, position, *length, recording.name, audio};
}

std::expected<command::edit::CreateAudioClip, PlacingError> place_recorded_clip(
    const model::ProjectRecord& song, const StoredRecording& recording, model::ObjectId track,
    units::Rational position, double latency_seconds, std::uint64_t latency_frames) {
    const double remaining = recording.seconds - latency_seconds;
    if (remaining <= 0.0)
        return std::unexpected(PlacingError{PlacingError::Kind::shorter_than_latency, recording.name});

    model::AudioReferenceRecord audio;
    audio.recording = recording.recording;
    constexpr auto largest_offset = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    audio.offset = static_cast<std::int64_t>(latency_frames < largest_offset ? latency_frames : largest_offset);
    audio.following = model::AudioFollowing::as_recorded;

    const double at = rational::to_beats(position);
    const double start_seconds = tempo_map::seconds_at_beat(song.tempo_map, at).seconds;
    const double length = tempo_map::beat_at_seconds(song.tempo_map, start_seconds + remaining) - at;
    return audio_clip_command(recording, track, position, length, audio);
}

}  // namespace morvalet::document
