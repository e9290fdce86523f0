#pragma once
// Exporting the mix of a song as a WAV file, levelled for streaming on
// request, and optionally one file per part (top-level track) exactly as long
// as the mix. Runs on the export thread; every pass is an offline render.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "model/records.hpp"
#include "playback/export_error.hpp"
#include "playback/offline_render.hpp"
#include "processes/process_list.hpp"

namespace morvalet::exporting {

struct ExportRequest {
    model::ProjectRecord song;
    std::vector<offline::LoadedInstrument> instruments;
    std::vector<offline::LoadedRecording> recordings;
    std::vector<offline::KnownStretchMode> stretch_modes;
    std::filesystem::path path;  // the mix file
    std::optional<offline::PluginSetting> plugins;
    std::shared_ptr<processes::Process> process;  // may be null
    bool loop_range = false;
    bool float_samples = false;  // 32-bit float instead of 24-bit integers
    bool streaming = false;      // level to -14 LUFS with peaks under -1 dB
    bool stems = false;          // one file per part besides the mix
    // The threads that render, this one included; 0: as many as
    // engine::offline_render_thread_count gives. Every count writes the same files.
    std::size_t threads = 0;
};

struct ExportReport {
    std::filesystem::path path;
    std::optional<float> loudness;  // LUFS of the written mix; none for silence
    std::optional<float> peak;      // dBTP of the written mix; none for silence
    float change = 0.0f;            // dB applied by the levelling
    float short_by = 0.0f;          // dB the levelling stayed below -14 LUFS
    float over = 0.0f;              // dB by which the written peak exceeds full scale
    std::optional<model::ObjectId> loudest_track;  // only when over > 0
    // In the order the render met them, the mix's first.
    std::vector<SilencedPlugin> silenced;
};

// The parts: the master's children in order, without the tracks a send of
// the song leads to.
std::vector<model::ObjectId> stem_tracks(const model::ProjectRecord& song);

// The part file beside `mix`: "{mix stem} - {name}.wav", with the characters
// no file system likes in names replaced by "-". A `number` from 2 on is
// written after the name, " 2" before ".wav", for a name already used.
std::filesystem::path stem_path(const std::filesystem::path& mix, std::string_view track_name,
                                std::uint32_t number = 1);

// Integrated loudness (LUFS) and true peak (dB) of a stereo mix at 48000 Hz;
// each absent for silence.
struct Measured {
    std::optional<double> loudness;
    std::optional<double> peak;
};
Measured measure(std::span<const float> left, std::span<const float> right);

// The streaming levelling of a measured mix: change and short in dB.
struct Levelling {
    double change = 0.0;
    double short_by = 0.0;
};
Levelling streaming_levelling(const Measured& measured);

// Fails as Incomplete when a recording the song plays is not loaded, Render
// when there is nothing to export or the render fails, Write when a file
// cannot be written, and Cancelled when the process was asked to stop; the
// process ends with the bare text, or cancelled. Nothing written stays.
base::Result<ExportReport, ExportError> render_song(ExportRequest request);

}  // namespace morvalet::exporting
