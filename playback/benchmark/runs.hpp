#pragma once
// Playing a song for the benchmark: clocked, each block against its
// deadline as the studio's audio output plays it; without a clock, as fast
// as one core allows; and the time an edit needs to reach the engine.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "engine/block.hpp"
#include "engine/engine.hpp"
#include "model/records.hpp"
#include "playback/benchmark/records.hpp"
#include "playback/benchmark/statistics.hpp"
#include "playback/export_error.hpp"
#include "playback/offline_render.hpp"
#include "versioning/history.hpp"

namespace morvalet::benchmark {

using RunError = exporting::ExportError;

struct PlayableSong {
    model::ProjectRecord song;
    std::optional<exporting::PluginSetting> plugins;  // none: plug-ins cannot be run here
    std::vector<offline::LoadedRecording> recordings;
    std::vector<offline::LoadedInstrument> instruments;
};

// A copy of the song of the history's line of work; a test song has no
// store folder, recordings or sampled instruments.
PlayableSong playable(const versioning::History& history, std::optional<exporting::PluginSetting> plugins);

struct PreparedEngine {
    // Before the engine, which renders with it, so that it stops after.
    std::unique_ptr<engine::WorkerPool> pool;
    std::unique_ptr<engine::Engine> engine;
    std::vector<NamedDevice> devices;  // for naming the engine's loads
    std::vector<exporting::StartedPlugin> plugins;
};

// `clocked`: plug-ins are waited for as live playback waits (not at all),
// else as an offline render does; and the engine renders on the threads the
// studio's output starts (engine::render_thread_count, at real-time
// priority where granted), else on one.
base::Result<PreparedEngine, RunError> prepare_engine(const PlayableSong& song, std::uint64_t block, bool clocked);

// Every device of the song under the identity its load has in the engine's
// meter snapshot, named by its kind or, for a plug-in, by its name.
std::vector<NamedDevice> name_devices(const model::ProjectRecord& song);

// The debugging form of the engine's refusal of a block.
std::string engine_error_form(const engine::BlockError& error);

struct RunOptions {
    std::filesystem::path proc = "/proc";  // where processor times are read
    // For tests: called on the run thread right before the block loop and
    // right after it (the CPU snapshots outside), to arm and read an
    // allocation counter.
    void (*before_blocks)() = nullptr;
    void (*after_blocks)() = nullptr;
};

// What the block loop gives back: the block times, the device sums and the
// two CPU snapshots around it.
struct Played {
    std::vector<Duration> times;
    std::vector<DeviceSum> sums;
    CpuSnapshot before;
    CpuSnapshot after;
};

// The block loop of a clocked run, on the calling thread: `blocks` blocks,
// each followed by a sleep until its absolute deadline (start plus k
// deadlines; a zero deadline never sleeps).
base::Result<Played, RunError> run_blocks(engine::Engine& engine, std::uint64_t block, std::uint64_t blocks,
                                          Duration deadline, const RunOptions& options = {});

// One clocked run on a thread of its own; its row goes onto `report`.
base::Result<RunRecord, RunError> play_run(std::string& report, const std::string& label, const PlayableSong& song,
                                           std::uint64_t block, double seconds, const RunOptions& options = {});

// The work of a block: the song on one thread with no clock.
base::Result<Duration, RunError> time_without_clock(const PlayableSong& song, std::uint64_t block, double seconds);

// The shortest of `tries` plan compiles and engine builds of the song.
Duration edit_latency(const PlayableSong& song, int tries);

// The one-device song rendered `seconds` (ten in the report) in blocks of
// 1024 frames.
base::Result<Duration, std::string> time_device_song(std::optional<model::DeviceKind> kind, double seconds = 10);

}  // namespace morvalet::benchmark
