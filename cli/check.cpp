#include "cli/check.hpp"

#include <unistd.h>

#include <string_view>

#include <fmt/format.h>

#include "cli/opening.hpp"
#include "document/project_file.hpp"
#include "storage/store_error.hpp"
#include "units/content_hash.hpp"

namespace morvalet::cli {
namespace {

// While standard error is a terminal, the stored file being read, on one
// line rewritten in place and cleared before the result is printed; nothing
// at all otherwise, so that what a script reads stays exact.
class ReadingLine {
public:
    ReadingLine() : shown_(::isatty(STDERR_FILENO) == 1) {}
    ~ReadingLine() {
        if (used_) show("\r\x1b[K");
    }
    ReadingLine(const ReadingLine&) = delete;
    ReadingLine& operator=(const ReadingLine&) = delete;

    void operator()(const units::ContentHash& file) {
        if (!shown_) return;
        used_ = true;
        show(fmt::format("\r\x1b[Kreading {}", units::content_hash_to_hex(file)));
    }

private:
    static void show(std::string_view text) {
        // A line that cannot be shown is not worth a failure.
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    }

    bool shown_ = false;
    bool used_ = false;
};

}  // namespace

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
    base::Result<document::Verification, document::DocumentError> verified = [&] {
        ReadingLine line;
        return document::verify_project(folder, [&line](const units::ContentHash& file) { line(file); });
    }();
    if (!verified) return Outcome::failure(store::path_text(folder) + ": " + document::describe(verified.error()));
    return verification_text(*verified);
}

Outcome check_argument(const Options& options, const std::string& argument) {
    if (auto refused = refuse_shortcut(options, argument); !refused) return Outcome::failure(std::move(refused.error()));
    if (auto folder = document::classify_location(argument)) return check(*folder);
    return check(argument);
}

}  // namespace morvalet::cli
