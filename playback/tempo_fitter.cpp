#include "playback/tempo_fitter.hpp"

#include <fmt/format.h>

#include <utility>
#include <variant>

#include "playback/plan/keys.hpp"
#include "playback/prepared.hpp"
#include "playback/prepared_file.hpp"
#include "processes/process_list.hpp"

namespace morvalet::tempo_fitter {
namespace {

constexpr processes::ProcessFlags fitting_flags{
    .listed = true, .cancellable = false, .kept_after_success = false, .kept_after_failure = true};

std::shared_ptr<processes::Process> register_fitting(const std::shared_ptr<processes::ProcessList>& list) {
    processes::ProcessLabel label{"process-fitting-tempo", {}};
    if (!list) return std::make_shared<processes::Process>(std::move(label), fitting_flags);
    return processes::ProcessList::start(list, std::move(label), fitting_flags).process;
}

using Outcome = std::variant<feeder::message::FittingReady, feeder::message::FittingEnded>;

Outcome fitted(const FitterJob& job) {
    if (job.store_folder) {
        if (auto kept = prepared::read(*job.store_folder, job.key))
            return feeder::message::FittingReady{std::make_shared<const devices::SampleData>(std::move(*kept)),
                                                 job.key};
    }
    // The feeder starts jobs only for decoded recordings; without one the job
    // ends as a stopped one would, and the feeder may ask again.
    if (!job.source) return feeder::message::FittingEnded{std::nullopt, job.key};
    processes::Process& process = *job.process;
    auto variant = prepared::stretch(*job.source, job.key, [&process](float fraction) {
        if (fraction >= 0.0f && fraction <= 1.0f) process.set_progress(fraction);
        return !process.asked_to_stop();
    });
    // Whatever the stretch gave, a job asked to stop reports no failure.
    if (process.asked_to_stop()) return feeder::message::FittingEnded{std::nullopt, job.key};
    if (!variant) return feeder::message::FittingEnded{std::move(variant).error(), job.key};
    if (job.store_folder) (void)prepared::write(*job.store_folder, job.key, *variant);
    return feeder::message::FittingReady{std::make_shared<const devices::SampleData>(std::move(*variant)), job.key};
}

}  // namespace

void run(FitterJob job) {
    std::shared_ptr<processes::Process> process = std::move(job.process);
    if (!process) process = register_fitting(nullptr);
    job.process = process;
    Outcome outcome = fitted(job);
    // A feeder that has ended takes nothing; the result goes with the message.
    std::visit([&](auto& message) { (void)job.sender.send(std::move(message)); }, outcome);
    job = FitterJob{};
    // Ended without an outcome: a failed fit is the feeder's notice, not a row.
    process->finish(std::nullopt);
}

std::shared_ptr<processes::Process> start(feeder::FeederState& state, const plan::PreparedKey& key) {
    std::shared_ptr<processes::Process> process = register_fitting(state.processes);
    engine::SharedAudio source;
    if (auto found = state.engine_samples.find(plan::recording_source(key.recording));
        found != state.engine_samples.end())
        source = found->second;
    FitterJob job{state.self_sender, state.store_folder, key, std::move(source), process};
    const feeder::FeederSender report = state.self_sender;
    const bool started =
        state.services.start_thread("tempo fitter", [job = std::move(job)]() mutable { run(std::move(job)); });
    if (started) return process;
    process->finish(fmt::format("no thread to run it on: {}", feeder::thread_failure_reason()));
    if (auto text = process->outcome()) (void)report.send(feeder::message::FittingEnded{std::move(*text), key});
    return nullptr;
}

}  // namespace morvalet::tempo_fitter
