/*
 * Times the engine rendering benchmark songs. prepare_engine builds an engine for a song: it
 * prepares the plug-ins, loads recordings, compiles the plan and installs the state, adding a
 * worker pool when clocked. play_run runs run_blocks on a new thread, which paces blocks to the
 * real-time deadline and collects per-block times and load sums, then turns them into a RunRecord
 * and a report row. time_without_clock renders unpaced, edit_latency times only the plan compile
 * and state build, and time_device_song times a song with one device.
 */
#include "playback/benchmark/runs.hpp"

#include <time.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fmt/format.h>

#include "devices/catalogue/kind.hpp"
#include "engine/block.hpp"
#include "engine/build_state.hpp"
#include "engine/messages.hpp"
#include "engine/read_meters.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/benchmark/report.hpp"
#include "playback/benchmark/test_songs.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/keys.hpp"
#include "plugins/processor.hpp"
#include "plugins/protocol/realtime.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::benchmark {

namespace {

using Clock = std::chrono::steady_clock;

// How long an unclocked run waits on a plug-in. A clocked run waits zero, so a slow plug-in is not
// hidden in the block times.
constexpr std::chrono::seconds offline_patience{10};
// The block that edit_latency and time_device_song use.
constexpr std::uint64_t device_block = 1024;

// The export's answers to the plan compiler, with the plug-ins waited for as
// the run's clock asks.
class RunResources final : public plan::PlanSource {
public:
    RunResources(const offline::ExportResources& inner, std::chrono::nanoseconds patience)
        : inner_(inner), patience_(patience) {}

    const devices::SampledInstrument* sampled_instrument(std::uint32_t number) const override {
        return inner_.sampled_instrument(number);
    }
    std::uint32_t recording_rate(const units::ContentHash& recording) const override {
        return inner_.recording_rate(recording);
    }
    plan::StretchMode stretch_mode(const units::ContentHash& recording) const override {
        return inner_.stretch_mode(recording);
    }
    bool is_prepared(const plan::PreparedKey& key) const override { return inner_.is_prepared(key); }
    // Builds a new blueprint on each call for the plug-in prepared for this device, carrying the
    // run's patience. A device with no prepared plug-in gets null.
    devices::SharedBlueprint plugin_kernel(model::ObjectId device) const override {
        for (const auto& plugin : inner_.plugins)
            if (plugin.device == device) return std::make_shared<processor::PluginBlueprint>(plugin.bridge, patience_);
        return nullptr;
    }
    bool plugin_ready(model::ObjectId device) const override { return inner_.plugin_ready(device); }

private:
    // A reference, so the ExportResources must outlive this object. prepare_engine keeps both on
    // its stack across the compile.
    const offline::ExportResources& inner_;
    std::chrono::nanoseconds patience_;
};

// Copies only instruments and recordings; the caller adds the prepared plug-ins.
offline::ExportResources resources_of(const PlayableSong& song) {
    offline::ExportResources resources;
    resources.instruments = song.instruments;
    resources.recordings = song.recordings;
    return resources;
}

// Outside the block loop what a message gives back may be freed where it
// is: nothing is playing then.
void apply(engine::Engine& engine, engine::EngineMessage message) {
    // The disposal is destroyed here, on the calling thread, since no block is being rendered yet.
    [[maybe_unused]] const engine::Disposal spent = engine::apply_message(engine, std::move(message));
}

void sleep_until(Clock::time_point when) {
    // The absolute wake time is steady_clock's count split into seconds and nanoseconds. For
    // example, 5250000000 ns becomes {5, 250000000}.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    timespec at{static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
    // An absolute sleep cut short by a signal sleeps the rest when repeated.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

}  // namespace

base::Result<Played, RunError> run_blocks(engine::Engine& engine, std::uint64_t block, std::uint64_t blocks,
                                          Duration deadline, const RunOptions& options) {
    // Flush-to-zero (bit 15) and denormals-are-zero (bit 6), as on the
    // studio's audio thread.
    _mm_setcsr(_mm_getcsr() | 0x8040);
    // A refused real-time request only writes its reason to stderr; the run goes on at ordinary
    // priority.
    if (const auto refused = bridge::request_realtime(block, rate)) {
        const std::string line = fmt::format("the audio thread kept its ordinary priority: {}\n", *refused);
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    }
    // Buffers of one block each, reused by every block.
    std::vector<float> left(block, 0.0f), right(block, 0.0f);
    Played played;
    played.times.reserve(blocks);
    // Starts playing from beat zero before the clock starts, so the first timed block already
    // plays.
    apply(engine, engine::message::Play{units::Rational{}.parts()});
    // Blocks since the last snapshot. Each load value is weighted by the blocks it covers, so a
    // snapshot after 3 blocks with load 0.2 adds 0.6.
    std::uint64_t since_snapshot = 0;

    played.before = cpu_snapshot(options.proc);
    // The hooks run inside the CPU snapshots, and after_blocks is called on the error return too.
    if (options.before_blocks) options.before_blocks();
    const auto start = Clock::now();
    auto next = start;
    for (std::uint64_t i = 0; i < blocks; ++i) {
        const auto t0 = Clock::now();
        if (auto done = engine::process_block(engine, left, right); !done) {
            if (options.after_blocks) options.after_blocks();
            return base::fail(RunError::render(engine_error_form(done.error())));
        }
        ++since_snapshot;
        if (const engine::MeterSnapshot* snapshot = engine::read_meters(engine)) {
            // A change in the number of loads restarts every sum from zero.
            if (snapshot->loads.size() != played.sums.size()) played.sums.assign(snapshot->loads.size(), {});
            for (std::size_t k = 0; k < snapshot->loads.size(); ++k) {
                const engine::MeterReading& load = snapshot->loads[k];
                played.sums[k].identity = {load.kind, load.track, load.device};
                played.sums[k].sum += static_cast<double>(load.value) * static_cast<double>(since_snapshot);
            }
            since_snapshot = 0;
        }
        const auto now = Clock::now();
        // The timed span covers the block and reading its meters.
        played.times.push_back(std::chrono::duration_cast<Duration>(now - t0));
        // Deadlines are start plus k blocks, so a late block is followed at
        // once by the next until the blocks are back on time.
        next += deadline;
        // A block that ended after its deadline skips the sleep.
        if (now < next) sleep_until(next);
    }
    if (options.after_blocks) options.after_blocks();
    played.after = cpu_snapshot(options.proc);
    return played;
}

PlayableSong playable(const versioning::History& history, std::optional<exporting::PluginSetting> plugins) {
    return PlayableSong{versioning::current_project(history), std::move(plugins), {}, {}};
}

std::string engine_error_form(const engine::BlockError& error) {
    if (const auto* large = std::get_if<engine::block_error::TooLarge>(&error))
        return fmt::format("BlockTooLarge {{ frames: {}, capacity: {} }}", large->block, large->largest_block);
    return "UnequalChannels";
}

std::vector<NamedDevice> name_devices(const model::ProjectRecord& song) {
    std::vector<NamedDevice> named;
    std::vector<const model::TrackRecord*> tracks = model::tracks_in_order(song);
    // The master track is put first, under key 0.
    if (const auto master = song.tracks.find(song.master); master != song.tracks.end())
        tracks.insert(tracks.begin(), &master->second);
    for (const model::TrackRecord* track : tracks) {
        const bool master = track->id == song.master;
        const std::uint64_t key = master ? 0 : plan::track_key(track->id);
        std::uint64_t position = 0;
        for (const model::DeviceRecord* device : model::devices_on_track(song, track->id)) {
            std::string name;
            if (device->plugin) {
                name = device->plugin->name;
            } else {
                // The catalogue's name for the kind, or "device" when the number or its name is
                // unknown.
                const auto kind = devices::catalogue::kind_from_number(static_cast<std::uint8_t>(device->kind));
                const auto kind_text = kind ? devices::catalogue::kind_name(*kind) : std::nullopt;
                name = kind_text ? std::string(*kind_text) : std::string("device");
            }
            // Instruments take place 0 and do not advance the position. Effects are numbered from
            // 0 in track order, so a master with two effects gives (master_device, 0, 0) and
            // (master_device, 0, 1).
            if (device::is_instrument(*device)) {
                named.push_back({{engine::MeteredKind::instrument, key, 0}, std::move(name)});
                continue;
            }
            const auto kind = master ? engine::MeteredKind::master_device : engine::MeteredKind::track_device;
            named.push_back({{kind, key, position++}, std::move(name)});
        }
    }
    return named;
}

base::Result<PreparedEngine, RunError> prepare_engine(const PlayableSong& song, std::uint64_t block, bool clocked) {
    // A plug-in that cannot be prepared fails the whole preparation before any engine is built.
    auto plugins = exporting::prepare_plugins(song.song, song.plugins, block, nullptr);
    if (!plugins) return base::fail(std::move(plugins.error()));
    offline::ExportResources resources = resources_of(song);
    resources.plugins = *plugins;

    PreparedEngine prepared;
    prepared.engine = std::make_unique<engine::Engine>(rate, block);
    // Only a clocked run renders with a worker pool. The unclocked timing stays on one thread.
    if (clocked) {
        prepared.pool = std::make_unique<engine::WorkerPool>(engine::render_thread_count(), true);
        engine::use_pool(*prepared.engine, prepared.pool.get());
    }
    for (const auto& recording : song.recordings) {
        // Recordings without audio are skipped.
        if (!recording.audio) continue;
        apply(*prepared.engine, engine::message::PutAudio{recording.audio, recording.key});
    }
    const RunResources source(resources, clocked ? std::chrono::nanoseconds::zero()
                                                 : std::chrono::nanoseconds(offline_patience));
    auto state = routing::build_engine_state(plan::compile(song.song, source), rate, block);
    apply(*prepared.engine, engine::message::InstallState{std::move(state)});
    prepared.devices = name_devices(song.song);
    prepared.plugins = std::move(*plugins);
    return prepared;
}

base::Result<RunRecord, RunError> play_run(std::string& report, const std::string& label, const PlayableSong& song,
                                           std::uint64_t block, double seconds, const RunOptions& options) {
    // A block of no frames is refused before any plug-in is prepared.
    if (block == 0) return base::fail(RunError::render("a block of no frames"));
    auto prepared = prepare_engine(song, block, true);
    if (!prepared) return base::fail(std::move(prepared.error()));
    const Duration deadline = deadline_of(block);
    const std::uint64_t blocks = block_count(seconds, block);

    std::optional<base::Result<Played, RunError>> result;
    // Joined at once: the run gets a thread of its own, so the MXCSR bits set by run_blocks stay
    // on that thread instead of the caller's.
    std::thread thread([&] { result = run_blocks(*prepared->engine, block, blocks, deadline, options); });
    thread.join();
    if (!result) return base::fail(RunError::render("the thread playing the song stopped"));
    if (!*result) return base::fail(std::move(result->error()));
    Played& played = **result;

    RunRecord record;
    record.label = label;
    record.block = block;
    record.deadline = deadline;
    record.blocks = played.times.size();
    record.device_kinds = device_kind_times(prepared->devices, played.sums, blocks, deadline);
    // The times are moved into the statistics after the device kinds, which read the sums, not the
    // times.
    const BlockStatistics statistics = block_statistics(std::move(played.times), deadline);
    record.median = statistics.median;
    record.one_in_100 = statistics.one_in_100;
    record.longest = statistics.longest;
    record.late = statistics.late;
    record.before = played.before;
    record.after = played.after;
    report += run_row(record);
    return record;
}

// Renders as fast as it can: no pacing, no meters read and no worker pool. It returns the wall
// time for all blocks.
base::Result<Duration, RunError> time_without_clock(const PlayableSong& song, std::uint64_t block, double seconds) {
    if (block == 0) return base::fail(RunError::render("a block of no frames"));
    auto prepared = prepare_engine(song, block, false);
    if (!prepared) return base::fail(std::move(prepared.error()));
    std::vector<float> left(block, 0.0f), right(block, 0.0f);
    engine::Engine& engine = *prepared->engine;
    apply(engine, engine::message::Play{units::Rational{}.parts()});
    const std::uint64_t blocks = block_count(seconds, block);
    const auto start = Clock::now();
    for (std::uint64_t i = 0; i < blocks; ++i)
        if (auto done = engine::process_block(engine, left, right); !done)
            return base::fail(RunError::render(engine::describe(done.error())));
    return std::chrono::duration_cast<Duration>(Clock::now() - start);
}

// The fastest of `tries` builds; with no tries the result is zero.
Duration edit_latency(const PlayableSong& song, int tries) {
    // Only the engine's rate and block matter to the build; nothing is
    // installed or played, and no plug-in is started.
    const engine::Engine engine(rate, device_block);
    const offline::ExportResources resources = resources_of(song);
    std::optional<Duration> best;
    for (int i = 0; i < tries; ++i) {
        const auto t0 = Clock::now();
        // Compiles straight from the export resources, with no plug-ins waited for.
        auto state = routing::build_engine_state(plan::compile(song.song, resources), rate, device_block);
        const auto taken = std::chrono::duration_cast<Duration>(Clock::now() - t0);
        // The state is freed outside the timed span, so freeing is not counted as build time.
        state.reset();
        if (!best || taken < *best) best = taken;
    }
    return best.value_or(Duration{});
}

base::Result<Duration, std::string> time_device_song(std::optional<model::DeviceKind> kind, double seconds) {
    auto song = one_device_song(kind);
    if (!song) return base::fail(std::move(song.error()));
    auto taken = time_without_clock(playable(song->history, std::nullopt), device_block, seconds);
    // Errors from building the song pass through unchanged; timing errors are turned into text by
    // debug_form.
    if (!taken) return base::fail(exporting::debug_form(taken.error()));
    return *taken;
}

}  // namespace morvalet::benchmark
