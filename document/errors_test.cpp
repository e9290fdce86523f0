/*
 * Pins the exact user-facing texts for project, file-format and import failures, and checks that
 * no project text spans more than one line. It also checks which history failures become a
 * newer-project failure and which stay history failures.
 */
#include <gtest/gtest.h>

#include "document/errors.hpp"

namespace morvalet::document {
namespace {

TEST(DocumentErrors, TextsAreExactOneLiners) {
    struct Case {
        DocumentError error;
        std::string text;
    };
    const Case cases[] = {
        {not_a_project("missing field `format` at line 3 column 14"),
         "not a project: missing field `format` at line 3 column 14"},
        {{DocumentError::Newer{}},
         "this project was made with a newer Morvalet; update Morvalet to open it. Nothing in it was changed"},
        {{DocumentError::Newer{"0.6.2"}},
         "this project was made with a newer Morvalet (0.6.2); update Morvalet to open it. Nothing in it was changed"},
        {{DocumentError::AlreadyOpen{false}},
         "this project is already open in another Morvalet on this computer; work on it there, or close it there "
         "first"},
        {{DocumentError::AlreadyOpen{true}},
         "this project is open on another computer that shares its folder; close it there first"},
        {{DocumentError::OnlyProjectFile{}},
         "this is only the project's file: its history and recordings are in the folder it came from. Open the "
         "project from that folder, or send a project as one file with Save project as file"},
        {io_failure(io_error_from_errno(ENOENT)), "No such file or directory"},
    };
    // Each text is checked whole and also searched for a newline, so a multi-line text fails even
    // if its expected string were changed to match.
    for (const Case& c : cases) {
        EXPECT_EQ(describe(c.error), c.text);
        EXPECT_EQ(describe(c.error).find('\n'), std::string::npos);
    }
}

TEST(DocumentErrors, FileFormatAndImportTexts) {
    // The format number plays no part in the text.
    EXPECT_EQ(describe(FileFormatError{FileFormatError::Newer{7}}), "made with a newer Morvalet");
    EXPECT_EQ(describe(FileFormatError{FileFormatError::Damaged{"not an object"}}), "damaged: not an object");
    EXPECT_EQ(describe(FileFormatError{FileFormatError::Unreadable{io_error_from_errno(EACCES)}}),
              "could not be read: Permission denied");
    EXPECT_EQ(describe(ImportError{ImportError::UnknownFormat{}}), "not a format this studio reads");
    EXPECT_EQ(describe(ImportError{ImportError::Damaged{"no tracks"}}), "the file is damaged: no tracks");
    EXPECT_EQ(describe(ImportError{ImportError::TooMuch{}}), "the file holds more than a song can");
    EXPECT_EQ(describe(ImportError{ImportError::Nothing{}}), "the file holds nothing to bring over");
}

TEST(DocumentErrors, NewerHistoryBecomesNewerProjectOtherFailuresStayHistory) {
    using versioning::HistoryError;
    // A newer store layout gives the version-less newer text.
    const auto layout = history_error_to_document_error(
        {HistoryError::Store{{store::StoreError::NewerLayout{3, 1}}}});
    EXPECT_EQ(describe(layout),
              "this project was made with a newer Morvalet; update Morvalet to open it. Nothing in it was changed");

    // The writer's version is changed so the test can see that exactly this value is carried into
    // `Newer`.
    auto writer = versioning::WrittenBy::this_build();
    writer.version = "0.9.0";
    const auto format = history_error_to_document_error({HistoryError::NewerFormat{writer, 5}});
    ASSERT_TRUE(std::holds_alternative<DocumentError::Newer>(format.value));
    EXPECT_EQ(std::get<DocumentError::Newer>(format.value).version, "0.9.0");
    // No writer gives `Newer` with no version.
    const auto unnamed = history_error_to_document_error({HistoryError::NewerFormat{std::nullopt, 5}});
    EXPECT_EQ(std::get<DocumentError::Newer>(unnamed.value).version, std::nullopt);

    const auto other = history_error_to_document_error(versioning::malformed("x"));
    EXPECT_EQ(describe(other), "the history could not be used: an object is not what it should be: x");
    // A missing store is not a newer one, so it stays a history failure.
    const auto missing = history_error_to_document_error(
        {HistoryError::Store{{store::StoreError::Missing{}}}});
    EXPECT_TRUE(std::holds_alternative<DocumentError::History>(missing.value));
}

}  // namespace
}  // namespace morvalet::document
