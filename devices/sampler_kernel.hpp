#pragma once
// The sampler on the audio thread: 96 voices that play a sampled
// instrument's recordings for live notes (with sustain pedal, its noises and
// pitch bend) and for sequenced and auditioned notes inside each block.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "devices/played_keys.hpp"
#include "devices/kernel.hpp"
#include "devices/sampled_instrument.hpp"
#include "devices/sampler_voice.hpp"

namespace morvalet::devices {

inline constexpr std::size_t sampler_voice_count = 96;

// The zone a note of `pitch` cents and `velocity` plays, or none (silence).
const SampleZone* choose_zone(const SampledInstrument& instrument, std::int32_t pitch, float velocity);

// The release zone for `pitch` by pitch distance alone, or none.
const SampleZone* nearest_release_zone(std::span<const SampleZone> zones, std::int32_t pitch);

// The release time of `key` in seconds; none for a one-shot instrument.
std::optional<double> release_time(const Articulation& articulation, std::uint8_t key);

class SamplerKernel final : public Kernel {
public:
    // `max_block` sizes the bend's per-frame factors.
    SamplerKernel(std::shared_ptr<const SampledInstrument> instrument, std::uint32_t sample_rate,
                  std::size_t max_block);

    // The sampler has no parameters: always false.
    bool set_parameter(std::uint32_t number, KernelValue value) override;
    void note_event(const NoteEvent& event, EventContext& context) override;
    void for_each_sounding_note(SoundingNoteVisitor visit) override;
    void process(ProcessContext& context) override;
    void reset() override;
    bool take_over(Kernel& old) override;
    TypeIdentity as_any() const override;

    std::span<const SamplerVoice, sampler_voice_count> voices() const { return voices_; }
    const SampledInstrument& instrument() const { return *instrument_; }
    double pitch_factor() const { return keys_.pitch_factor; }

private:
    static constexpr std::size_t key_count = PlayedKeys::key_count;

    bool one_shot() const;
    // The release of `key` when its damper stops it; none for an undamped
    // piano key or a one-shot instrument.
    std::optional<double> damped_release_time(std::uint8_t key) const;
    SamplerVoice* choose_voice();
    void start_voice(VoiceStart start);
    void play_note(std::int32_t pitch, float velocity, double end, std::uint64_t id, bool sequenced,
                   EventContext& context);
    void release(SamplerVoice& voice, EventContext& context);
    void let_go(SamplerVoice& voice, double scale, EventContext& context);
    void play_release_recording(const SamplerVoice& voice, double scale, EventContext& context);
    void play_pedal_noise(bool down, EventContext& context);
    void release_note(std::uint64_t id, EventContext& context);
    void release_sequenced(EventContext& context);
    void apply(const TimedNoteEvent& event, EventContext& context);
    void render(std::span<float> left, std::span<float> right, std::size_t first, std::size_t last,
                std::size_t write_limit);

    std::array<SamplerVoice, sampler_voice_count> voices_{};
    PlayedKeys keys_;
    std::shared_ptr<const SampledInstrument> instrument_;
    std::uint32_t rate_ = 48000;
    // The bend's frequency factor of each frame of one rendering stretch.
    std::vector<double> pitch_frames_;
};

}  // namespace morvalet::devices
