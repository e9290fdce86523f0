/*
 * Streams a download into a hidden file beside an AppImage, hashing each piece with SHA-256 and
 * counting bytes against the published size, and renames it over the AppImage only once both
 * match. replace_running_appimage checks the File and the path and reads the old mode. It then
 * clears any stale arriving file and creates a new one exclusively before download_replacement
 * streams, writes, sets permissions, syncs and renames. Every error becomes a ReplaceFailure
 * variant, and the Process is polled for stop requests and given progress throughout.
 */
#include "announcements/replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <limits>
#include <memory>

#include "announcements/installation.hpp"
#include "announcements/update_file.hpp"
#include "base/system_error_text.hpp"
#include "base/unique_fd.hpp"
#include "network/client.hpp"
#include "processes/process_list.hpp"

namespace morvalet::announcements::appimage {

namespace {

constexpr std::size_t piece_bytes = 65536;

using Outcome = std::optional<ReplaceFailure>;

ReplaceFailure not_kept(std::string text) { return replace_failure::NotKept{std::move(text)}; }

// Permission and read-only errors become Folder naming the folder, ENOSPC becomes Space, and
// anything else becomes NotKept with the system's text.
ReplaceFailure classify_create_error(int code, const std::filesystem::path& folder) {
    if (code == EACCES || code == EPERM || code == EROFS) return replace_failure::Folder{folder};
    if (code == ENOSPC) return replace_failure::Space{};
    return not_kept(base::system_error_text(code));
}

// Like classify_create_error but without the ENOSPC case, so a full disk reported by rename yields
// NotKept.
ReplaceFailure classify_write_error(int code, const std::filesystem::path& folder) {
    if (code == EACCES || code == EPERM || code == EROFS) return replace_failure::Folder{folder};
    return not_kept(base::system_error_text(code));
}

// Makes the directory entry left by the rename durable. A folder that cannot be opened is skipped
// and fsync is only retried on EINTR, so nothing here turns a finished replacement into a failure.
void sync_folder(const std::filesystem::path& folder) {
    base::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return;
    while (::fsync(fd.get()) != 0 && errno == EINTR) {
    }
}

struct DigestFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Two lowercase digits per byte, high half first, so 0xA5 gives "a5". The result is compared as an
// exact string, so a digest published in upper case never matches.
std::string hexadecimal(const unsigned char* bytes, unsigned length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Loops because write may take only part of the piece. EINTR retries, ENOSPC becomes Space, and a
// zero-byte write is reported instead of being retried forever.
Outcome write_piece(int fd, std::string_view piece) {
    while (!piece.empty()) {
        const ssize_t n = ::write(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == ENOSPC ? ReplaceFailure{replace_failure::Space{}} : not_kept(base::system_error_text(errno));
        if (n == 0) return not_kept("failed to write whole buffer");
        piece.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

// Needs `fd` open on the arriving file. On success the file is closed and renamed over `appimage`;
// on failure it is left for the caller to close and remove.
Outcome download_replacement(const std::filesystem::path& appimage, const std::filesystem::path& arriving,
                             base::UniqueFd& fd, mode_t old_mode, const File& download, processes::Process& process,
                             const AddressFor& address_for) {
    const auto client = network::new_client();
    auto body = network::send_request(client->fetch_agent(), address_for ? address_for(download.url) : download.url);
    if (!body) return replace_failure::Unreachable{};
    // Registers the stop request as the body's interrupt; an interrupted read is told apart from
    // the real end of the body through interrupted() below.
    body->set_interrupt([&process] { return process.asked_to_stop(); });

    std::unique_ptr<EVP_MD_CTX, DigestFree> digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        return not_kept("the digest could not be started");
    process.set_progress(0);
    if (process.asked_to_stop()) return replace_failure::Cancelled{};

    std::uint64_t total = 0;
    for (;;) {
        auto piece = body->read_piece(piece_bytes);
        // Checked right after each read and before its result, so a stop wins over a read that
        // ended because of it.
        if (process.asked_to_stop()) return replace_failure::Cancelled{};
        if (!piece) return replace_failure::Incomplete{};
        if (piece->empty()) {
            if (body->interrupted()) return replace_failure::Cancelled{};
            break;
        }
        // Saturating sum, so an addition that would wrap stays at the maximum, which still exceeds
        // download.bytes and gives Mismatch.
        total = piece->size() > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + piece->size();
        // The piece that goes past the published size is not written.
        if (total > download.bytes) return replace_failure::Mismatch{};
        if (EVP_DigestUpdate(digest.get(), piece->data(), piece->size()) != 1)
            return not_kept("the digest could not be computed");
        if (auto failed = write_piece(fd.get(), *piece)) return failed;
        // With 100 published bytes arriving as 40, 40 and 20, progress goes 0.4, 0.8 and then 1.0.
        process.set_progress(static_cast<float>(static_cast<double>(total) / static_cast<double>(download.bytes)));
        if (process.asked_to_stop()) return replace_failure::Cancelled{};
    }
    // A body that ends early, say after 99 of 100 bytes, is Incomplete.
    if (total < download.bytes) return replace_failure::Incomplete{};

    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(digest.get(), value, &length) != 1) return not_kept("the digest could not be computed");
    if (hexadecimal(value, length) != download.sha256) return replace_failure::Mismatch{};
    // This is the last stop check. After it the file gets its mode (0644 becomes 0744, 06711
    // becomes 0711), is synced and takes the AppImage's name.
    if (process.asked_to_stop()) return replace_failure::Cancelled{};

    // The old file's permission bits with the owner's execute bit, but never
    // its set-user, set-group or sticky bits: the program arrives from the
    // network and must not run with another user's rights.
    if (::fchmod(fd.get(), (old_mode & 0777) | S_IXUSR) != 0) return not_kept(base::system_error_text(errno));
    // The data reaches the disk before the name points to it.
    if (::fsync(fd.get()) != 0) return not_kept(base::system_error_text(errno));
    fd.reset();
    // rename swaps the name in one step; a failure is classified against the AppImage's folder.
    if (::rename(arriving.c_str(), appimage.c_str()) != 0)
        return classify_write_error(errno, appimage.parent_path());
    return std::nullopt;
}

}  // namespace

// Offers a download only to an AppImage installation on linux, and only a linux AppImage file of
// the same architecture that is_usable_file accepts for the site domain.
std::optional<File> replacement_download(const UpdateOffer& offer, const Installation& installation,
                                         std::string_view site_domain) {
    if (!offer.download || !installation.appimage || installation.platform != Platform::linux) return std::nullopt;
    const File& file = *offer.download;
    if (file.platform != Platform::linux || file.package != Package::appimage ||
        file.architecture != installation.architecture || !is_usable_file(file, site_domain))
        return std::nullopt;
    return file;
}

std::filesystem::path arriving_path(const std::filesystem::path& appimage) {
    // /opt/m/App.AppImage gives /opt/m/.App.AppImage.arriving; the leading dot hides it from plain
    // listings.
    return appimage.parent_path() / ("." + appimage.filename().string() + ".arriving");
}

std::optional<ReplaceFailure> replace_running_appimage(const std::filesystem::path& appimage, const File& download,
                                                       processes::Process& process, std::string_view site_domain,
                                                       const AddressFor& address_for) {
    // All file and path checks come before any request, so an unusable file or path never reaches
    // the network.
    if (download.platform != Platform::linux || !is_usable_file(download, site_domain))
        return replace_failure::Mismatch{};
    const auto folder = appimage.parent_path();
    if (folder.empty()) return not_kept(appimage.string() + " is not in a folder");
    const auto name = appimage.filename();
    if (name.empty() || name == "." || name == "..") return not_kept(appimage.string() + " is not a file");
    const auto arriving = arriving_path(appimage);

    struct stat status {};
    // The old file must exist; its st_mode supplies the permission bits of the new one.
    if (::stat(appimage.c_str(), &status) != 0)
        return not_kept(appimage.string() + ": " + base::system_error_text(errno));

    // Removes an arriving file left by an earlier run; a missing one is fine. An unwritable folder
    // fails here or on open, before anything is downloaded.
    if (::unlink(arriving.c_str()) != 0 && errno != ENOENT) return classify_create_error(errno, folder);
    // O_EXCL with O_NOFOLLOW refuses any file or symbolic link already under that name; the 0666
    // mode is replaced by fchmod later.
    base::UniqueFd fd(::open(arriving.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd) return classify_create_error(errno, folder);

    auto failure = download_replacement(appimage, arriving, fd, status.st_mode, download, process, address_for);
    if (!failure) {
        sync_folder(folder);
        return std::nullopt;
    }
    // Closed before unlinking. The unlink result is ignored, so the download's own failure is what
    // is returned.
    fd.reset();
    ::unlink(arriving.c_str());
    return failure;
}

}  // namespace morvalet::announcements::appimage
