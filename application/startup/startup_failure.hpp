#pragma once
// Telling why the studio could not start: in the journal, on standard error
// and, when the program was not started from a terminal, in a message box.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "localization/localizer.hpp"

namespace morvalet::application {

// The box's title and body in the localizer's language; the path is the
// journal file with the home folder written as "~", empty without a journal.
struct FailureMessage {
    std::string title;
    std::string body;
};
FailureMessage startup_failure_message(const localization::Localizer& localizer,
                                       const std::optional<std::filesystem::path>& journal_folder,
                                       std::string_view reason);

void show_startup_failure(const std::optional<std::filesystem::path>& journal_folder, std::string_view reason);

}  // namespace morvalet::application
