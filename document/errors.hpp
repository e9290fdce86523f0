#pragma once
// The failures of the project-folder side: project folders and files
// (DocumentError), the program's own small JSON files (FileFormatError) and
// files of other programs being brought over (ImportError).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "document/io_error.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::document {

struct DocumentError {
    struct Io {
        IoError error;
    };
    struct NotAProject {
        std::string reason;
    };
    struct OnlyProjectFile {};
    struct Newer {
        std::optional<std::string> version;
    };
    struct History {
        versioning::HistoryError error;
    };
    struct AlreadyOpen {
        bool elsewhere = false;
    };
    std::variant<Io, NotAProject, OnlyProjectFile, Newer, History, AlreadyOpen> value;
};

struct FileFormatError {
    struct Unreadable {
        IoError error;
    };
    struct Damaged {
        std::string reason;
    };
    struct Newer {
        std::uint32_t format = 0;
    };
    std::variant<Unreadable, Damaged, Newer> value;
};

struct ImportError {
    struct UnknownFormat {};
    struct Damaged {
        std::string reason;
    };
    struct TooMuch {};
    struct Nothing {};
    // The names the readers use for the same kinds.
    using NotRecognised = UnknownFormat;
    using TooLarge = TooMuch;
    using Empty = Nothing;
    std::variant<UnknownFormat, Damaged, TooMuch, Nothing> value;
};

inline DocumentError io_failure(IoError error) { return {DocumentError::Io{std::move(error)}}; }
inline DocumentError not_a_project(std::string reason) { return {DocumentError::NotAProject{std::move(reason)}}; }

std::string describe_newer_version(const std::optional<std::string>& version);
std::string describe_lock_refusal(bool elsewhere);
std::string describe_error(const DocumentError& error);
std::string describe_file_format_error(const FileFormatError& error);
std::string describe_import_error(const ImportError& error);

inline std::string describe(const DocumentError& error) { return describe_error(error); }
inline std::string describe(const FileFormatError& error) { return describe_file_format_error(error); }
inline std::string describe(const ImportError& error) { return describe_import_error(error); }

// A newer store layout or history format becomes `Newer` (with the writer's
// version when the history's head names one); anything else keeps the
// history's failure as `History`.
DocumentError history_error_to_document_error(versioning::HistoryError error);

// The text a writer refuses with when the stored file is too new.
inline constexpr const char* made_with_newer_text = "made with a newer Morvalet";

}  // namespace morvalet::document
