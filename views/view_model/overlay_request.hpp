#pragma once
// Requests to open a dialog, and the import dialog's actions, as views push
// them.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "importing/song/sound_choice.hpp"
#include "model/object_id.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {

// The numbers are kept: requests are told apart by them.
enum class OverlayKind : std::uint8_t {
    Palette = 0,
    SettingsDialog = 1,
    AccountSettings = 2,
    Shortcuts = 3,
    ExportDialog = 4,
    OpenProjectDialog = 5,
    Divergences = 6,
    NoteToSelf = 7,
    PluginKnobs = 8,
    ClipTempo = 9,
    TempoAt = 10,        // payload: the position
    TempoOfChange = 11,  // payload: the tempo change
    CrashReports = 12,
    Devices = 13,
    ImportReport = 14,
};

struct OverlayRequest {
    OverlayKind kind = OverlayKind::Divergences;
    std::variant<std::monostate, units::Rational, model::ObjectId> payload;

    static OverlayRequest divergences() { return {OverlayKind::Divergences, std::monostate{}}; }
    static OverlayRequest tempo_at(units::Rational position) { return {OverlayKind::TempoAt, position}; }
    static OverlayRequest tempo_of_change(model::ObjectId change) { return {OverlayKind::TempoOfChange, change}; }

    friend bool operator==(const OverlayRequest&, const OverlayRequest&) = default;
};

// What plays one part of the song being imported.
struct ImportChoose {
    std::size_t row = 0;  // among the parts that hold notes, from 0
    document::SoundChoice sound;
    friend bool operator==(const ImportChoose&, const ImportChoose&) = default;
};

// Write the new project with the choices made.
struct ImportStart {
    friend bool operator==(const ImportStart&, const ImportStart&) = default;
};
// Drop the import, whatever its stage.
struct ImportClose {
    friend bool operator==(const ImportClose&, const ImportClose&) = default;
};

// The alternatives keep this order.
struct ImportAction {
    using Choose = ImportChoose;
    using Import = ImportStart;
    using Close = ImportClose;
    std::variant<Choose, Import, Close> value;
    friend bool operator==(const ImportAction&, const ImportAction&) = default;
};

}  // namespace morvalet::studio
