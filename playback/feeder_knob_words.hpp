#pragma once
// What a bridged plug-in calls the values of its parameters: the studio's
// wishes gathered per device and asked on a thread "plugin knob words", at
// most one job per device at a time.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "playback/feeder_state.hpp"

namespace morvalet::feeder {

// At most this many wishes go into one job: the newest.
inline constexpr std::size_t most_knob_wishes = 64;

struct KnobWordsJob {
    FeederSender sender;
    std::shared_ptr<bridge::Bridge> bridge;
    // The distinct values to ask about, by parameter, in first-wish order.
    std::map<std::uint32_t, std::vector<double>> questions;
    model::ObjectId device;
    std::chrono::nanoseconds limit = std::chrono::seconds(10);  // per parameter
};

void handle_knob_words_wanted(FeederState& state, message::KnobWordsWanted received);
void handle_knob_words(FeederState& state, message::KnobWords received);

// Starts a job for the device's waiting wishes when none runs for it and
// its plug-in runs; otherwise the wishes wait. An empty `sender` is none.
void ask_knob_words(FeederState& state, model::ObjectId device, const FeederSender& sender);

// Body of the thread "plugin knob words": one question per parameter, in
// ascending id; a question that fails gives empty words.
void knob_words_job(KnobWordsJob job);

}  // namespace morvalet::feeder
