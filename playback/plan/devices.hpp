#pragma once
// Song devices as the engine runs them: numbered kernel settings around a
// blueprint, the effect chain of a track, and where a device runs.
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "model/records.hpp"
#include "playback/plan/plan.hpp"
#include "playback/plan/source.hpp"

namespace morvalet::plan {

namespace place {
struct Instrument {
    std::uint64_t track = 0;
    friend bool operator==(const Instrument&, const Instrument&) = default;
};
struct Effect {
    std::uint64_t track = 0;
    std::uint64_t index = 0;
    friend bool operator==(const Effect&, const Effect&) = default;
};
struct MasterEffect {
    std::uint64_t index = 0;
    friend bool operator==(const MasterEffect&, const MasterEffect&) = default;
};
}  // namespace place

using DevicePlace = std::variant<place::Instrument, place::Effect, place::MasterEffect>;

// Any device: a plug-in, a built-in effect or a built-in instrument. `tempo`
// is the song's starting tempo (it turns note-valued delay times into
// seconds).
std::optional<DeviceSpec> device_spec(const model::DeviceRecord& device, const PlanSource& source,
                                      double tempo);
// A built-in effect or a plug-in; none for an instrument.
std::optional<DeviceSpec> effect_spec(const model::DeviceRecord& device, const PlanSource& source,
                                      double tempo);
// A device with a running plug-in: one setting per knob stored as a number.
std::optional<DeviceSpec> plugin_spec(const model::DeviceRecord& device, const PlanSource& source);

// One stored parameter of a built-in device as a kernel setting.
std::optional<ParameterSetting> next_setting(const model::DeviceRecord& device,
                                             std::string_view name, std::uint32_t id, double tempo);

struct ChainEntry {
    const model::DeviceRecord* device = nullptr;
    DeviceSpec spec;
};

// The effects of the track that run, in chain order: enabled and buildable.
std::vector<ChainEntry> effect_chain(const model::ProjectRecord& song, model::ObjectId track,
                                     const PlanSource& source, double tempo);

std::optional<DevicePlace> device_place(const model::ProjectRecord& song,
                                        const model::DeviceRecord& device,
                                        const PlanSource& source);
// Effects only, by id.
std::optional<DevicePlace> effect_place(const model::ProjectRecord& song, model::ObjectId device,
                                        const PlanSource& source);
// The places of every effect of the track that runs, in chain order: what
// effect_place gives each, found in one walk of the chain (a view asking for
// each effect in turn would build every earlier effect again).
std::vector<std::pair<model::ObjectId, DevicePlace>> effect_places(const model::ProjectRecord& song,
                                                                   model::ObjectId track, const PlanSource& source);

// The kernel value of `value` for the device's parameter `name`, whose
// kernel id is `id`; none when the value does not fit or is not a number to
// the kernel.
std::optional<double> automation_value(const model::DeviceRecord& device,
                                       const model::ParameterName& name, std::uint32_t id,
                                       const PlanSource& source, double value, double tempo);

// Only the answers the studio can give: which devices' plug-ins run.
class StudioPlanSource final : public PlanSource {
public:
    explicit StudioPlanSource(std::vector<model::ObjectId> running)
        : running_(std::move(running)) {}
    const devices::SampledInstrument* sampled_instrument(std::uint32_t) const override {
        return nullptr;
    }
    std::uint32_t recording_rate(const ContentHash&) const override { return 0; }
    StretchMode stretch_mode(const ContentHash&) const override { return StretchMode::Tonal; }
    bool is_prepared(const PreparedKey&) const override { return false; }
    devices::SharedBlueprint plugin_kernel(model::ObjectId) const override { return nullptr; }
    bool plugin_ready(model::ObjectId device) const override;

private:
    std::vector<model::ObjectId> running_;
};

}  // namespace morvalet::plan
