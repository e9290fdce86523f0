#pragma once
// The failure of reading a byte stream, an archive or a compressed stream:
// either the bytes could not be had at all (the system refused them) or what
// arrived is not a well-formed stream. Callers tell the two apart for people.
#include <string>

namespace morvalet::archive {

struct ArchiveError {
    enum class Kind {
        Unreadable,  // the system could not give the bytes
        Damaged,     // the bytes are not what the format allows
    };
    Kind kind = Kind::Damaged;
    std::string text;  // lower case, no final full stop
};

inline ArchiveError unreadable(std::string text) {
    return {ArchiveError::Kind::Unreadable, std::move(text)};
}
inline ArchiveError damaged(std::string text) {
    return {ArchiveError::Kind::Damaged, std::move(text)};
}

// The system's message for an errno value followed by " (os error N)".
std::string os_error_text(int code);

// "the file is damaged: {}" or, when the system could not give the bytes,
// "the file was refused: {}", with the error's own text.
std::string describe(const ArchiveError& error);

}  // namespace morvalet::archive
