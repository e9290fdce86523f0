#pragma once
// The texts an import job ends with when it fails. They are put in the
// person's language on the main thread before the job starts, since the job
// cannot reach the message bundles; the job only puts the failure's reason
// in its place.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "importing/song/imported_song.hpp"
#include "localization/localizer.hpp"

namespace morvalet::studio {

// One prepared text: the words before the reason's place and after it, or
// the whole text in `before` when it has no place for a reason. Keeping the
// two sides apart means nothing in the file's name is ever taken for that
// place.
struct ImportFailureText {
    std::string before;
    std::optional<std::string> after;
    friend bool operator==(const ImportFailureText&, const ImportFailureText&) = default;
};

// In this order: not recognised, damaged, too large, empty, unreadable,
// not written.
struct ImportFailureTexts {
    std::array<ImportFailureText, 6> texts;
    friend bool operator==(const ImportFailureTexts&, const ImportFailureTexts&) = default;
};

// The six messages with `name` = the file's display text.
ImportFailureTexts prepare_import_failure_texts(const localization::Localizer& localizer, std::string_view name);

// Why an import job failed: the file could not be read (with the system's
// reason), a reader refused it, or the new project could not be written
// (with the reason).
struct ImportFailure {
    enum class Kind : std::uint8_t { unreadable, refused, not_written };
    Kind kind = Kind::unreadable;
    document::ImportError refusal;  // for refused
    std::string detail;             // for unreadable and not written
};

}  // namespace morvalet::studio

namespace morvalet::application {

// The prepared text that fits the failure, with the detail in the reason's
// place; the detail is put in once, as it is.
std::string import_failure_text(const studio::ImportFailureTexts& texts, const studio::ImportFailure& failure);

}  // namespace morvalet::application
