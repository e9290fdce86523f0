#pragma once
// What the engine must be sent when a new plan replaces the one it plays:
// nothing, new mixing values, new contents of some tracks, or everything.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "playback/plan/plan.hpp"

namespace morvalet::plan {

// Everything of one track that can change without rebuilding the engine.
struct TrackMix {
    std::vector<ParameterSetting> instrument_values;  // empty without an instrument
    std::vector<std::vector<ParameterSetting>> chain_values;
    std::vector<TrackSend> sends;
    std::uint64_t key = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    bool audible = true;
};

struct MixState {
    std::vector<std::vector<ParameterSetting>> master_values;
    std::vector<TrackMix> tracks;  // in track order
    float master_gain = 1.0f;
};

namespace plan_change {
struct Unchanged {};
struct Mix {
    MixState mix;
};
struct Tracks {
    std::vector<TrackPlan> changed;  // the new plan's copies, in track order
    std::optional<MixState> mix;     // when mixing values changed as well
};
struct Replace {
    PlaybackPlan plan;
};
}  // namespace plan_change

using PlanChange = std::variant<plan_change::Unchanged, plan_change::Mix, plan_change::Tracks,
                                plan_change::Replace>;

// `old` is the plan the engine plays, none before the first install.
PlanChange changes(const std::optional<PlaybackPlan>& old, PlaybackPlan next);
// The same against a plan the caller holds, without copying it into an
// optional first.
PlanChange changes(const PlaybackPlan& old, PlaybackPlan next);

MixState mix_of(const PlaybackPlan& plan);

// Copies of the new tracks, from `first` on, whose notes or regions differ
// from the old track's. The lists have equal lengths.
std::vector<TrackPlan> changed_tracks(const std::vector<TrackPlan>& old,
                                      const std::vector<TrackPlan>& next, std::size_t first = 0);

// True at the first pair of tracks, from `first` on, that differ in
// structure: instrument presence and type, key, chain length and device
// types, sidechains, parent, send destinations. The lists have equal
// lengths.
bool tracks_differ(const std::vector<TrackPlan>& old, const std::vector<TrackPlan>& next,
                   std::size_t first = 0);

// Settings compare by id, kind and value; a NaN number equals nothing.
bool same_setting(const ParameterSetting& a, const ParameterSetting& b);
bool same_device(const DeviceSpec& a, const DeviceSpec& b);
bool same_plan(const PlaybackPlan& a, const PlaybackPlan& b);

}  // namespace morvalet::plan
