#pragma once
// The import dialog's texts, computed afresh from the import in progress
// each time they are shown: the summary of the song, a row per part with
// notes, and the lines on what stays behind.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "localization/localizer.hpp"
#include "views/view_model/import_state.hpp"
#include "views/view_model/plugin_identity.hpp"

namespace morvalet::studio {

// One part of the song in the dialog.
struct ImportPartRow {
    std::string name;
    std::string description;
    std::string label;          // of the sound that plays it now
    document::SoundChoice choice;  // the current one, for the chooser to mark
    friend bool operator==(const ImportPartRow&, const ImportPartRow&) = default;
};

struct ImportDialogData {
    std::string title;
    std::string summary;
    std::string parts_heading;
    std::vector<ImportPartRow> rows;
    std::string left_behind_heading;
    std::vector<std::string> lines;
    ImportStage stage = ImportStage::choosing;
    friend bool operator==(const ImportDialogData&, const ImportDialogData&) = default;
};

// A message in the person's language as an owned text.
std::string localized_text(const localization::Localizer& localizer, std::string_view id,
                           std::span<const localization::MessageArgument> arguments = {});

}  // namespace morvalet::studio

namespace morvalet::project_import {

// What the texts need of the studio: the display text of a sound, and the
// usable plug-in an imported plug-in names, if any.
struct ImportLookups {
    std::function<std::string(const document::SoundChoice&)> label;
    std::function<std::optional<application::FoundPlugin>(const document::ImportedPlugin&)> find_plugin;
};

// Rounded to hundredths (halves away from zero) and written without
// decimals when whole, else in its shortest form: 120.004 → "120",
// 99.5 → "99.5", 133.333 → "133.33".
std::string format_amount(double value);

// The keys on which the built-in drum kit has a drum.
inline constexpr std::uint8_t drum_kit_keys[] = {36, 38, 39, 42, 46};

// The part's notes that the drum kit would not sound: none when the part's
// notes all go to a kit key of its own, else every note whose key (the
// pitch in hundredths of a semitone ÷ 100, rounded down) has no drum.
std::uint64_t off_kit_notes(const document::ImportedTrack& part);

// A row per part with notes, in part order.
std::vector<studio::ImportPartRow> part_rows(const localization::Localizer& localizer,
                                             const studio::ImportState& state, const ImportLookups& lookups);

// Kind 54 for a part with notes played by the drum kit that misses some of
// them, else kind 53 for a part whose samples stay behind.
std::vector<document::ImportRemark> drum_kit_remarks(const studio::ImportState& state, const ImportLookups& lookups);

// Every remark of the import, in the dialog's order: the drum kit, the
// effects left out, the plug-in settings, the reading's and the writing's.
std::vector<document::ImportRemark> report_remarks(const studio::ImportState& state, const ImportLookups& lookups);

// The remark as one line in the person's language.
std::string remark_line(const localization::Localizer& localizer, const document::ImportRemark& remark);

std::vector<std::string> report_lines(const localization::Localizer& localizer, const studio::ImportState& state,
                                      const ImportLookups& lookups);

// The whole dialog for a source file shown as `name`.
studio::ImportDialogData dialog_data(const localization::Localizer& localizer, const studio::ImportState& state,
                                     std::string_view name, const ImportLookups& lookups);

}  // namespace morvalet::project_import
