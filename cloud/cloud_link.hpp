#pragma once
// A project's link to its copy on the sync service, kept in "cloud.json"
// beside the project file: written after every step of a synchronisation
// run that changes it, so the next run resumes from the last step written.
// One synchronisation of a project folder runs at a time; the claim on the
// folder keeps them apart.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "commands/covers.hpp"
#include "commands/timestamp.hpp"

namespace morvalet::cloud {

// What the service is known to hold.
struct Known {
    commands::Covers edits;
    std::vector<commands::Timestamp> versions;  // stamp order, each once
    friend bool operator==(const Known&, const Known&) = default;
};

// One packed batch of the journal.
struct Prepared {
    std::string payload;
    std::vector<units::ContentHash> files;
    commands::Covers covers;
    std::vector<commands::Timestamp> versions;  // in the batch's order
    std::uint64_t edits = 0;
    friend bool operator==(const Prepared&, const Prepared&) = default;
};

// The batch being pushed, sent again unchanged until the service confirms it.
struct Pending {
    std::string batch;  // 32 lowercase hexadecimal digits
    Prepared prepared;
    friend bool operator==(const Pending&, const Pending&) = default;
};

struct CloudLink {
    std::filesystem::path path;  // the project folder joined with "cloud.json"
    std::string project;
    bool created = false;
    std::optional<std::string> named;
    bool announced = false;
    bool keeping = false;
    std::uint64_t cursor = 0;
    Known known;
    std::optional<Pending> pending;
    friend bool operator==(const CloudLink&, const CloudLink&) = default;
};

inline constexpr std::string_view cloud_link_file_name = "cloud.json";

CloudLink fresh_link(const std::filesystem::path& folder, std::string_view identity);

// The folder's link for the identity: a fresh one when there is no file,
// when the file is damaged (it is set aside) or when it names another
// project.
CloudResult<CloudLink> read_cloud_link(const std::filesystem::path& folder, std::string_view identity);
CloudStatus write_cloud_link(const CloudLink& link);
// The text of the file as written.
std::string cloud_link_text(const CloudLink& link);

void mark_created(CloudLink& link, std::string_view name);
void note_pulled(CloudLink& link, std::uint64_t cursor, const commands::Covers& pulled,
                 const std::vector<commands::Timestamp>& versions);
CloudLink link_for_brought_project(const std::filesystem::path& folder, std::string_view identity,
                                   std::string_view name, const commands::Covers& pulled,
                                   const std::vector<commands::Timestamp>& versions, std::uint64_t cursor);

// The claim on one project folder while it is synchronised; released when
// the claim goes.
class SyncClaim {
public:
    SyncClaim(SyncClaim&& other) noexcept : path_(std::move(other.path_)) { other.path_.reset(); }
    SyncClaim& operator=(SyncClaim&&) = delete;
    SyncClaim(const SyncClaim&) = delete;
    ~SyncClaim();

    explicit SyncClaim(std::filesystem::path path) : path_(std::move(path)) {}

private:
    std::optional<std::filesystem::path> path_;
};

CloudResult<SyncClaim> claim_synchronisation(const std::filesystem::path& folder);

// Sets the person's keep-in-sync choice in the folder's link under the
// folder's claim.
CloudStatus set_keeping(const std::filesystem::path& folder, std::string_view identity, bool keeping);

}  // namespace morvalet::cloud
