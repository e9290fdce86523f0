#pragma once
// For tests: a small table of recordings behind the instruments' sample
// lookup, and recordings to put in it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "devices/sample_data.hpp"

namespace morvalet::devices::testing {

class TestSamples final : public SampleLookup {
public:
    void put(SampleId id, std::shared_ptr<const SampleData> data) {
        for (auto& entry : entries_)
            if (entry.first == id) {
                entry.second = std::move(data);
                return;
            }
        entries_.emplace_back(id, std::move(data));
    }

    // Takes the entry out and gives back its share, as the engine hands it
    // to the feeder.
    std::shared_ptr<const SampleData> remove(SampleId id) {
        for (auto& entry : entries_)
            if (entry.first == id) return std::exchange(entry.second, nullptr);
        return nullptr;
    }

    const SampleData* find(SampleId id) const noexcept override { return find_shared(id).get(); }

    std::shared_ptr<const SampleData> find_shared(SampleId id) const noexcept override {
        for (const auto& entry : entries_)
            if (entry.first == id) return entry.second;
        return nullptr;
    }

private:
    std::vector<std::pair<SampleId, std::shared_ptr<const SampleData>>> entries_;
};

// `channels` channels of `frames` samples made by `value(channel, frame)`.
template <class Value>
std::shared_ptr<const SampleData> float_recording(std::size_t frames, std::size_t channels, Value value,
                                                  std::uint32_t rate = 48000) {
    auto data = std::make_shared<SampleData>();
    data->format = SampleFormat::float32;
    data->frames = frames;
    data->rate = rate;
    for (std::size_t c = 0; c < channels; ++c) {
        std::vector<float> samples(frames);
        for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(value(c, i));
        data->float_channels.push_back(std::move(samples));
    }
    return data;
}

// A mono recording holding `level` throughout.
inline std::shared_ptr<const SampleData> steady_recording(std::size_t frames, float level = 0.5f,
                                                          std::uint32_t rate = 48000) {
    return float_recording(frames, 1, [level](std::size_t, std::size_t) { return level; }, rate);
}

// The same recording as 16-bit samples, rounded.
inline std::shared_ptr<const SampleData> as_int16(const SampleData& source) {
    auto data = std::make_shared<SampleData>();
    data->format = SampleFormat::int16;
    data->frames = source.frames;
    data->rate = source.rate;
    for (const std::vector<float>& channel : source.float_channels) {
        std::vector<std::int16_t> samples(channel.size());
        for (std::size_t i = 0; i < channel.size(); ++i)
            samples[i] = static_cast<std::int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, channel[i] * 32768.0))));
        data->int16_channels.push_back(std::move(samples));
    }
    return data;
}

}  // namespace morvalet::devices::testing
