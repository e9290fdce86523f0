#pragma once
// Recording data shared between the feeder and the engine, and the engine's
// fixed table of it: the audio thread looks recordings up, enters and
// removes them without ever allocating.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "devices/sample_data.hpp"

namespace morvalet::engine {

// One holder's share; the last share to go frees the samples, which only
// ever happens off the audio thread (the engine hands shares back).
using SharedAudio = std::shared_ptr<const devices::SampleData>;

class SharedAudioTable final : public devices::SampleLookup {
public:
    static constexpr std::size_t most_entries = 16384;

    // Allocates every slot now.
    SharedAudioTable();

    const devices::SampleData* find(devices::SampleId id) const noexcept override;
    SharedAudio find_shared(devices::SampleId id) const noexcept override;

    // Enters `audio` under `id`; gives back the share it replaced, if any.
    // The caller keeps the table at or below most_entries.
    SharedAudio put(devices::SampleId id, SharedAudio audio) noexcept;

    // Takes the entry out; gives back its share (empty when absent).
    SharedAudio remove(devices::SampleId id) noexcept;

    bool contains(devices::SampleId id) const noexcept { return slot_of(id).has_value(); }
    std::size_t size() const noexcept { return size_; }

private:
    struct Slot {
        devices::SampleId id = 0;
        SharedAudio audio;
        bool used = false;
    };

    std::optional<std::size_t> slot_of(devices::SampleId id) const noexcept;
    std::size_t home_of(devices::SampleId id) const noexcept;

    // Twice the most entries, a power of two: probes stay short and the
    // table can never fill.
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace morvalet::engine
