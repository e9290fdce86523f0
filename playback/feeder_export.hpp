#pragma once
// Exporting from the feeder: a snapshot of the material the feeder holds
// (instruments, decoded and fitted recordings, stretch modes, the plug-in
// setting), rendered on a thread "export" of its own.
#include "playback/feeder_state.hpp"
#include "playback/song_export.hpp"

namespace morvalet::feeder {

// What the "export" thread is given: every list a copy taken when the
// export started, the sample data shared with the engine.
struct ExportJob {
    exporting::ExportRequest request;
    SharedListHandle<exporting::ExportReport> results;
};

// The job for `received` from what the state holds now.
ExportJob export_job_of(const FeederState& state, message::Export received);

// Starts the thread "export"; when it cannot start, the export's process
// ends with the reason.
void handle_export(FeederState& state, message::Export received);

// Body of the thread "export": renders and hands the report to the studio.
// The render ends the process itself, with its failure or a stop.
void export_job(ExportJob job);

}  // namespace morvalet::feeder
