#pragma once
// The parts of rendering one stretch, for the two ways of walking a block's
// steps: one stretch at a time (render_sub_block), and a block's last steps
// beside the next block's first ones (OverlappedBlocks). On the audio thread
// or the export's: nothing here allocates, locks or waits.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.hpp"

namespace morvalet::engine {

// One stretch being rendered, and the parts of the engine it reads that a
// stretch rendered beside it (the next block's tracks) must not share: the
// buffer table, the spans and clicks, and the master chain's note context.
struct Render {
    Engine& engine;
    std::size_t n;
    std::size_t captured;
    std::optional<std::size_t> armed;
    std::optional<std::size_t> selected_track;
    std::vector<routing::StereoBuffer>* buffers;
    const std::vector<RenderSpan>* spans;
    const std::vector<Click>* clicks;
    devices::EventContext* master_context;
};

// Empties the event queues, spans and clicks and lays out the next n frames
// (auditions, spans, note events, clicks, the stop fade): the transport
// moves on by n frames.
void lay_out_stretch(Engine& engine, std::size_t n);

// The stretch of n frames just laid out, reading the engine's own tables.
Render render_of(Engine& engine, std::size_t n);

// One track step (a source or a strip) writing its output buffer; the
// master step is not one. `worker` picks the scratch lists of a pool thread.
void track_step(Render& render, std::size_t step, std::size_t worker);

// The master step: its inputs summed into the output pair.
void master_step(Render& render, std::size_t step, std::span<float> left, std::span<float> right);

// The master chain, clicks, master gain, meters, clip count and mono fold.
void output_stage(Render& render, std::span<float> left, std::span<float> right);

}  // namespace morvalet::engine
