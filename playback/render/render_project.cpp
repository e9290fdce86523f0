#include "playback/render/render_project.hpp"

#include <fmt/format.h>

#include "playback/load_recording.hpp"
#include "playback/plan/instrument_numbers.hpp"
#include "playback/plan/keys.hpp"
#include "playback/recordings_in_use.hpp"

namespace morvalet::render {

std::string describe(const RenderError& error) {
    if (const auto* text = std::get_if<std::string>(&error.value)) return *text;
    return exporting::debug_form(std::get<exporting::ExportError>(error.value));
}

base::Result<Prepared, std::string> prepare_song(const model::ProjectRecord& song,
                                                 const std::filesystem::path& store_folder) {
    Prepared prepared;
    for (const units::ContentHash& recording : feeder::recordings_in_use(song)) {
        auto loaded = playback::load_recording(store_folder, recording);
        if (!loaded) return base::fail("a recording the song plays: " + loaded.error());
        prepared.recordings.emplace(recording, std::make_shared<const devices::SampleData>(std::move(*loaded)));
    }
    // No instrument library is open in this program yet, so a sampled
    // instrument is never in it; the lowest number is the one named.
    const auto numbers = plan::instrument_numbers(song);
    if (!numbers.empty())
        return base::fail(fmt::format("the instrument {}: it is not in the instrument library", *numbers.begin()));
    return prepared;
}

base::Result<Report, RenderError> render_project(const model::ProjectRecord& song,
                                                 const std::filesystem::path& store_folder,
                                                 const std::filesystem::path& output, const Settings& settings,
                                                 std::optional<offline::PluginSetting> plugins,
                                                 std::shared_ptr<processes::Process> progress) {
    auto prepared = prepare_song(song, store_folder);
    if (!prepared) return base::fail(RenderError{std::move(prepared.error())});

    exporting::ExportRequest request;
    request.song = song;
    for (auto& [number, instrument] : prepared->instruments)
        request.instruments.push_back({number, std::move(instrument)});
    for (auto& [hash, audio] : prepared->recordings)
        request.recordings.push_back({plan::recording_source(hash), std::move(audio)});
    request.path = output;
    request.plugins = std::move(plugins);
    request.process = std::move(progress);
    request.loop_range = settings.loop_only;
    request.float_samples = settings.float_samples;
    request.streaming = settings.streaming;
    request.stems = settings.stems;
    auto report = exporting::render_song(std::move(request));
    if (!report) return base::fail(RenderError{std::move(report.error())});
    return std::move(*report);
}

}  // namespace morvalet::render
