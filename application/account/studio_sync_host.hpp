#pragma once
// A synchronisation run's way to the open project: the run asks on a
// channel and waits for the studio's thread to answer; the folder, identity
// and creator are fixed when the run starts.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "cloud/cloud_link.hpp"
#include "cloud/sync_records.hpp"
#include "platform/ring/channel.hpp"

namespace morvalet::cloud {

struct SyncRequest {
    struct ProjectName {
        ring::Sender<std::string> reply;
    };
    struct Unsent {
        Known known;
        ring::Sender<UnsentHistory> reply;
    };
    struct Merge {
        PulledHistory pulled;
        ring::Sender<CloudResult<MergeOutcome>> reply;
    };
    std::variant<ProjectName, Unsent, Merge> asked;
};

class StudioSyncHost final : public SyncHost {
public:
    StudioSyncHost(std::filesystem::path folder, std::string identity, std::uint64_t creator,
                   ring::Sender<SyncRequest> requests, std::shared_ptr<const std::atomic<bool>> stop);

    std::filesystem::path project_folder() override { return folder_; }
    std::string project_identity() override { return identity_; }
    std::uint64_t creator() override { return creator_; }
    // "Untitled" when no answer comes or the answer is empty.
    std::string project_name() override;
    // Empty lists when no answer comes.
    UnsentHistory unsent_history(const Known& known) override;
    CloudResult<MergeOutcome> take_pulled_history(PulledHistory pulled) override;

private:
    template <class T>
    std::optional<T> wait_for(ring::Receiver<T>& answer);

    std::filesystem::path folder_;
    std::string identity_;
    std::uint64_t creator_ = 0;
    ring::Sender<SyncRequest> requests_;
    std::shared_ptr<const std::atomic<bool>> stop_;
};

}  // namespace morvalet::cloud
