#include "playback/instrument_transfer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "base/debug_text.hpp"
#include "base/large_pages.hpp"
#include "base/system_error_text.hpp"
#include "base/unique_fd.hpp"
#include "network/client.hpp"

namespace morvalet::instruments {

namespace {

using base::system_error_text;

// A name as it goes into a one-line message: quoted when it holds a control
// character, so a line break or NUL from a catalogue never splits the text.
std::string shown_name(std::string_view name) {
    bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return plain ? std::string(name) : base::debug_quoted(name);
}

// What happens after each piece: the limit, the progress, then the cancel.
base::Status<InstallOutcome> after_piece(std::uint64_t total, std::uint64_t limit, TransferProgress& progress) {
    if (total > limit) return base::fail(InstallOutcome::refused(fmt::format("more than the {} bytes expected", limit)));
    progress.received = total;
    if (progress.process != nullptr) {
        if (progress.expected != 0) {
            float fraction = static_cast<float>(static_cast<double>(std::min(total, progress.expected)) /
                                                static_cast<double>(progress.expected));
            if (fraction >= 0.0f && fraction <= 1.0f) progress.process->set_progress(fraction);
        }
        if (progress.process->asked_to_stop()) return base::fail(InstallOutcome::cancelled());
    }
    return {};
}

bool asked_to_stop(const TransferProgress& progress) {
    return progress.process != nullptr && progress.process->asked_to_stop();
}

}  // namespace

base::Status<InstallOutcome> check_source_file_name(std::string_view name) {
    auto refuse = [&] {
        return base::fail(InstallOutcome::refused(fmt::format("{} is not a file of the instrument source", shown_name(name))));
    };
    if (name.empty() || name.front() == '/') return refuse();
    if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return refuse();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('/', start);
        std::string_view piece = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (piece.empty() || piece == "." || piece == "..") return refuse();
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {};
}

base::Result<std::string, InstallOutcome> read_source_file(const std::string& source_folder, std::string_view name,
                                                           std::uint64_t limit, TransferProgress& progress) {
    MORVALET_CHECK(check_source_file_name(name));
    namespace fs = std::filesystem;
    fs::path path = fs::path(source_folder) / fs::path(std::string(name));
    // Non-blocking, so a FIFO put in a bundle's place is refused below
    // rather than waited on.
    base::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    int open_error = errno;
    struct stat info {};
    if (fd && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
        fd = base::UniqueFd();
        open_error = EINVAL;
    }
    if (!fd) {
        std::error_code ec;
        if (fs::is_directory(source_folder, ec))
            return base::fail(InstallOutcome::refused(fmt::format("{}: {}", path.string(), system_error_text(open_error))));
        return base::fail(InstallOutcome::unreachable(fmt::format("{}: {}", source_folder, system_error_text(open_error))));
    }
    if (asked_to_stop(progress)) return base::fail(InstallOutcome::cancelled());

    std::string bytes;
    // The file's own size (never the catalogue's claim) saves the copies of
    // a growing buffer; it stays within the limit and one byte more, and
    // within a fixed bound whatever the caller's limit.
    constexpr std::uint64_t most_reserved = std::uint64_t{512} << 20;
    bytes.reserve(static_cast<std::size_t>(
        std::min({static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)), limit, most_reserved}) + 1));
    // A bundle is hundreds of megabytes read into fresh memory.
    base::prefer_large_pages(bytes.data(), bytes.capacity());
    std::string piece(transfer_piece_bytes, '\0');
    for (;;) {
        ssize_t got = ::read(fd.get(), piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return base::fail(InstallOutcome::unreachable(fmt::format("the transfer broke off: {}", system_error_text(errno))));
        }
        if (got == 0) return bytes;
        bytes.append(piece.data(), static_cast<std::size_t>(got));
        MORVALET_CHECK(after_piece(bytes.size(), limit, progress));
    }
}

base::Result<std::string, InstallOutcome> download(const std::string& address, std::uint64_t limit,
                                                   TransferProgress& progress) {
    auto client = network::new_client();
    auto stream = network::send_request(client->fetch_agent(), address);
    if (!stream) {
        const network::NetworkError& error = stream.error();
        if (error.kind == network::NetworkError::Kind::Status)
            return base::fail(InstallOutcome::refused(fmt::format("{}: the server answered {}", address, error.status)));
        return base::fail(InstallOutcome::unreachable(
            fmt::format("{} cannot be reached: {}", address, network::describe_error(error))));
    }
    if (asked_to_stop(progress)) return base::fail(InstallOutcome::cancelled());
    // A stalled server must not hold back a cancel until its next byte.
    stream->set_interrupt([&progress] { return asked_to_stop(progress); });

    std::string bytes;
    for (;;) {
        auto piece = stream->read_piece(transfer_piece_bytes);
        if (!piece)
            return base::fail(
                InstallOutcome::unreachable(fmt::format("the transfer broke off: {}", piece.error().text)));
        if (stream->interrupted()) return base::fail(InstallOutcome::cancelled());
        if (piece->empty()) return bytes;
        bytes.append(*piece);
        MORVALET_CHECK(after_piece(bytes.size(), limit, progress));
    }
}

}  // namespace morvalet::instruments
