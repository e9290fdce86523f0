/*
 * Reports a failed start in three places, in this order: an error line in the journal, the reason
 * on standard error, and a localized message box. The box appears only when standard error is not
 * a terminal, and its body points to the journal file when a journal folder is given.
 */
#include "application/startup/startup_failure.hpp"

#include <unistd.h>

#include "application/dialogs/failure_message.hpp"
#include "application/startup/system_language.hpp"
#include "base/text.hpp"
#include "diagnostics/home_mask.hpp"
#include "diagnostics/journal.hpp"
#include "platform/process/process.hpp"

namespace morvalet::application {

FailureMessage startup_failure_message(const localization::Localizer& localizer,
                                       const std::optional<std::filesystem::path>& journal_folder,
                                       std::string_view reason) {
    std::string title = localization::format_message(localizer, "startup-failed-title");
    // Without a journal there are no details to point to: the reason is all.
    if (!journal_folder) return FailureMessage{std::move(title), std::string(reason)};
    // The journal file's path is shown with the home folder masked, as the journal lines show it.
    const std::string path = diagnostics::mask_home_folder((*journal_folder / "journal.log").native());
    return FailureMessage{std::move(title), localization::format_message(localizer, "startup-failed-body",
                                                                         {{"reason", reason},
                                                                          {"path", std::string_view(path)}})};
}

void show_startup_failure(const std::optional<std::filesystem::path>& journal_folder, std::string_view reason) {
    journal::write_line(journal::Level::Error, "start", reason);
    (void)process::write_all(STDERR_FILENO, base::terminal_lines(reason) + "\n");
    // Someone at a terminal has already read the reason on standard error, so no box opens.
    if (::isatty(STDERR_FILENO)) return;
    // The box is worded in the system's language, or in English when no language is found.
    const auto localizer = localization::bundles_for_language(system_language().value_or("en"));
    const auto message = startup_failure_message(localizer, journal_folder, reason);
    dialogs::show_failure_message(message.title, message.body);
}

}  // namespace morvalet::application
