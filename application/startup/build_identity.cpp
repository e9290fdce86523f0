/*
 * Builds this program's identity from fixed version, source revision, target, packaging and
 * profile values, and passes the text of a small package file installed beside the program to
 * crash::with_package. build_identity_for finds that file from the program's absolute path, and
 * read_package_file reads all of it but refuses anything over the length bound. build_identity
 * resolves the running executable through /proc/self/exe and keeps the result in a function-local
 * static, so the file is read at most once per process.
 */
#include "application/startup/build_identity.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "base/unique_fd.hpp"
#include "diagnostics/crash_store.hpp"

#ifndef MORVALET_SOURCE_REVISION
#define MORVALET_SOURCE_REVISION "000000000000"
#endif

namespace morvalet::application {

namespace build_identity_file {

// A package name is at most 32 bytes; a file far longer names none.
constexpr std::size_t longest_package_file = 256;

// Gives nullopt when the file cannot be opened or read, or holds more than 256 bytes; an empty
// file gives an empty string. The buffer is one byte over the bound, so a single read can already
// show a file is too long: 300 bytes gives got = 257, and 257 > 256 refuses it.
std::optional<std::string> read_package_file(const std::filesystem::path& file) {
    base::UniqueFd descriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor) return std::nullopt;
    std::string text;
    char buffer[longest_package_file + 1];
    for (;;) {
        const ssize_t got = ::read(descriptor.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried instead of being taken as a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > longest_package_file) return std::nullopt;
    }
}

}  // namespace build_identity_file

diagnostics::BuildIdentity build_identity_for(const std::filesystem::path& program) {
    diagnostics::BuildIdentity build{"0.5.1", MORVALET_SOURCE_REVISION, "x86_64-unknown-linux-gnu", "source", "release"};
    // A relative or empty path keeps the built-in identity, since "../share" would then be
    // resolved against the working directory; build_identity passes an empty path when
    // /proc/self/exe cannot be read.
    if (!program.is_absolute()) return build;
    // For /opt/m/bin/morvalet this is /opt/m/bin/../share/morvalet/package.
    const auto file = program.parent_path() / ".." / "share" / "morvalet" / "package";
    const auto text = build_identity_file::read_package_file(file);
    if (!text) return build;
    return crash::with_package(std::move(build), *text);
}

const diagnostics::BuildIdentity& build_identity() {
    // The lambda runs once, on the first call; the language makes that first initialization
    // thread-safe.
    static const diagnostics::BuildIdentity identity = [] {
        std::error_code error;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        return build_identity_for(error ? std::filesystem::path() : program);
    }();
    return identity;
}

}  // namespace morvalet::application
