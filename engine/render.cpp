/*
 * Renders one block through the routing graph. render_sub_block clears the output and lays out
 * events, spans and clicks for the stretch. It then runs the routing steps wave by wave, on the
 * worker pool when helpers are allowed and otherwise on the calling thread, and finishes with
 * output_stage. Source steps fill a track buffer from its instrument, clips and captured input;
 * strip steps mix a track's inputs and run its device chain, gain and peak tracking. output_stage
 * runs the master chain, clicks, master gain, metering, clip counting and mono fold, then advances
 * the frame counters that read_meters consumes.
 */
#include "engine/render.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/render_steps.hpp"
#include "engine/schedule.hpp"

namespace morvalet::engine {

namespace {

using routing::NodeRole;
using routing::StereoBuffer;

// A clock that goes backwards gives a negative time, which counts as 0.
template <class Work>
void timed(DeviceClock clock, TimeAccumulator* total, Work&& work) {
    // The clock is read on both sides of the work even when total is null; nothing is stored then.
    const auto before = clock();
    work();
    const auto after = clock();
    if (total) add_duration(*total, after - before);
}

// The event context is passed by reference, so note ids and noise that the kernel advances stay in
// the caller's copy.
void process(devices::Kernel& kernel, std::span<float> left, std::span<float> right,
             std::span<const devices::TimedNoteEvent> events, devices::EventContext& context,
             std::optional<devices::Sidechain> sidechain) {
    devices::ProcessContext process_context{left, right, events, context, sidechain};
    kernel.process(process_context);
}

void feed(spectrum::Analyser* analyser, std::span<const float> left, std::span<const float> right) {
    if (analyser) spectrum::magnitude_db(*analyser, left, right);
}

// The largest magnitude seen; a NaN sample fails the comparison and leaves it.
void keep_peak(float& peak, float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude > peak) peak = magnitude;
}

// The samples times a steady gain, and the peak kept as keep_peak keeps it,
// four at a time: the largest magnitude wins whatever the order, and a NaN
// never does (maxps yields its second operand when either is one).
void scale_keeping_peak(std::span<float> samples, float gain, float& peak) {
    // Whole groups of four go through SSE, and the remaining zero to three samples go one at a
    // time. For example, 10 samples give vector passes over 0–7 and a scalar tail of 8–9.
    float* data = samples.data();
    const std::size_t n = samples.size();
    const __m128 gains = _mm_set1_ps(gain);
    // ANDing with this mask clears the sign bit, giving each lane's magnitude.
    const __m128 magnitude_bits = _mm_castsi128_ps(_mm_set1_epi32(0x7FFF'FFFF));
    // Every lane starts from the running peak, so the result never falls below what was already
    // held.
    __m128 peaks = _mm_set1_ps(peak);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(data + i), gains);
        _mm_storeu_ps(data + i, scaled);
        peaks = _mm_max_ps(_mm_and_ps(scaled, magnitude_bits), peaks);
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, peaks);
    // The lane maxima are folded into the scalar peak before the tail, so the tail compares
    // against the full running peak.
    for (const float lane : lanes) keep_peak(peak, lane);
    for (; i < n; ++i) {
        data[i] *= gain;
        keep_peak(peak, data[i]);
    }
}

// The same lookup by id as in the meter reader, returning the index. An index past tracks counts
// as absent.
std::optional<std::size_t> track_index(const Engine& engine, std::uint64_t id) {
    const auto found = engine.track_map.find(id);
    if (found == engine.track_map.end() || found->second >= engine.tracks.size())
        return std::nullopt;
    return found->second;
}

// Both channels must hold n frames before a step takes n-frame spans of the buffer.
bool holds(const StereoBuffer& buffer, std::size_t n) {
    return buffer.left.size() >= n && buffer.right.size() >= n;
}

// Orders by frame, then kind, then queue order, so same-frame events have one fixed sequence.
bool queue_before(const devices::TimedNoteEvent& a, const devices::TimedNoteEvent& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.order < b.order;
}


}  // namespace

Render render_of(Engine& engine, std::size_t n) {
    Render render{engine,
                  n,
                  static_cast<std::size_t>(std::min<std::uint64_t>(n, engine.captured_frames)),
                  std::nullopt,
                  std::nullopt,
                  &engine.routing.buffers,
                  &engine.spans,
                  &engine.clicks,
                  &engine.note_context};
    // Captured frames are limited by n, by the engine's count and by both capture buffers, so the
    // armed track's copy never reads past either buffer.
    render.captured = std::min({render.captured, engine.capture_left.size(), engine.capture_right.size()});
    // An armed id that no longer resolves stays empty, so no source step matches it.
    if (engine.armed_track) render.armed = track_index(engine, *engine.armed_track);
    // Selection kind 1 names a track id in first; kind 2 is handled in output_stage.
    if (engine.meter_selection.kind == 1) render.selected_track = track_index(engine, engine.meter_selection.first);
    return render;
}

namespace {

// The note context a track's kernels see: the engine's samples and rate
// with the track's own note ids and noise.
devices::EventContext context_of(const Engine& engine, EngineTrack& track) {
    // A noise_state of 0 marks a track not yet seeded. The seed is made once and then carried from
    // block to block by keep_context.
    if (track.noise_state == 0) {
        // A mix of the id, so that tracks with different ids draw
        // different noise; never 0, which the generator cannot leave.
        std::uint64_t x = track.id + 0x9E37'79B9'7F4A'7C15u;
        x = (x ^ (x >> 30)) * 0xBF58'476D'1CE4'E5B9u;
        x = (x ^ (x >> 27)) * 0x94D0'49BB'1331'11EBu;
        x ^= x >> 31;
        const auto seed = static_cast<std::uint32_t>(x);
        track.noise_state = seed != 0 ? seed : 0x9E37'79B9u;
    }
    // Starts from the engine's shared context and overrides only the per-track fields, so each
    // track keeps its own note numbering and noise sequence.
    devices::EventContext context = engine.note_context;
    context.next_note_id = track.next_note_id;
    context.noise_state = track.noise_state;
    return context;
}

// Must follow each use of context_of, or the track's note ids and noise would restart from the
// same values every block.
void keep_context(EngineTrack& track, const devices::EventContext& context) {
    track.next_note_id = context.next_note_id;
    track.noise_state = context.noise_state;
}

void source_step(Render& render, std::size_t index, StereoBuffer& buffer) {
    Engine& engine = render.engine;
    const std::size_t n = render.n;
    // A buffer shorter than n or a stale track index makes the step do nothing, leaving the buffer
    // as it was.
    if (!holds(buffer, n) || index >= engine.tracks.size()) return;
    EngineTrack& track = engine.tracks[index];
    const std::span<float> left(buffer.left.data(), n);
    const std::span<float> right(buffer.right.data(), n);
    // Cleared first because the instrument writes it and the clips and captured input add into it.
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);

    if (track.instrument) {
        // Every order field is distinct, so this unstable, allocation-free
        // sort gives the stable order. Without an instrument nothing reads
        // the events, and the track's queue is left to the scheduler.
        std::sort(track.events.begin(), track.events.end(), queue_before);
        devices::EventContext context = context_of(engine, track);
        timed(engine.device_clock, &track.instrument_time, [&] {
            process(*track.instrument, left, right, track.events, context, std::nullopt);
        });
        keep_context(track, context);
        // Non-finite instrument output is zeroed before clips and capture are added on top.
        replace_non_finite(left);
        replace_non_finite(right);
    }
    // Each span covers the beats from its first frame to one past its last. For example, anchor 4,
    // 100 frames since anchor, length 256 and 0.001 beats per frame give 4.1 to 4.356. A clip is
    // drawn when it overlaps that range at all.
    for (const RenderSpan& span : *render.spans) {
        const double first =
            span.anchor + static_cast<double>(span.frames_since_anchor) * span.beats_per_frame;
        const double last =
            span.anchor +
            static_cast<double>(span.frames_since_anchor + span.length) * span.beats_per_frame;
        for (const AudioClip& clip : track.clips) {
            if (clip.end > first && clip.start < last) render_clip(engine, span, clip, left, right);
        }
    }
    // Only the armed track adds the capture; an empty armed never equals an index.
    if (render.armed == index) {
        for (std::size_t i = 0; i < render.captured; ++i) {
            left[i] += engine.capture_left[i];
            right[i] += engine.capture_right[i];
        }
    }
}

// The chain of a track whose devices may listen to other tracks.
void run_sidechained(Render& render, std::size_t step_index, EngineTrack& track,
                     std::span<float> left, std::span<float> right,
                     std::optional<std::size_t> selected, devices::EventContext& context) {
    Engine& engine = render.engine;
    SidechainPart& part = *track.sidechain;
    routing::RoutingStep& step = engine.routing.steps[step_index];
    // Limited by the sidechain part's own buffers, so a short part shortens the sidechain spans
    // rather than overrunning them.
    const std::size_t m = std::min({render.n, part.left.size(), part.right.size()});
    for (std::size_t i = 0; i < track.devices.size(); ++i) {
        std::optional<devices::Sidechain> sidechain;
        const std::optional<std::size_t> k =
            i < part.assignments.size() ? part.assignments[i] : std::nullopt;
        // Only an assignment of at most 65533 builds a sidechain, fed from the input on port k+2.
        // The side buffers are zeroed first, so no matching input, or a source shorter than m,
        // gives silence.
        if (k && *k <= 65533) {
            const std::span<float> side_left(part.left.data(), m);
            const std::span<float> side_right(part.right.data(), m);
            std::fill(side_left.begin(), side_left.end(), 0.0f);
            std::fill(side_right.begin(), side_right.end(), 0.0f);
            // The first input on the port ends the search, whether or not it could be copied.
            for (routing::RoutingInput& input : step.inputs) {
                if (input.port != *k + 2 || input.buffer >= render.buffers->size()) continue;
                const StereoBuffer& source = (*render.buffers)[input.buffer];
                if (!holds(source, m)) break;
                const std::span<const float> from_left(source.left.data(), m);
                const std::span<const float> from_right(source.right.data(), m);
                // An input with delay lines sends its block through them into the side buffers;
                // otherwise it is copied unchanged.
                if (input.delay_lines) {
                    input.delay_lines->left.push_block(from_left, side_left);
                    input.delay_lines->right.push_block(from_right, side_right);
                } else {
                    std::copy(from_left.begin(), from_left.end(), side_left.begin());
                    std::copy(from_right.begin(), from_right.end(), side_right.begin());
                }
                break;
            }
            sidechain = devices::Sidechain{side_left, side_right};
        }
        // Devices beyond device_times run untimed.
        TimeAccumulator* time = i < track.device_times.size() ? &track.device_times[i] : nullptr;
        timed(engine.device_clock, time,
              [&] { process(*track.devices[i], left, right, {}, context, sidechain); });
        replace_non_finite(left);
        replace_non_finite(right);
        // Only the selected device feeds the device spectrum, with the chain's output as it stands
        // after that device.
        if (selected == i && engine.device_spectrum) feed(&*engine.device_spectrum, left, right);
    }
}

void strip_step(Render& render, std::size_t step_index, std::size_t index, StereoBuffer& buffer,
                std::size_t worker) {
    Engine& engine = render.engine;
    const std::size_t n = render.n;
    if (!holds(buffer, n) || index >= engine.tracks.size()) return;
    EngineTrack& track = engine.tracks[index];
    const std::span<float> left(buffer.left.data(), n);
    const std::span<float> right(buffer.right.data(), n);
    // Each pool worker mixes in its own scratch, so strips rendering at once share no buffers. A
    // worker index outside worker_scratch falls back to the routing's scratch.
    if (worker < engine.worker_scratch.size()) {
        Engine::Scratch& scratch = engine.worker_scratch[worker];
        routing::mix_inputs(engine.routing, step_index, *render.buffers, left, right, scratch.left, scratch.right);
    } else {
        routing::mix_inputs(engine.routing, step_index, *render.buffers, left, right, engine.routing.scratch_left,
                            engine.routing.scratch_right);
    }

    // The selected device index applies only when this track is the selected one.
    const std::optional<std::size_t> selected =
        render.selected_track == index ? std::optional<std::size_t>(engine.meter_selection.second)
                                       : std::nullopt;
    devices::EventContext context = context_of(engine, track);
    if (track.sidechain) {
        run_sidechained(render, step_index, track, left, right, selected, context);
    } else {
        run_device_timed(track.devices, track.device_times, left, right, context, selected,
                         engine.device_spectrum ? &*engine.device_spectrum : nullptr,
                         engine.device_clock);
    }
    keep_context(track, context);
    // When both channel gains are idle, one gain per channel goes through the SIMD path. Otherwise
    // next() is read per frame so the gain can move within the block.
    if (track.left.is_idle() && track.right.is_idle()) {
        scale_keeping_peak(left, track.left.next(), track.peak_left);
        scale_keeping_peak(right, track.right.next(), track.peak_right);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        left[i] *= track.left.next();
        right[i] *= track.right.next();
        keep_peak(track.peak_left, left[i]);
        keep_peak(track.peak_right, right[i]);
    }
}

}  // namespace

void track_step(Render& render, std::size_t s, std::size_t worker) {
    routing::Routing& routing = render.engine.routing;
    const NodeRole role = routing.steps[s].role;
    // Master steps write the output spans instead and are run through master_step.
    if (role.kind == NodeRole::Kind::Master) return;
    const std::optional<std::uint32_t> output = routing.steps[s].output;
    std::vector<StereoBuffer>& buffers = *render.buffers;
    // A step with no output buffer, or one past the table, renders nothing.
    if (!output || *output >= buffers.size()) return;
    // Taken out while the step writes it, so that reading the other
    // buffers through the table stays legal; put back after. The steps
    // rendering beside it on other threads swap only buffers of their own.
    StereoBuffer buffer;
    std::swap(buffer, buffers[*output]);
    // Keeps the conversion of the track number to size_t in range.
    if (role.track <= SIZE_MAX) {
        const auto index = static_cast<std::size_t>(role.track);
        if (role.kind == NodeRole::Kind::Source) {
            source_step(render, index, buffer);
        } else {
            strip_step(render, s, index, buffer, worker);
        }
    }
    // Swapped back even when the step did nothing, so the table holds every buffer again before
    // the next step.
    std::swap(buffer, buffers[*output]);
}

void master_step(Render& render, std::size_t s, std::span<float> left, std::span<float> right) {
    routing::Routing& routing = render.engine.routing;
    routing::mix_inputs(routing, s, *render.buffers, left, right, routing.scratch_left, routing.scratch_right);
}

namespace {

// The steps of one run, handed to the pool.
struct StepsJob final : PoolJob {
    explicit StepsJob(Render& r) : render(r) {}
    void run(std::size_t job, std::size_t worker) noexcept override {
        track_step(render, first + job, worker);
    }
    Render& render;
    // Each job number is an offset from first, so one job object serves a whole wave; first is set
    // before each run.
    std::size_t first = 0;
};

}  // namespace

void output_stage(Render& render, std::span<float> left, std::span<float> right) {
    Engine& engine = render.engine;
    const std::size_t n = render.n;
    // Zeroes non-finite samples of the master mix before the master chain sees them.
    replace_non_finite(left);
    replace_non_finite(right);

    // Selection kind 2 names a master device index in first.
    const std::optional<std::size_t> selected_master =
        engine.meter_selection.kind == 2 ? std::optional<std::size_t>(engine.meter_selection.first)
                                         : std::nullopt;
    run_device_timed(engine.master_devices, engine.master_times, left, right, *render.master_context,
                     selected_master, engine.device_spectrum ? &*engine.device_spectrum : nullptr,
                     engine.device_clock);

    routing::Routing& routing = engine.routing;
    if (!routing.click_delay) {
        // Clicks are drawn only when the click level is at least 0.0001 or clicks are queued.
        if (engine.click.level >= 0.0001 || !render.clicks->empty())
            render_clicks(engine, *render.clicks, left, right);
    } else if (engine.block_scratch.size() >= n && routing.scratch_left.size() >= n &&
               routing.scratch_right.size() >= n) {
        // The clicks go through the routing's total latency, so that they
        // line up with the compensated tracks.
        const std::span<float> clicks(engine.block_scratch.data(), n);
        // render_clicks writes a stereo pair. Only its left channel goes through the delay, and
        // the delayed clicks are added equally to both channels.
        const std::span<float> discard(routing.scratch_right.data(), n);
        const std::span<float> delayed(routing.scratch_left.data(), n);
        std::fill(clicks.begin(), clicks.end(), 0.0f);
        render_clicks(engine, *render.clicks, clicks, discard);
        routing.click_delay->push_block(clicks, delayed);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] += delayed[i];
            right[i] += delayed[i];
        }
    }

    // Limited by the right span too, so neither channel is indexed past its end.
    const std::size_t frames = std::min(n, right.size());
    for (std::size_t i = 0; i < frames; ++i) {
        // The master gain advances once per frame, and the same gain multiplies both channels.
        const float gain = engine.master_gain.next();
        left[i] *= gain;
        right[i] *= gain;
        keep_peak(engine.master_peak_left, left[i]);
        keep_peak(engine.master_peak_right, right[i]);
    }
    // Zeroed again after the gain, so loudness, spectrum and clip counting see only finite values.
    replace_non_finite(left);
    replace_non_finite(right);
    // Loudness is measured only while loudness_shown is set; feed skips a missing analyser.
    if (engine.loudness_shown) engine.loudness.process(left, right);
    feed(engine.master_spectrum ? &*engine.master_spectrum : nullptr, left, right);

    // Counts clip onsets, not clipped samples: a run at or above 1.0 adds one. clipping_now
    // carries across blocks, so a run spanning two blocks counts once, and the count stops at
    // UINT64_MAX.
    for (std::size_t i = 0; i < frames; ++i) {
        const bool clips = std::fabs(left[i]) >= 1.0f || std::fabs(right[i]) >= 1.0f;
        if (clips && !engine.clipping_now && engine.clip_count < UINT64_MAX) ++engine.clip_count;
        engine.clipping_now = clips;
    }
    // Folded after metering, so peaks, loudness and clips reflect the stereo signal.
    if (engine.mono) {
        for (std::size_t i = 0; i < frames; ++i) {
            const float folded = (left[i] + right[i]) * 0.5f;
            left[i] = folded;
            right[i] = folded;
        }
    }
    // These counters drive read_meters; frames_rendered saturates instead of wrapping.
    engine.frames_since_snapshot += n;
    engine.frames_rendered = saturating_add(engine.frames_rendered, static_cast<std::int64_t>(n));
}

void replace_non_finite(std::span<float> samples) noexcept {
    // Every sample is written as a select of itself or 0, without a branch,
    // four at a time in SSE2 (at -O2 the compiler leaves the loop scalar).
    float* data = samples.data();
    const std::size_t n = samples.size();
    std::size_t i = 0;
    const __m128i magnitude_bits = _mm_set1_epi32(0x7FFF'FFFF);
    const __m128i largest_finite = _mm_set1_epi32(0x7F7F'FFFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i bits = _mm_castps_si128(_mm_loadu_ps(data + i));
        // The magnitude's bits read as a signed number are never negative.
        const __m128i not_finite = _mm_cmpgt_epi32(_mm_and_si128(bits, magnitude_bits), largest_finite);
        // andnot clears a lane to +0.0 where the mask is set and keeps its bits otherwise.
        // Infinities and NaNs of either sign therefore become 0, while finite values, denormals
        // included, pass bit for bit.
        _mm_storeu_ps(data + i, _mm_castsi128_ps(_mm_andnot_si128(not_finite, bits)));
    }
    // The tail of up to three samples applies the same test to the scalar bits.
    for (; i < n; ++i) {
        // Above the largest finite float in magnitude: an infinity or NaN.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(data[i]);
        const std::uint32_t keep = (bits & 0x7FFF'FFFFu) > 0x7F7F'FFFFu ? 0u : 0xFFFF'FFFFu;
        data[i] = std::bit_cast<float>(bits & keep);
    }
}

void run_device_timed(std::span<KernelPointer> devices, std::span<TimeAccumulator> times,
                      std::span<float> left, std::span<float> right, devices::EventContext& context,
                      std::optional<std::size_t> selected, spectrum::Analyser* analyser,
                      DeviceClock clock) {
    // Devices run in chain order on the same spans, and each one's non-finite output is zeroed
    // before the next sees it. Devices past the end of times run untimed.
    for (std::size_t i = 0; i < devices.size(); ++i) {
        TimeAccumulator* time = i < times.size() ? &times[i] : nullptr;
        timed(clock, time, [&] { process(*devices[i], left, right, {}, context, std::nullopt); });
        replace_non_finite(left);
        replace_non_finite(right);
        // The analyser sees the output after the selected device; a null analyser is skipped by
        // feed.
        if (selected == i) feed(analyser, left, right);
    }
}

void lay_out_stretch(Engine& engine, std::size_t n) {
    // Clears the last stretch's events, spans and clicks before queueing and scheduling, so
    // nothing from the previous sub-block renders twice.
    for (EngineTrack& track : engine.tracks) track.events.clear();
    engine.spans.clear();
    engine.clicks.clear();
    queue_auditions(engine);
    schedule_spans(engine, n);
}

void render_sub_block(Engine& engine, std::span<float> left, std::span<float> right) {
    // Both spans are cut to the shorter length, so every step works on the same n frames.
    const std::size_t n = std::min(left.size(), right.size());
    left = left.first(n);
    right = right.first(n);
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    lay_out_stretch(engine, n);
    Render render = render_of(engine, n);

    routing::Routing& routing = engine.routing;
    const std::size_t steps = routing.steps.size();
    std::size_t begin = 0;
    // Renders steps from begin to end on this thread as worker 0 and moves begin, so it resumes
    // wherever the pool stopped.
    const auto run_alone = [&](std::size_t end) {
        for (std::size_t s = begin; s < end; ++s) {
            if (routing.steps[s].role.kind == NodeRole::Kind::Master) {
                master_step(render, s, left, right);
            } else {
                track_step(render, s, 0);
            }
        }
        begin = end;
    };
    // The helpers render with the audio thread while the song plays. While
    // it is stopped waking them for every block would keep cores busy in a
    // studio at rest, so the audio thread renders alone, timed: a song whose
    // devices need more than one thread even at rest (for what is played
    // live and for their tails) gets its helpers back, which then sleep
    // after each batch instead of polling for the next.
    if (engine.playing) {
        engine.helpers_at_rest = false;
        engine.slow_blocks_at_rest = 0;
    }
    // Helpers render while playing, or at rest once helpers_at_rest is set. Only unhelped blocks
    // that have a pool and a sample rate are timed.
    const bool helped = engine.playing || engine.helpers_at_rest;
    WorkerPool* pool = helped ? engine.pool : nullptr;
    const bool timed = !helped && engine.pool != nullptr && engine.sample_rate > 0;
    const std::chrono::nanoseconds started = timed ? engine.device_clock() : std::chrono::nanoseconds{0};
    // The pool is used only with more than one thread and a scratch per thread; otherwise every
    // step goes through run_alone.
    if (pool && pool->threads() > 1 && engine.worker_scratch.size() >= pool->threads()) {
        StepsJob job(render);
        // Each wave end is exclusive and cut to the step count. Empty waves are skipped, and
        // one-step waves run here without waking the pool.
        for (const std::uint32_t wave_end : routing.wave_ends) {
            const std::size_t end = std::min<std::size_t>(wave_end, steps);
            if (end <= begin) continue;
            if (end - begin == 1) {
                run_alone(end);
                continue;
            }
            // A run never holds the master; its steps touch nothing in common.
            job.first = begin;
            pool->run(end - begin, job, engine.playing);
            begin = end;
        }
    }
    // Runs whatever steps remain after the waves, or all of them when the pool was not used.
    run_alone(steps);
    output_stage(render, left, right);
    if (timed) {
        const std::chrono::duration<double> took = engine.device_clock() - started;
        const double block_seconds = static_cast<double>(n) / engine.sample_rate;
        constexpr std::uint32_t slow_blocks_for_helpers = 8;
        // A block is slow when it takes over half its own length: 256 frames at 48 kHz last about
        // 5.33 ms, so more than 2.67 ms counts. Eight slow blocks in a row give the helpers back
        // at rest. Any faster block resets the count, and here only a playing block clears
        // helpers_at_rest.
        engine.slow_blocks_at_rest = took.count() > 0.5 * block_seconds ? engine.slow_blocks_at_rest + 1 : 0;
        if (engine.slow_blocks_at_rest >= slow_blocks_for_helpers) engine.helpers_at_rest = true;
    }
}

}  // namespace morvalet::engine
