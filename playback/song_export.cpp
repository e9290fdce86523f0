#include "playback/song_export.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "document/io_error.hpp"
#include "dsp/analysis/loudness.hpp"
#include "engine/worker_pool.hpp"
#include "model/project.hpp"
#include "playback/plan/keys.hpp"
#include "playback/prepared.hpp"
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

std::filesystem::path stem_path(const std::filesystem::path& mix, std::string_view track_name,
                                std::uint32_t number) {
    std::string name(track_name);
    for (char& c : name)
        if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '-';
    if (number >= 2) name += fmt::format(" {}", number);
    return mix.parent_path() / fmt::format("{} - {}.wav", mix.stem().string(), name);
}

namespace {

// The three parts of measuring a mix take about as long each and share
// nothing: the gating of both channels, and the true peak of each channel.
// Each part gives alone what it gives in one pass with the others.
class MixMeasure final : public engine::PoolJob {
public:
    MixMeasure(loudness::Meter& meter, std::span<const float> left, std::span<const float> right)
        : meter_(meter), left_(left), right_(right) {}

    void run(std::size_t job, std::size_t) noexcept override {
        if (job < 2)
            peaks[job] = meter_.process_peak(job, job == 0 ? left_ : right_);
        else
            meter_.process_gating(left_, right_);
    }

    static constexpr std::size_t parts = 3;
    std::array<double, 2> peaks{};

private:
    loudness::Meter& meter_;
    std::span<const float> left_, right_;
};

}  // namespace

Measured measure(std::span<const float> left, std::span<const float> right) {
    loudness::Meter meter(offline::render_rate);
    const std::size_t pairs = std::min(left.size(), right.size());
    MixMeasure parts(meter, left.first(pairs), right.first(pairs));
    // Side by side where the export may use more than one core.
    engine::WorkerPool pool(std::min(MixMeasure::parts, engine::render_thread_count()));
    pool.run(MixMeasure::parts, parts, false);
    for (const double peak : parts.peaks) meter.keep_peak(peak);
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

base::Result<ExportReport, ExportError> render_song(ExportRequest request) {
    std::vector<std::filesystem::path> written;
    auto fail = [&](ExportError error) -> base::Result<ExportReport, ExportError> {
        remove_written(written);
        if (request.process) {
            if (error.kind == ExportErrorKind::Cancelled)
                request.process->finish_cancelled();
            else
                request.process->finish(error.text);
        }
        return std::unexpected(std::move(error));
    };

    if (!recordings_loaded(request))
        return fail(ExportError::incomplete(
            "a recording the song plays is not loaded yet; export again in a moment"));
    if (!request.loop_range && model::song_end(request.song) == units::Rational{})
        return fail(ExportError::render("there is nothing to export: the project has no clips"));

    // The variants the song plays (fitted to its tempo, transposed or
    // reversed) are made here from the loaded recordings, never taken from
    // the studio's cache. Their progress is not shown: it only hears whether
    // to go on.
    offline::ExportResources resources;
    resources.instruments = request.instruments;
    resources.recordings = request.recordings;
    resources.stretch_modes = request.stretch_modes;
    auto variants = prepared::prepare_for_export(request.song, resources, request.recordings,
                                                 [&](float) { return !asked_to_stop(request); });
    if (!variants)
        return fail(asked_to_stop(request) ? ExportError::cancelled()
                                           : ExportError::render(std::move(variants.error())));

    const auto samples = request.float_samples ? WavSamples::float_32 : WavSamples::integer_24;
    offline::RenderInputs inputs;
    inputs.instruments = std::move(resources.instruments);
    inputs.recordings = std::move(resources.recordings);
    inputs.recordings.insert(inputs.recordings.end(), std::make_move_iterator(variants->begin()),
                             std::make_move_iterator(variants->end()));
    inputs.stretch_modes = std::move(resources.stretch_modes);
    inputs.plugins = request.plugins;
    inputs.process = request.process;
    inputs.loop_range = request.loop_range;
    inputs.threads = request.threads;
    inputs.max_frames = max_wav_frames(samples);

    const std::vector<model::ObjectId> parts =
        request.stems ? stem_tracks(request.song) : std::vector<model::ObjectId>{};
    const double span = 1.0 / static_cast<double>(1 + parts.size());

    auto mix = offline::render(inputs, request.song, 0.0, span);
    if (!mix) return fail(mix.error());

    const Measured measured = measure(mix->left.samples(), mix->right.samples());
    Levelling levelling;
    if (request.streaming) levelling = streaming_levelling(measured);
    // Without a change the factor is 1 exactly, which keeps every sample.
    const auto factor = static_cast<float>(std::pow(10.0, levelling.change / 20.0));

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
    report.silenced = std::move(mix->silenced);
    // Each instance is named once, where the render first met it.
    const auto note_silenced = [&](std::vector<SilencedPlugin>& found) {
        for (SilencedPlugin& plugin : found)
            if (std::ranges::none_of(report.silenced, [&](const auto& known) { return known.device == plugin.device; }))
                report.silenced.push_back(std::move(plugin));
    };

    const std::uint64_t mix_frames = mix->frames;
    // A failed write leaves the target as it was, so only files that were
    // written are noted for removal.
    if (auto done = write_wav(request.path, mix->left.samples(), mix->right.samples(), samples, factor); !done)
        return fail(ExportError::write(describe(done.error())));
    written.push_back(request.path);
    *mix = offline::Rendered{};  // the parts need only its length

    // Paths taken in this export: two parts of one name must not write one
    // file, the second silently replacing the first.
    std::set<std::filesystem::path> taken{request.path};
    for (std::size_t pass = 1; pass <= parts.size(); ++pass) {
        const model::ObjectId part = parts[pass - 1];
        // The part as the mix plays it, with the tracks that key its devices
        // still playing into their keys: a ducked pad is as ducked in its
        // file as in the mix.
        auto rendered = offline::render(inputs, request.song, static_cast<double>(pass) * span, span, part);
        if (!rendered) return fail(rendered.error());
        note_silenced(rendered->silenced);
        // Exactly as long as the mix, so that the parts line up with it: a
        // part can ring on where the mix (whose parts may cancel) fell silent.
        for (offline::RenderedChannel* channel : {&rendered->left, &rendered->right}) {
            channel->shorten(mix_frames);
            if (auto lengthened = channel->lengthen(mix_frames); !lengthened)
                return fail(ExportError::render(document::io_error_from_errno(lengthened.error()).text));
        }
        const model::TrackRecord* track = model::find_track(request.song, part);
        const std::string_view name = track ? std::string_view(track->name) : "Part";
        std::filesystem::path path = stem_path(request.path, name);
        for (std::uint32_t number = 2; taken.contains(path); ++number)
            path = stem_path(request.path, name, number);
        taken.insert(path);
        if (auto done = write_wav(path, rendered->left.samples(), rendered->right.samples(), samples, factor);
            !done)
            return fail(ExportError::write(describe(done.error())));
        written.push_back(path);
    }

    if (request.process) {
        request.process->set_progress(1.0f);
        request.process->finish(std::nullopt);
    }
    return report;
}

}  // namespace morvalet::exporting
