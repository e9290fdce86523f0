#pragma once
// One import of another program's project in progress: what plays each of
// its parts, the remarks of the writing, and the plug-ins the new tracks
// still need once the new project is open.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "document/imports/import_remark.hpp"
#include "importing/song/imported_song.hpp"
#include "importing/song/sound_choice.hpp"
#include "model/object_id.hpp"
#include "model/records.hpp"

namespace morvalet::studio {

enum class ImportStage : std::uint8_t { choosing = 0, importing = 1, report = 2 };

// A plug-in to add to a track of the new project.
struct PluginLoadRequest {
    model::ObjectId track;
    model::PluginFormat format = model::PluginFormat::clap;
    std::string identifier;
    friend bool operator==(const PluginLoadRequest&, const PluginLoadRequest&) = default;
};

// A project file that opened with remarks (a web studio's file): its report
// shows them beside the figures of the project it became, taken when it
// opened.
struct OpenedFileReport {
    std::vector<document::ImportRemark> remarks;
    std::uint64_t tracks = 0;
    std::uint64_t notes = 0;
    std::uint64_t recordings = 0;
    double tempo = 120;
    std::string signature;  // "4/4"
    friend bool operator==(const OpenedFileReport&, const OpenedFileReport&) = default;
};

struct ImportState {
    std::vector<document::SoundChoice> choices;  // one per part, in part order
    // Per part, its notes on keys where the built-in drum kit has no drum.
    std::vector<std::uint64_t> off_kit_notes;
    std::vector<document::ImportRemark> remarks;  // the writing's; empty until written
    std::deque<PluginLoadRequest> plugin_loads;   // first in, first out
    document::ReadImport read;
    // The interface opens the import dialog at its next refresh and clears it.
    bool show_requested = false;
    ImportStage stage = ImportStage::choosing;
    // Tells this import's writing from an earlier one's still running when
    // a new file replaced it.
    std::uint64_t number = 0;
    // Set for an opened project file's report; then nothing else is read.
    std::optional<OpenedFileReport> opened_file;
};

}  // namespace morvalet::studio
