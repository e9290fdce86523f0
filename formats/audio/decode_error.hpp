#pragma once
// The four ways decoding or probing an audio file can fail.
#include <string>

namespace morvalet::decode {

struct DecodeError {
    enum class Kind { Unsupported, Corrupt, Empty, TooLong };
    Kind kind;
    // What went wrong, for Unsupported and Corrupt; empty for the others.
    std::string text;

    static DecodeError unsupported(std::string text) { return {Kind::Unsupported, std::move(text)}; }
    static DecodeError corrupt(std::string text) { return {Kind::Corrupt, std::move(text)}; }
    static DecodeError empty() { return {Kind::Empty, {}}; }
    static DecodeError too_long() { return {Kind::TooLong, {}}; }

    bool operator==(const DecodeError&) const = default;
};

std::string describe(const DecodeError& error);

// The diagnostic form a multi-file job puts after a file's name:
// `Unsupported("…")`, `Corrupt("…")`, `Empty` or `TooLong`, texts quoted as
// `base::debug_quoted` quotes them.
std::string debug_form(const DecodeError& error);

}  // namespace morvalet::decode
