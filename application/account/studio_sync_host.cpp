/*
 * Gives a synchronisation run, working on its own thread, what it needs from the open project.
 * Folder, identity and creator are copied in at construction. The name, the unsent history and the
 * merge are each asked for by sending a `SyncRequest` that carries a fresh reply channel, then
 * blocking in `wait_for`. When the request cannot be sent or no answer comes, each falls back to a
 * default value.
 */
#include "application/account/studio_sync_host.hpp"

#include <chrono>

namespace morvalet::cloud {

StudioSyncHost::StudioSyncHost(std::filesystem::path folder, std::string identity, std::uint64_t creator,
                               ring::Sender<SyncRequest> requests, std::shared_ptr<const std::atomic<bool>> stop)
    : folder_(std::move(folder)),
      identity_(std::move(identity)),
      creator_(creator),
      requests_(std::move(requests)),
      stop_(std::move(stop)) {}

template <class T>
std::optional<T> StudioSyncHost::wait_for(ring::Receiver<T>& answer) {
    // Waits in steps of 100 ms until the answer comes, the studio's end is
    // gone or the project's synchronisation is told to stop.
    for (;;) {
        auto received = answer.receive_within(std::chrono::milliseconds(100));
        if (received) return std::move(*received);
        if (received.error() == ring::ReceiveError::closed) return std::nullopt;
        // The stop flag is read only after a receive timed out, so a stop is noticed within about
        // one 100 ms step; a null flag leaves only the answer or a closed channel to end the wait.
        if (stop_ && stop_->load()) return std::nullopt;
    }
}

std::string StudioSyncHost::project_name() {
    auto [reply, answer] = ring::make_channel<std::string>();
    // A send that fails means the studio's side is gone, so no question is left waiting.
    if (!requests_.send(SyncRequest{SyncRequest::ProjectName{std::move(reply)}})) return "Untitled";
    auto name = wait_for(answer);
    if (!name || name->empty()) return "Untitled";
    return std::move(*name);
}

UnsentHistory StudioSyncHost::unsent_history(const Known& known) {
    auto [reply, answer] = ring::make_channel<UnsentHistory>();
    if (!requests_.send(SyncRequest{SyncRequest::Unsent{known, std::move(reply)}})) return {};
    return wait_for(answer).value_or(UnsentHistory{});
}

CloudResult<MergeOutcome> StudioSyncHost::take_pulled_history(PulledHistory pulled) {
    auto [reply, answer] = ring::make_channel<CloudResult<MergeOutcome>>();
    if (!requests_.send(SyncRequest{SyncRequest::Merge{std::move(pulled), std::move(reply)}}))
        return std::unexpected(CloudError::of(CloudError::Kind::Stopped));
    auto merged = wait_for(answer);
    // Both a closed channel and a stop reach the run as `Stopped`, never as a merge result.
    if (!merged) return std::unexpected(CloudError::of(CloudError::Kind::Stopped));
    return std::move(*merged);
}

}  // namespace morvalet::cloud
