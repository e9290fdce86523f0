#pragma once
// What the plan compiler asks its caller. The caller builds a source over
// its own state (the feeder's tables, the export's loaded material, the
// studio's running plug-ins) and answers from it; compiling never waits, so
// every answer is about what is ready now.
#include <cstdint>

#include "devices/blueprint.hpp"
#include "model/object_id.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::devices {
struct SampledInstrument;
}

namespace morvalet::plan {

class PlanSource {
public:
    virtual ~PlanSource() = default;
    // The loaded sampled instrument with that number, which the plan copies;
    // nullptr when it is not loaded.
    virtual const devices::SampledInstrument* sampled_instrument(std::uint32_t number) const = 0;
    // The loaded recording's sample rate; 0 when it is not loaded.
    virtual std::uint32_t recording_rate(const ContentHash& recording) const = 0;
    // How a recording that keeps its pitch is stretched.
    virtual StretchMode stretch_mode(const ContentHash& recording) const = 0;
    virtual bool is_prepared(const PreparedKey& key) const = 0;
    // The blueprint of the device's running bridged plug-in; nullptr when it
    // is not running.
    virtual devices::SharedBlueprint plugin_kernel(model::ObjectId device) const = 0;
    virtual bool plugin_ready(model::ObjectId device) const = 0;

protected:
    PlanSource() = default;
    PlanSource(const PlanSource&) = default;
    PlanSource& operator=(const PlanSource&) = default;
};

}  // namespace morvalet::plan
