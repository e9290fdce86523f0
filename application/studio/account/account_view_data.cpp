/*
 * Builds the account section's view data from the studio's account, sync and project-list state,
 * without changing the studio. Sign-in fields give the email, plan, space, trouble and step, and
 * an open project with a sync state gives the sync view. On the start screen, with a token and
 * both lists read, each account project not already held in a local folder becomes a download
 * choice, with progress for the one being downloaded.
 */
#include "views/view_model/account_view_data.hpp"

#include <cmath>
#include <set>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "base/panic.hpp"

namespace morvalet::studio {

namespace account_view_data_parts {

// Accepts entries that expose their folder either as a method or as a plain member, chosen at
// compile time.
template <class Entry>
const std::filesystem::path& folder_of(const Entry& entry) {
    if constexpr (requires { entry.folder(); })
        return entry.folder();
    else
        return entry.folder;
}

// The last components of the project folders this computer holds, kept or
// deleted: a project brought from the account lives in a folder named by
// its id.
template <class Listed, class Deleted>
std::set<std::string> local_project_names(const Listed& known, const Deleted& deleted) {
    // Entries whose folder has no plain name add nothing, so they can hide no remote project.
    std::set<std::string> names;
    for (const auto& entry : known)
        if (auto name = plain_folder_name(folder_of(entry))) names.insert(std::move(*name));
    for (const auto& entry : deleted)
        if (auto name = plain_folder_name(folder_of(entry))) names.insert(std::move(*name));
    return names;
}

}  // namespace account_view_data_parts

AccountViewData Studio::account_view_data() const {
    AccountViewData data;
    // With no summary and no failed ask, the plan stays Asking.
    data.plan = plan_view::Asking{};
    if (account) {
        const SignInState& sign_in = account->sign_in;
        // The address a code is being sent to wins over the one a code was already sent to.
        data.email = sign_in.sending_to ? sign_in.sending_to : sign_in.code_sent_to;
        if (sign_in.summary) {
            data.account_email = sign_in.summary->email;
            data.plan = plan_view_of(sign_in.summary->plan);
            data.space = {sign_in.summary->bytes_used, sign_in.summary->bytes_allowed};
        } else if (sign_in.summary_failed) {
            data.plan = plan_view::Unchecked{};
        }
        if (sign_in.trouble) data.trouble = sign_in_trouble_of(*sign_in.trouble);
        data.token_in_keyring = sign_in.token_in_keyring;
        data.step = sign_in_step(sign_in.phase);
    }
    if (project_open && sync) data.sync = SyncView{sync->keeping, sync->job.has_value(), sync->pause.has_value()};

    const bool start_screen = !project_open;
    if (start_screen && account && account->sign_in.token && known_projects && account_projects.projects) {
        const std::set<std::string> local =
            account_view_data_parts::local_project_names(*known_projects, deleted_projects);
        const std::optional<AccountDownload>& download = account_projects.download;
        for (const RemoteProject& project : *account_projects.projects) {
            // Matching is by exact id against folder names, so ids such as "." or an empty string
            // are never hidden.
            if (local.contains(project.id)) continue;
            RemoteChoice choice{project.id, project.name, std::nullopt, project.bytes};
            // Progress is shown only for the project whose download has a process that is still
            // running.
            if (download && download->project_id == project.id && download->process &&
                !download->process->ended()) {
                std::optional<float> fraction = download->process->progress();
                // NaN progress is treated as unknown.
                if (fraction && std::isnan(*fraction)) fraction.reset();
                choice.download = DownloadProgress{fraction};
            }
            data.remote_projects.push_back(std::move(choice));
        }
    }
    return data;
}

}  // namespace morvalet::studio
