/*
 * Opens a capture stream for the studio and connects it to two rings: the capture ring the
 * recorder reads, and the monitor ring the output's audio thread reads to hear the input.
 * open_with builds both rings and the real-time callback before asking the device, so the callback
 * holds the writers from the first chunk. open_input tries channel counts in turn and hands the
 * monitor reader to the output thread when the rates match. arm_input keeps the open input, its
 * monitoring flag and the engine's armed track in step with the request, using a take's input when
 * one is passed.
 */
#include "playback/audio_input.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "playback/audio_input_callback.hpp"
#include "playback/audio_output.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::audio {
namespace {

// The setting's device's input channel count, or 0 when no listed device
// matches or there is no list.
std::uint16_t listed_channels(hardware::AudioDevices& devices, const InputSetting& setting) {
    // With no device list, only the counts 2 and 1 are tried.
    auto listed = devices.list();
    if (!listed) return 0;
    for (const hardware::ListedDevice& device : *listed) {
        // With a name set, the first device of that name matches; without one, the first device
        // marked as the default input does.
        if (setting ? device.description.name == *setting : device.default_input) return device.input_channels;
    }
    return 0;
}

struct Opened {
    AudioInput input;
    MonitorReader monitor;
};

std::expected<Opened, hardware::DeviceError> open_with(hardware::AudioDevices& devices, const InputSetting& setting,
                                                       std::uint32_t rate, std::uint16_t channels) {
    Opened opened;
    // The rings hold at most two channels, so a four-channel device still gives a two-channel
    // ring.
    const auto ring_channels = static_cast<std::uint16_t>(std::min<std::uint16_t>(channels, 2));
    auto [producer, consumer] = hardware::new_input_buffer(capture_ring_frames, ring_channels);
    auto [writer, reader] = ring::make_ring<StereoFrame>(monitor_ring_frames);
    opened.monitor = std::move(reader);
    // The callback shares the input's capturing and monitoring flags, so the studio starts and
    // stops recording and monitoring by storing to them.
    auto callback = std::make_shared<InputCallback>(
        InputCallback{std::move(producer), opened.input.capturing, std::move(writer), opened.input.monitoring});
    hardware::CaptureCallback capture = [callback = std::move(callback)](
                                            std::span<const std::span<const float>> captured) { (*callback)(captured); };
    // The output's rate is asked for, but the device may open at another; open_input checks the
    // rate it got.
    auto stream = devices.open_input({setting, std::nullopt, rate, channels}, std::move(capture));
    if (!stream) return std::unexpected(std::move(stream).error());
    opened.input.stream = std::move(*stream);
    // The capture consumer and channel count are set only once the stream is open; on failure the
    // rings go away with this attempt.
    opened.input.capture.emplace(std::move(consumer));
    opened.input.channels = ring_channels;
    return opened;
}

}  // namespace

std::expected<std::optional<AudioInput>, std::string> open_input(Playback& playback, const InputSetting& setting) {
    // Having no device table or no output is not an error; the result is an empty optional.
    if (!playback.devices || !playback.output) return std::nullopt;
    const std::uint32_t rate = playback.output->stream->sample_rate();
    // For example, a device listed with 4 channels gives {2, 1, 4}, while one listed with 2 gives
    // {2, 1, 2}, and the repeated 2 is skipped below.
    std::vector<std::uint16_t> counts{2, 1};
    if (const std::uint16_t own = listed_channels(*playback.devices, setting); own != 0) counts.push_back(own);
    std::optional<Opened> opened;
    std::string refusal;
    for (std::size_t i = 0; i < counts.size() && !opened; ++i) {
        // A count already refused is not asked again.
        if (std::find(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(i), counts[i]) !=
            counts.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        auto attempt = open_with(*playback.devices, setting, rate, counts[i]);
        if (attempt) {
            opened.emplace(std::move(*attempt));
        } else if (attempt.error().kind == hardware::DeviceErrorKind::unsupported) {
            refusal = std::move(attempt.error().detail);
        } else {
            return std::unexpected(fmt::format("the input could not open: {}", hardware::describe(attempt.error())));
        }
    }
    if (!opened) return std::unexpected(fmt::format("the input could not open: {}", refusal));

    // The monitor is heard only at the output's rate; otherwise its reader
    // is dropped here and the input serves takes alone.
    playback.monitoring_ready = opened->input.stream->sample_rate() == rate &&
                                playback.output->monitor_producer.try_push(std::move(opened->monitor));
    return std::optional<AudioInput>(std::move(opened->input));
}

std::vector<std::string> arm_input(Playback& playback, const ArmRequest& request, AudioInput* take_input,
                                   const InputSetting& setting) {
    std::vector<std::string> texts;
    const bool wanted = playback.output && request.armed;
    // An open studio input or a take's input is used as it is; a failed open adds its text and
    // leaves playback.input empty.
    if (wanted && !take_input && !playback.input) {
        auto opened = open_input(playback, setting);
        if (!opened)
            texts.push_back(std::move(opened).error());
        else if (*opened)
            playback.input = std::move(**opened);
        // The rate warning comes only from the call that opened the input, because later calls
        // find playback.input set and skip this block.
        if (playback.input && !playback.monitoring_ready)
            texts.emplace_back("the input runs at another rate than the output and cannot be heard while armed");
    }
    AudioInput* input = take_input ? take_input : (playback.input ? &*playback.input : nullptr);
    // Otherwise the engine is told that no track is armed, with key 0.
    if (wanted && playback.monitoring_ready && input) {
        input->monitoring->store(true, std::memory_order_release);
        send_message(playback, engine::message::ArmTrack{true, plan::track_key(request.track)});
    } else {
        if (input) input->monitoring->store(false, std::memory_order_release);
        send_message(playback, engine::message::ArmTrack{false, 0});
    }
    // Only the studio's own input is closed; a take's input passed in stays open and only stops
    // being monitored.
    if (!wanted) playback.input.reset();
    return texts;
}

}  // namespace morvalet::audio
