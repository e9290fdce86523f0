#pragma once
// The table of audio operations the studio's playback reaches sound cards
// through: the device list, an output stream and an input stream. The
// system's own table runs the ALSA streams of audio_devices.hpp; tests put
// the scriptable one of fake_audio_devices.hpp in its place.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hardware/audio_devices.hpp"

namespace morvalet::hardware {

// One entry of the device list as the input side needs it.
struct ListedDevice {
    DeviceDescription description;
    std::uint16_t input_channels = 0;  // 0: the device records nothing
    bool default_input = false;        // the device an input opens without a setting
    std::uint16_t output_channels = 0;  // 0: the device plays nothing
    friend bool operator==(const ListedDevice&, const ListedDevice&) = default;
};

// A running stream. Dropping it stops its callback; the callback object is
// destroyed on the thread that drops the stream.
class Stream {
public:
    virtual ~Stream() = default;
    // The rate the stream actually runs at, which may differ from the one
    // asked for when the device cannot run at that one.
    virtual std::uint32_t sample_rate() const = 0;
    virtual std::uint16_t channels() const = 0;
    // The name of the device the stream runs on, as the device list shows it.
    virtual std::string device_name() const = 0;
    // The frames the device moves at a time, when it tells.
    virtual std::optional<std::uint32_t> buffer_frames() const = 0;
    // Failure flag and reported latency, shared with the stream's thread.
    virtual const std::shared_ptr<StreamStatus>& status() const = 0;
};
using StreamHandle = std::unique_ptr<Stream>;

class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    virtual std::expected<std::vector<ListedDevice>, DeviceError> list() = 0;
    virtual std::expected<StreamHandle, DeviceError> open_output(const StreamRequest& request,
                                                                 RenderCallback render) = 0;
    virtual std::expected<StreamHandle, DeviceError> open_input(const StreamRequest& request,
                                                                CaptureCallback capture) = 0;
    // Whether opening or closing a stream may wait on something outside the
    // program (a sound server, a driver, a pipe with nobody at its end):
    // such streams are opened and closed off the studio's thread.
    virtual bool may_wait() const { return true; }
};

// The table over the system's ALSA devices.
std::shared_ptr<AudioDevices> system_audio_devices();

}  // namespace morvalet::hardware
