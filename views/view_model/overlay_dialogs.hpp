#pragma once
// What each dialog shown over the panes is built from. The studio gathers
// the data; the panels make the dialog from it (ViewServices::make_dialog),
// so that the dialog's drawing and input stay theirs.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/object_id.hpp"
#include "units/rational.hpp"
#include "views/view_model/crash_reports.hpp"
#include "views/view_model/kept_data.hpp"
#include "views/view_model/palette_row.hpp"
#include "views/view_model/project_import.hpp"

namespace morvalet::studio {

// One command of the command table that takes no argument, in the person's
// language: its label and the name of its group.
struct PaletteEntry {
    std::string command_id;
    std::string label;
    std::string group;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The message ids of a palette's own texts: the field's placeholder, the
// line shown when nothing matches, the two counts and the hint beside Enter.
struct PaletteTexts {
    std::string placeholder;
    std::string no_match;
    std::string count;
    std::string count_more;
    std::string run;
    friend bool operator==(const PaletteTexts&, const PaletteTexts&) = default;
};

struct CommandPaletteData {
    std::vector<PaletteEntry> entries;
    PaletteTexts texts;
    friend bool operator==(const CommandPaletteData&, const CommandPaletteData&) = default;
};

// The settings dialog's pages, in their order.
enum class SettingsCategory : std::uint8_t { interface = 0, audio = 1, account = 2, updates = 3, privacy = 4, storage = 5 };

struct SettingsDialogData {
    std::vector<KeptDataSize> kept_data;  // the storage page's rows
    SettingsCategory category = SettingsCategory::interface;
    bool connect = false;         // the sign-in field asks for the keyboard
    bool offer_presence = true;   // the chat activity switch is offered
    friend bool operator==(const SettingsDialogData&, const SettingsDialogData&) = default;
};

struct ShortcutsDialogData {
    std::vector<PaletteEntry> commands;
    friend bool operator==(const ShortcutsDialogData&, const ShortcutsDialogData&) = default;
};

struct ExportDialogData {
    std::optional<std::uint64_t> last_export;  // process id of the export started last
    friend bool operator==(const ExportDialogData&, const ExportDialogData&) = default;
};

// The projects it lists arrive with the reading started when it opens.
struct OpenProjectDialogData {
    friend bool operator==(const OpenProjectDialogData&, const OpenProjectDialogData&) = default;
};

// One thing changed in two places at once, as the divergences dialog lists it.
struct DivergenceRow {
    std::string subject;  // what was changed
    std::string kept;     // what the song holds
    std::string other;    // what was not kept
    std::uint64_t id = 0;  // the argument of the commands that settle it
    bool can_bring_back = false;
    friend bool operator==(const DivergenceRow&, const DivergenceRow&) = default;
};

struct DivergencesDialogData {
    std::vector<DivergenceRow> rows;
    friend bool operator==(const DivergencesDialogData&, const DivergencesDialogData&) = default;
};

struct NoteDialogData {
    std::string note;  // empty when the song has none
    friend bool operator==(const NoteDialogData&, const NoteDialogData&) = default;
};

// The palette over one plug-in device's knobs.
struct KnobFinderData {
    model::ObjectId device{};
    std::vector<PaletteRow> rows;
    PaletteTexts texts;
};

struct TempoDialogData {
    // The selected recordings' own tempo.
    struct Recordings {
        std::vector<model::ObjectId> clips;
        friend bool operator==(const Recordings&, const Recordings&) = default;
    };
    // A new tempo change at the position.
    struct NewChange {
        units::Rational position;
        friend bool operator==(const NewChange&, const NewChange&) = default;
    };
    struct Change {
        model::ObjectId change{};
        friend bool operator==(const Change&, const Change&) = default;
    };
    std::variant<Recordings, NewChange, Change> target;
    double tempo = 120;  // beats per minute it starts from
    std::string text;    // the tempo with two decimals, as the field shows it
    friend bool operator==(const TempoDialogData&, const TempoDialogData&) = default;
};

struct CrashReportDialogData {
    CrashReportQuestion question;
    friend bool operator==(const CrashReportDialogData&, const CrashReportDialogData&) = default;
};

// One line of the devices dialog.
struct DeviceEntry {
    enum Kind : std::uint8_t { audio_output = 0, audio_input = 1, midi_input = 2 };
    std::string identifier;
    std::string name;
    std::string channels;  // "2 channels"; empty for MIDI
    bool current = false;
    std::uint8_t kind = audio_output;
    friend bool operator==(const DeviceEntry&, const DeviceEntry&) = default;
};

struct DevicesDialogData {
    std::vector<DeviceEntry> entries;
    friend bool operator==(const DevicesDialogData&, const DevicesDialogData&) = default;
};

struct ImportReportData {
    ImportDialogData data;  // empty when no import was made
    friend bool operator==(const ImportReportData&, const ImportReportData&) = default;
};

// The dialog to make, by what it is built from. Settings and its account
// page share a record, as do the three tempo dialogs.
struct DialogContents {
    std::variant<CommandPaletteData, SettingsDialogData, ShortcutsDialogData, ExportDialogData, OpenProjectDialogData,
                 DivergencesDialogData, NoteDialogData, KnobFinderData, TempoDialogData, CrashReportDialogData,
                 DevicesDialogData, ImportReportData>
        value;
};

// A tempo as the tempo dialog's field shows it: two decimals ("120.00").
std::string tempo_text(double tempo);

}  // namespace morvalet::studio
