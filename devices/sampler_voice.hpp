#pragma once
// One voice of the sampler: a recording read at a ratio with four-point
// interpolation, an envelope that holds, releases or fades, and the running
// peaks that tell when the voice has become inaudible.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "devices/sample_data.hpp"

namespace morvalet::devices {

using SharedSample = std::shared_ptr<const SampleData>;

// Below this, gain × level (or gain × peak envelope) is inaudible.
inline constexpr double sampler_audibility_limit = 0.000032;

// The per-frame multiplier that falls to −60 dB after `seconds`.
double sampler_release_coefficient(double seconds, std::uint32_t rate);

enum class SamplerStage : std::uint8_t {
    idle = 0,
    playing = 1,
    releasing = 2,
    fading = 3,
};

// What starts a voice.
struct VoiceStart {
    double ratio = 1.0;  // recording frames per output frame
    double gain = 0.0;
    std::uint64_t note_id = 0;
    double velocity = 0.0;
    double end = std::numeric_limits<double>::infinity();
    SharedSample sample;
    bool has_key = false;
    std::uint8_t key = 0;
    bool release_recording = false;  // a release recording or a pedal noise
    bool sequenced = false;
};

struct SamplerVoice {
    // A release that arrived while the voice waits to start its pending
    // note, in seconds.
    std::optional<double> pending_release;
    // The note to start once the voice has faded out.
    std::optional<VoiceStart> pending_start;
    std::uint64_t note_id = 0;
    double end = std::numeric_limits<double>::infinity();
    double velocity = 0.0;
    // The voice's own share: it plays on after the engine lets go of the
    // recording.
    SharedSample sample;
    double position = 0.0;  // in frames of the recording
    double ratio = 0.0;
    double gain = 0.0;
    double level = 0.0;  // the envelope, 1 while playing
    double release_coefficient = 1.0;
    double fade_step = 0.0;
    std::uint64_t frames_played = 0;
    double window_peak = 0.0;
    double peak_envelope = 0.0;
    double initial_peak = 0.0;
    std::uint32_t sample_rate = 48000;
    bool has_key = false;
    std::uint8_t key = 0;
    bool release_recording = false;
    bool sequenced = false;
    bool held_by_pedal = false;
    SamplerStage stage = SamplerStage::idle;

    bool is_idle() const { return stage == SamplerStage::idle; }
    // Playing its note, neither ending nor waiting to start another.
    bool is_playing_own_note() const { return stage == SamplerStage::playing && !pending_start; }

    // Takes the voice for `start`: a voice still audible fades over 6 ms
    // and then starts it; any other starts it at once.
    void begin(VoiceStart start);

    // Fades out over `seconds`, unless already fading faster.
    void fade_out(double seconds);

    // Moves to the release with the coefficient for `seconds`.
    void release_over(double seconds);

    // Back to idle: its share and pending note let go, every flag cleared.
    void go_idle();

    // Adds frames [first, last) of this voice to `left` and `right`, writing
    // only below `write_limit`. `pitch` holds the bend's frequency factor of
    // each frame from `first`, or is empty when there is no bend.
    void render(std::span<const double> pitch, std::span<float> left, std::span<float> right,
                std::size_t first, std::size_t last, std::size_t write_limit);

private:
    void start_now(VoiceStart start);
    // Starts the pending note (with its pending release) or goes idle.
    void end_note();
    template <class Reader>
    std::size_t render_with(const Reader& reader, std::span<const double> pitch, std::span<float> left,
                            std::span<float> right, std::size_t first, std::size_t last,
                            std::size_t write_limit);
};

}  // namespace morvalet::devices
