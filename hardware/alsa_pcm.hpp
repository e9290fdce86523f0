#pragma once
// The thin layer over ALSA PCM devices: what a device offers for 32-bit
// float samples, and opening it configured for one stream. Only this layer
// and the stream code beside it include ALSA's headers.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hardware/device_description.hpp"
#include "hardware/device_error.hpp"
#include "hardware/stream_config.hpp"

typedef struct _snd_pcm snd_pcm_t;

namespace morvalet::hardware {


namespace alsa {

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const;
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

// The devices ALSA's name hints list, in their order, without "default".
std::expected<std::vector<DeviceDescription>, DeviceError> enumerate_devices();

// Opens `name` for `direction`. A device ALSA does not know fails with
// `device_gone` (or `no_device` for the default device).
std::expected<Pcm, DeviceError> open_pcm(const std::string& name, Direction direction, bool nonblocking);

// The configurations of an open device for interleaved 32-bit float
// samples, one per channel count. ALSA has no default rate of its own.
std::vector<SupportedConfig> supported_configs(snd_pcm_t* pcm);

// Frames per period when the request leaves it to the layer.
inline constexpr std::uint32_t default_period_frames = 512;
inline constexpr std::uint32_t periods_per_buffer = 3;

struct Configured {
    std::uint32_t sample_rate = 0;
    std::uint32_t period_frames = 0;
};

// Sets up an open device for interleaved float frames of `channels`
// channels at `sample_rate`, with `period_frames` per period (or the
// layer's default), and prepares it.
std::expected<Configured, DeviceError> configure(snd_pcm_t* pcm, std::uint16_t channels, std::uint32_t sample_rate,
                                                 std::optional<std::uint32_t> period_frames);

// ALSA's text for a negative error code.
std::string error_text(int code);

}  // namespace alsa
}  // namespace morvalet::hardware
