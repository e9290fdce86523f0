#include "playback/feeder_export.hpp"

#include <utility>

#include "playback/feeder.hpp"
#include "processes/process_list.hpp"

namespace morvalet::feeder {

ExportJob export_job_of(const FeederState& state, message::Export received) {
    exporting::ExportRequest request;
    if (received.song) request.song = std::move(*received.song);
    request.path = std::move(received.destination);
    request.process = std::move(received.process);
    request.loop_range = received.options.loop_range;
    request.float_samples = received.options.float_samples;
    request.streaming = received.options.streaming;
    request.stems = received.options.stems;

    // Copies: the feeder may replace or drop its instruments while the
    // export runs.
    for (const auto& [number, instrument] : state.tables.instruments)
        request.instruments.push_back(
            {number, std::make_shared<const devices::SampledInstrument>(instrument)});
    for (const auto& [id, audio] : state.engine_samples) request.recordings.push_back({id, audio});
    for (const auto& [recording, mode] : state.tables.stretch_modes)
        request.stretch_modes.push_back({recording, mode});
    // Without a host program no plug-in can run in the export.
    if (state.plugin_host)
        request.plugins = exporting::PluginSetting{
            *state.plugin_host, state.plugin_catalogue.value_or(catalogue::Catalogue{}), state.store_folder};
    return ExportJob{std::move(request), state.mailboxes.export_results};
}

void handle_export(FeederState& state, message::Export received) {
    std::shared_ptr<processes::Process> process = received.process;
    ExportJob job = export_job_of(state, std::move(received));
    const bool started =
        state.services.start_thread("export", [job = std::move(job)]() mutable { export_job(std::move(job)); });
    if (started || !process) return;
    process->finish(describe(FeederError{thread_failure_reason()}));
}

void export_job(ExportJob job) {
    std::shared_ptr<processes::Process> process = job.request.process;
    auto report = exporting::render_song(std::move(job.request));
    if (report && job.results) job.results->append(std::move(*report));
    job = {};
    // The render ends the process on every way out; this only makes sure,
    // and never replaces an outcome it gave.
    if (process && !process->ended()) process->finish(std::nullopt);
}

}  // namespace morvalet::feeder
