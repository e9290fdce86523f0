/*
 * Loads one instrument's recordings on a job thread. load_job reads and checks the manifest and
 * orders its files with loading_order so the middle layer comes first. run_workers then starts the
 * requested number of threads, or default_workers when none is given; each thread claims the next
 * index of that order through a shared atomic counter. Each worker reads, decodes and converts one
 * file with load_file, then records it under InstrumentLoadState's lock, sending the sample and,
 * when due, a freshly built instrument to the playback and the progress to the library. spawn_job
 * runs load_job on a detached thread registered as a cancellable process.
 */
#include "playback/instrument_loading.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "base/system_error_text.hpp"
#include "base/thread_name.hpp"
#include "base/unique_fd.hpp"
#include "base/utf8.hpp"
#include "document/whole_file.hpp"
#include "formats/audio/decode.hpp"
#include "playback/instrument_install.hpp"

namespace morvalet::instruments {

namespace fs = std::filesystem;

namespace {

using base::system_error_text;

// Shared by every job in the program. fetch_add in next_sample_id hands each caller a distinct
// value, the first being 2^63 itself.
std::atomic<devices::SampleId> sample_ids{devices::SampleId{1} << 63};

// A sample file whole. No valid bundle holds a larger file than a bundle
// may be, so that bounds what is read; a pipe or device is refused without
// waiting on it.
base::Result<std::vector<std::uint8_t>, std::string> read_sample_file(const fs::path& path) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; the type checks below then
    // refuse it. O_CLOEXEC keeps the descriptor out of child processes.
    base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return base::fail(system_error_text(errno));
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0) return base::fail(system_error_text(errno));
    // Directories get EISDIR and every other non-regular kind gets EINVAL, so the failure text
    // names the cause.
    if (S_ISDIR(info.st_mode)) return base::fail(system_error_text(EISDIR));
    if (!S_ISREG(info.st_mode)) return base::fail(system_error_text(EINVAL));
    // Checked before allocating, so the vector below never grows past max_bundle_bytes.
    if (static_cast<std::uint64_t>(info.st_size) > max_bundle_bytes) return base::fail(system_error_text(EFBIG));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        // Example, with the bound well above it: a 100000-byte file fills the buffer exactly, so
        // it grows to 165536, the next read returns 0, and the final resize trims it back to
        // 100000. A file that is still growing is read in 64 KiB steps until max_bundle_bytes,
        // where the loop stops without reading further. A size of 0 goes through the same growth
        // step.
        if (filled == bytes.size()) {
            // The file may have grown since it was measured; read on until
            // its end, within the bound.
            if (bytes.size() >= max_bundle_bytes) break;
            bytes.resize(std::min<std::size_t>(bytes.size() + 65536, max_bundle_bytes));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A read interrupted by a signal is retried rather than failing the file.
            if (errno == EINTR) continue;
            return base::fail(system_error_text(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // Drops the unused tail added by the last growth step.
    bytes.resize(filled);
    return bytes;
}

// Reads, decodes and converts one file; the failure is the file's line.
base::Result<devices::SampleData, std::string> load_file(const fs::path& instrument_folder, const std::string& name) {
    auto bytes = read_sample_file(instrument_folder / fs::path(name));
    // Every failure is prefixed with the file name, as in "L2/0.wav: ...". record keeps it as
    // first_error when it is the first one recorded.
    if (!bytes) return base::fail(fmt::format("{}: {}", name, bytes.error()));
    // The bytes move into the decoder. The hint is a view into name, which outlives the call.
    auto decoded = decode::decode_audio(std::move(*bytes), extension_hint(name));
    if (!decoded) return base::fail(fmt::format("{}: {}", name, decode::describe(decoded.error())));
    // Only the decoded rate and channels are used. The conversion can still fail on the channel
    // layout.
    auto data = int16_sample_data(decoded->sample_rate, decoded->channels);
    if (!data) return base::fail(fmt::format("{}: {}", name, playback::describe(data.error())));
    return std::move(*data);
}

// Called from record with the state's lock held, so library messages leave in the order files were
// recorded. A total of 0 gives progress 0. Example: 10 of 40 done sets 0.25.
void report(const WorkerInputs& inputs) {
    InstrumentLoadState& state = inputs.state;
    const float progress =
        state.total == 0 ? 0.0f : static_cast<float>(state.done) / static_cast<float>(state.total);
    if (progress >= 0.0f && progress <= 1.0f) inputs.process.set_progress(progress);
    inputs.library.send({inputs.instrument, state.loading_state()});
}

// The bookkeeping after one file, under the state's lock: counts, the
// sample handed to the playback, the instrument when due, the progress.
void record(const WorkerInputs& inputs, const std::string& name,
            base::Result<devices::SampleData, std::string> loaded) {
    InstrumentLoadState& state = inputs.state;
    // Everything below, the sends included, runs under the lock. A SamplesLoaded therefore reaches
    // the playback before any Instrument that refers to its id, and counts from different workers
    // never interleave.
    const std::lock_guard guard(state.lock);
    ++state.done;
    if (!loaded) {
        ++state.failed_files;
        // Only the first failure recorded is kept. With several workers that is the first to take
        // the lock, not necessarily the first in loading order.
        if (!state.first_error) state.first_error = std::move(loaded.error());
    } else {
        const devices::SampleId id = next_sample_id();
        // The decoded data becomes shared and const, so the message and later holders share one
        // copy.
        auto shared = std::make_shared<const devices::SampleData>(std::move(*loaded));
        inputs.playback.send(feeder::message::SamplesLoaded{std::move(shared), id});
        // Keyed by file name, so notes that share a file share this id in every instrument built
        // later.
        state.recordings[name] = id;
    }
    ++state.since_publish;
    // Files outside the middle layer never count here. The > 0 check keeps the counter from
    // wrapping.
    if (inputs.first_layer.contains(name) && state.first_layer_left > 0) --state.first_layer_left;
    // became holds on every record after the first layer is done while nothing is playable yet. If
    // every first-layer file failed, the instrument becomes playable with the first later file
    // that loads; if no file loads at all, it never does.
    const bool became = state.first_layer_left == 0 && !state.playable;
    if (became) state.playable = !state.recordings.empty();
    // Example with 40 files, 10 of them in the first layer, and one worker: instruments go out
    // after 10 records (became), after 34 (24 since the last) and at 40 (done reaches total).
    // since_publish also counts records made before the instrument is playable, but the first
    // publish resets it.
    if (state.playable && (became || state.since_publish >= 24 || state.done >= state.total)) {
        state.since_publish = 0;
        auto instrument =
            std::make_unique<devices::SampledInstrument>(build_instrument(inputs.manifest, state.recordings));
        inputs.playback.send(feeder::message::Instrument{std::move(instrument), inputs.instrument});
    }
    report(inputs);
}

unsigned default_workers() {
    const unsigned parallelism = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when the count cannot be told.
    if (parallelism == 0) return 2;
    return std::min(parallelism, most_load_workers);
}

// Reads and checks the manifest; the failure is the job's text.
base::Result<formats::Manifest, std::string> read_manifest(const fs::path& instrument_folder,
                                                           const std::string& folder) {
    auto text = document::read_whole_file(instrument_folder / "manifest.json");
    if (!text) return base::fail(fmt::format("its manifest cannot be read: {}", document::describe_io_error(text.error())));
    auto manifest = validate_manifest(*text, folder, instrument_folder);
    // A manifest that can be read but fails validation gets this second text.
    if (!manifest) return base::fail(fmt::format("its manifest is damaged: {}", formats::what_is_wrong(manifest.error())));
    return std::move(*manifest);
}

// Runs the workers; false when one could not start or stopped abnormally.
bool run_workers(unsigned count, const WorkerInputs& inputs) {
    // Set by whichever thread runs into trouble, and read only after every worker has joined.
    std::atomic<bool> abnormal{false};
    // Sending the counter past the end makes the other workers stop at
    // their next file.
    auto stop_all = [&] {
        abnormal.store(true);
        // Every later fetch_add in load_worker returns at least order.size(), so each worker
        // returns after its current file.
        inputs.next_index.store(inputs.order.size());
    };
    std::vector<std::thread> workers;
    // A count of 0 still runs one worker, so the order is always processed.
    for (unsigned i = 0; i < std::max(count, 1u); ++i) {
        try {
            // The lambda holds references to inputs and stop_all. They stay valid because every
            // thread is joined below before this function returns.
            workers.emplace_back([&inputs, &stop_all] {
                try {
                    load_worker(inputs);
                } catch (...) {
                    stop_all();
                }
            });
        } catch (const std::system_error&) {
            stop_all();
            break;
        }
    }
    // Joining every worker, even after a failure, keeps the load_job locals that WorkerInputs
    // refers to alive for as long as any worker uses them.
    for (std::thread& worker : workers) worker.join();
    return !abnormal.load();
}

}  // namespace

// Returns the value before the increment, so the first call in a program yields exactly 2^63.
devices::SampleId next_sample_id() { return sample_ids.fetch_add(1); }

processes::ProcessLabel job_name(processes::ProcessLabel label, std::uint32_t instrument) {
    label.arguments.emplace_back("instrument", std::to_string(instrument));
    return label;
}

// Example: 4 layers give 2, 5 give 2, and 1 gives 0; an empty list also gives 0.
std::size_t first_layer_index(const formats::Manifest& manifest) { return manifest.layers.size() / 2; }

std::vector<std::string> loading_order(const formats::Manifest& manifest) {
    const std::size_t count = manifest.layers.size();
    const std::size_t first = first_layer_index(manifest);
    std::vector<std::size_t> layers(count);
    for (std::size_t i = 0; i < count; ++i) layers[i] = i;
    auto distance = [&](std::size_t layer) { return layer > first ? layer - first : first - layer; };
    // Nearer layers come first, and at equal distance the higher index wins. Example with 4 layers
    // and first layer 2: distances 2, 1, 0, 1 give the order 2, 3, 1, 0.
    std::stable_sort(layers.begin(), layers.end(), [&](std::size_t a, std::size_t b) {
        if (distance(a) != distance(b)) return distance(a) < distance(b);
        return a > b;
    });

    std::vector<std::string> order;
    // Holds views into the manifest's own strings, which outlive this function, so each file is
    // kept only at its first place.
    std::set<std::string_view> taken;
    auto take = [&](const std::string& file) {
        if (taken.contains(file)) return;
        taken.insert(file);
        order.push_back(file);
    };
    auto take_layer = [&](std::size_t layer) {
        for (const formats::ManifestNote& note : manifest.notes)
            if (note.layer == layer) take(note.file);
    };
    // An empty layer list skips straight to the releases.
    if (!layers.empty()) take_layer(layers.front());
    for (const formats::ManifestRelease& release : manifest.releases) take(release.file);
    for (const std::string& file : manifest.pedal_down) take(file);
    for (const std::string& file : manifest.pedal_up) take(file);
    for (std::size_t i = 1; i < layers.size(); ++i) take_layer(layers[i]);
    // A manifest's notes name layers that exist; a note past the list still
    // gets its file read, so nothing it names is silently skipped.
    for (const formats::ManifestNote& note : manifest.notes) take(note.file);
    return order;
}

// The set holds each file once, matching record, which lowers first_layer_left once per recorded
// name.
std::set<std::string, std::less<>> first_layer_files(const formats::Manifest& manifest) {
    std::set<std::string, std::less<>> files;
    const std::size_t first = first_layer_index(manifest);
    for (const formats::ManifestNote& note : manifest.notes)
        if (note.layer == first) files.insert(note.file);
    return files;
}

std::int16_t int16_sample(float value) {
    // NaN and both infinities become silence rather than clipping.
    if (!std::isfinite(value)) return 0;
    // std::round rounds half away from zero. 0.5 gives 16383.5 and then 16384, and -1 gives
    // -32767, so -32768 is never produced.
    const double scaled = std::round(static_cast<double>(std::clamp(value, -1.0f, 1.0f)) * 32767.0);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

base::Result<devices::SampleData, playback::ChannelLayoutError> int16_sample_data(
    std::uint32_t rate, const std::vector<std::vector<float>>& channels) {
    using playback::ChannelLayoutError;
    // Only mono and stereo are accepted, and stereo channels must have equal lengths. A mono
    // channel may be empty.
    if (channels.empty()) return base::fail(ChannelLayoutError::NoChannels);
    if (channels.size() > 2) return base::fail(ChannelLayoutError::TooManyChannels);
    if (channels.size() == 2 && channels[0].size() != channels[1].size())
        return base::fail(ChannelLayoutError::UnequalChannels);
    devices::SampleData data;
    data.format = devices::SampleFormat::int16;
    data.frames = channels[0].size();
    data.rate = rate;
    data.int16_channels.reserve(channels.size());
    for (const std::vector<float>& channel : channels) {
        std::vector<std::int16_t>& converted = data.int16_channels.emplace_back(channel.size());
        std::transform(channel.begin(), channel.end(), converted.begin(), int16_sample);
    }
    return data;
}

std::optional<std::string_view> extension_hint(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // ".." would otherwise yield an empty extension, because its last dot is not at position 0.
    if (last == "..") return std::nullopt;
    const std::size_t dot = last.rfind('.');
    // No dot, or a leading dot as in ".hidden" or ".", gives no hint. A trailing dot as in "C4."
    // gives an empty one.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view extension = last.substr(dot + 1);
    if (!base::is_valid_utf8(extension)) return std::nullopt;
    // The view points into name and is valid only while name's characters live.
    return extension;
}

LoadingState InstrumentLoadState::loading_state() const {
    // The failed state is sent by load_job directly when the manifest cannot be used.
    return {.done = done, .total = total, .failed_files = failed_files, .playable = playable, .failed = false};
}

void load_worker(const WorkerInputs& inputs) {
    for (;;) {
        // Checked before claiming an index, so a job stopped before it starts reads no file.
        if (inputs.process.asked_to_stop()) return;
        // fetch_add hands each index to exactly one worker. Indices past the end, including those
        // after stop_all, end the worker.
        const std::uint64_t index = inputs.next_index.fetch_add(1);
        if (index >= inputs.order.size()) return;
        const std::string& name = inputs.order[index];
        // A claimed file is always loaded and recorded in full. A stop request takes effect only
        // between files.
        record(inputs, name, load_file(inputs.instrument_folder, name));
        if (inputs.process.asked_to_stop()) return;
    }
}

void load_job(LoadRequest request, ring::Sender<LoadResult> result, std::shared_ptr<processes::Process> process) {
    const fs::path instrument_folder = request.instruments_folder / fs::path(request.folder);
    auto manifest = read_manifest(instrument_folder, request.folder);
    if (!manifest) {
        // The library learns of the failure, the starter gets the text, and the process ends with
        // it as its outcome. No worker starts.
        request.library.send({request.instrument, LoadingState{.failed = true}});
        result.send(base::fail(manifest.error()));
        process->finish(manifest.error());
        return;
    }

    const std::vector<std::string> order = loading_order(*manifest);
    const std::set<std::string, std::less<>> first_layer = first_layer_files(*manifest);
    InstrumentLoadState state;
    // total counts distinct files, so notes that share a file add only one. first_layer_left uses
    // the same deduplication.
    state.total = order.size();
    state.first_layer_left = first_layer.size();
    // This initial state, with done at 0, goes out before any worker starts. An empty order sends
    // only this one.
    request.library.send({request.instrument, state.loading_state()});

    std::atomic<std::uint64_t> next_index{0};
    // Every field refers to a local of this function, to request or to process. run_workers joins
    // all workers before returning, so none outlive them.
    const WorkerInputs inputs{.order = order,
                              .next_index = next_index,
                              .instrument_folder = instrument_folder,
                              .state = state,
                              .first_layer = first_layer,
                              .manifest = *manifest,
                              .instrument = request.instrument,
                              .playback = request.playback,
                              .library = request.library,
                              .process = *process};
    if (!run_workers(request.workers.value_or(default_workers()), inputs)) {
        // No result: the starter sees the channel close. The process still
        // ends, so nothing waits on it for ever.
        process->finish(std::string(stopped_unexpectedly));
        return;
    }
    // Workers are joined, so first_error can be moved without the lock. The result is a success
    // carrying the first file problem, if any, even when the job was cancelled.
    result.send(LoadResult(std::move(state.first_error)));
    if (process->asked_to_stop())
        process->finish_cancelled();
    else
        process->finish(std::nullopt);
}

LoadJob spawn_job(const std::shared_ptr<processes::ProcessList>& processes, processes::ProcessLabel label,
                  LoadRequest request) {
    // Copied before label is moved into the process list.
    const std::string thread_name = label.message;
    auto started = processes::ProcessList::start(processes, std::move(label),
                                                 processes::ProcessFlags{.listed = true, .cancellable = true});
    auto [sender, receiver] = ring::make_channel<LoadResult>();
    LoadJob job{std::move(receiver), started.process, started.id};
    // The thread gets its own sender; this one stays to tell a failed start.
    auto body = [thread_name, request = std::move(request), result = sender, process = started.process]() mutable {
        base::name_this_thread(thread_name);
        try {
            load_job(std::move(request), std::move(result), process);
        } catch (...) {
            process->finish(std::string(stopped_unexpectedly));
        }
    };
    try {
        std::thread(std::move(body)).detach();
    } catch (const std::system_error& error) {
        std::string text = fmt::format("no thread to run it on: {}", error.code().message());
        sender.send(base::fail(text));
        started.process->finish(std::move(text));
    }
    return job;
}

}  // namespace morvalet::instruments
