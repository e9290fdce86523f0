#pragma once
// The built-in synthesiser on the audio thread: sixteen voices played by live
// notes (with sustain pedal and pitch bend) and by sequenced notes inside
// each block. The output is mono, added equally to left and right.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/played_keys.hpp"
#include "devices/kernel.hpp"
#include "devices/synth_lanes.hpp"
#include "devices/synth_voice.hpp"
#include "dsp/lane_form.hpp"

namespace morvalet::devices {

inline constexpr std::size_t synth_voice_count = 16;

// The synth's parameters as the kernel holds them.
struct SynthParameters {
    double cutoff = 2000.0;            // Hz
    double attack = 0.005;             // s
    double decay = 0.2;                // s
    double release = 0.2;              // s
    float resonance = 0.0f;            // 0 to 1
    std::int32_t filter_envelope = 0;  // cents
    float sustain = 1.0f;              // 0 to 1
    std::int32_t detune = 0;           // cents
    float level = 1.0f;
    SynthWaveform waveform = SynthWaveform::saw;

    friend bool operator==(const SynthParameters&, const SynthParameters&) = default;
};

class SynthKernel final : public Kernel {
public:
    // `form` chooses the vector registers the voices run in; each gives the
    // same samples.
    explicit SynthKernel(std::uint32_t sample_rate, dsp::LaneForm form = dsp::best_lane_form());

    // 101 waveform (a choice 0 to 3); numbers: 102 cutoff, 103 resonance, 104
    // filter envelope (cents), 105 attack, 106 decay, 107 sustain, 108
    // release, 109 detune (cents), 110 level.
    bool set_parameter(std::uint32_t number, KernelValue value) override;
    void note_event(const NoteEvent& event, EventContext& context) override;
    void for_each_sounding_note(SoundingNoteVisitor visit) override;
    void process(ProcessContext& context) override;
    void reset() override;
    bool take_over(Kernel& old) override;
    TypeIdentity as_any() const override;

    const SynthParameters& parameters() const { return parameters_; }
    std::span<const SynthVoice, synth_voice_count> voices() const { return voices_; }
    // The frequency multiplier of pitch bends now in use.
    double pitch_factor() const { return keys_.pitch_factor; }

private:
    static constexpr std::size_t key_count = PlayedKeys::key_count;

    SynthVoice& choose_voice();
    void start_note(const SynthNote& note, std::uint64_t id, double end, bool sequenced);
    // Releases the live (not sequenced) voices of note `id`; none for id 0.
    void release_live(std::uint64_t id);
    void release_sequenced();
    void apply(const TimedNoteEvent& event);
    void render(std::span<float> left, std::span<float> right, std::size_t first, std::size_t last,
                std::size_t write_limit);

    std::array<SynthVoice, synth_voice_count> voices_{};
    PlayedKeys keys_;
    SynthParameters parameters_;
    double rate_ = 48000.0;
    dsp::LaneForm form_;
    SynthLaneRun run_{};  // scratch of one run of frames
};

}  // namespace morvalet::devices
