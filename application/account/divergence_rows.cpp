/*
 * Turns the divergences of a history into display rows. For each one it takes the words for both
 * sides from versioning and formats them with the localizer. The message ids end in -here or
 * -elsewhere according to whether the stamp's replica is this history's. capitalize_first
 * upper-cases only the first code point through ICU's full mapping and keeps the rest byte for
 * byte.
 */
#include "application/account/divergence_rows.hpp"

#include <unicode/ustring.h>

#include "application/studio/account/divergence_key.hpp"
#include "base/utf8.hpp"
#include "localization/localizer.hpp"
#include "versioning/contests.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/words.hpp"

namespace morvalet::cloud {

std::string capitalize_first(std::string_view text) {
    if (text.empty()) return {};
    // next_code_point sets `end` to the byte length of the first code point.
    std::size_t end = 0;
    const auto first = base::next_code_point(text, end);
    // Text that does not begin with a readable code point is returned unchanged.
    if (!first) return std::string(text);
    const std::u16string lower = base::utf16_from_lossy_utf8(text.substr(0, end));
    // Room for eight UTF-16 units; an upper-case form needing more sets a failing status.
    UChar upper[8];
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale name asks ICU for its root case rules.
    const std::int32_t length = u_strToUpper(upper, 8, reinterpret_cast<const UChar*>(lower.data()),
                                             static_cast<std::int32_t>(lower.size()), "", &status);
    // On any failure the text is returned as it was given.
    if (U_FAILURE(status) || length <= 0 || length > 8) return std::string(text);
    std::string out = base::lossy_utf8_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(upper),
                                                                      static_cast<std::size_t>(length)));
    out += text.substr(end);
    return out;
}

std::vector<studio::DivergenceRow> divergence_rows(const versioning::History& history,
                                                   const localization::Localizer& localizer) {
    std::vector<studio::DivergenceRow> rows;
    const model::ProjectRecord& state = versioning::current_project(history);
    const auto where = [&](std::string_view stem, const commands::Timestamp& by) {
        // For example, stem "divergence-kept" with a stamp from this replica gives
        // "divergence-kept-here".
        return std::string(stem) + (by.replica == history.replica ? "-here" : "-elsewhere");
    };
    for (const versioning::Divergence& divergence : versioning::list_contests(history)) {
        const versioning::DivergenceWords words = versioning::divergence_words(state, divergence);
        studio::DivergenceRow row;
        // The id is a hash of the divergence, so the same divergence gives the same id on each
        // call, as the test checks.
        row.id = studio::hash_display_text(divergence);
        // A side can be brought back only when versioning can build a command for it.
        row.can_bring_back = versioning::bring_back_command(divergence, state).has_value();
        if (const auto* value = std::get_if<versioning::Divergence::Value>(&divergence.item)) {
            // The words must be the same kind as the divergence, or std::get throws.
            const auto& said = std::get<versioning::DivergenceWords::Value>(words.words);
            row.subject = capitalize_first(said.subject);
            row.kept = localization::format_message(localizer, where("divergence-kept", value->kept_stamp),
                                                    {{"value", said.kept}});
            row.other = localization::format_message(localizer, where("divergence-other", value->other_stamp),
                                                     {{"value", said.other}});
        } else if (const auto* deletion = std::get_if<versioning::Divergence::Deletion>(&divergence.item)) {
            const auto& said = std::get<versioning::DivergenceWords::Deletion>(words.words);
            row.subject = capitalize_first(said.subject);
            row.kept = localization::format_message(localizer, where("divergence-deletion-kept", deletion->changed_by));
            row.other = localization::format_message(localizer, where("divergence-deletion-other", deletion->deleted_by));
        } else if (const auto* instrument = std::get_if<versioning::Divergence::Instrument>(&divergence.item)) {
            const auto& said = std::get<versioning::DivergenceWords::Instrument>(words.words);
            // An instrument's subject is a whole message naming the track, so it is not
            // capitalized.
            row.subject = localization::format_message(localizer, "divergence-instrument-subject", {{"track", said.track}});
            row.kept = localization::format_message(localizer, where("divergence-kept", instrument->kept_stamp),
                                                    {{"value", said.kept}});
            row.other = localization::format_message(localizer, where("divergence-other", instrument->other_stamp),
                                                     {{"value", said.other}});
        } else {
            const auto& said = std::get<versioning::DivergenceWords::Idea>(words.words);
            row.subject = localization::format_message(localizer, "divergence-idea-subject", {{"name", said.name}});
            row.kept = localization::format_message(localizer, said.kept ? "divergence-idea-kept" : "divergence-idea-let-go");
            row.other = localization::format_message(localizer, "divergence-idea-other", {{"count", said.count}});
            row.can_bring_back = true;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace morvalet::cloud
