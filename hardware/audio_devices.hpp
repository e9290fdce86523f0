#pragma once
// Sound cards: the device list, describing a device for a stream, and
// output and input streams whose callbacks run on threads of their own
// ("audio output", "audio input").
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hardware/channel_chunks.hpp"
#include "hardware/device_description.hpp"
#include "hardware/device_error.hpp"
#include "hardware/stream_config.hpp"

namespace morvalet::hardware {


// A problem the device reported while a stream ran.
struct StreamError {
    bool device_gone = false;  // the device went away; the stream has stopped
    int code = 0;              // ALSA's negative error code
};
using ErrorCallback = std::function<void(const StreamError&)>;

// Shared by a stream and its owner, who polls it.
struct StreamStatus {
    std::atomic<std::uint64_t> error_count{0};
    std::atomic<bool> device_lost{false};
    std::atomic<int> last_code{0};  // ALSA's code of the newest problem
    // How long a sample takes between the callback and the device's
    // connector (output) or between the connector and the callback (input),
    // as far as the device's buffering tells; 0 when unknown.
    std::atomic<std::uint64_t> latency_ns{0};
};

// Marks the device lost when it went away, otherwise counts one error.
void record_stream_error(StreamStatus& status, const StreamError& error);

// The default device first, then the devices ALSA lists.
std::expected<std::vector<DeviceDescription>, DeviceError> list_devices();

struct DescribedDevice {
    DeviceDescription description;
    StreamConfig config;
    std::vector<SupportedConfig> supported;
};

// `device`: a device name, or none for the system default.
std::expected<DescribedDevice, DeviceError> describe_device(const std::optional<std::string>& device,
                                                            const StreamRequest& request, Direction direction);

// A running stream; dropping it stops the stream and joins its thread.
class AudioStream {
public:
    struct Running;
    explicit AudioStream(std::unique_ptr<Running> running);
    AudioStream(AudioStream&&) noexcept;
    AudioStream& operator=(AudioStream&&) noexcept;
    ~AudioStream();

    const DeviceDescription& device() const;
    const StreamConfig& config() const;
    std::uint16_t channels() const;
    // Frames the device moves per period; callbacks see at most
    // `chunk_frames` of them at a time.
    std::uint32_t period_frames() const;
    const std::shared_ptr<StreamStatus>& status() const;

    // Calls the stream's `on_error` on the calling thread for what the stream
    // reported since the last call: once for new errors, once when the device
    // went away. The stream's own thread only updates the status, so nothing
    // of the owner's runs on the audio thread.
    void poll_errors();

private:
    std::unique_ptr<Running> running_;
};

// Both streams only update the stream's status; `on_error` is called from
// `AudioStream::poll_errors`. Each stream's thread asks for real-time
// scheduling and goes on at its normal priority where that is refused.
std::expected<AudioStream, DeviceError> open_output(const StreamRequest& request, RenderCallback render,
                                                    ErrorCallback on_error);
std::expected<AudioStream, DeviceError> open_input(const StreamRequest& request, CaptureCallback capture,
                                                   ErrorCallback on_error);

}  // namespace morvalet::hardware
