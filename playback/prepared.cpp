/*
 * Works out which recordings the song needs changed for playback, whether stretched to follow the
 * song's tempo, transposed or reversed, and builds those variants for an export. requests gathers
 * one sorted, duplicate-free PreparedKey per distinct change, with the ratio stored as an integer
 * in millionths. prepare_for_export finds each key's recording among the loaded ones, skips
 * variants already loaded and makes the rest through stretch. clips_too_far lists the clips whose
 * tempo ratio falls outside 0.25 to 4, the clips for which request_of gives no key.
 */
#include "playback/prepared.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dsp/analysis/stretch.hpp"
#include "dsp/resample.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"
#include "playback/offline_render.hpp"
#include "playback/plan/keys.hpp"
#include "playback/sample_buffer.hpp"

namespace morvalet::prepared {

namespace {

using model::AudioFollowing;
using model::AudioReferenceRecord;
using plan::StretchMode;

// A ratio of 1.0 in millionths; keys carry ratios as round(ratio * 1e6).
constexpr std::uint32_t unchanged_ratio = 1'000'000;
// The upper bound repitched_frames holds a variant's length to.
constexpr double longest_variant = 1e9;  // frames per channel

// Own tempo over the song's tempo at the clip's start, for a clip set to
// follow the tempo; none for one that plays at its own speed.
std::optional<double> tempo_ratio(const model::ProjectRecord& song, const model::ClipRecord& clip,
                                  const AudioReferenceRecord& audio) {
    // No own tempo, or a clip set to play as recorded, means no stretch. Example: an own tempo of
    // 120 over a song tempo of 100 gives 1.2.
    if (!audio.tempo || audio.following == AudioFollowing::as_recorded) return std::nullopt;
    return *audio.tempo / tempo_map::tempo_at(song.tempo_map, clip.start);
}

// Both ends are allowed, so 4.0 is within reach.
bool within_reach(double ratio) { return ratio >= 0.25 && ratio <= 4.0; }

std::optional<PreparedKey> request_of(const model::ProjectRecord& song,
                                      const model::ClipRecord& clip,
                                      const AudioReferenceRecord& audio,
                                      const plan::PlanSource& source) {
    // A negative offset or a gain that is not finite gives no key, so no variant is made for the
    // clip.
    if (audio.offset < 0 || !std::isfinite(audio.gain)) return std::nullopt;
    StretchMode mode = source.stretch_mode(audio.recording);
    std::uint32_t ratio = unchanged_ratio;
    if (const auto r = tempo_ratio(song, clip, audio)) {
        if (!within_reach(*r)) return std::nullopt;
        // Example: 1.2 becomes 1200000; within_reach has already kept the ratio between 0.25 and
        // 4.
        ratio = static_cast<std::uint32_t>(std::clamp(std::round(*r * 1e6), 0.0, 4294967295.0));
        // Following by repitching overrides the recording's stretch mode, but only when there is a
        // tempo ratio.
        if (audio.following == AudioFollowing::repitched) mode = StretchMode::Repitched;
    }
    // A ratio that rounds to exactly 1000000 counts as unchanged.
    if (ratio != unchanged_ratio || audio.transposition != 0)
        return PreparedKey{audio.recording, ratio, audio.transposition, mode, audio.reversed};
    // Reversed alone keeps the unchanged ratio and no transposition.
    if (audio.reversed) return PreparedKey{audio.recording, unchanged_ratio, 0, mode, true};
    return std::nullopt;
}

// Channel 0, and channel 1 when there is one, as floats of exactly the
// recording's frame count.
std::vector<std::vector<float>> float_channels(const devices::SampleData& recording) {
    const std::size_t frames = recording.frames;
    const bool is_float = recording.format == devices::SampleFormat::float32;
    const std::size_t available =
        is_float ? recording.float_channels.size() : recording.int16_channels.size();
    // More than two channels are cut to two; a recording with none gives no channels.
    std::vector<std::vector<float>> channels(std::min<std::size_t>(available, 2));
    for (std::size_t c = 0; c < channels.size(); ++c) {
        std::vector<float>& out = channels[c];
        // Channels shorter than the frame count are padded with zeros; longer ones are cut.
        out.assign(frames, 0.0f);
        if (is_float) {
            const auto& in = recording.float_channels[c];
            std::copy_n(in.begin(), std::min(frames, in.size()), out.begin());
        } else {
            const auto& in = recording.int16_channels[c];
            const std::size_t n = std::min(frames, in.size());
            for (std::size_t i = 0; i < n; ++i)
                out[i] = static_cast<float>(in[i]) * (1.0f / 32768.0f);
        }
    }
    return channels;
}

base::Result<std::vector<std::vector<float>>, std::string> stretched(
    const std::vector<std::vector<float>>& channels, std::uint32_t rate, double ratio,
    std::int32_t cents, bool tonal, const stretch::Progress& progress) {
    // The stretch reads the channels through spans, without copying them.
    std::vector<std::span<const float>> spans(channels.begin(), channels.end());
    auto result =
        stretch::stretch(spans, rate, {.ratio = ratio, .cents = cents, .tonal = tonal}, progress);
    if (!result) return base::fail(std::string(stretch::describe(result.error())));
    return std::move(*result);
}

}  // namespace

std::vector<PreparedKey> requests(const model::ProjectRecord& song,
                                  const plan::PlanSource& source) {
    std::vector<PreparedKey> keys;
    for (const auto& [id, clip] : song.clips) {
        const model::ContentRecord* content = model::find_content(song, clip.content);
        const AudioReferenceRecord* audio = content ? content->audio() : nullptr;
        if (!audio) continue;
        if (auto key = request_of(song, clip, *audio, source)) keys.push_back(*key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::vector<NamedClip> clips_too_far(const model::ProjectRecord& song, const plan::PlanSource&) {
    std::vector<NamedClip> clips;
    for (const auto& [id, clip] : song.clips) {
        const model::ContentRecord* content = model::find_content(song, clip.content);
        const AudioReferenceRecord* audio = content ? content->audio() : nullptr;
        if (!audio) continue;
        const auto r = tempo_ratio(song, clip, *audio);
        if (r && !within_reach(*r)) clips.push_back({id, clip.name});
    }
    return clips;
}

// The negated test also refuses a length that is NaN. Example: t of 2.0 over 48000 frames gives
// 96000.
std::optional<std::uint64_t> repitched_frames(double t, std::uint64_t frames) {
    const double length = t * static_cast<double>(frames);
    if (!(length <= longest_variant)) return std::nullopt;
    return static_cast<std::uint64_t>(std::round(length));
}

base::Result<devices::SampleData, std::string> stretch(const devices::SampleData& recording,
                                                       const PreparedKey& key,
                                                       const stretch::Progress& progress) {
    // Example: a key ratio of 1500000 gives t of 1.5.
    const double t = static_cast<double>(key.ratio) / 1e6;
    if (t < 0.25 || t > 4.0) return base::fail(std::string("the tempos are too far apart"));
    // Settled before the channels are copied out, so that a recording whose
    // variant would be too long costs no memory.
    std::optional<std::uint64_t> repitched_length;
    if (key.mode == StretchMode::Repitched) {
        repitched_length = repitched_frames(t, recording.frames);
        if (!repitched_length)
            return base::fail(std::string("the stretched recording would be too long"));
    }

    std::vector<std::vector<float>> channels = float_channels(recording);
    // A recording of one frame or none reads the same reversed.
    if (key.reversed && recording.frames > 1)
        for (auto& channel : channels) std::reverse(channel.begin(), channel.end());

    // A transposition of +2 gives 200 cents.
    const std::int32_t cents = std::int32_t{key.transposition} * 100;
    if (key.mode == StretchMode::Repitched) {
        // Resampling to t times the length changes speed and pitch together; a transposition is
        // then applied as a pitch shift at ratio 1.
        for (auto& channel : channels)
            channel = resample::resample_sinc(channel, *repitched_length);
        if (key.transposition != 0)
            channels =
                MORVALET_TRY(stretched(channels, recording.rate, 1.0, cents, true, progress));
    } else if (std::abs(t - 1.0) >= std::ldexp(1.0, -52) || key.transposition != 0) {
        channels = MORVALET_TRY(stretched(channels, recording.rate, t, cents,
                                          key.mode == StretchMode::Tonal, progress));
    }

    auto variant = playback::from_channels(recording.rate, std::move(channels));
    if (!variant) return base::fail(std::string(playback::describe(variant.error())));
    return std::move(*variant);
}

base::Result<std::vector<offline::LoadedRecording>, std::string> prepare_for_export(
    const model::ProjectRecord& song, const plan::PlanSource& source,
    std::span<const offline::LoadedRecording> loaded, const stretch::Progress& progress) {
    // Entries without audio are never matched.
    auto find = [&](std::uint64_t key) -> const offline::LoadedRecording* {
        for (const auto& recording : loaded)
            if (recording.key == key && recording.audio) return &recording;
        return nullptr;
    };
    std::vector<offline::LoadedRecording> variants;
    for (const PreparedKey& key : requests(song, source)) {
        const std::uint64_t variant_key = plan::prepared_source(key);
        // A variant already among the loaded recordings is not made again.
        if (find(variant_key)) continue;
        const offline::LoadedRecording* recording = find(plan::recording_source(key.recording));
        // A key whose recording is not loaded is skipped silently.
        if (!recording) continue;
        // The first failed stretch ends the whole call with its text, and the variants made so far
        // are dropped.
        auto variant = MORVALET_TRY(stretch(*recording->audio, key, progress));
        variants.push_back(
            {variant_key, std::make_shared<const devices::SampleData>(std::move(variant))});
    }
    return variants;
}

}  // namespace morvalet::prepared
