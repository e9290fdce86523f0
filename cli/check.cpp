/*
 * Carries out the check subcommand. check_argument turns the argument into a folder, check runs
 * verify_project over it while a TerminalLine shows each file being read, and verification_text
 * turns the result into the report or a failure.
 */
#include "cli/check.hpp"

#include <fmt/format.h>

#include "cli/opening.hpp"
#include "cli/terminal_line.hpp"
#include "document/project/project_file.hpp"
#include "storage/store_error.hpp"
#include "units/content_hash.hpp"

namespace morvalet::cli {

// The counts and every unreadable item are listed either way. The result is a failure when any
// edit or object did not read, and only a success gets the closing line.
Outcome verification_text(const document::Verification& verification) {
    std::string text = fmt::format("edits read: {}\nrecordings and plugin states: {}\n", verification.edits_read,
                                   verification.objects);
    for (const units::ContentHash& edit : verification.unreadable_edits)
        text += fmt::format("an edit does not read: {}\n", units::content_hash_to_hex(edit));
    for (const auto& [file, reason] : verification.unreadable_objects)
        text += fmt::format("a recording or plugin state does not read: {}: {}\n", units::content_hash_to_hex(file),
                            reason);
    if (!verification.unreadable_edits.empty() || !verification.unreadable_objects.empty())
        return Outcome::failure(std::move(text));
    text += "everything reads back as it was stored\n";
    return Outcome::report(std::move(text));
}

Outcome check(const std::filesystem::path& folder) {
    // The TerminalLine lives only inside this lambda, so it is gone before the result is reported.
    base::Result<document::Verification, document::DocumentError> verified = [&] {
        TerminalLine line;
        return document::verify_project(folder, [&line](const units::ContentHash& file) {
            line.show(fmt::format("reading {}", units::content_hash_to_hex(file)));
        });
    }();
    if (!verified) return Outcome::failure(store::path_text(folder) + ": " + document::describe(verified.error()));
    return verification_text(*verified);
}

Outcome check_argument(const Options& options, const std::string& argument) {
    // A refused shortcut ends the command with its reason. classify_location gives a folder for a
    // project file; anything else is checked as the path given.
    if (auto refused = refuse_shortcut(options, argument); !refused) return Outcome::failure(std::move(refused.error()));
    if (auto folder = document::classify_location(argument)) return check(*folder);
    return check(argument);
}

}  // namespace morvalet::cli
