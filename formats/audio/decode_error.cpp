#include "formats/audio/decode_error.hpp"

#include <fmt/format.h>

namespace morvalet::decode {

std::string describe(const DecodeError& error) {
    switch (error.kind) {
        case DecodeError::Kind::Unsupported: return fmt::format("not a supported audio format: {}", error.text);
        case DecodeError::Kind::Corrupt: return fmt::format("the file is damaged: {}", error.text);
        case DecodeError::Kind::Empty: return "the file contains no audio";
        case DecodeError::Kind::TooLong: return "the recording is too long to hold in memory";
    }
    return "the file is damaged";
}

}  // namespace morvalet::decode
