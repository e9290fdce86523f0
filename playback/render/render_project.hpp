#pragma once
// Rendering a project's song into WAV files from the command line: what the
// song needs is gathered first (its recordings decoded, its sampled
// instruments loaded), then the export writes the files the studio would.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/result.hpp"
#include "devices/sampled_instrument.hpp"
#include "engine/shared_audio.hpp"
#include "model/records.hpp"
#include "playback/export_error.hpp"
#include "playback/instrument_library.hpp"
#include "playback/offline_render.hpp"
#include "playback/song_export.hpp"
#include "processes/process_list.hpp"
#include "units/content_hash.hpp"

namespace morvalet::render {

// The export's four switches.
struct Settings {
    bool loop_only = false;
    bool float_samples = false;
    bool streaming = false;
    bool stems = false;
};

struct Prepared {
    std::map<units::ContentHash, engine::SharedAudio> recordings;
    std::map<std::uint32_t, std::shared_ptr<const devices::SampledInstrument>> instruments;
    // The samples the instruments play, by the ids their zones name.
    std::map<devices::SampleId, engine::SharedAudio> samples;
};

// How long preparation waits for the song's instruments to be installed and
// loaded.
inline constexpr std::chrono::steady_clock::duration instrument_patience = std::chrono::seconds(600);

using Report = exporting::ExportReport;

// The export's failure, or the text of what could not be made ready.
struct RenderError {
    std::variant<exporting::ExportError, std::string> value;
};

// The failure as the sentence a person reads: a preparation failure as it
// is, an export failure by its own text.
std::string describe(const RenderError& error);

// Every recording the song plays, decoded from the store, and every sampled
// instrument it plays, installed and loaded by `library` (waiting up to
// `patience`). Fails with "a recording the song plays: {}", "the instrument
// {}: {}" and the other texts of the instruments' wait. Without a library a
// song with sampled instruments fails at once: none is in the library.
base::Result<Prepared, std::string> prepare_song(const model::ProjectRecord& song,
                                                 const std::filesystem::path& store_folder,
                                                 instruments::Library* library = nullptr,
                                                 std::chrono::steady_clock::duration patience = instrument_patience);

base::Result<Report, RenderError> render_project(const model::ProjectRecord& song,
                                                 const std::filesystem::path& store_folder,
                                                 const std::filesystem::path& output, const Settings& settings,
                                                 std::optional<offline::PluginSetting> plugins,
                                                 std::shared_ptr<processes::Process> progress,
                                                 instruments::Library* library = nullptr,
                                                 std::chrono::steady_clock::duration patience = instrument_patience);

}  // namespace morvalet::render
