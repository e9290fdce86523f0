#pragma once
// The failure of an instrument bundle: its manifest, the installer's size
// and digest checks, or the archive itself.
#include <cstdint>
#include <string>
#include <variant>

#include "formats/instruments/format_error.hpp"

namespace morvalet::archive {

struct InstrumentFileError {
    struct Format {
        formats::FormatError error;
        friend bool operator==(const Format&, const Format&) = default;
    };
    // The downloaded bytes do not have the catalogue's digest.
    struct Mismatch {
        friend bool operator==(const Mismatch&, const Mismatch&) = default;
    };
    struct WrongSize {
        std::uint64_t received = 0;
        std::uint64_t expected = 0;
        friend bool operator==(const WrongSize&, const WrongSize&) = default;
    };
    // Decompression, the archive's structure or reading failed.
    struct Damaged {
        std::string text;
        friend bool operator==(const Damaged&, const Damaged&) = default;
    };
    // A member breaks the rules for bundles.
    struct Refused {
        std::string text;
        friend bool operator==(const Refused&, const Refused&) = default;
    };

    std::variant<Format, Mismatch, WrongSize, Damaged, Refused> error;

    friend bool operator==(const InstrumentFileError&, const InstrumentFileError&) = default;
};

std::string describe(const InstrumentFileError& error);

}  // namespace morvalet::archive
