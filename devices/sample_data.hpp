#pragma once
// Decoded samples shared read-only between the jobs that make them, the
// feeder, the engine and the instruments that play them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvalet::devices {

// Decoded recordings: 1 << 63 and above are instrument sample files.
using SampleId = std::uint64_t;

enum class SampleFormat : std::uint32_t {
    float32 = 0,  // decoded and fitted recordings
    int16 = 1,    // instrument sample files
};

// One or two channels of `frames` samples each; only the channels of
// `format` are filled.
struct SampleData {
    SampleFormat format = SampleFormat::float32;
    std::vector<std::vector<float>> float_channels;
    std::vector<std::vector<std::int16_t>> int16_channels;
    std::size_t frames = 0;
    std::uint32_t rate = 0;
};

// The engine's samples by id, as the instruments read them on the audio
// thread: a lookup that neither allocates nor locks. How the engine keeps
// them is its own affair.
class SampleLookup {
public:
    virtual const SampleData* find(SampleId id) const noexcept = 0;

    // A share of the samples under `id` (empty when absent): a copy of the
    // lookup's own share, so it costs a count and no allocation. A voice
    // holds one to play on after the engine replaces or removes the entry.
    virtual std::shared_ptr<const SampleData> find_shared(SampleId id) const noexcept = 0;

protected:
    ~SampleLookup() = default;
};

}  // namespace morvalet::devices
