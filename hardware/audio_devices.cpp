/*
 * Opens ALSA PCM devices and runs one thread per stream that moves period-sized blocks of
 * interleaved floats between the device and the callbacks. open_described resolves the name, reads
 * the supported configurations and chooses one. start configures the device, allocates a
 * one-period buffer and computes the latency. spawn then runs play or record on the stream's
 * thread. That thread only writes StreamStatus atomics; poll_errors turns new counts into on_error
 * calls on the owner's thread. Destroying Running stops and joins the thread before the device is
 * dropped and closed.
 */
#include "hardware/audio_devices.hpp"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "base/result.hpp"
#include "base/thread_name.hpp"
#include "hardware/alsa_pcm.hpp"

namespace morvalet::hardware {
namespace {

// How long a stream's thread waits for the device before it looks at its
// stop flag again, in milliseconds.
constexpr int wait_ms = 100;

struct Opened {
    DescribedDevice described;
    alsa::Pcm pcm;
};

std::expected<Opened, DeviceError> open_described(const std::optional<std::string>& device,
                                                  const StreamRequest& request, Direction direction) {
    DescribedDevice described;
    const std::string name = device.value_or(default_device_name);
    // The default device keeps its fixed description. Any other name starts as its own display
    // name and takes ALSA's listed description when enumeration finds it. A failed enumeration is
    // ignored, so a device missing from the hints can still open.
    if (name == default_device_name) {
        described.description = default_device();
    } else {
        described.description = {name, name};
        if (auto listed = alsa::enumerate_devices())
            for (auto& d : *listed)
                if (d.name == name) described.description = std::move(d);
    }
    // MORVALET_TRY returns early with open_pcm's error: device_gone for an unknown name, no_device
    // for the default.
    auto pcm = MORVALET_TRY(alsa::open_pcm(name, direction, true));
    described.supported = alsa::supported_configs(pcm.get());
    auto config = choose_stream_config(described.supported, request, std::nullopt);
    // A request no configuration can meet becomes an unsupported error, such as "no 200-channel
    // floating-point format".
    if (!config) return std::unexpected(unsupported(std::move(config).error()));
    described.config = *config;
    return Opened{std::move(described), std::move(pcm)};
}

}  // namespace

void record_stream_error(StreamStatus& status, const StreamError& error) {
    // The code is stored before the release or acq_rel update below. A poll_errors that acquires
    // the new count or flag therefore also sees a code at least that new.
    status.last_code.store(error.code, std::memory_order_relaxed);
    // A lost device is flagged, not counted, so error_count holds only problems the stream tried
    // to recover from.
    if (error.device_gone)
        status.device_lost.store(true, std::memory_order_release);
    else
        status.error_count.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

// The priority asked for the streams' threads: above ordinary work, below
// the system's own interrupt and timer threads.
constexpr int audio_thread_priority = 70;

// Where the user may not have real-time scheduling the thread keeps its
// normal priority; the stream works, only with less protection from load.
void ask_for_real_time_scheduling() {
    sched_param param{};
    // The clamp keeps 70 inside the range the system allows for SCHED_FIFO. The result of the call
    // is ignored, so a refusal leaves the thread at its normal priority.
    param.sched_priority = std::clamp(audio_thread_priority, sched_get_priority_min(SCHED_FIFO),
                                      sched_get_priority_max(SCHED_FIFO));
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace

struct AudioStream::Running {
    DeviceDescription device;
    StreamConfig config;
    std::uint16_t channels = 0;
    std::uint32_t period_frames = 0;
    std::shared_ptr<StreamStatus> status = std::make_shared<StreamStatus>();
    alsa::Pcm pcm;
    ChannelChunks chunks;
    std::unique_ptr<float[]> device_buffer;  // one period of interleaved frames
    RenderCallback render;
    CaptureCallback capture;
    ErrorCallback on_error;
    std::atomic<bool> stop{false};
    std::thread thread;

    Running(std::uint16_t channel_count) : channels(channel_count), chunks(channel_count) {}

    // The order matters. stop makes the loop end within about one wait_ms timeout, or after the
    // current render or read. The join comes before the drop so the thread never uses pcm at the
    // same time. snd_pcm_drop discards queued frames instead of playing them out before Pcm's
    // closer runs.
    ~Running() {
        stop.store(true, std::memory_order_release);
        if (thread.joinable()) thread.join();
        if (pcm) snd_pcm_drop(pcm.get());
    }

    // Runs on the stream's thread: atomics only, no call into the owner.
    void report(bool gone, int code) { record_stream_error(*status, StreamError{gone, code}); }

    // Seen by the owner's last `poll_errors`.
    std::uint64_t errors_reported = 0;
    bool loss_reported = false;

    // Handles a failed device call; false when the stream has to end.
    bool recover(long code) {
        const int err = static_cast<int>(code);
        // These codes mean the device is gone or its handle is unusable: the stream is marked lost
        // and ends without a recovery attempt. Other codes, such as an underrun's -EPIPE, are
        // counted, and snd_pcm_recover (silent) restarts the device. If that restart fails, the
        // stream ends.
        if (err == -ENODEV || err == -EBADFD || err == -ENOTTY) {
            report(true, err);
            return false;
        }
        report(false, err);
        return snd_pcm_recover(pcm.get(), err, 1) >= 0;
    }

    // False when the stream has to end; true on a timeout or readiness.
    bool wait() {
        // snd_pcm_wait returns 0 on a timeout, which counts as success, so the caller's loop comes
        // back to its stop check at least every wait_ms.
        const int ready = snd_pcm_wait(pcm.get(), wait_ms);
        return ready >= 0 || recover(ready);
    }

    void play() {
        base::name_this_thread("audio output");
        ask_for_real_time_scheduling();
        const std::size_t period = period_frames;
        float* buffer = device_buffer.get();
        while (!stop.load(std::memory_order_acquire)) {
            // A whole period is rendered before any of it is written; render_interleaved splits
            // the period into calls of at most chunk_frames.
            render_interleaved({buffer, period * channels}, chunks, render);
            std::size_t done = 0;
            while (done < period && !stop.load(std::memory_order_acquire)) {
                // A nonblocking write may take only part of the period, so the next write starts
                // done frames further on. With 512 frames and 2 channels, a first write of 200
                // frames leaves 312 frames starting 400 floats in.
                const snd_pcm_sframes_t n = snd_pcm_writei(pcm.get(), buffer + done * channels, period - done);
                // -EAGAIN means the device buffer is full: wait for space and then retry the same
                // frames.
                if (n == -EAGAIN) {
                    if (!wait()) return;
                } else if (n < 0) {
                    if (!recover(n)) return;
                } else {
                    done += static_cast<std::size_t>(n);
                }
            }
        }
    }

    void record() {
        base::name_this_thread("audio input");
        ask_for_real_time_scheduling();
        const std::size_t period = period_frames;
        float* buffer = device_buffer.get();
        // A capture device does not start on its own. It is started here, and again after each
        // recovery at 444, because recovery leaves it prepared but stopped.
        snd_pcm_start(pcm.get());
        while (!stop.load(std::memory_order_acquire)) {
            const snd_pcm_sframes_t n = snd_pcm_readi(pcm.get(), buffer, period);
            if (n == -EAGAIN) {
                if (!wait()) return;
            } else if (n < 0) {
                if (!recover(n)) return;
                snd_pcm_start(pcm.get());
            } else if (n > 0) {
                // Only the n frames actually read are passed on; a read of 0 frames skips the
                // callback.
                capture_interleaved({buffer, static_cast<std::size_t>(n) * channels}, chunks, capture);
            }
        }
    }
};

namespace {

std::expected<std::unique_ptr<AudioStream::Running>, DeviceError> start(const StreamRequest& request,
                                                                       Direction direction) {
    auto opened = MORVALET_TRY(open_described(request.device, request, direction));
    auto running = std::make_unique<AudioStream::Running>(request.channels);
    // configure may settle on a different rate or period than the chosen configuration. From here
    // on, the stream uses the configured values for its buffer and latency.
    const auto configured = MORVALET_TRY(alsa::configure(opened.pcm.get(), request.channels,
                                                             opened.described.config.sample_rate,
                                                             opened.described.config.buffer_size));
    running->device = std::move(opened.described.description);
    running->config = opened.described.config;
    running->period_frames = configured.period_frames;
    running->pcm = std::move(opened.pcm);
    // One period of interleaved frames, for example 480 frames × 2 channels = 960 floats,
    // allocated here so the stream's thread never allocates.
    running->device_buffer = std::make_unique<float[]>(std::size_t{configured.period_frames} * request.channels);
    // An output sample waits behind the whole device buffer; an input
    // sample is read once its period is complete.
    const std::uint64_t buffered = std::uint64_t{configured.period_frames} *
                                   (direction == Direction::output ? alsa::periods_per_buffer : 1);
    if (configured.sample_rate > 0)
        running->status->latency_ns.store(buffered * 1'000'000'000u / configured.sample_rate,
                                          std::memory_order_relaxed);
    return running;
}

// Starting a thread is the one thing here that throws.
std::expected<void, DeviceError> spawn(AudioStream::Running& running, void (AudioStream::Running::*body)()) {
    try {
        // The lambda keeps a reference to Running, which stays on the heap behind a unique_ptr
        // when AudioStream moves. The thread is joined in ~Running before that memory is freed.
        running.thread = std::thread([&running, body] { (running.*body)(); });
    } catch (const std::system_error& error) {
        return std::unexpected(system_problem(error.what()));
    }
    return {};
}

}  // namespace

std::expected<std::vector<DeviceDescription>, DeviceError> list_devices() {
    // The default device comes first; the ALSA layer leaves "default" out of its list, so it
    // appears only once.
    std::vector<DeviceDescription> devices{default_device()};
    auto listed = MORVALET_TRY(alsa::enumerate_devices());
    for (auto& device : listed) devices.push_back(std::move(device));
    return devices;
}

std::expected<DescribedDevice, DeviceError> describe_device(const std::optional<std::string>& device,
                                                            const StreamRequest& request, Direction direction) {
    auto opened = MORVALET_TRY(open_described(device, request, direction));
    return std::move(opened.described);
}

std::expected<AudioStream, DeviceError> open_output(const StreamRequest& request, RenderCallback render,
                                                    ErrorCallback on_error) {
    auto running = MORVALET_TRY(start(request, Direction::output));
    // Without a renderer the stream plays silence rather than calling nothing.
    running->render = render ? std::move(render) : [](std::span<const std::span<float>>, std::size_t) {};
    running->on_error = std::move(on_error);
    MORVALET_CHECK(spawn(*running, &AudioStream::Running::play));
    return AudioStream(std::move(running));
}

std::expected<AudioStream, DeviceError> open_input(const StreamRequest& request, CaptureCallback capture,
                                                   ErrorCallback on_error) {
    auto running = MORVALET_TRY(start(request, Direction::input));
    // Without a capture callback, the frames read are discarded.
    running->capture = capture ? std::move(capture) : [](std::span<const std::span<const float>>) {};
    running->on_error = std::move(on_error);
    MORVALET_CHECK(spawn(*running, &AudioStream::Running::record));
    return AudioStream(std::move(running));
}

AudioStream::AudioStream(std::unique_ptr<Running> running) : running_(std::move(running)) {}
AudioStream::AudioStream(AudioStream&&) noexcept = default;
AudioStream& AudioStream::operator=(AudioStream&&) noexcept = default;
AudioStream::~AudioStream() = default;

const DeviceDescription& AudioStream::device() const { return running_->device; }
const StreamConfig& AudioStream::config() const { return running_->config; }
std::uint16_t AudioStream::channels() const { return running_->channels; }
std::uint32_t AudioStream::period_frames() const { return running_->period_frames; }
const std::shared_ptr<StreamStatus>& AudioStream::status() const { return running_->status; }

// poll_errors compares the status with what it last reported. Several errors between two polls
// give one call with the newest code; for example, three underruns give one on_error(false,
// -EPIPE). A lost device is reported once for the stream's lifetime. errors_reported and
// loss_reported are plain fields, so calls must not overlap.
void AudioStream::poll_errors() {
    Running& running = *running_;
    const StreamStatus& status = *running.status;
    const std::uint64_t errors = status.error_count.load(std::memory_order_acquire);
    const bool lost = status.device_lost.load(std::memory_order_acquire);
    const int code = status.last_code.load(std::memory_order_relaxed);
    if (errors != running.errors_reported) {
        running.errors_reported = errors;
        if (running.on_error) running.on_error(StreamError{false, code});
    }
    if (lost && !running.loss_reported) {
        running.loss_reported = true;
        if (running.on_error) running.on_error(StreamError{true, code});
    }
}

}  // namespace morvalet::hardware
