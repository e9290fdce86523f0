#pragma once
// A device type with its fixed data, which builds kernels. Immutable and
// shared: the plan and the engine's state may hold the same blueprint from
// any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/kernel.hpp"
#include "devices/kernel_value.hpp"

namespace morvalet::devices {

class Blueprint {
public:
    virtual ~Blueprint() = default;

    // Appends the blueprint's debug text to `out`.
    virtual void fmt(std::string& out) const = 0;

    // A kernel for `sample_rate` and blocks of at most `max_block` frames,
    // with everything it will need allocated. On the feeder thread only.
    virtual std::unique_ptr<Kernel> build(std::uint32_t sample_rate, std::size_t max_block) const = 0;

    // True when `other` is of the same concrete type.
    virtual bool same_type(const Blueprint& other) const { return other.as_any() == as_any(); }

    virtual TypeIdentity as_any() const = 0;

protected:
    Blueprint() = default;
    Blueprint(const Blueprint&) = default;
    Blueprint& operator=(const Blueprint&) = default;
};

using SharedBlueprint = std::shared_ptr<const Blueprint>;

// The debug text of a blueprint.
std::string debug_text(const Blueprint& blueprint);

// One device of the playback plan: its initial settings and its type.
struct PlannedDevice {
    std::vector<ParameterSetting> settings;
    SharedBlueprint blueprint;
};

// Builds the device's kernel and applies its settings one by one in list
// order; a refused setting leaves the kernel's own value in place.
std::unique_ptr<Kernel> instantiate(const PlannedDevice& device, std::uint32_t sample_rate,
                                    std::size_t max_block);

}  // namespace morvalet::devices
