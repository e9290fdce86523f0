#include "playback/offline_render.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "document/io_error.hpp"
#include "engine/block.hpp"
#include "engine/build_state.hpp"
#include "engine/engine.hpp"
#include "engine/messages.hpp"
#include "engine/overlapped_blocks.hpp"
#include "engine/read_meters.hpp"
#include "engine/timeline.hpp"
#include "model/project.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/keys.hpp"
#include "plugins/processor.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::offline {

namespace {

// -90 dBFS: quieter than this the tail counts as silent.
constexpr float audible_level = 3.1622781e-5f;
constexpr double tail_seconds = 10.0;
constexpr std::uint64_t quiet_frames_to_stop = 12000;  // a quarter second
constexpr std::uint64_t progress_interval = render_rate;
constexpr std::uint64_t fade_frames = 2400;  // 50 ms
// Offline, the engine waits this long for a plug-in's block: no deadline
// to meet, but a host that stopped answering must not hang the export.
constexpr std::chrono::seconds offline_patience{10};

bool asked_to_stop(const RenderInputs& inputs) {
    return inputs.process && inputs.process->asked_to_stop();
}

void store_progress(const RenderInputs& inputs, double progress) {
    if (!inputs.process || std::isnan(progress)) return;
    if (progress >= 0.0 && progress <= 1.0) inputs.process->set_progress(static_cast<float>(progress));
}

// The larger magnitude of the frame; a channel that is not a number counts
// as the other one.
float frame_level(float left, float right) {
    const float l = std::fabs(left), r = std::fabs(right);
    if (std::isnan(l)) return r;
    if (std::isnan(r)) return l;
    return std::max(l, r);
}

// IEEE total order on floats, as signed integers.
std::int32_t total_order_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? static_cast<std::int32_t>(bits ^ 0x7fffffff) : bits;
}

std::optional<model::ObjectId> loudest_track(engine::Engine& engine,
                                             const model::ProjectRecord& song) {
    const engine::MeterSnapshot* reading = engine::read_meters(engine);
    if (!reading) return std::nullopt;
    const engine::TrackPeak* loudest = nullptr;
    std::int32_t loudest_key = 0;
    for (const auto& entry : reading->track_peaks) {
        float level = entry.left;
        if (std::isnan(level))
            level = entry.right;
        else if (!std::isnan(entry.right) && total_order_key(entry.right) > total_order_key(level))
            level = entry.right;
        const std::int32_t key = total_order_key(level);
        if (!loudest || key >= loudest_key) {
            loudest = &entry;
            loudest_key = key;
        }
    }
    if (!loudest) return std::nullopt;
    for (const auto& [id, track] : song.tracks)
        if (plan::track_key(id) == loudest->track) return id;
    return std::nullopt;
}

std::string file_time(std::uint64_t frame) { return exporting::song_time_text(frame / render_rate); }

// A plug-in whose host ended, or that let a block go by unprocessed, would
// leave its input unprocessed in the file from there on: the render fails
// instead, naming it and the time of the file where it stopped. A late host
// is stopped at once, so no later block waits for it.
std::optional<exporting::ExportError> plugin_failure(const std::vector<StartedPlugin>& plugins,
                                                     const model::ProjectRecord& song, std::uint64_t at_frame) {
    namespace words = bridge::region_words;
    for (const StartedPlugin& plugin : plugins) {
        std::uint64_t* region = plugin.bridge->shared()->region.words();
        const bool late = words::load(region, words::late_blocks) > 0;
        const bool ended = words::load(region, words::state) != words::serving;
        if (!late && !ended) continue;
        // A host that ended makes the block it owed late too: how it ended is
        // the reason then. The reply reader stops the region before it learns
        // that, and the end text follows within moments.
        std::optional<std::string> end = plugin.bridge->status();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (ended && !end && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            end = plugin.bridge->status();
        }
        if (!ended) plugin.bridge->stop_host();
        const std::string reason =
            end ? *end : ended ? std::string("The plugin stopped.") : std::string("The plugin did not answer in time.");
        return exporting::ExportError::render(fmt::format("the plugin {} stopped at {}: {}",
                                                          exporting::plugin_instance_text(song, plugin.device),
                                                          file_time(at_frame), reason));
    }
    return std::nullopt;
}

// Notes each plug-in whose host began silencing its output since the last
// look: samples that were not finite numbers, or blocks it reported as
// failed. The host counts such blocks in the region; the first one counted
// is placed at `song_frame` (frames from the song's start), the block the
// engine has just run or, as its host works a block behind, the one before.
void note_silenced(const std::vector<StartedPlugin>& plugins, const model::ProjectRecord& song,
                   std::uint64_t song_frame, std::vector<exporting::SilencedPlugin>& silenced) {
    namespace words = bridge::region_words;
    for (const StartedPlugin& plugin : plugins) {
        if (std::ranges::any_of(silenced, [&](const auto& known) { return known.device == plugin.device; })) continue;
        std::uint64_t* region = plugin.bridge->shared()->region.words();
        const bool not_finite = words::load(region, words::not_finite_chunks) > 0;
        const bool failed = words::load(region, words::failed_chunks) > 0;
        if (!not_finite && !failed) continue;
        exporting::SilencedPlugin found;
        found.device = plugin.device;
        const auto device = song.devices.find(plugin.device);
        if (device != song.devices.end()) {
            if (device->second.plugin) found.plugin = device->second.plugin->name;
            if (const auto track = song.tracks.find(device->second.track); track != song.tracks.end())
                found.track = track->second.name;
        }
        found.reason = not_finite ? exporting::SilencedPlugin::Reason::not_finite
                                  : exporting::SilencedPlugin::Reason::failed;
        found.second = song_frame / render_rate;
        silenced.push_back(std::move(found));
    }
}

}  // namespace

const LoadedRecording* ExportResources::find_recording(std::uint64_t key) const {
    for (const auto& recording : recordings)
        if (recording.key == key && recording.audio) return &recording;
    return nullptr;
}

const devices::SampledInstrument* ExportResources::sampled_instrument(std::uint32_t number) const {
    for (const auto& instrument : instruments)
        if (instrument.number == number) return instrument.instrument.get();
    return nullptr;
}

std::uint32_t ExportResources::recording_rate(const ContentHash& recording) const {
    const LoadedRecording* found = find_recording(plan::recording_source(recording));
    return found ? found->audio->rate : 0;
}

plan::StretchMode ExportResources::stretch_mode(const ContentHash& recording) const {
    for (const auto& known : stretch_modes)
        if (known.recording == recording) return known.mode;
    return plan::StretchMode::Tonal;
}

bool ExportResources::is_prepared(const plan::PreparedKey& key) const {
    return find_recording(plan::prepared_source(key)) != nullptr;
}

devices::SharedBlueprint ExportResources::plugin_kernel(model::ObjectId device) const {
    for (const auto& plugin : plugins)
        if (plugin.device == device)
            return std::make_shared<processor::PluginBlueprint>(plugin.bridge, offline_patience);
    return nullptr;
}

bool ExportResources::plugin_ready(model::ObjectId device) const {
    for (const auto& plugin : plugins)
        if (plugin.device == device) return true;
    return false;
}

base::Result<Rendered, exporting::ExportError> render(const RenderInputs& inputs,
                                             const model::ProjectRecord& song,
                                             double progress_start, double progress_span,
                                             std::optional<model::ObjectId> part) {
    ExportResources resources;
    resources.instruments = inputs.instruments;
    resources.recordings = inputs.recordings;
    resources.stretch_modes = inputs.stretch_modes;
    auto plugins = exporting::prepare_plugins(song, inputs.plugins, render_block, inputs.process);
    if (!plugins) return std::unexpected(plugins.error());
    resources.plugins = std::move(*plugins);

    // The engine is large (tables reserved for the audio thread): keep it off
    // the export thread's stack. It runs on the export thread itself, so what
    // its messages hand back may be freed right here.
    engine::WorkerPool pool(inputs.threads != 0 ? inputs.threads : engine::offline_render_thread_count());
    auto engine = std::make_unique<engine::Engine>(render_rate, render_block);
    engine::use_pool(*engine, &pool);
    // Nobody looks at a file's frequency bands or loudness while it is made (the
    // export measures the finished mix itself): feeding them every block
    // would only slow the render, and the samples never depend on them.
    engine->master_spectrum.reset();
    engine->device_spectrum.reset();
    engine->loudness_shown = false;
    for (const auto& recording : inputs.recordings) {
        if (!recording.audio) continue;
        // What comes back (a replaced or refused share) is simply dropped.
        (void)engine::apply_message(*engine, engine::message::PutAudio{recording.audio, recording.key});
    }

    // The range is played straight through: with the song's loop left on the
    // engine would wrap at the loop's end and never reach the song's end.
    model::ProjectRecord played = song;
    played.loop_enabled = false;
    auto state = routing::build_engine_state(
        part ? plan::compile_part(played, *part, resources) : plan::compile(played, resources), render_rate,
        render_block);
    // Everything the master puts out is this many frames late (plug-ins'
    // blocks, look-ahead): the engine is run that much longer and its first
    // frames are dropped, so frame 0 of the file is the range's start and the
    // end is not cut short.
    const auto latency = static_cast<std::uint64_t>(std::max<std::int64_t>(state->routing.total_latency, 0));
    (void)engine::apply_message(*engine, engine::message::InstallState{std::move(state)});

    units::Rational from, to;
    std::uint64_t tail = 0;
    if (inputs.loop_range) {
        from = song.loop_range.start;
        to = song.loop_range.end;
    } else {
        to = model::song_end(song);
        tail = static_cast<std::uint64_t>(std::llround(tail_seconds * render_rate));
    }
    // The length is settled before any memory is asked for: a clip far out
    // in the song must fail as too long, not exhaust the machine, and the
    // frame count saturates rather than wrap.
    const std::uint64_t song_frames = engine::frames_between(engine->timeline.segments, from, to);
    if (song_frames > inputs.max_frames)
        return std::unexpected(exporting::ExportError::write(
            exporting::describe(exporting::WavExportError{exporting::WavExportFailure::too_long})));
    tail = std::min(tail, inputs.max_frames - song_frames);
    const std::uint64_t total = song_frames + tail;

    Rendered out;
    for (RenderedChannel* channel : {&out.left, &out.right}) {
        auto zeroed = RenderedChannel::zeroed(total);
        if (!zeroed)
            return std::unexpected(
                exporting::ExportError::render(document::io_error_from_errno(zeroed.error()).text));
        *channel = std::move(*zeroed);
    }
    std::vector<float> scratch_left(render_block), scratch_right(render_block);

    (void)engine::apply_message(*engine, engine::message::Play{from.parts()});

    // Where the range starts in the song, for the times of remarks.
    const std::uint64_t range_start = engine::frames_between(engine->timeline.segments, units::Rational{}, from);
    // `rendered` counts frames of the file; the engine runs `latency` ahead.
    // Blocks are sized and their dropped frames counted when they are begun
    // (`issued`), which the overlapped render does one block before it has
    // the block's sound.
    std::uint64_t rendered = 0;
    std::uint64_t audible_end = 0;
    std::uint64_t next_progress = progress_interval;
    std::uint64_t issued = 0;
    std::uint64_t dropped = 0;
    struct Block {
        std::uint64_t frames = 0;
        std::uint64_t skip = 0;  // the first frames, which the latency takes
    };
    const auto begin = [&] {
        const std::uint64_t n = std::min(render_block, total + (latency - dropped) - issued);
        const std::uint64_t skip = std::min(n, latency - dropped);
        dropped += skip;
        issued += n - skip;
        return Block{n, skip};
    };
    // Takes a block's sound into the file; true once the render is done.
    const auto take = [&](Block block, std::span<const float> left, std::span<const float> right) {
        const std::uint64_t kept = block.frames - block.skip;
        std::copy(left.begin() + static_cast<std::ptrdiff_t>(block.skip), left.end(),
                  out.left.begin() + static_cast<std::ptrdiff_t>(rendered));
        std::copy(right.begin() + static_cast<std::ptrdiff_t>(block.skip), right.end(),
                  out.right.begin() + static_cast<std::ptrdiff_t>(rendered));
        for (std::uint64_t i = 0; i < kept; ++i)
            if (frame_level(left[block.skip + i], right[block.skip + i]) > audible_level) audible_end = rendered + i + 1;
        rendered += kept;
        if (kept == 0) return rendered >= total;
        if (rendered >= next_progress) {
            while (next_progress <= rendered) next_progress += progress_interval;
            const double fraction = std::min(
                static_cast<double>(rendered) / static_cast<double>(std::max<std::uint64_t>(song_frames, 1)),
                1.0);
            double progress = fraction * progress_span + progress_start;
            if (std::isnan(progress)) progress = 0.0;
            store_progress(inputs, progress);
        }
        if (rendered >= song_frames) {
            const std::uint64_t end = std::max(song_frames, audible_end);
            if (tail == 0 || (rendered >= end && rendered - end >= quiet_frames_to_stop)) return true;
        }
        return rendered >= total;
    };
    const auto cancelled = [&] {
        (void)engine::apply_message(*engine, engine::message::Stop{});
        return std::unexpected(exporting::ExportError::cancelled());
    };
    const auto refused = [](const engine::BlockError& error) {
        return std::unexpected(exporting::ExportError::render(engine::describe(error)));
    };

    // With the pool the last steps of each block (a shared reverb, the
    // master) render beside the next block's tracks, the same samples out. A
    // plug-in's host is told apart block by block, so songs with plug-ins
    // render one block at a time.
    std::optional<engine::OverlappedBlocks> overlapped;
    if (resources.plugins.empty()) overlapped = engine::OverlappedBlocks::plan(*engine);
    if (!overlapped) {
        bool done = total == 0;
        while (!done) {
            if (asked_to_stop(inputs)) return cancelled();
            const Block block = begin();
            std::span<float> left(scratch_left.data(), block.frames), right(scratch_right.data(), block.frames);
            if (auto rendered_block = engine::process_block(*engine, left, right); !rendered_block)
                return refused(rendered_block.error());
            if (auto failed = plugin_failure(resources.plugins, song, rendered)) return std::unexpected(std::move(*failed));
            // The engine's place when the block began: `begin` has already
            // counted this block's dropped frames.
            note_silenced(resources.plugins, song, range_start + rendered + dropped - block.skip, out.silenced);
            done = take(block, left, right);
        }
    } else {
        std::optional<Block> in_hand;
        bool done = total == 0;
        while (!done) {
            if (asked_to_stop(inputs)) return cancelled();
            if (!in_hand) {
                in_hand = begin();
                if (auto started = overlapped->begin_block(*engine, in_hand->frames, {}, {}); !started)
                    return refused(started.error());
                continue;
            }
            std::span<float> left(scratch_left.data(), in_hand->frames), right(scratch_right.data(), in_hand->frames);
            // The next block is begun beside this one's last steps only when
            // the file needs it whatever this one sounds like: before the
            // song's end, or while the tail cannot yet have been quiet long
            // enough to stop.
            const bool more =
                issued < total && (in_hand->frames == in_hand->skip || issued < song_frames ||
                                   (tail != 0 && issued < std::max(song_frames, audible_end) + quiet_frames_to_stop));
            if (more) {
                const Block next = begin();
                if (auto both = overlapped->begin_block(*engine, next.frames, left, right); !both)
                    return refused(both.error());
                done = take(*in_hand, left, right);
                in_hand = next;
            } else {
                if (auto finished = overlapped->finish_block(*engine, left, right); !finished)
                    return refused(finished.error());
                done = take(*in_hand, left, right);
                in_hand.reset();
            }
        }
    }
    (void)engine::apply_message(*engine, engine::message::Stop{});

    const std::uint64_t length = std::min(std::max(song_frames, audible_end), rendered);
    if (length == total && length > song_frames) {
        const std::uint64_t n = std::min(fade_frames, tail);
        for (std::uint64_t i = 0; i < n; ++i) {
            const float gain = 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
            out.left[length - n + i] *= gain;
            out.right[length - n + i] *= gain;
        }
    }
    store_progress(inputs, progress_start + progress_span);

    out.loudest_track = loudest_track(*engine, song);
    out.left.shorten(length);
    out.right.shorten(length);
    out.frames = length;
    return out;
}

}  // namespace morvalet::offline
