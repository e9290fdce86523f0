#include "engine/overlapped_blocks.hpp"

#include <algorithm>
#include <utility>

#include "engine/render_steps.hpp"

namespace morvalet::engine {

namespace {

using routing::NodeRole;
using routing::RoutingStep;

bool is_master(const RoutingStep& step) { return step.role.kind == NodeRole::Kind::Master; }

// A step that may render beside the next block's tracks: the master, or the
// strip of a track whose source plays nothing but what is laid out for it
// (no instrument), so that laying out the next block leaves it alone.
bool may_come_last(const Engine& engine, const RoutingStep& step) {
    if (is_master(step)) return true;
    if (step.role.kind != NodeRole::Kind::Strip || step.role.track >= engine.tracks.size()) return false;
    return engine.tracks[static_cast<std::size_t>(step.role.track)].instrument == nullptr;
}

// The last steps of one block, in their order, then its output stage.
void render_last_steps(Render& render, std::uint32_t first, std::size_t worker, std::span<float> left,
                       std::span<float> right) {
    const auto& steps = render.engine.routing.steps;
    for (std::size_t s = first; s < steps.size(); ++s) {
        if (is_master(steps[s]))
            master_step(render, s, left, right);
        else
            track_step(render, s, worker);
    }
    output_stage(render, left, right);
}

// One batch: the last steps of the block in hand (when there is one, as job
// 0, so that they start first), then the jobs of the next block's batch.
struct BatchJob final : PoolJob {
    BatchJob(Render& h, Render* t, std::span<const OverlappedBlocks::Job> j, std::uint32_t l, std::span<float> tl,
             std::span<float> tr)
        : head(h), tail(t), jobs(j), last_steps(l), tail_left(tl), tail_right(tr) {}
    void run(std::size_t job, std::size_t worker) noexcept override {
        if (tail) {
            if (job == 0) {
                render_last_steps(*tail, last_steps, worker, tail_left, tail_right);
                return;
            }
            --job;
        }
        const OverlappedBlocks::Job& mine = jobs[job];
        track_step(head, mine.first, worker);
        if (mine.second) track_step(head, *mine.second, worker);
    }
    Render& head;
    Render* tail;
    std::span<const OverlappedBlocks::Job> jobs;
    std::uint32_t last_steps;
    std::span<float> tail_left, tail_right;
};

}  // namespace

std::optional<OverlappedBlocks> OverlappedBlocks::plan(Engine& engine) {
    if (!engine.pool || engine.pool->threads() < 2 || engine.worker_scratch.size() < engine.pool->threads())
        return std::nullopt;
    if (!engine.automation.empty() || engine.meter_selection.kind != -1) return std::nullopt;
    const routing::Routing& routing = engine.routing;
    const auto& steps = routing.steps;
    if (steps.empty() || routing.wave_ends.empty() || routing.wave_ends.back() != steps.size()) return std::nullopt;

    // The last steps: the longest run of whole waves at the end that may
    // come last, which must hold the master.
    std::size_t wave = routing.wave_ends.size();
    std::uint32_t last = static_cast<std::uint32_t>(steps.size());
    while (wave > 0) {
        const std::uint32_t begin = wave >= 2 ? routing.wave_ends[wave - 2] : 0;
        const bool all = std::all_of(steps.begin() + begin, steps.begin() + last,
                                     [&](const RoutingStep& step) { return may_come_last(engine, step); });
        if (!all) break;
        last = begin;
        --wave;
    }
    if (!std::any_of(steps.begin() + last, steps.end(), is_master)) return std::nullopt;

    OverlappedBlocks made;
    made.last_steps_ = last;
    // The first steps wave by wave, one job a step, except that a strip
    // whose only input is its own track's source joins that source's job in
    // the batch before: one wait fewer per block, and the track's samples
    // stay on one core. Within a batch no job writes a buffer another job
    // reads or writes.
    constexpr std::uint32_t none = UINT32_MAX;
    // Per buffer the batch that writes it and the batch that reads it; per
    // job its batch; per track the job of its source.
    std::vector<std::uint32_t> written(routing.buffers.size(), none), read(routing.buffers.size(), none);
    std::vector<std::uint32_t> job_batch;
    std::vector<std::uint32_t> source_job(engine.tracks.size(), none);
    const auto mark = [&](const RoutingStep& step, std::uint32_t batch) {
        if (step.output && *step.output < written.size()) written[*step.output] = batch;
        for (const routing::RoutingInput& input : step.inputs)
            if (input.buffer < read.size()) read[input.buffer] = batch;
    };
    std::uint32_t batches = 0;
    for (std::size_t w = 0, begin = 0; w < routing.wave_ends.size() && begin < last; ++w) {
        const std::size_t end = std::min<std::size_t>(routing.wave_ends[w], last);
        const std::uint32_t batch = batches;
        bool opened = false;
        for (std::size_t s = begin; s < end; ++s) {
            const RoutingStep& step = steps[s];
            const auto track = static_cast<std::size_t>(step.role.track);
            if (batch > 0 && step.role.kind == NodeRole::Kind::Strip && track < source_job.size() &&
                source_job[track] != none && job_batch[source_job[track]] == batch - 1 && step.output &&
                *step.output < written.size()) {
                Job& source = made.jobs_[source_job[track]];
                const std::optional<std::uint32_t> heard = steps[source.first].output;
                const bool only_its_source =
                    heard && !step.inputs.empty() &&
                    std::all_of(step.inputs.begin(), step.inputs.end(), [&](const routing::RoutingInput& input) {
                        return input.port == 0 && input.buffer == *heard;
                    });
                if (only_its_source && !source.second && written[*step.output] != batch - 1 &&
                    read[*step.output] != batch - 1) {
                    source.second = static_cast<std::uint32_t>(s);
                    mark(step, batch - 1);
                    continue;
                }
            }
            made.jobs_.push_back({static_cast<std::uint32_t>(s), std::nullopt});
            job_batch.push_back(batch);
            mark(step, batch);
            if (step.role.kind == NodeRole::Kind::Source && track < source_job.size())
                source_job[track] = static_cast<std::uint32_t>(made.jobs_.size() - 1);
            opened = true;
        }
        if (opened) {
            made.batch_ends_.push_back(static_cast<std::uint32_t>(made.jobs_.size()));
            ++batches;
        }
        begin = end;
    }

    made.other_buffers_.resize(routing.buffers.size());
    for (std::size_t b = 0; b < routing.buffers.size(); ++b) {
        made.other_buffers_[b].left.assign(routing.buffers[b].left.size(), 0.0f);
        made.other_buffers_[b].right.assign(routing.buffers[b].right.size(), 0.0f);
    }
    made.held_spans_.reserve(std::max(most_spans, engine.spans.capacity()));
    made.held_clicks_.reserve(std::max(most_clicks, engine.clicks.capacity()));
    made.master_noise_ = engine.note_context.noise_state;
    return made;
}

base::Status<BlockError> OverlappedBlocks::check(const Engine& engine, std::uint64_t frames,
                                                 std::span<float> left, std::span<float> right) const {
    if (left.size() != right.size())
        return base::fail(BlockError{block_error::UnequalLengths{left.size(), right.size()}});
    const std::uint64_t in_hand = held_ ? held_->frames : 0;
    if (left.size() != in_hand)
        return base::fail(BlockError{block_error::UnequalLengths{left.size(), in_hand}});
    if (frames > engine.largest_block)
        return base::fail(BlockError{block_error::TooLarge{frames, engine.largest_block}});
    return {};
}

base::Status<BlockError> OverlappedBlocks::begin_block(Engine& engine, std::uint64_t frames,
                                                       std::span<float> left, std::span<float> right) {
    if (auto refused = check(engine, frames, left, right); !refused) return refused;
    engine.captured_frames = std::min<std::uint64_t>(
        {engine.captured_frames, engine.capture_left.size(), engine.capture_right.size()});
    const bool holding = held_.has_value();
    if (holding) {
        // The block in hand keeps its buffers, spans and clicks aside; the
        // next one takes the other table and fresh lists.
        std::swap(engine.routing.buffers, other_buffers_);
        std::swap(engine.spans, held_spans_);
        std::swap(engine.clicks, held_clicks_);
    }
    engine.note_context.ends_block = true;
    const auto n = static_cast<std::size_t>(frames);
    lay_out_stretch(engine, n);
    Render head = render_of(engine, n);

    devices::EventContext tail_context;
    std::optional<Render> tail;
    if (holding) {
        tail_context = held_->master_context;
        tail_context.noise_state = master_noise_;
        tail.emplace(Render{engine, static_cast<std::size_t>(held_->frames), held_->captured, held_->armed,
                            std::nullopt, &other_buffers_, &held_spans_, &held_clicks_, &tail_context});
    }
    Held next{frames, head.captured, head.armed, engine.note_context};

    const std::span<const Job> jobs(jobs_);
    std::size_t begin = 0;
    bool tail_done = !holding;
    for (const std::uint32_t end : batch_ends_) {
        BatchJob batch(head, tail_done ? nullptr : &*tail, jobs.subspan(begin, end - begin), last_steps_, left, right);
        engine.pool->run(end - begin + (tail_done ? 0 : 1), batch, true);
        tail_done = true;
        begin = end;
    }
    if (!tail_done) render_last_steps(*tail, last_steps_, 0, left, right);
    if (holding) {
        master_noise_ = tail_context.noise_state;
        engine.note_context.noise_state = master_noise_;
    }
    engine.captured_frames = 0;
    held_ = next;
    return {};
}

base::Status<BlockError> OverlappedBlocks::finish_block(Engine& engine, std::span<float> left,
                                                        std::span<float> right) {
    if (auto refused = check(engine, 0, left, right); !refused || !held_) return refused;
    devices::EventContext context = held_->master_context;
    context.noise_state = master_noise_;
    Render tail{engine,      static_cast<std::size_t>(held_->frames),
                held_->captured, held_->armed,
                std::nullopt, &engine.routing.buffers,
                &engine.spans, &engine.clicks,
                &context};
    render_last_steps(tail, last_steps_, 0, left, right);
    master_noise_ = context.noise_state;
    engine.note_context.noise_state = master_noise_;
    held_.reset();
    return {};
}

}  // namespace morvalet::engine
