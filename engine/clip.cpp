// Audio clips read their recording at the song position of every frame:
// linear interpolation between samples, the clip's fades as quarter sines,
// and a 2 ms ramp at both ends so that a cut never clicks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render.hpp"

namespace morvalet::engine {

namespace {

struct Channel {
    const float* floats = nullptr;
    const std::int16_t* integers = nullptr;
    std::size_t length = 0;

    double at(std::size_t i) const {
        if (i >= length) return 0.0;
        if (floats) return floats[i];
        return integers[i] * (1.0 / 32768.0);
    }
    double between(std::size_t i, double fraction) const {
        const double a = at(i);
        return a + (at(i + 1) - a) * fraction;
    }
};

std::optional<Channel> channel(const devices::SampleData& audio, std::size_t index) {
    if (audio.format == devices::SampleFormat::int16) {
        if (audio.int16_channels.empty()) return std::nullopt;
        const auto& samples =
            audio.int16_channels[std::min(index, audio.int16_channels.size() - 1)];
        return Channel{nullptr, samples.data(), samples.size()};
    }
    if (audio.float_channels.empty()) return std::nullopt;
    const auto& samples = audio.float_channels[std::min(index, audio.float_channels.size() - 1)];
    return Channel{samples.data(), nullptr, samples.size()};
}

double fade(double distance, double length) {
    if (!(length > 0.0) || !(distance < length)) return 1.0;
    return std::sin(std::max(0.0, distance / length) * (std::numbers::pi / 2.0));
}

}  // namespace

void render_clip(const Engine& engine, const RenderSpan& span, const AudioClip& clip,
                 std::span<float> left, std::span<float> right) {
    const devices::SampleData* audio = engine.shared_audio.find(clip.audio_id);
    if (audio == nullptr || audio->frames < 2) return;
    const auto first = channel(*audio, 0);
    const auto second = channel(*audio, 1);
    if (!first || !second) return;

    const auto& segments = engine.timeline.segments;
    const double rate = engine.sample_rate;
    const double source_rate = audio->rate;
    const double last_index = static_cast<double>(audio->frames) - 1.0;
    const double span_frame =
        exact_frame_at(segments, span.anchor) + static_cast<double>(span.frames_since_anchor);
    const double clip_first = exact_frame_at(segments, clip.start);
    const double clip_last = exact_frame_at(segments, clip.end);
    const std::size_t n = std::min(left.size(), right.size());

    for (std::int64_t j = 0; j < span.length; ++j) {
        const double p =
            static_cast<double>(span.frames_since_anchor + j) * span.beats_per_frame + span.anchor;
        if (p < clip.start) continue;
        if (!(p < clip.end)) break;
        const double song_frame = span_frame + static_cast<double>(j);
        const double t = (song_frame - clip_first) / rate;
        const double source_time = clip.beat_locked ? clip.seconds_per_beat * (p - clip.start) : t;
        const double x = (source_time + clip.offset) * source_rate;
        if (x < 0.0) continue;
        // The next sample must exist: the clip ends where the recording does.
        if (!(x < last_index)) break;
        const auto i = static_cast<std::size_t>(x);
        const double fraction = x - static_cast<double>(i);

        const double fade_in = fade(p - clip.start, clip.fade_in);
        const double fade_out = fade(clip.end - p, clip.fade_out);
        // Each end's ramp is at least 1 once 2 ms away from its end (a
        // quotient by 0.002 of a value at or above 0.002 is at least 1), so
        // the two divisions are needed only near the ends.
        const double since_start = t;
        const double before_end = (clip_last - song_frame) / rate;
        const double edge = std::min({since_start >= 0.002 ? 1.0 : since_start / 0.002,
                                      before_end >= 0.002 ? 1.0 : before_end / 0.002, 1.0}) *
                            fade_in;
        const double gain =
            std::max(0.0, span.gain_start + static_cast<double>(j) * span.gain_slope) *
            (edge * fade_out) * clip.gain;

        const std::uint64_t at = span.offset + static_cast<std::uint64_t>(j);
        if (at >= n) break;
        left[at] += static_cast<float>(first->between(i, fraction) * gain);
        right[at] += static_cast<float>(second->between(i, fraction) * gain);
    }
}

}  // namespace morvalet::engine
