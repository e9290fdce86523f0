/*
 * Adapts the ALSA streams and device list of audio_devices to the AudioDevices table. list() keeps
 * the order of list_devices, marks the entry named default_device_name as the default input, and
 * probes each device twice to read its largest input and output channel counts. Each opened stream
 * is wrapped in a SystemStream, which owns its AudioStream, so dropping the handle stops the
 * stream's thread. No error callback is passed, so the table's streams show problems only through
 * their shared status.
 */
#include "hardware/audio_device_table.hpp"

#include <algorithm>
#include <utility>

#include "hardware/alsa_pcm.hpp"

namespace morvalet::hardware {
namespace {

class SystemStream final : public Stream {
public:
    explicit SystemStream(AudioStream stream) : stream_(std::move(stream)) {}
    std::uint32_t sample_rate() const override { return stream_.config().sample_rate; }
    std::uint16_t channels() const override { return stream_.channels(); }
    std::string device_name() const override { return stream_.device().display_name; }
    std::optional<std::uint32_t> buffer_frames() const override {
        const std::uint32_t frames = stream_.period_frames();
        // A period of 0 is reported as unknown rather than as a buffer of no frames.
        if (frames == 0) return std::nullopt;
        return frames;
    }
    const std::shared_ptr<StreamStatus>& status() const override { return stream_.status(); }

private:
    AudioStream stream_;
};

// The most channels the device records (or plays) with, or 0 when it
// cannot.
std::uint16_t channels_of(const std::string& name, Direction direction) {
    // The probe opens the device without blocking, and the Pcm closes it again when this function
    // returns. Any open failure in this direction counts as 0 channels.
    auto pcm = alsa::open_pcm(name, direction, true);
    if (!pcm) return 0;
    std::uint16_t most = 0;
    // The layer gives one configuration per channel count, so the largest channels field is the
    // most the device takes; a device with no float configuration stays at 0.
    for (const SupportedConfig& config : alsa::supported_configs(pcm->get())) most = std::max(most, config.channels);
    return most;
}

class SystemAudioDevices final : public AudioDevices {
public:
    std::expected<std::vector<ListedDevice>, DeviceError> list() override {
        auto devices = list_devices();
        if (!devices) return std::unexpected(std::move(devices).error());
        std::vector<ListedDevice> listed;
        listed.reserve(devices->size());
        for (DeviceDescription& description : *devices) {
            const bool is_default = description.name == default_device_name;
            const std::uint16_t inputs = channels_of(description.name, Direction::input);
            const std::uint16_t outputs = channels_of(description.name, Direction::output);
            // The braces follow ListedDevice's field order: description, input_channels,
            // default_input, output_channels.
            listed.push_back({std::move(description), inputs, is_default, outputs});
        }
        return listed;
    }

    std::expected<StreamHandle, DeviceError> open_output(const StreamRequest& request,
                                                         RenderCallback render) override {
        // A null error callback means poll_errors calls nothing; failures are seen only through
        // status().
        auto stream = hardware::open_output(request, std::move(render), nullptr);
        if (!stream) return std::unexpected(std::move(stream).error());
        return std::make_unique<SystemStream>(std::move(*stream));
    }

    std::expected<StreamHandle, DeviceError> open_input(const StreamRequest& request,
                                                        CaptureCallback capture) override {
        auto stream = hardware::open_input(request, std::move(capture), nullptr);
        if (!stream) return std::unexpected(std::move(stream).error());
        return std::make_unique<SystemStream>(std::move(*stream));
    }
};

}  // namespace

std::shared_ptr<AudioDevices> system_audio_devices() { return std::make_shared<SystemAudioDevices>(); }

}  // namespace morvalet::hardware
