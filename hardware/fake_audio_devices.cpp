/*
 * Implements the scripted device table that tests use. Each opening first records its request,
 * then checks things in this order: the next scripted error, that the named device is listed, that
 * the channel count is not refused, and finally the rate. Only after all of these pass does it
 * build a shared FakeStreamState and keep it in `outputs` or `inputs`. The FakeStream handed back
 * only reads that state, and when it is dropped it marks the state closed and clears its
 * callbacks. A test drives audio by calling `render_chunk` or `capture_chunk` on the state, which
 * it can reach through the table.
 */
#include "hardware/fake_audio_devices.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace morvalet::hardware {
namespace {

class FakeStream final : public Stream {
public:
    explicit FakeStream(std::shared_ptr<FakeStreamState> state) : state_(std::move(state)) {}
    // Clearing both callbacks means a test that renders after the stream is gone gets zeroed
    // channels and no call into the dropped owner.
    ~FakeStream() override {
        // As a real stream does: the callback goes with the stream, on the
        // thread that drops it.
        state_->open = false;
        state_->render = nullptr;
        state_->capture = nullptr;
    }
    std::uint32_t sample_rate() const override { return state_->rate; }
    std::uint16_t channels() const override { return state_->request.channels; }
    std::string device_name() const override { return state_->device_name; }
    std::optional<std::uint32_t> buffer_frames() const override { return state_->buffer_frames; }
    const std::shared_ptr<StreamStatus>& status() const override { return state_->status; }

private:
    std::shared_ptr<FakeStreamState> state_;
};

// Pops the head of a scripted queue, or gives nullopt once it is used up, which lets openings fall
// back to their defaults.
template <class T>
std::optional<T> take_front(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

// Walks from the back so the most recent open stream wins: with A closed, B open and C open it
// returns C.
FakeStreamState* newest_open(const std::vector<std::shared_ptr<FakeStreamState>>& streams) {
    for (auto at = streams.rbegin(); at != streams.rend(); ++at)
        if ((*at)->open) return at->get();
    return nullptr;
}

}  // namespace

// `chunks` is built from the member `request`, which is already set because it is declared first;
// the parameter has been moved from by then.
FakeStreamState::FakeStreamState(Direction direction_, StreamRequest request_, std::uint32_t rate_)
    : direction(direction_), request(std::move(request_)), rate(rate_), chunks(request.channels) {}

std::span<const std::span<float>> FakeStreamState::render_chunk(std::size_t frames) {
    // Clamped so a test cannot ask for more than the chunk storage holds.
    frames = std::min(frames, chunk_frames);
    auto channels = chunks.writable(frames);
    // Zeroed first, so an absent callback, or one that writes nothing, yields silence.
    for (const auto& channel : channels) std::fill(channel.begin(), channel.end(), 0.0f);
    if (render) render(channels, frames);
    return channels;
}

void FakeStreamState::capture_chunk(std::span<const std::span<const float>> channels) {
    if (capture) capture(channels);
}

std::expected<std::vector<ListedDevice>, DeviceError> FakeAudioDevices::list() {
    // A scripted list error wins over the listed devices.
    if (list_error) return std::unexpected(*list_error);
    return devices;
}

std::expected<std::shared_ptr<FakeStreamState>, DeviceError> FakeAudioDevices::open(Direction direction,
                                                                                   const StreamRequest& request) {
    const bool output = direction == Direction::output;
    (output ? output_requests : input_requests).push_back(request);
    // An entry that is an empty optional is consumed but lets this opening go on; a queue that is
    // used up also lets it go on.
    if (auto error = take_front(output ? output_errors : input_errors); error && *error)
        return std::unexpected(std::move(**error));
    // The default name needs no listing; any other name must match a listed device's `name`, and
    // the error carries the requested name.
    if (request.device && *request.device != default_device_name &&
        std::none_of(devices.begin(), devices.end(),
                     [&](const ListedDevice& d) { return d.description.name == *request.device; }))
        return std::unexpected(device_gone(*request.device));
    if ((output ? refused_output_channels : refused_input_channels).contains(request.channels))
        return std::unexpected(unsupported(fmt::format("no {}-channel floating-point format", request.channels)));
    // A scripted rate overrides even a preferred one: with preferred 44100 and output_rates
    // {96000}, the first opening runs at 96000 and the next at 44100.
    std::uint32_t rate = request.preferred_sample_rate == 0 ? 48000 : request.preferred_sample_rate;
    if (auto scripted = take_front(output ? output_rates : input_rates)) rate = *scripted;
    auto state = std::make_shared<FakeStreamState>(direction, request, rate);
    const std::string& wanted = request.device.value_or(std::string(default_device_name));
    // The default device's display name is used unless a listed device matches; when several
    // match, the last one wins.
    state->device_name = default_device().display_name;
    for (const ListedDevice& device : devices)
        if (device.description.name == wanted) state->device_name = device.description.display_name;
    (output ? outputs : inputs).push_back(state);
    return state;
}

// The flag is set under the lock and stays set, so a `pass` that comes later returns at once; the
// notify happens after unlocking.
void OpeningGate::release() {
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
    }
    released_.notify_all();
}

void OpeningGate::pass() {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a release that came before the wait.
    released_.wait(lock, [this] { return open_; });
}

std::expected<StreamHandle, DeviceError> FakeAudioDevices::open_output(const StreamRequest& request,
                                                                       RenderCallback render) {
    // The copy keeps the gate alive while waiting; the request is recorded only after release.
    if (const auto gate = output_gate) gate->pass();
    auto state = open(Direction::output, request);
    if (!state) return std::unexpected(std::move(state).error());
    (*state)->render = std::move(render);
    return std::make_unique<FakeStream>(std::move(*state));
}

std::expected<StreamHandle, DeviceError> FakeAudioDevices::open_input(const StreamRequest& request,
                                                                      CaptureCallback capture) {
    // Input openings have no gate.
    auto state = open(Direction::input, request);
    if (!state) return std::unexpected(std::move(state).error());
    (*state)->capture = std::move(capture);
    return std::make_unique<FakeStream>(std::move(*state));
}

// The pointers are owned by the table's vectors and stay valid as long as the table lives.
FakeStreamState* FakeAudioDevices::open_output_stream() const { return newest_open(outputs); }
FakeStreamState* FakeAudioDevices::open_input_stream() const { return newest_open(inputs); }

}  // namespace morvalet::hardware
