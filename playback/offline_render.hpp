#pragma once
// Turning one song into two channels of audio without an audio device: an
// engine of its own at 48000 Hz in blocks of 1024 frames, fed a plan compiled
// from the song, run as fast as the machine allows, with the sound left to
// ring out after the song's end. The song's output latency is taken out, so
// frame 0 of the result is the start of the range. Runs on the export
// thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "devices/blueprint.hpp"
#include "engine/shared_audio.hpp"
#include "model/records.hpp"
#include "playback/export_error.hpp"
#include "playback/plan/source.hpp"
#include "playback/prepare_plugins.hpp"
#include "playback/rendered_channel.hpp"
#include "playback/wav_export.hpp"
#include "processes/process_list.hpp"

namespace morvalet::offline {

using units::ContentHash;

inline constexpr std::uint32_t render_rate = 48000;
inline constexpr std::uint64_t render_block = 1024;

// A loaded recording (or prepared variant) under its 63-bit source key.
struct LoadedRecording {
    std::uint64_t key = 0;
    engine::SharedAudio audio;
};

// A loaded sampled instrument and its number.
struct LoadedInstrument {
    std::uint32_t number = 0;
    std::shared_ptr<const devices::SampledInstrument> instrument;
};

struct KnownStretchMode {
    ContentHash recording;
    plan::StretchMode mode = plan::StretchMode::Tonal;
};

using exporting::PluginSetting;
using exporting::StartedPlugin;

// The render's answers to the plan compiler.
class ExportResources final : public plan::PlanSource {
public:
    std::vector<LoadedInstrument> instruments;
    std::vector<LoadedRecording> recordings;
    std::vector<KnownStretchMode> stretch_modes;
    std::vector<StartedPlugin> plugins;

    const devices::SampledInstrument* sampled_instrument(std::uint32_t number) const override;
    std::uint32_t recording_rate(const ContentHash& recording) const override;
    plan::StretchMode stretch_mode(const ContentHash& recording) const override;
    bool is_prepared(const plan::PreparedKey& key) const override;
    devices::SharedBlueprint plugin_kernel(model::ObjectId device) const override;
    bool plugin_ready(model::ObjectId device) const override;

private:
    const LoadedRecording* find_recording(std::uint64_t key) const;
};

struct RenderInputs {
    std::vector<LoadedInstrument> instruments;
    std::vector<LoadedRecording> recordings;  // prepared variants included
    std::vector<KnownStretchMode> stretch_modes;
    std::optional<PluginSetting> plugins;  // none: plug-ins cannot be run here
    std::shared_ptr<processes::Process> process;  // may be null
    bool loop_range = false;
    // The most frames the file being made can hold: a longer song fails
    // before any memory is asked for, and the ringing tail is cut to fit.
    std::uint64_t max_frames = exporting::max_wav_frames(exporting::WavSamples::float_32);
    // The threads that render, this one included; 0: as many as
    // engine::offline_render_thread_count gives. Every count renders the same
    // samples.
    std::size_t threads = 0;
};

struct Rendered {
    RenderedChannel left;
    RenderedChannel right;
    std::uint64_t frames = 0;
    std::optional<model::ObjectId> loudest_track;
    std::vector<exporting::SilencedPlugin> silenced;
};

// `progress_start` and `progress_span` are fractions of the whole export.
// Fails as Cancelled when asked to stop, Incomplete when a plug-in cannot be
// started, Write when the song is longer than its file can be,
// and Render when the engine or the memory for the song fails, or when a
// plug-in's host ends or lets a block go by while the song plays.
// With `part`, renders that part's file as plan::compile_part plays it.
base::Result<Rendered, exporting::ExportError> render(const RenderInputs& inputs,
                                                      const model::ProjectRecord& song,
                                                      double progress_start, double progress_span,
                                                      std::optional<model::ObjectId> part = std::nullopt);

}  // namespace morvalet::offline
