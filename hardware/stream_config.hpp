#pragma once
// What a stream asks of a device, what a device offers, and the choice
// between them.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

namespace morvalet::hardware {

enum class Direction : std::uint8_t { output, input };

// A range of frames, both ends included.
struct FrameRange {
    std::uint32_t lowest = 0;
    std::uint32_t highest = 0;
    friend bool operator==(const FrameRange&, const FrameRange&) = default;
};

// One way a device can run with 32-bit float samples.
struct SupportedConfig {
    std::uint16_t channels = 0;
    std::uint32_t lowest_rate = 0;
    std::uint32_t highest_rate = 0;
    std::optional<FrameRange> buffer_sizes;  // frames per callback
    friend bool operator==(const SupportedConfig&, const SupportedConfig&) = default;
};

struct StreamRequest {
    std::optional<std::string> device;        // none: the system default
    std::optional<std::uint32_t> buffer_size;  // frames per callback; none: the layer's default
    std::uint32_t preferred_sample_rate = 0;   // 0: no preference
    std::uint16_t channels = 2;
};

struct StreamConfig {
    std::size_t supported_index = 0;  // into the supported configurations
    std::uint32_t sample_rate = 0;
    std::optional<std::uint32_t> buffer_size;  // none: the layer's default
    friend bool operator==(const StreamConfig&, const StreamConfig&) = default;
};

// Picks the configuration, rate and buffer size for `request`; gives the
// reason when the device cannot run that way. `default_rate` is the
// device's own default rate when the layer knows one.
std::expected<StreamConfig, std::string> choose_stream_config(std::span<const SupportedConfig> supported,
                                                              const StreamRequest& request,
                                                              std::optional<std::uint32_t> default_rate);

}  // namespace morvalet::hardware
