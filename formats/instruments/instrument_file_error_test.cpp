/*
 * Checks that `describe` gives each `InstrumentFileError` alternative its own sentence. A wrapped
 * `FormatError` must read exactly as `formats::describe` gives it, with no extra prefix.
 */
#include "formats/instruments/instrument_file_error.hpp"

#include <gtest/gtest.h>

namespace morvalet::archive {
namespace instrument_file_error_test {

TEST(InstrumentFileError, ShowsEachKindInItsOwnWords) {
    const formats::FormatError wrapped{formats::FormatError::Newer{3}};
    // An empty `Damaged` text still keeps the colon and the space, so the sentence's start never
    // depends on the text. The `Format` case is compared against `formats::describe` itself rather
    // than a fixed string.
    const std::vector<std::pair<InstrumentFileError, std::string>> cases{
        {{InstrumentFileError::Mismatch{}}, "the instrument file does not match the catalogue"},
        {{InstrumentFileError::WrongSize{1000, 1024}}, "the instrument file is 1000 bytes, the catalogue says 1024"},
        {{InstrumentFileError::Damaged{""}}, "the instrument file is damaged: "},
        {{InstrumentFileError::Refused{"a link"}}, "the instrument file was refused: a link"},
        {{InstrumentFileError::Format{wrapped}}, formats::describe(wrapped)},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(describe(error), text);
}

}  // namespace instrument_file_error_test
}  // namespace morvalet::archive
