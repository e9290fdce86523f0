/*
 * Keeps crash reports as JSON files in the "crashes" folder under the journal folder. store_report
 * serializes a report, picks an unused name while holding a process-wide lock, writes it through a
 * partial file that is renamed into place, and then removes the oldest reports by name until
 * kept_report_files remain. report_files finds report names, and list_reports reads them and
 * orders them by their occurrence time. The remaining functions read the distribution from an
 * os-release text and accept a package name for a BuildIdentity only when it fits a narrow
 * character set.
 */
#include "diagnostics/crash_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include <fmt/core.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "diagnostics/crash_json.hpp"
#include "diagnostics/folders.hpp"
#include "diagnostics/unique_fd.hpp"
#include "platform/files/whole_file_writer.hpp"

namespace morvalet::diagnostics {

std::string describe(const StoreError& error) {
    // Only the File kind carries a FileError; TooLarge shares the common size wording.
    if (error.kind == StoreError::Kind::TooLarge) return describe(TooLarge{});
    return describe(error.file);
}

}  // namespace morvalet::diagnostics

namespace morvalet::crash {
namespace fs = std::filesystem;
using namespace diagnostics;

namespace {

// Held from choosing a report's name until it is renamed into place, so that
// two threads never pick one name. Recursive because the panic hook may run
// on a thread that stopped while storing.
std::recursive_mutex naming_lock;

// Bounds the clash numbers so the naming loop ends even if every name is taken; going past it
// fails with EEXIST.
constexpr unsigned max_clash_number = 100'000;

// The error is built from the current errno, so every caller sets errno just before calling.
StoreError file_failure(std::string action, const fs::path& path) {
    return StoreError{StoreError::Kind::File, file_error_from_errno(std::move(action), path.string())};
}

bool exists_followed(const fs::path& path) {
    // stat follows symbolic links, so a link pointing at an existing file counts as a taken name.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}


bool has_json_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // "a.json" qualifies; ".json" does not, since a leading dot starts a hidden name rather than
    // an extension, and "a.json.bak" does not either.
    return dot != std::string_view::npos && dot != 0 && name.substr(dot + 1) == "json";
}

std::optional<std::string> read_whole_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and fail, which is normal; only bad() means the read itself broke.
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

base::Result<fs::path, StoreError> store_report(const fs::path& journal_folder, const CrashReport& report) {
    const fs::path folder = journal_folder / "crashes";
    std::error_code ec;
    // Succeeds when the folder already exists; only a real error, such as a file in the way, sets
    // ec.
    fs::create_directories(folder, ec);
    if (ec) return base::fail(StoreError{StoreError::Kind::File, FileError{"create", folder.string(), ec}});

    auto text = report_text(report);
    // report_text gives nothing for a report over the size limit, as with a 1 MiB message.
    if (!text) return base::fail(StoreError{StoreError::Kind::TooLarge, {}});

    std::string stamp = report.occurred;
    // Colons and dashes are dropped to keep file names plain, so a time of 07:08:09 becomes 070809
    // inside the stamp.
    std::erase_if(stamp, [](char c) { return c == ':' || c == '-'; });
    const int pid = ::getpid();

    // Held through naming, writing, renaming and pruning, so two threads of one process never
    // choose the same name or partial file.
    std::lock_guard lock(naming_lock);
    fs::path target;
    fs::path partial;
    std::optional<files::PartialFile> file;
    // Turns a files::FileError into errno for file_failure: an OS error keeps its code, anything
    // else reports as EIO.
    const auto failure = [](std::string action, const fs::path& path, const files::FileError& error) {
        errno = error.kind == files::FileError::Kind::os ? error.code : EIO;
        return file_failure(std::move(action), path);
    };
    // Runs until a partial file is created: clash 1 gives crash-<stamp>-<pid>.json, later rounds
    // crash-<stamp>-<pid>-2.json, -3 and so on.
    for (unsigned clash = 1; !file; ++clash) {
        if (clash > max_clash_number) {
            errno = EEXIST;
            return base::fail(file_failure("name a report in", folder));
        }
        const std::string base_name =
            clash == 1 ? fmt::format("crash-{}-{}", stamp, pid) : fmt::format("crash-{}-{}-{}", stamp, pid, clash);
        target = folder / (base_name + ".json");
        // An existing report keeps its name untouched, and the next number is tried.
        if (exists_followed(target)) continue;
        partial = folder / (base_name + ".partial");
        // A partial file that exists belongs to another writer (or to a run
        // that died while writing), and a link there leads elsewhere: never
        // share it, take the next number.
        auto created = files::PartialFile::create(target, partial, {.name = files::PartialName::exclusive});
        if (created) {
            file.emplace(std::move(*created));
        } else if (created.error().code != EEXIST) {
            return base::fail(failure("create", partial, created.error()));
        }
    }
    if (auto written = file->write(*text); !written) return base::fail(failure("write", partial, written.error()));
    // commit moves the partial file onto the target name, so readers never see a half-written
    // .json.
    if (auto committed = file->commit(); !committed) {
        // A failure at the folder sync step comes after the rename, so only then is the report
        // already in place.
        const bool renamed = committed.error().step == files::FileError::Step::sync_folder;
        if (!renamed) {
            const bool at_rename = committed.error().step == files::FileError::Step::rename;
            return base::fail(failure(at_rename ? "rename" : "write", partial, committed.error()));
        }
        // The report is in place; only its folder could not be synced.
        return base::fail(failure("sync", folder, committed.error()));
    }

    // Keep the newest files; the report just written stays even when its name
    // sorts among the oldest (a clock set back, say).
    std::vector<fs::path> files = report_files(folder);
    // Pruning starts only above kept_report_files; the just-written target is taken out of the
    // list first so it can never be deleted.
    if (files.size() > kept_report_files) {
        std::erase(files, target);
        // With eleven files the target leaves ten, and excess is 10 + 1 - 10 = 1, so the oldest by
        // name goes; if the target sorted first, the next-oldest goes instead.
        const std::size_t excess = files.size() + 1 - kept_report_files;
        for (std::size_t i = 0; i < excess && i < files.size(); ++i) ::unlink(files[i].c_str());
    }
    return target;
}

std::vector<fs::path> report_files(const fs::path& crashes_folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(crashes_folder, ec);
    // A missing folder sets ec and yields an empty list; an error while iterating stops the walk
    // with what was found so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (has_json_extension(it->path().filename().native())) files.push_back(it->path());
    }
    // Names are compared byte by byte, so the stamp in each name sorts reports by time.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
    return files;
}

std::vector<StoredReport> list_reports(const fs::path& journal_folder) {
    std::vector<StoredReport> reports;
    for (const fs::path& path : report_files(journal_folder / "crashes")) {
        auto read = read_report_file(path);
        // Files that cannot be read as reports, such as broken JSON or another format, are passed
        // over without being touched.
        if (read) reports.push_back({path, std::move(read->report), std::move(read->text)});
    }
    // stable_sort keeps name order among reports with equal times.
    std::stable_sort(reports.begin(), reports.end(), [](const StoredReport& a, const StoredReport& b) {
        return a.report.occurred < b.report.occurred;
    });
    return reports;
}

void delete_reports(const fs::path& journal_folder) { clear_folder(journal_folder / "crashes"); }

std::optional<std::string> os_release_value(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; then the rest of the text is empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The key must be followed directly by '=': "ID_LIKE=x" and " ID=x" do not match "ID", and
        // the first matching line wins.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            std::string_view value = line.substr(key.size() + 1);
            while (value.starts_with('"')) value.remove_prefix(1);
            while (value.ends_with('"')) value.remove_suffix(1);
            return std::string(value);
        }
    }
    return std::nullopt;
}

System read_os_release(const fs::path& file) {
    System system;
    const auto text = read_whole_file(file);
    // A missing file, an unreadable file or text that is not UTF-8 leaves the default System
    // unchanged.
    if (!text || !base::is_valid_utf8(*text)) return system;
    const auto id = os_release_value(*text, "ID");
    if (!id) return system;
    const auto version = os_release_value(*text, "VERSION_ID");
    // With VERSION_ID the two are joined by a space; a file with only ID gives the ID alone.
    system.os_version = version ? fmt::format("{} {}", *id, *version) : *id;
    return system;
}

System read_os_release() { return read_os_release("/etc/os-release"); }

BuildIdentity with_package(BuildIdentity build, std::optional<std::string_view> text) {
    if (!text) return build;
    const std::string_view trimmed = base::trim_white_space(*text);
    constexpr std::size_t longest = 32;
    // A text of 33 bytes, one with upper case or one with an inner space fails, and build keeps
    // its package.
    const bool acceptable = !trimmed.empty() && trimmed.size() <= longest &&
                            std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
                                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                            });
    if (acceptable) build.package = std::string(trimmed);
    return build;
}

}  // namespace morvalet::crash
