#pragma once
// Loading one installed sampled instrument into memory for the playback:
// its manifest checked, its recordings read in an order that makes the
// instrument playable early, decoded on several workers and handed to the
// playback as they arrive, with the progress told to the library.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "devices/sample_data.hpp"
#include "formats/instruments/manifest.hpp"
#include "platform/ring/channel.hpp"
#include "playback/feeder_message.hpp"
#include "playback/instrument_builder.hpp"
#include "playback/instrument_records.hpp"
#include "playback/sample_buffer.hpp"
#include "processes/process_list.hpp"

namespace morvalet::instruments {

using PlaybackSender = ring::Sender<feeder::FeederMessage>;
using LibrarySender = ring::Sender<InstrumentLoadProgress>;

// Success with the first file problem as its note, or the failure's text.
using LoadResult = base::Result<std::optional<std::string>, std::string>;

inline constexpr unsigned most_load_workers = 8;

// The text of a job that ended in a way it could not report.
inline constexpr std::string_view stopped_unexpectedly = "it stopped unexpectedly";

struct LoadRequest {
    std::filesystem::path instruments_folder;
    std::string folder;  // the instrument's folder name in the instruments folder
    std::uint32_t instrument = 0;
    PlaybackSender playback;
    LibrarySender library;
    // None: the machine's parallelism, at most 8, or 2 when it cannot be told.
    std::optional<unsigned> workers;
};

// A started job as its starter keeps it.
struct LoadJob {
    ring::Receiver<LoadResult> result;
    std::shared_ptr<processes::Process> process;
    std::uint64_t id = 0;
};

// The next id of the one process-wide counter of instrument samples, which
// starts at 2^63 so these ids never meet those of recordings.
devices::SampleId next_sample_id();

// `label` with the argument "instrument" set to the number in decimal.
processes::ProcessLabel job_name(processes::ProcessLabel label, std::uint32_t instrument);

// The layer that loads first: the middle one (index layers / 2).
std::size_t first_layer_index(const formats::Manifest& manifest);

// Every file the manifest names, once, at its first place: the first
// layer's notes, the releases, pedal down, pedal up, then the other layers'
// notes, the layers nearest the first one first (the higher at a tie).
std::vector<std::string> loading_order(const formats::Manifest& manifest);

// The distinct files of the first layer's notes.
std::set<std::string, std::less<>> first_layer_files(const formats::Manifest& manifest);

// A decoded sample as the instrument keeps it: non-finite values 0, others
// clamped to -1..1, times 32767, rounded half away from zero.
std::int16_t int16_sample(float value);

// One or two channels of equal length as 16-bit sample data.
base::Result<devices::SampleData, playback::ChannelLayoutError> int16_sample_data(
    std::uint32_t rate, const std::vector<std::vector<float>>& channels);

// The format hint of a file name: the text after the last "." of its last
// component, when that dot is not the component's first character.
std::optional<std::string_view> extension_hint(std::string_view name);

// The record a job's workers share, under `lock`.
struct InstrumentLoadState {
    std::mutex lock;
    std::optional<std::string> first_error;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    std::uint64_t failed_files = 0;
    bool playable = false;
    LoadedFiles recordings;
    std::uint64_t since_publish = 0;
    std::uint64_t first_layer_left = 0;

    LoadingState loading_state() const;
};

// What every worker of one job is lent; the job's thread owns it all and
// outlives its workers.
struct WorkerInputs {
    const std::vector<std::string>& order;
    std::atomic<std::uint64_t>& next_index;
    const std::filesystem::path& instrument_folder;
    InstrumentLoadState& state;
    const std::set<std::string, std::less<>>& first_layer;
    const formats::Manifest& manifest;
    std::uint32_t instrument = 0;
    const PlaybackSender& playback;
    const LibrarySender& library;
    processes::Process& process;
};

// Takes files until the list is exhausted or the process is asked to stop.
void load_worker(const WorkerInputs& inputs);

// The body of the job's thread: sends exactly one result and ends the
// process, except when a worker could not start or stopped abnormally:
// then it sends nothing, and the starter sees the channel close.
void load_job(LoadRequest request, ring::Sender<LoadResult> result, std::shared_ptr<processes::Process> process);

// Registers the process (listed, cancellable) and starts the job on a
// detached thread named after the label's message id. Never fails: a
// thread that cannot start is told on the result channel.
LoadJob spawn_job(const std::shared_ptr<processes::ProcessList>& processes, processes::ProcessLabel label,
                  LoadRequest request);

}  // namespace morvalet::instruments
