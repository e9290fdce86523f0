/*
 * Answers the plan builder's lookups from the feeder's tables, giving a neutral answer whenever an
 * entry is missing or not finished, and finds the song clips whose audio reference cannot be
 * played.
 */
#include "playback/feeder_source.hpp"

#include <chrono>
#include <cmath>
#include <memory>

#include "model/project.hpp"
#include "plugins/processor.hpp"

namespace morvalet::feeder {

const devices::SampledInstrument* FeederPlanSource::sampled_instrument(std::uint32_t number) const {
    const auto found = tables_->instruments.find(number);
    return found == tables_->instruments.end() ? nullptr : &found->second;
}

std::uint32_t FeederPlanSource::recording_rate(const ContentHash& recording) const {
    const auto found = tables_->recordings.find(recording);
    // A recording that is missing or not yet loaded reads as rate 0, even if its entry holds a
    // rate.
    return found == tables_->recordings.end() || !found->second.loaded ? 0 : found->second.rate;
}

plan::StretchMode FeederPlanSource::stretch_mode(const ContentHash& recording) const {
    const auto found = tables_->stretch_modes.find(recording);
    // A recording with no analysis yet gets the tonal stretch.
    return found == tables_->stretch_modes.end() ? plan::StretchMode::Tonal : found->second;
}

bool FeederPlanSource::is_prepared(const plan::PreparedKey& key) const {
    const auto found = tables_->prepared.find(key);
    // A waiting or failed entry counts as not prepared.
    return found != tables_->prepared.end() && found->second.ready;
}

devices::SharedBlueprint FeederPlanSource::plugin_kernel(model::ObjectId device) const {
    const auto found = tables_->plugins.find(device);
    if (found == tables_->plugins.end() || !found->second.running || !found->second.bridge)
        return nullptr;
    // A new blueprint is built on every call, sharing the plugin's bridge with a zero-nanosecond
    // duration.
    return std::make_shared<const processor::PluginBlueprint>(found->second.bridge,
                                                              std::chrono::nanoseconds::zero());
}

bool FeederPlanSource::plugin_ready(model::ObjectId device) const {
    const auto found = tables_->plugins.find(device);
    return found != tables_->plugins.end() && found->second.running;
}

std::vector<prepared::NamedClip> unplayable_clips(const model::ProjectRecord& song) {
    std::vector<prepared::NamedClip> clips;
    for (const auto& [id, clip] : song.clips) {
        const model::ContentRecord* content = model::find_content(song, clip.content);
        const model::AudioReferenceRecord* audio = content ? content->audio() : nullptr;
        // A clip counts as unplayable when its audio reference has a negative offset or a gain
        // that is NaN or infinite; clips with no content or no audio reference are skipped.
        if (audio && (audio->offset < 0 || !std::isfinite(audio->gain)))
            clips.push_back({id, clip.name});
    }
    return clips;
}

}  // namespace morvalet::feeder
