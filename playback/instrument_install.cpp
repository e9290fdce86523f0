/*
 * Installs one instrument bundle. It fetches the bundle from a web address or a source folder,
 * then checks its size and SHA-256 digest against the catalogue. It unpacks the bundle in memory
 * and writes the files into a "<folder>.arriving" sibling, which is synced and then renamed over
 * the installed folder. Refusals come from the source or the bundle's contents, failures from
 * writing on this computer. install_job runs an install for a process and hands the outcome to a
 * promise before finishing that process.
 */
#include "playback/instrument_install.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/core.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <span>
#include <vector>

#include "base/system_error_text.hpp"
#include "base/unique_fd.hpp"
#include "formats/instruments/instrument_bundle.hpp"
#include "platform/files/file_error.hpp"
#include "platform/files/whole_file_writer.hpp"

namespace morvalet::instruments {

namespace fs = std::filesystem;

namespace {

using base::system_error_text;

// Digests the whole buffer in one call, for comparison with the catalogue's sha256.
std::array<std::uint8_t, 32> sha256_of(std::string_view bytes) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// A failed write step, with the system's text.
struct WriteFailure {
    std::string text;
};

// Writes a file whole and starts its write-back at once; sync_file later
// waits for it, so the disk works while the next files are written.
base::Status<WriteFailure> write_file(const fs::path& path, std::string_view bytes) {
    // O_TRUNC empties a leftover file of the same name, and O_NOFOLLOW makes open fail on a
    // symbolic link instead of writing through it.
    base::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd) return base::fail(WriteFailure{system_error_text(errno)});
    auto written = files::write_all(fd.get(), std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!written) return base::fail(WriteFailure{files::describe(written.error())});
    ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    // release() keeps UniqueFd from closing the descriptor again, so close's own error is the one
    // reported.
    if (::close(fd.release()) != 0) return base::fail(WriteFailure{system_error_text(errno)});
    return {};
}

base::Status<WriteFailure> sync_file(const fs::path& path) {
    auto synced = files::sync_file(path);
    if (!synced) return base::fail(WriteFailure{files::describe(synced.error())});
    return {};
}

base::Status<WriteFailure> sync(const fs::path& folder) {
    auto synced = files::sync_folder(folder);
    if (!synced) return base::fail(WriteFailure{files::describe(synced.error())});
    return {};
}

// Writes the instrument into `arriving` and moves it over `final_folder`.
// Every file and folder of it is synced before the rename, the instruments
// folder after it, so a power cut never leaves half an instrument in place.
base::Status<WriteFailure> write_instrument(const fs::path& instruments_folder, const fs::path& arriving,
                                            const fs::path& final_folder, const archive::InstrumentBundle& bundle) {
    auto created = files::create_folders(arriving);
    if (!created) return base::fail(WriteFailure{files::describe(created.error())});
    // The manifest is written first, and written keeps the writing order so the syncs follow it.
    std::vector<fs::path> written{arriving / "manifest.json"};
    MORVALET_CHECK(write_file(written.back(), bundle.manifest_text));
    // Every folder from arriving down to each file's parent is collected so the entries made in it
    // get synced; the set drops repeats.
    std::set<fs::path> folders{arriving};
    // std::map keeps the names in ascending byte order.
    for (const auto& [name, bytes] : bundle.files) {
        fs::path path = arriving / fs::path(name);
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) return base::fail(WriteFailure{ec.message()});
        // Walks up from the file's folder and stops at arriving, e.g. arriving/a/b/x.wav adds
        // arriving/a/b and arriving/a.
        for (fs::path folder = path.parent_path(); folder != arriving; folder = folder.parent_path())
            folders.insert(folder);
        MORVALET_CHECK(write_file(path, bytes));
        written.push_back(std::move(path));
    }
    // Syncs start only after every file is written, letting the write-backs begun in write_file
    // overlap.
    for (const fs::path& path : written) MORVALET_CHECK(sync_file(path));
    // Folders are synced after their files so the names last along with the contents.
    for (const fs::path& folder : folders) MORVALET_CHECK(sync(folder));

    std::error_code ec;
    // remove_all removes a link in the final place itself, never what it
    // points to.
    fs::remove_all(final_folder, ec);
    // A missing final folder is no error for remove_all, so a first install goes straight on to
    // the rename.
    if (ec) return base::fail(WriteFailure{ec.message()});
    fs::rename(arriving, final_folder, ec);
    if (ec) return base::fail(WriteFailure{ec.message()});
    // Syncing the parent folder makes the rename itself outlast a power cut.
    return sync(instruments_folder);
}

}  // namespace

// Refusals cover a bad folder name, an oversized or mismatching bundle and bad contents. Failures
// cover writing here, each prefixed with the instruments folder.
InstallOutcome install_bundle(const fs::path& instruments_folder, const std::string& folder,
                              const formats::CatalogBundle& bundle, const settings::InstrumentSource& source,
                              TransferProgress& progress) {
    // The name is checked before it is used to build the paths below.
    if (auto checked = check_source_file_name(folder); !checked) return checked.error();
    // The buffer grows with what arrives; this bound keeps a catalogue from
    // asking for more memory than any valid bundle needs.
    if (bundle.bytes > max_bundle_bytes)
        return InstallOutcome::refused(
            fmt::format("the catalogue says {} is {} bytes, more than the {} bytes an instrument file may have",
                        bundle.path, bundle.bytes, max_bundle_bytes));

    base::Result<std::string, InstallOutcome> fetched;
    // The source decides where the bytes come from, and a web source needs the catalogue to give
    // an address.
    if (const auto* web = std::get_if<settings::InstrumentSource::Web>(&source.value)) {
        (void)web;
        if (!bundle.url) return InstallOutcome::refused(fmt::format("the catalogue gives no address for {}", bundle.path));
        fetched = download(*bundle.url, bundle.bytes, progress);
    } else {
        const auto& local = std::get<settings::InstrumentSource::Folder>(source.value);
        fetched = read_source_file(local.path, bundle.path, bundle.bytes, progress);
    }
    // A fetch error is already an InstallOutcome and is returned as it is.
    if (!fetched) return fetched.error();
    const std::string& bytes = *fetched;

    // Size is checked before the digest, so a short transfer is reported as a wrong size rather
    // than as a mismatch.
    if (bytes.size() != bundle.bytes)
        return InstallOutcome::refused(archive::describe(archive::InstrumentFileError{
            archive::InstrumentFileError::WrongSize{.received = bytes.size(), .expected = bundle.bytes}}));
    if (sha256_of(bytes) != bundle.sha256)
        return InstallOutcome::refused(archive::describe(archive::InstrumentFileError{archive::InstrumentFileError::Mismatch{}}));

    auto unpacked = archive::read_instrument_bundle(bytes, folder);
    if (!unpacked) return InstallOutcome::refused(archive::describe(unpacked.error()));
    // This is install_bundle's one check for a stop request, made after unpacking and before
    // anything is written. Without a process, nothing can ask to stop.
    if (progress.process != nullptr && progress.process->asked_to_stop()) return InstallOutcome::cancelled();

    // arriving sits in the same instruments folder as the final one, so the later rename stays
    // inside one folder.
    fs::path arriving = instruments_folder / fs::path(folder + ".arriving");
    fs::path final_folder = instruments_folder / fs::path(folder);
    auto failed = [&](const std::string& text) {
        return InstallOutcome::failed(fmt::format("{}: {}", instruments_folder.string(), text));
    };
    std::error_code ec;
    // Clears a leftover from an interrupted install so write_instrument starts from nothing.
    fs::remove_all(arriving, ec);
    if (ec) return failed(ec.message());

    if (auto written = write_instrument(instruments_folder, arriving, final_folder, *unpacked); !written) {
        std::error_code ignored;
        // The half-written folder is removed; its own error is ignored so the write error is the
        // one reported.
        fs::remove_all(arriving, ignored);
        return failed(written.error().text);
    }
    return InstallOutcome::installed();
}

void install_job(const InstallRequest& request, std::promise<InstallOutcome> result,
                 std::shared_ptr<processes::Process> process) {
    // Progress is measured against the catalogue's size for the bundle.
    TransferProgress progress{.process = process.get(), .expected = request.bundle.bytes};
    InstallOutcome outcome =
        install_bundle(request.instruments_folder, request.folder, request.bundle, request.source, progress);
    // Read before the outcome is moved into the promise.
    bool cancelled = outcome.kind == InstallOutcome::Kind::Cancelled;
    result.set_value(std::move(outcome));
    // A null process only gets its promise filled; otherwise the process is finished as cancelled
    // or normally after the outcome is set.
    if (!process) return;
    if (cancelled)
        process->finish_cancelled();
    else
        process->finish(std::nullopt);
}

}  // namespace morvalet::instruments
