#pragma once
// The drum kit's device type. The playback plan assembles its planned device
// itself (settings 201 decay and 202 tone) around the shared blueprint.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "devices/blueprint.hpp"

namespace morvalet::devices {

class DrumKitBlueprint final : public Blueprint {
public:
    void fmt(std::string& out) const override;
    std::unique_ptr<Kernel> build(std::uint32_t sample_rate, std::size_t max_block) const override;
    TypeIdentity as_any() const override;
};

// The one drum kit blueprint every plan shares: it holds nothing.
SharedBlueprint shared_drum_kit_blueprint();

}  // namespace morvalet::devices
