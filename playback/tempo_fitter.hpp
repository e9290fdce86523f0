#pragma once
// The tempo fitting job: a detached "tempo fitter" thread that makes one
// prepared variant of a decoded recording (stretched, moved in pitch or
// reversed), or loads the one kept in the store from an earlier run, keeps
// what it computed, and tells the feeder with exactly one FittingReady or
// FittingEnded.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/shared_audio.hpp"
#include "playback/feeder_state.hpp"
#include "playback/plan/plan.hpp"

namespace morvalet::processes {
class Process;
}

namespace morvalet::tempo_fitter {

// What one job holds, and lets go of when it ends.
struct FitterJob {
    feeder::FeederSender sender;
    std::optional<std::filesystem::path> store_folder;
    plan::PreparedKey key;
    engine::SharedAudio source;  // the decoded recording, shared with the engine
    std::shared_ptr<processes::Process> process;
};

// Starts the job for `key`, whose source recording `state` holds decoded,
// through the state's thread starter. Gives the job's process ("process-
// fitting-tempo": listed, kept only when it failed), or none when no thread
// started: that process then fails with "no thread to run it on: {}" and
// the feeder hears FittingEnded with the text.
std::shared_ptr<processes::Process> start(feeder::FeederState& state, const plan::PreparedKey& key);

// The job's body. A kept variant is used whatever the process was asked;
// a computed one only when it was not asked to stop, and only then is it kept.
void run(FitterJob job);

}  // namespace morvalet::tempo_fitter
