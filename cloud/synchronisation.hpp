#pragma once
// One synchronisation of the open project, on a thread of its own: the
// project made known to the service, the batches beyond the project's
// cursor pulled with the files they name, the studio asked to merge them,
// and the project's own new edits packed and pushed.
#include <cstdint>
#include <memory>

#include "cloud/cloud_request.hpp"
#include "cloud/sync_records.hpp"
#include "platform/ring/channel.hpp"

namespace morvalet::processes {
class ProcessList;
struct ProcessLabel;
}  // namespace morvalet::processes

namespace morvalet::cloud {

SyncOutcome run_synchronisation(const CloudClient& client, SyncHost& host, processes::Process& process);

struct SyncJob {
    ring::Receiver<SyncOutcome> outcome;  // exactly one message
    std::shared_ptr<processes::Process> process;
    std::uint64_t process_id = 0;
};

// Registers the process (listed, cancellable, not kept), and runs the
// synchronisation on a detached thread named after the label's message.
SyncJob start_synchronisation_job(const std::shared_ptr<processes::ProcessList>& processes,
                                  processes::ProcessLabel label, CloudClient client, std::shared_ptr<SyncHost> host);

}  // namespace morvalet::cloud
