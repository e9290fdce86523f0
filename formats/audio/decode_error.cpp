/*
 * Turns a DecodeError into the sentence shown to a user and into the diagnostic form, both chosen
 * by a switch on its kind.
 */
#include "formats/audio/decode_error.hpp"

#include <fmt/format.h>

#include "base/debug_text.hpp"

namespace morvalet::decode {

std::string describe(const DecodeError& error) {
    switch (error.kind) {
        case DecodeError::Kind::Unsupported: return fmt::format("not a supported audio format: {}", error.text);
        case DecodeError::Kind::Corrupt: return fmt::format("the file is damaged: {}", error.text);
        // Empty and TooLong ignore the text.
        case DecodeError::Kind::Empty: return "the file contains no audio";
        case DecodeError::Kind::TooLong: return "the recording is too long to hold in memory";
    }
    // Reached only for a kind value outside the four enumerators.
    return "the file is damaged";
}

std::string debug_form(const DecodeError& error) {
    switch (error.kind) {
        case DecodeError::Kind::Unsupported: return "Unsupported(" + base::debug_quoted(error.text) + ")";
        case DecodeError::Kind::Corrupt: return "Corrupt(" + base::debug_quoted(error.text) + ")";
        case DecodeError::Kind::Empty: return "Empty";
        case DecodeError::Kind::TooLong: return "TooLong";
    }
    // Such a value prints as Corrupt with an empty text.
    return "Corrupt(\"\")";
}

}  // namespace morvalet::decode
