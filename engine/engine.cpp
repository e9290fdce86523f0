/*
 * Sets up an Engine with an empty timeline and routing and its render lists reserved, and answers
 * small queries on transport, song position and track gains used by other engine code.
 */
#include "engine/engine.hpp"

#include <cmath>

#include "playback/plan/plan.hpp"

namespace morvalet::engine {

namespace {

// Rounds to whole frames but never below 1: at 48000 Hz the snapshot interval is 768 frames and
// the stop fade 144.
std::uint64_t at_least_one(double frames) {
    const double rounded = std::round(frames);
    return rounded >= 1.0 ? static_cast<std::uint64_t>(rounded) : 1;
}

}  // namespace

Engine::Engine(std::uint32_t rate, std::uint64_t block)
    : timeline(build_tempo_segments(plan::PlaybackPlan{}, rate, block)),
      routing(routing::order_tracks({}, 0, rate, block)),
      block_scratch(block, 0.0f),
      loudness(rate),
      master_spectrum(analysis::new_window(rate, 4096)),
      device_spectrum(analysis::new_window(rate, 4096)),
      master_bands(master_spectrum ? band_table(rate, 4096) : BandTable{}),
      device_bands(device_spectrum ? band_table(rate, 4096) : BandTable{}),
      capture_left(block, 0.0f),
      capture_right(block, 0.0f),
      largest_block(block),
      sample_rate(rate),
      master_gain(1.0f, dsp::ramp_length(0.01, rate)) {
    spans.reserve(most_spans);
    auditions.reserve(most_auditions);
    clicks.reserve(most_clicks);
    note_context.samples = &shared_audio;
    note_context.noise_state = 0x9E3779B9u;
    note_context.sample_rate = rate;
    snapshot_interval = at_least_one(0.016 * rate);
    stop_fade_length = at_least_one(0.003 * rate);
    // A per-frame factor that lowers the click level by e every 12 ms, which is 576 frames at
    // 48000 Hz.
    click.decay = std::exp(-1.0 / (0.012 * rate));
}

bool transport_running(const Engine& engine) {
    // Songs are compared by number, so a later song's state also lets the clock run; before the
    // first install this is false.
    return engine.playing && engine.installed_song && *engine.installed_song >= engine.awaited_song;
}

void use_pool(Engine& engine, WorkerPool* pool) {
    engine.pool = pool;
    // Cleared first so that a null pool leaves no scratch; otherwise there is one pair per pool
    // thread.
    engine.worker_scratch.clear();
    if (!pool) return;
    const auto block = static_cast<std::size_t>(engine.largest_block);
    engine.worker_scratch.resize(pool->threads(), Engine::Scratch{std::vector<float>(block),
                                                                  std::vector<float>(block)});
}

double beats_per_frame_at_anchor(const Engine& engine) {
    return segment_at_beats(engine.timeline.segments, engine.anchor).beats_per_frame;
}

double current_position(const Engine& engine) {
    return engine.anchor +
           static_cast<double>(engine.frames_since_anchor) * beats_per_frame_at_anchor(engine);
}

std::int64_t current_frame(const Engine& engine) {
    return saturating_add(frame_at(engine.timeline.segments, engine.anchor),
                          engine.frames_since_anchor);
}

PanGains track_gains(float gain, float pan, bool audible) {
    if (!audible || !std::isfinite(gain)) return {};
    // Single precision throughout, so the studio's numbers match the engine's.
    const float theta = (pan + 1.0f) * 0.7853982f;
    return {gain * 1.4142135f * std::cos(theta), gain * 1.4142135f * std::sin(theta)};
}

void ramp_to_targets(EngineTrack& track) {
    const PanGains gains = track_gains(track.gain, track.pan, track.audible);
    track.left.set_target(gains.left);
    track.right.set_target(gains.right);
}

}  // namespace morvalet::engine
