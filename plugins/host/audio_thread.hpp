#pragma once
// The thread "plugin audio": it serves the region by itself, sleeping until
// the studio has written frames, running the plug-in over them and writing
// the output back one bridge delay later.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/host/clap_host.hpp"
#include "plugins/host/clap_interface.h"
#include "plugins/host/region_serving.hpp"
#include "plugins/protocol/region.hpp"

namespace morvalet::plugin_host {

// How notes reach the plug-in.
enum class NoteDialect { clap, clap_and_midi, midi, none };

// One audio port's channels, each `block` zeroed samples, and the pointer
// array the plug-in is given.
struct ClapPortBuffers {
    std::vector<std::vector<float>> channels;
    std::vector<float*> pointers;
};

// Slots in the input event list of one chunk.
inline constexpr std::size_t clap_input_event_slots = 4352;

// Everything the audio thread uses, made at load so the thread allocates
// nothing per chunk.
struct ClapAudioSide {
    std::optional<bridge::Region> region;
    double rate = 0.0;
    std::uint32_t block = 0;
    std::shared_ptr<ServingSignals> signals = std::make_shared<ServingSignals>();
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_tail_t* tail = nullptr;
    HostData* host_data = nullptr;
    NoteDialect dialect = NoteDialect::none;
    std::vector<ClapPortBuffers> inputs;
    std::vector<ClapPortBuffers> outputs;
    std::vector<clap_audio_buffer_t> input_descriptions;
    std::vector<clap_audio_buffer_t> output_descriptions;
    std::unique_ptr<ClapInputEvents> in_events;
    std::unique_ptr<ClapOutputEvents> out_events;
};

// A CLAP tail answer this long or longer is what plug-ins mean by an
// endless tail: the published interface reads every answer from the largest
// signed 32-bit number up that way, and reading them as finite would keep a
// plug-in sounding for hours.
inline constexpr bool clap_tail_is_endless(std::uint32_t frames) { return frames >= 2147483647u; }

// Flushes subnormal numbers to zero on this thread and asks for a real-time
// priority, reporting a refusal on standard error.
void prepare_audio_thread(std::uint32_t block, double rate);

// The thread's body; returns once the stop flag is set or the studio
// stopped the region.
void serve_clap_audio(ClapAudioSide& side);

}  // namespace morvalet::plugin_host
