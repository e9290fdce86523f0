/*
 * Decides which process is the running studio by holding an exclusive, non-blocking flock on
 * "claim" in the instance folder. It lets a later start pass its project and link to that studio
 * as a compact JSON note. `claim` must come first: only a `HeldElsewhere` outcome calls for
 * `hand_over`, whose note names begin with the time so that they sort in writing order.
 */
#include "application/instance/claim.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::instance {

namespace claim_file {

InstanceError os_error(int code) { return InstanceError{InstanceError::Kind::os, code, {}}; }

// Makes the folder chain with 0777 before the umask, as mkdir -p does.
int make_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The caller treats 0 as success, so a reported error with a zero value is turned into EIO.
    if (error) return error.value() != 0 ? error.value() : EIO;
    return 0;
}

}  // namespace claim_file

std::filesystem::path instance_folder(const std::filesystem::path& local_folder) { return local_folder / "instance"; }

ClaimOutcome claim(const std::filesystem::path& folder) {
    if (const int code = claim_file::make_folders(folder)) return ClaimFailed{claim_file::os_error(code)};
    const std::filesystem::path file = folder / "claim";
    // Without O_TRUNC the file's contents are left as they are, since only its lock matters;
    // O_CLOEXEC keeps child processes from inheriting the descriptor that carries the lock.
    base::UniqueFd descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!descriptor) return ClaimFailed{claim_file::os_error(errno)};
    int result;
    // LOCK_NB makes the attempt fail instead of waiting; only an interrupted call is retried.
    do {
        result = ::flock(descriptor.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // The descriptor is moved into the outcome, so the lock lasts for as long as the caller keeps
    // it.
    if (result == 0) return Claimed{folder, std::move(descriptor)};
    const int code = errno;
    // Both codes are checked because a platform may give them different values.
    if (code == EWOULDBLOCK || code == EAGAIN) return HeldElsewhere{folder};
    // A studio on a file system without locks always runs, and then claims
    // nothing it could share.
    if (code == ENOSYS || code == EOPNOTSUPP) return Claimed{folder, std::move(descriptor)};
    return ClaimFailed{claim_file::os_error(code)};
}

std::string note_json(const std::optional<std::string>& project, const std::optional<std::string>& link) {
    std::string out;
    platform::json::Writer writer(out);
    writer.begin_object().key("project");
    if (project)
        writer.write_string(*project);
    else
        writer.write_null();
    if (link) writer.key("link").write_string(*link);
    writer.end_object();
    return out;
}

std::string note_base_name(std::int64_t nanoseconds_since_1970, pid_t pid) {
    // A clock before 1970 is clamped to 0 so the unsigned format stays well defined.
    const std::uint64_t time = nanoseconds_since_1970 < 0 ? 0 : static_cast<std::uint64_t>(nanoseconds_since_1970);
    // For example, 1500 ns and pid 42 give "00000000000000000000000000001500-42"; the fixed width
    // makes text order match numeric order.
    return fmt::format("{:032}-{}", time, pid);
}

base::Status<InstanceError> hand_over(const std::filesystem::path& folder,
                                      const std::optional<std::filesystem::path>& project,
                                      const std::optional<std::string>& link) {
    std::optional<std::string> project_text;
    if (project) {
        std::filesystem::path absolute = *project;
        // An empty path stays empty instead of becoming the current folder; if `absolute` fails,
        // the given path is kept.
        if (!project->empty()) {
            std::error_code error;
            auto made = std::filesystem::absolute(*project, error);
            if (!error) absolute = std::move(made);
        }
        // The native bytes go into JSON text, so they must be valid UTF-8 first.
        project_text = absolute.native();
        if (!base::is_valid_utf8(*project_text)) return base::fail(InstanceError{InstanceError::Kind::not_text, 0, {}});
    }
    if (link && !base::is_valid_utf8(*link)) return base::fail(InstanceError{InstanceError::Kind::not_text, 0, {}});
    const std::string json = note_json(project_text, link);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base_name =
        note_base_name(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), ::getpid());
    // Only names ending in ".note" are looked for, so a note still being written as ".partial" is
    // never picked up.
    auto written = files::write_file_whole(folder / (base_name + ".note"), folder / (base_name + ".partial"), json);
    if (!written) return base::fail(InstanceError{InstanceError::Kind::file, 0, written.error()});
    return {};
}

}  // namespace morvalet::instance
