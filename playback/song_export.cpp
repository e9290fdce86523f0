#include "playback/song_export.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>

#include "dsp/analysis/loudness.hpp"
#include "model/project.hpp"
#include "playback/plan/keys.hpp"
#include "playback/recordings_in_use.hpp"
#include "playback/wav_export.hpp"

namespace morvalet::exporting {

namespace {

constexpr double streaming_target = -14.0;  // LUFS
constexpr double streaming_ceiling = -1.0;  // dBTP

bool asked_to_stop(const ExportRequest& request) {
    return request.process && request.process->asked_to_stop();
}

// Every recording the song's audio clips play must be loaded.
bool recordings_loaded(const ExportRequest& request) {
    std::set<std::uint64_t> loaded;
    for (const auto& recording : request.recordings)
        if (recording.audio) loaded.insert(recording.key);
    return std::ranges::all_of(feeder::recordings_in_use(request.song), [&](const auto& hash) {
        return loaded.contains(plan::recording_source(hash));
    });
}

void scale(std::vector<float>& samples, float factor) {
    for (float& sample : samples) sample *= factor;
}

// Removes what a failed export wrote; a file already gone is fine.
void remove_written(const std::vector<std::filesystem::path>& written) {
    for (const auto& path : written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

}  // namespace

std::vector<model::ObjectId> stem_tracks(const model::ProjectRecord& song) {
    std::set<model::ObjectId> receiving;
    for (const auto& [id, send] : song.sends) receiving.insert(send.to);
    std::vector<model::ObjectId> parts;
    for (const model::TrackRecord* track : model::child_tracks(song, song.master))
        if (!receiving.contains(track->id)) parts.push_back(track->id);
    return parts;
}

std::filesystem::path stem_path(const std::filesystem::path& mix, std::string_view track_name) {
    std::string name(track_name);
    for (char& c : name)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '-';
    return mix.parent_path() / (mix.stem().string() + " - " + name + ".wav");
}

Measured measure(const std::vector<float>& left, const std::vector<float>& right) {
    loudness::Meter meter(offline::render_rate);
    meter.process(left, right);
    Measured measured;
    const auto& histogram = meter.gating;
    double energy = 0.0, count = 0.0;
    for (std::size_t i = 0; i < loudness::Histogram::bins; ++i) {
        energy += histogram.energies[i];
        count += histogram.counts[i];
    }
    if (count > 0.0) {
        const double mean = energy / count;
        const double gate = 10.0 * std::log10(mean) - 0.691 - 10.0;
        const double first = std::clamp(std::ceil((gate + 70.0) / 0.1), 0.0,
                                        static_cast<double>(loudness::Histogram::bins));
        double gated_energy = 0.0, gated_count = 0.0;
        for (auto i = static_cast<std::size_t>(first); i < loudness::Histogram::bins; ++i) {
            gated_energy += histogram.energies[i];
            gated_count += histogram.counts[i];
        }
        const double gated_mean = gated_count > 0.0 ? gated_energy / gated_count : mean;
        measured.loudness = 10.0 * std::log10(gated_mean) - 0.691;
    }
    if (meter.true_peak != 0.0) measured.peak = 20.0 * std::log10(meter.true_peak);
    return measured;
}

Levelling streaming_levelling(const Measured& measured) {
    if (!measured.loudness) return {};
    const double up = streaming_target - *measured.loudness;
    const double change = measured.peak ? std::min(up, streaming_ceiling - *measured.peak) : up;
    return {change, up - change};
}

base::Result<ExportReport, offline::RenderFailure> render_song(ExportRequest request) {
    std::vector<std::filesystem::path> written;
    auto fail = [&](offline::RenderFailure failure)
        -> base::Result<ExportReport, offline::RenderFailure> {
        remove_written(written);
        if (request.process) {
            if (auto* text = std::get_if<std::string>(&failure))
                request.process->finish(*text);
            else
                request.process->finish(std::nullopt);
        }
        return std::unexpected(std::move(failure));
    };

    if (!recordings_loaded(request))
        return fail(std::string(
            "a recording the song plays is not loaded yet; export again in a moment"));
    if (!request.loop_range && model::song_end(request.song) == units::Rational{})
        return fail(std::string("there is nothing to export: the project has no clips"));

    offline::RenderInputs inputs;
    inputs.instruments = request.instruments;
    inputs.recordings = request.recordings;
    inputs.stretch_modes = request.stretch_modes;
    inputs.plugins = request.plugins;
    inputs.process = request.process;
    inputs.loop_range = request.loop_range;

    const std::vector<model::ObjectId> parts =
        request.stems ? stem_tracks(request.song) : std::vector<model::ObjectId>{};
    const double span = 1.0 / static_cast<double>(1 + parts.size());
    const auto samples = request.float_samples ? WavSamples::float_32 : WavSamples::integer_24;

    auto mix = offline::render(inputs, request.song, 0.0, span);
    if (!mix) return fail(mix.error());

    const Measured measured = measure(mix->left, mix->right);
    Levelling levelling;
    if (request.streaming) levelling = streaming_levelling(measured);
    const auto factor = static_cast<float>(std::pow(10.0, levelling.change / 20.0));
    if (levelling.change != 0.0) {
        scale(mix->left, factor);
        scale(mix->right, factor);
    }

    ExportReport report;
    report.path = request.path;
    report.change = static_cast<float>(levelling.change);
    report.short_by = static_cast<float>(levelling.short_by);
    if (measured.loudness) report.loudness = static_cast<float>(*measured.loudness + levelling.change);
    if (measured.peak) {
        const double written_peak = *measured.peak + levelling.change;
        report.peak = static_cast<float>(written_peak);
        if (written_peak > 0.0) report.over = static_cast<float>(written_peak);
    }
    if (report.over > 0.0f) report.loudest_track = mix->loudest_track;

    const std::uint64_t mix_frames = mix->frames;
    // A failed write leaves the target as it was, so only files that were
    // written are noted for removal.
    if (auto done = write_wav(request.path, std::move(mix->left), std::move(mix->right), samples);
        !done)
        return fail(describe(done.error()));
    written.push_back(request.path);

    for (std::size_t pass = 1; pass <= parts.size(); ++pass) {
        const model::ObjectId part = parts[pass - 1];
        model::ProjectRecord solo = request.song;
        for (auto& [id, track] : solo.tracks) track.mixer.soloed = id == part;
        auto rendered = offline::render(inputs, solo, static_cast<double>(pass) * span, span);
        if (!rendered) return fail(rendered.error());
        if (rendered->left.size() < mix_frames) rendered->left.resize(mix_frames, 0.0f);
        if (rendered->right.size() < mix_frames) rendered->right.resize(mix_frames, 0.0f);
        if (levelling.change != 0.0) {
            scale(rendered->left, factor);
            scale(rendered->right, factor);
        }
        const model::TrackRecord* track = model::find_track(request.song, part);
        const auto path = stem_path(request.path, track ? track->name : "Part");
        if (auto done = write_wav(path, std::move(rendered->left), std::move(rendered->right),
                                  samples);
            !done)
            return fail(describe(done.error()));
        written.push_back(path);
    }

    if (request.process) {
        request.process->set_progress(1.0f);
        request.process->finish(std::nullopt);
    }
    return report;
}

}  // namespace morvalet::exporting
