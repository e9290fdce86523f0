#pragma once
// A device table that tests script: what it lists, which channel counts it
// refuses, the rate each opening runs at and which opening fails. Its
// streams run nothing by themselves; the test calls their callbacks.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "hardware/audio_device_table.hpp"

namespace morvalet::hardware {

// One opened stream, shared by the stream and the table so that the test
// can reach it after the stream moved away.
struct FakeStreamState {
    FakeStreamState(Direction direction, StreamRequest request, std::uint32_t rate);

    Direction direction;
    StreamRequest request;
    std::uint32_t rate = 0;
    std::string device_name;  // the listed device's display name
    std::optional<std::uint32_t> buffer_frames;  // as the test sets it; none: the device does not tell
    std::shared_ptr<StreamStatus> status = std::make_shared<StreamStatus>();
    RenderCallback render;
    CaptureCallback capture;
    ChannelChunks chunks;
    bool open = true;  // false once the stream was dropped (its callback with it)

    // Zeroes `frames` (at most chunk_frames) of each channel, calls the
    // render callback and gives the channels as it left them.
    std::span<const std::span<float>> render_chunk(std::size_t frames);
    // Hands captured channels to the capture callback.
    void capture_chunk(std::span<const std::span<const float>> channels);
};

// Holds the openings that meet it until it is released, as a device whose
// opening waits for a sound server that does not answer.
class OpeningGate {
public:
    void release();
    void pass();  // waits until released

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

class FakeAudioDevices final : public AudioDevices {
public:
    // With a gate, every output opening waits at it, and the table says that
    // its openings may wait; without one they never do.
    std::shared_ptr<OpeningGate> output_gate;

    std::vector<ListedDevice> devices;  // what `list` gives
    std::optional<DeviceError> list_error;
    // Channel counts refused with "no {}-channel floating-point format".
    std::set<std::uint16_t> refused_output_channels;
    std::set<std::uint16_t> refused_input_channels;
    // The rate of each next opening, in turn; once used up a stream runs at
    // the rate asked for (48000 when none is).
    std::deque<std::uint32_t> output_rates;
    std::deque<std::uint32_t> input_rates;
    // The error of each next opening, in turn, before anything else is
    // looked at; an empty entry lets that opening go on.
    std::deque<std::optional<DeviceError>> output_errors;
    std::deque<std::optional<DeviceError>> input_errors;

    // Every request, and every stream opened, oldest first.
    std::vector<StreamRequest> output_requests;
    std::vector<StreamRequest> input_requests;
    std::vector<std::shared_ptr<FakeStreamState>> outputs;
    std::vector<std::shared_ptr<FakeStreamState>> inputs;

    std::expected<std::vector<ListedDevice>, DeviceError> list() override;
    std::expected<StreamHandle, DeviceError> open_output(const StreamRequest& request,
                                                         RenderCallback render) override;
    std::expected<StreamHandle, DeviceError> open_input(const StreamRequest& request,
                                                        CaptureCallback capture) override;
    bool may_wait() const override { return output_gate != nullptr; }

    // The newest stream of its direction that is still open, or null.
    FakeStreamState* open_output_stream() const;
    FakeStreamState* open_input_stream() const;

private:
    std::expected<std::shared_ptr<FakeStreamState>, DeviceError> open(Direction direction,
                                                                      const StreamRequest& request);
};

}  // namespace morvalet::hardware
