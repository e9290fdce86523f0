/*
 * Checks that import_other_project chooses its reader from the first bytes alone. Each case in a
 * table of inputs expects one outcome string: a track count for a song, or the described error.
 * Every case is imported twice to check that the result repeats. The FL project bytes are built
 * with the FL test writer, not written out literally.
 */
#include "importing/import_other_project.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "importing/flstudio/flp_bytes_for_tests.hpp"

namespace morvalet::formats {
namespace import_other_project_test {

using Bytes = std::vector<std::uint8_t>;
using document::ImportError;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Appends the bytes of the text to a copy, used to put trailing bytes after a complete MIDI file.
Bytes operator+(Bytes a, std::string_view tail) {
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

// Folds a song into "song of N" with its track count, and an error into its describe() text, so
// that one string comparison covers both outcomes.
std::string outcome(const Bytes& bytes) {
    const auto imported = import_other_project(bytes);
    if (imported) return "song of " + std::to_string(imported->tracks.size());
    return document::describe(imported.error());
}

TEST(ImportOtherProject, PicksTheReaderByTheFirstBytesAlone) {
    // The length is given explicitly because the literal holds zero bytes; without it the
    // string_view would stop at the first one.
    const Bytes midi = bytes_of(std::string_view(
        "MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\x08\0\x90\x3C\x64\x10\x80\x3C\0", 30));
    struct Case {
        const char* what;
        Bytes bytes;
        std::string outcome;
    };
    const std::string not_recognised = "not a format this studio reads";
    std::vector<Case> cases{
        {"empty", {}, not_recognised},
        {"one byte", {0x1F}, not_recognised},
        {"gzip mark alone", {0x1F, 0x8B}, "the file is damaged: its compressed data is cut short"},  // the Live Set reader refuses it
        {"text", bytes_of("hello, world\n"), not_recognised},
        {"wave", bytes_of("RIFF\x24\0\0\0WAVEfmt "), not_recognised},
        {"midi", midi, "song of 1"},
        {"midi with more after its chunks",
         midi + std::string_view("\x01\x02\x03\x04\x05\x06\x07\x08\x09"), "song of 1"},
        {"short midi header", bytes_of("MThd\0\0\0\6\0"),
         "the file is damaged: its header is unreadable"},
        {"midi without notes",
         bytes_of(std::string_view("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\0", 22)),
         "the file holds nothing to bring over"},
        {"midi whose only note has a velocity with its top bit set",
         bytes_of(std::string_view("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk\0\0\0\x08\0\x90\x3C\xFF\x10\x80\x3C\0", 30)),
         "the file is damaged: its events are damaged"},
    };
    // Chains events through the writer, ending with one note record, and project_bytes then wraps
    // them into a whole project; the expected outcome is a song of one track.
    flp::testing::EventWriter fl;
    fl.text(199, "20.8")
        .word(64, 0)
        .text(192, "Lead")
        .word(65, 1)
        .data(224, flp::testing::note_record(0, 0, 96, 60, 100));
    cases.push_back({"fl project", flp::testing::project_bytes(fl.events), "song of 1"});
    // The FLhd mark is recognised, so the FL reader runs, and its own error about events running
    // past the end passes through.
    cases.push_back({"fl header alone", bytes_of("FLhd\x06\0\0"),
                     "the file is damaged: its events run past its end"});
    // Both reads happen inside one loop, so a reader that kept state between calls would show up
    // as a mismatch on the second read.
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(c.bytes), c.outcome) << c.what;
        EXPECT_EQ(outcome(c.bytes), c.outcome) << c.what << ", read again";
    }
}

}  // namespace import_other_project_test
}  // namespace morvalet::formats
