#pragma once
// The feeder's answers to the plan compiler, each one lookup in its tables,
// and the clips it cannot play at all.
#include <vector>

#include "model/records.hpp"
#include "playback/feeder_tables.hpp"
#include "playback/plan/source.hpp"
#include "playback/prepared.hpp"

namespace morvalet::feeder {

// Answers from tables the feeder thread owns; it asks on that thread only,
// so nothing here locks.
class FeederPlanSource final : public plan::PlanSource {
public:
    explicit FeederPlanSource(const FeederTables& tables) : tables_(&tables) {}

    const devices::SampledInstrument* sampled_instrument(std::uint32_t number) const override;
    // 0 while the recording is not loaded.
    std::uint32_t recording_rate(const ContentHash& recording) const override;
    // Tonal for a recording never analysed.
    plan::StretchMode stretch_mode(const ContentHash& recording) const override;
    bool is_prepared(const plan::PreparedKey& key) const override;
    // For a running plug-in a new blueprint over a new holder of its bridge,
    // which live playback never waits for; the only answer that allocates.
    devices::SharedBlueprint plugin_kernel(model::ObjectId device) const override;
    bool plugin_ready(model::ObjectId device) const override;

private:
    const FeederTables* tables_;
};

// The audio clips whose place in the recording is negative or whose level
// is not a finite number, in clip order.
std::vector<prepared::NamedClip> unplayable_clips(const model::ProjectRecord& song);

}  // namespace morvalet::feeder
