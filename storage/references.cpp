/*
 * Checks reference names and reads and writes the reference files under references/.
 * write_reference writes a set of hashes as one hex line each, through a temporary file.
 * read_references reads every file in that folder, splits it into lines with for_each_line and
 * unions the parsed hashes, failing the whole read on the first unreadable, non-UTF-8 or
 * unparsable file.
 */
#include <dirent.h>

#include <cerrno>
#include <string>

#include "base/utf8.hpp"
#include "storage/files.hpp"
#include "storage/reference_name.hpp"
#include "storage/store.hpp"

namespace morvalet::store {

namespace fs = std::filesystem;

namespace {

// Only lowercase ASCII letters, digits, "-" and "."; any byte above 0x7f is refused.
bool is_name_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Lines as chunk lists split them: after each line feed, one carriage
// return before it dropped, text after the last line feed a last line.
template <class OnLine>
bool for_each_line(std::string_view text, OnLine on_line) {
    // Worked: "a\r\nb" gives "a" then "b"; "a\n" gives only "a", as the empty rest ends the loop;
    // "a\n\n" gives "a" then an empty line; a final "a\r" with no line feed keeps its carriage
    // return. Stops at the first line on_line refuses, returning false.
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!on_line(line)) return false;
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return true;
}

}  // namespace

base::Result<ReferenceName, StoreError> ReferenceName::create(std::string_view text) {
    // The leading-dot rule refuses "." and ".." and hidden names; with the byte set no slash can
    // appear, so the name stays one file inside references.
    bool valid = !text.empty() && text.size() <= max_reference_name_length && text.front() != '.';
    for (const char c : text) valid = valid && is_name_byte(c);
    if (!valid) return base::fail(StoreError{StoreError::InvalidReferenceName{std::string(text)}});
    return ReferenceName(std::string(text));
}

Status Store::write_reference(const ReferenceName& name,
                              const std::set<units::ContentHash>& hashes) const {
    std::string text;
    // 65 bytes per hash: 64 hex digits and a line feed. An empty set writes an empty file.
    text.reserve(hashes.size() * 65);
    for (const auto& hash : hashes) {
        text += units::content_hash_to_hex(hash);
        text += '\n';
    }
    // Through a temporary and a rename, so a concurrent read_references sees the old list or the
    // new one, never part of one.
    return write_through_temporary(
        root_ / "references" / name.text(),
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Result<std::set<units::ContentHash>> Store::read_references() const {
    const fs::path folder = root_ / "references";
    std::set<units::ContentHash> referenced;
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    // A missing references folder is an Io error, not an empty set.
    if (ec) return base::fail(io_error(folder, ec.value()));
    // increment reports failure through ec; it is checked at the top of the next pass and again
    // after the loop, because a failed increment can also end it.
    for (const fs::directory_iterator end; entries != end; entries.increment(ec)) {
        if (ec) return base::fail(io_error(folder, ec.value()));
        const fs::path path = entries->path();
        auto bytes = detail::read_whole_file(path);
        if (!bytes) return base::fail(StoreError{StoreError::Io{path, std::move(bytes.error())}});
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // Text that is not UTF-8 is reported as an Io failure of kind invalid_data, not as damaged
        // references.
        if (!base::is_valid_utf8(text))
            return base::fail(
                StoreError{StoreError::Io{path, io_failure(IoFailure::Kind::invalid_data,
                                                           "stream did not contain valid UTF-8")}});
        // Hashes go into the one set as their lines parse; a single bad line fails the whole read,
        // so a partial union is never returned.
        const bool hashes_only = for_each_line(text, [&](std::string_view line) {
            const auto hash = units::content_hash_from_hex(line);
            if (!hash) return false;
            referenced.insert(*hash);
            return true;
        });
        if (!hashes_only) return base::fail(StoreError{StoreError::DamagedReferences{path}});
    }
    if (ec) return base::fail(io_error(folder, ec.value()));
    return referenced;
}

}  // namespace morvalet::store
