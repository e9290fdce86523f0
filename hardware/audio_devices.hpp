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

private:
    std::unique_ptr<Running> running_;
};

// Both streams update the stream's status before calling `on_error`.
std::expected<AudioStream, DeviceError> open_output(const StreamRequest& request, RenderCallback render,
                                                    ErrorCallback on_error);
std::expected<AudioStream, DeviceError> open_input(const StreamRequest& request, CaptureCallback capture,
                                                   ErrorCallback on_error);

}  // namespace morvalet::hardware
