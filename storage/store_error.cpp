/*
 * Turns store failures into two kinds of text: plain sentences for people (describe_error,
 * describe_corruption) and diagnostic forms that name the variant and its fields (diagnostic).
 * Each function dispatches with std::visit over the error's variant and an Overloaded set of
 * lambdas, one per alternative, so the set must cover every alternative to compile. Free text such
 * as names, reasons and paths goes through quoted_text in the diagnostic forms, after path_text
 * has made a path's bytes into UTF-8 with U+FFFD for ill-formed parts. The file also builds
 * errors, finds an error's underlying IoFailure, and turns a reader's failure back into the store
 * error it carries.
 */
#include "storage/store_error.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace morvalet::store {
namespace {

// Inherits the call operators of all the lambdas it is built from. The deduction guide below lets
// Overloaded{...} be written without template arguments.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string hex(const ContentHash& h) { return units::content_hash_to_hex(h); }
// A hash in diagnostic forms, e.g. ContentHash(f000…0001).
std::string hash_diagnostic(const ContentHash& h) { return "ContentHash(" + hex(h) + ")"; }

// Characters shown as \u{…}: controls, and the invisible format and
// separator characters that would make a quoted text misleading.
bool unprintable(char32_t c) {
    // C0 controls, DEL, and the C1 controls from 0x80 to 0x9F.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == 0xAD || c == 0x34F || c == 0x61C || c == 0x180E) return true;
    // Zero-width and direction marks, line and paragraph separators with the embedding controls,
    // and the invisible operators and format controls up to 0x206F.
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F))
        return true;
    if (c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFB)) return true;
    if (c >= 0xE0000 && c <= 0xE0FFF) return true;  // tags and variation selectors supplement
    // Masking off the lowest bit matches U+xFFFE and U+xFFFF in every plane. For example, 0x1FFFF
    // & 0xFFFE is 0xFFFE.
    if ((c & 0xFFFE) == 0xFFFE) return true;        // noncharacters at the end of each plane
    return false;
}

}  // namespace

// Walks the text one code point at a time, relying on next_code_point to move `at` past every
// sequence, ill-formed ones included. An ill-formed sequence yields none and is shown as U+FFFD,
// so "\xff" comes out as EF BF BD.
std::string quoted_text(std::string_view text) {
    std::string out = "\"";
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = base::next_code_point(text, at);
        const char32_t cp = c ? *c : base::replacement_character;
        switch (cp) {
            case U'"':
                out += "\\\"";
                break;
            case U'\\':
                out += "\\\\";
                break;
            case U'\t':
                out += "\\t";
                break;
            case U'\r':
                out += "\\r";
                break;
            case U'\n':
                out += "\\n";
                break;
            case U'\0':
                out += "\\0";
                break;
            default:
                if (unprintable(cp))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(cp));
                else
                    base::append_utf8(out, cp);
        }
    }
    out += '"';
    return out;
}

// Works on the path's native bytes, so a name that is not UTF-8 still yields readable text instead
// of failing.
std::string path_text(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

StoreError io_error(std::filesystem::path path, int code) {
    // The errno value is turned into an IoFailure by io_failure_from_errno; the path is moved in,
    // not copied.
    return StoreError{StoreError::Io{std::move(path), io_failure_from_errno(code)}};
}

StoreError corrupted(const ContentHash& file, Corruption corruption) {
    return StoreError{StoreError::Corrupted{file, std::move(corruption)}};
}

std::string describe_corruption(const Corruption& corruption) {
    // These fragments are written to follow "<hash> is damaged: " in describe_error, and so start
    // in lower case.
    return std::visit(Overloaded{
                          [](const Corruption::ChunkChanged& c) {
                              return fmt::format("chunk {} does not match its hash", hex(c.chunk));
                          },
                          [](const Corruption::ChunkMissing& c) {
                              return fmt::format("chunk {} is missing", hex(c.chunk));
                          },
                          [](const Corruption::ChunkLength& c) {
                              return fmt::format("chunk {} has the wrong length", hex(c.chunk));
                          },
                          [](const Corruption::UnreadableChunkList& c) {
                              return "its chunk list cannot be read: " + c.reason;
                          },
                          [](const Corruption::FileChanged&) {
                              // Wrapped in std::string so that every lambda returns the same type,
                              // which std::visit requires.
                              return std::string("its chunks do not add up to the file");
                          },
                      },
                      corruption.kind);
}

std::string describe_error(const StoreError& error) {
    return std::visit(
        Overloaded{
            [](const StoreError::Io& e) {
                // The path comes first, then the system's message, e.g. "/s/chunks: No such file
                // or directory (os error 2)".
                return path_text(e.path) + ": " + describe_io_failure(e.source);
            },
            [](const StoreError::Source& e) {
                return "the content could not be read: " + describe_io_failure(e.error);
            },
            [](const StoreError::Missing& e) { return hex(e.file) + " is not in the store"; },
            [](const StoreError::Corrupted& e) {
                return hex(e.file) + " is damaged: " + describe_corruption(e.corruption);
            },
            [](const StoreError::InvalidReferenceName& e) {
                // The name is quoted so that one holding quotes, newlines or invisible characters
                // still reads without ambiguity.
                return quoted_text(e.name) + " cannot be used as a reference name";
            },
            [](const StoreError::DamagedReferences& e) {
                return path_text(e.path) + " is not a list of hashes";
            },
            [](const StoreError::NewerLayout& e) {
                return fmt::format(
                    "the store is laid out as {}, by a newer Morvalet; this one knows up to {}",
                    e.found, e.known);
            },
            [](const StoreError::DamagedLayout& e) {
                return path_text(e.path) + " does not say how the store is laid out";
            },
            [](const StoreError::RefusedChunk& e) {
                // A reason is shown unquoted in this text, while the diagnostic form below quotes
                // it.
                return fmt::format("the bytes offered as chunk {} were refused: {}", hex(e.hash),
                                   e.reason);
            },
            [](const StoreError::TooLarge& e) {
                return fmt::format("{} is {} bytes long, more than the {} bytes it may be", hex(e.file),
                                   e.length, e.most);
            },
        },
        error.kind);
}

// Returns a pointer into `error` itself, valid only while `error` lives. It is null for every
// alternative except Io and Source.
const IoFailure* cause(const StoreError& error) {
    if (const auto* io = std::get_if<StoreError::Io>(&error.kind)) return &io->source;
    if (const auto* source = std::get_if<StoreError::Source>(&error.kind)) return &source->error;
    return nullptr;
}

std::string diagnostic(const Corruption& corruption) {
    return std::visit(Overloaded{
                          [](const Corruption::ChunkChanged& c) {
                              return "ChunkChanged(" + hash_diagnostic(c.chunk) + ")";
                          },
                          [](const Corruption::ChunkMissing& c) {
                              return "ChunkMissing(" + hash_diagnostic(c.chunk) + ")";
                          },
                          [](const Corruption::ChunkLength& c) {
                              return "ChunkLength(" + hash_diagnostic(c.chunk) + ")";
                          },
                          [](const Corruption::UnreadableChunkList& c) {
                              // Unlike the readable text, the reason is quoted here, so escapes in
                              // it stay visible.
                              return "UnreadableChunkList(" + quoted_text(c.reason) + ")";
                          },
                          [](const Corruption::FileChanged&) { return std::string("FileChanged"); },
                      },
                      corruption.kind);
}

std::string diagnostic(const StoreError& error) {
    return std::visit(
        Overloaded{
            [](const StoreError::Io& e) {
                // Variants with several fields are written as Name { field: value, … }, and those
                // with one field as Name(field). The path is made lossy first and then quoted.
                return fmt::format("Io {{ path: {}, source: {} }}", quoted_text(path_text(e.path)),
                                   io_failure_diagnostic(e.source));
            },
            [](const StoreError::Source& e) {
                return "Source(" + io_failure_diagnostic(e.error) + ")";
            },
            [](const StoreError::Missing& e) { return "Missing(" + hash_diagnostic(e.file) + ")"; },
            [](const StoreError::Corrupted& e) {
                // Calls the Corruption overload, nesting its form inside this one.
                return fmt::format("Corrupted {{ file: {}, corruption: {} }}",
                                   hash_diagnostic(e.file), diagnostic(e.corruption));
            },
            [](const StoreError::InvalidReferenceName& e) {
                return "InvalidReferenceName(" + quoted_text(e.name) + ")";
            },
            [](const StoreError::DamagedReferences& e) {
                return "DamagedReferences(" + quoted_text(path_text(e.path)) + ")";
            },
            [](const StoreError::NewerLayout& e) {
                return fmt::format("NewerLayout {{ found: {}, known: {} }}", e.found, e.known);
            },
            [](const StoreError::DamagedLayout& e) {
                return "DamagedLayout(" + quoted_text(path_text(e.path)) + ")";
            },
            [](const StoreError::RefusedChunk& e) {
                return fmt::format("RefusedChunk {{ hash: {}, reason: {} }}",
                                   hash_diagnostic(e.hash), quoted_text(e.reason));
            },
            [](const StoreError::TooLarge& e) {
                return fmt::format("TooLarge {{ file: {}, length: {}, most: {} }}", hash_diagnostic(e.file),
                                   e.length, e.most);
            },
        },
        error.kind);
}

// When a reader failed with invalid data that carries a store error, that error comes back
// unchanged, so a Corrupted error read through a reader is still Corrupted. Any other failure
// becomes Io, with the file's hex hash where a path would stand.
StoreError error_from_read_failure(const ContentHash& file, const IoFailure& failure) {
    if (failure.kind == IoFailure::Kind::invalid_data && failure.inner) return *failure.inner;
    return StoreError{StoreError::Io{hex(file), failure}};
}

}  // namespace morvalet::store
