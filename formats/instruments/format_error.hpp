#pragma once
// The failure of reading an instrument catalogue or an instrument manifest.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morvalet::formats {

struct FormatError {
    // The text is not the JSON expected.
    struct Malformed {
        std::string text;
        friend bool operator==(const Malformed&, const Malformed&) = default;
    };
    // The JSON reads but breaks rules; every broken rule, never empty.
    struct Invalid {
        std::vector<std::string> problems;
        friend bool operator==(const Invalid&, const Invalid&) = default;
    };
    // A newer reader is needed.
    struct Newer {
        std::uint32_t format = 0;
        friend bool operator==(const Newer&, const Newer&) = default;
    };

    std::variant<Malformed, Invalid, Newer> error;

    friend bool operator==(const FormatError&, const FormatError&) = default;
};

// "not a valid instrument file: {}", "invalid instrument: {}" (problems
// joined by "; ") or "the catalogue needs a reader of format {}, newer than
// this build".
std::string describe(const FormatError& error);

// What is wrong, in words, for a message that says itself what was read:
// the reader's text, the problems joined by "; ", or "it needs a reader of
// format {}, newer than this build".
std::string what_is_wrong(const FormatError& error);

// The debug form that messages for developers carry: `Malformed("…")`,
// `Invalid(["…", "…"])` or `Newer(2)`, texts quoted as
// `base::debug_quoted` quotes them.
std::string debug_form(const FormatError& error);

}  // namespace morvalet::formats
