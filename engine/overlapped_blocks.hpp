#pragma once
// Rendering a run of blocks as process_block renders them one after the
// other, the same samples out, with each block's last steps beside the next
// block's first ones on the pool. The last steps are the tracks that only
// gather what others play (a shared reverb fed by sends, a group's chain)
// and the master with the output stage: rendered in their turn they hold
// every helper idle at the end of each block.
//
// The two blocks in flight keep apart: the next block's tracks write a
// second table of buffers while the last steps read the first, the spans
// and clicks of the block in hand are kept aside, and a track whose strip is
// among the last steps has no instrument, so that laying out the next block
// touches nothing those steps use. For an owner that renders ahead of time
// (an offline render): it gets each block's sound one call late.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.hpp"
#include "devices/process_context.hpp"
#include "engine/block.hpp"
#include "engine/engine.hpp"

namespace morvalet::engine {

class OverlappedBlocks {
public:
    // None when the engine cannot render this way: without a pool of more
    // than one thread, with automation (which cuts blocks into sub-blocks),
    // with a meter selection, or without a master step to put beside the
    // next block. Off the audio thread: allocates. The engine's routing and
    // tracks must stay as they are while it is used.
    static std::optional<OverlappedBlocks> plan(Engine& engine);

    // Whether a block's last steps are still to render.
    bool holds_block() const { return held_.has_value(); }

    // Renders the first steps of a block of `frames` frames and, beside
    // them, the last steps of the block in hand, whose sound goes into
    // `left` and `right` (that block's length each; empty when none is in
    // hand). The refusals of process_block, for either block.
    base::Status<BlockError> begin_block(Engine& engine, std::uint64_t frames, std::span<float> left,
                                         std::span<float> right);

    // The last steps of the block in hand alone, its sound into the pair.
    base::Status<BlockError> finish_block(Engine& engine, std::span<float> left, std::span<float> right);

    // What the pool runs of one batch; public for the job that hands it out.
    struct Job {
        std::uint32_t first = 0;
        std::optional<std::uint32_t> second;  // the strip after its own source
    };

private:
    struct Held {
        std::uint64_t frames = 0;
        std::size_t captured = 0;
        std::optional<std::size_t> armed;
        devices::EventContext master_context;
    };

    OverlappedBlocks() = default;
    base::Status<BlockError> check(const Engine& engine, std::uint64_t frames, std::span<float> left,
                                   std::span<float> right) const;

    std::vector<Job> jobs_;                  // the first steps, batch by batch
    std::vector<std::uint32_t> batch_ends_;  // into jobs_
    std::uint32_t last_steps_ = 0;           // the first of the last steps
    std::vector<routing::StereoBuffer> other_buffers_;
    std::vector<RenderSpan> held_spans_;
    std::vector<Click> held_clicks_;
    std::optional<Held> held_;
    // The noise the master chain draws, carried from block to block.
    std::uint32_t master_noise_ = 0;
};

}  // namespace morvalet::engine
