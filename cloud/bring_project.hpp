#pragma once
// Bringing a project that lives in the account onto this computer: its
// folder is assembled beside its final place under a ".partial" name from
// the service's journal and files, with its link kept in sync, and moved
// into place only when it is complete.
#include <cstdint>
#include <filesystem>
#include <string>

#include "cloud/cloud_request.hpp"
#include "cloud/wire_records.hpp"
#include "document/project/opened_project.hpp"

namespace morvalet::cloud {

struct BroughtProject {
    document::OpenedProject project;  // opened and locked at `folder`
    std::filesystem::path folder;
    std::string identity;
    std::uint64_t files_received = 0;
    std::uint64_t bytes_received = 0;
};

CloudResult<BroughtProject> bring_project_from_account(const CloudClient& client,
                                                       const std::filesystem::path& projects_folder,
                                                       const RemoteProject& project, std::uint64_t replica,
                                                       processes::Process& process);

}  // namespace morvalet::cloud
