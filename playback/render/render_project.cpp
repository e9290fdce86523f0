/*
 * Prepares and renders a song to a file offline. prepare_song loads every recording the song plays
 * from the store. When the song uses instruments, it then asks the library for them and polls a
 * channel until each has loaded, one fails, or the patience runs out. render_project packs the
 * prepared recordings, instrument samples and instruments into one export request with the output
 * path and settings, and hands it to the exporter. Failures from either stage become a
 * RenderError, which describe turns into one line.
 */
#include "playback/render/render_project.hpp"

#include <fmt/format.h>

#include <thread>

#include "playback/load_recording.hpp"
#include "playback/plan/instrument_numbers.hpp"
#include "playback/plan/keys.hpp"
#include "playback/recordings_in_use.hpp"

namespace morvalet::render {

namespace {

using Clock = std::chrono::steady_clock;

// The instrument's name when the catalogue lists it, else its number.
std::string label_of(const instruments::Library& library, std::uint32_t number) {
    const formats::CatalogEntry* entry = library.entry(number);
    return entry != nullptr ? entry->name : std::to_string(number);
}

// Asks the library for every instrument the song plays and waits, pass by
// pass, until each is loaded or one cannot be.
base::Status<std::string> load_instruments(instruments::Library& library, const std::set<std::uint32_t>& numbers,
                                           Clock::duration patience, Prepared& prepared) {
    // The channel exists only for this wait: every load request reports into its sender, and each
    // pass drains the receiver.
    auto [sender, receiver] = ring::make_channel<feeder::FeederMessage>();
    for (std::uint32_t number : numbers) library.load_reporting(number, sender);
    // The deadline is checked only after a full pass, so even zero patience gets one look at the
    // library.
    const Clock::time_point deadline = Clock::now() + patience;
    std::map<std::uint32_t, std::shared_ptr<const devices::SampledInstrument>> latest;
    for (;;) {
        library.refresh();
        while (auto message = receiver.try_receive()) {
            // Sample sets go straight into the prepared song. Instruments wait in latest, where a
            // later InstrumentRemoved can still take them out.
            if (auto* samples = std::get_if<feeder::message::SamplesLoaded>(&*message))
                prepared.samples[samples->id] = std::move(samples->samples);
            else if (auto* instrument = std::get_if<feeder::message::Instrument>(&*message))
                latest[instrument->number] = std::move(instrument->instrument);
            else if (auto* removed = std::get_if<feeder::message::InstrumentRemoved>(&*message))
                latest.erase(removed->number);
        }
        const std::optional<std::string> catalogue_failure = library.catalogue_failure();
        bool again = false;
        // Each pass rechecks every number in ascending order, and the first failure found ends the
        // wait.
        for (std::uint32_t number : numbers) {
            const std::string label = label_of(library, number);
            const instruments::InstrumentStatus status = library.status(number);
            if (const auto* failed = std::get_if<instruments::InstrumentStatus::Failed>(&status.value))
                return base::fail(fmt::format("the instrument {}: {}", label, failed->text));
            // Without a source the library's message only says why it has
            // no catalogue of its own; the instrument is simply not there.
            if (library.entry(number) == nullptr && (catalogue_failure || !library.has_pending()))
                return base::fail(fmt::format(
                    "the instrument {}: {}", label,
                    catalogue_failure && library.source() ? *catalogue_failure : "it is not in the instrument library"));
            // A number with no loading state yet has not been taken up, so it counts as
            // unfinished, like one still loading.
            const auto state = library.loading_states().find(number);
            if (state != library.loading_states().end() && state->second.failed)
                return base::fail(fmt::format("the instrument {} could not be loaded", label));
            // Complete once its job is collected: every message it sent
            // has been taken in above.
            if (state == library.loading_states().end() || library.loading(number)) again = true;
        }
        if (!again) break;
        // A catalogue failure, when there is one, is reported in place of the generic timeout
        // text.
        if (Clock::now() >= deadline) {
            if (catalogue_failure)
                return base::fail(fmt::format("the instruments are not available: {}", *catalogue_failure));
            return base::fail(std::string("the instruments did not finish loading"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An instrument none of whose files loaded was never handed over; its
    // tracks stay silent.
    for (auto& [number, instrument] : latest)
        if (numbers.contains(number)) prepared.instruments[number] = std::move(instrument);
    return {};
}

}  // namespace

// A string error is passed through as it is. An export error gives a fixed text when cancelled,
// else its own text.
std::string describe(const RenderError& error) {
    if (const auto* text = std::get_if<std::string>(&error.value)) return *text;
    const auto& failure = std::get<exporting::ExportError>(error.value);
    if (failure.kind == exporting::ExportErrorKind::Cancelled) return "the render was cancelled";
    return failure.text;
}

base::Result<Prepared, std::string> prepare_song(const model::ProjectRecord& song,
                                                 const std::filesystem::path& store_folder,
                                                 instruments::Library* library, Clock::duration patience) {
    Prepared prepared;
    // Recordings come sorted, so the first one that fails to load, in hash order, stops
    // preparation before any instrument is requested.
    for (const units::ContentHash& recording : feeder::recordings_in_use(song)) {
        auto loaded = playback::load_recording(store_folder, recording);
        if (!loaded) return base::fail("a recording the song plays: " + loaded.error());
        prepared.recordings.emplace(recording, std::make_shared<const devices::SampleData>(std::move(*loaded)));
    }
    const auto numbers = plan::instrument_numbers(song);
    // A song without instruments needs no library.
    if (numbers.empty()) return prepared;
    // Without a library no instrument is in it; the lowest number is named.
    if (library == nullptr)
        return base::fail(fmt::format("the instrument {}: it is not in the instrument library", *numbers.begin()));
    MORVALET_CHECK(load_instruments(*library, numbers, patience, prepared));
    return prepared;
}

base::Result<Report, RenderError> render_project(const model::ProjectRecord& song,
                                                 const std::filesystem::path& store_folder,
                                                 const std::filesystem::path& output, const Settings& settings,
                                                 std::optional<offline::PluginSetting> plugins,
                                                 std::shared_ptr<processes::Process> progress,
                                                 instruments::Library* library, Clock::duration patience) {
    auto prepared = prepare_song(song, store_folder, library, patience);
    // RenderError holds either this text or an ExportError, and describe turns either into one
    // line.
    if (!prepared) return base::fail(RenderError{std::move(prepared.error())});

    exporting::ExportRequest request;
    request.song = song;
    // Moves out of prepared, which is not used after the request is built.
    for (auto& [number, instrument] : prepared->instruments)
        request.instruments.push_back({number, std::move(instrument)});
    for (auto& [hash, audio] : prepared->recordings)
        request.recordings.push_back({plan::recording_source(hash), std::move(audio)});
    // Instrument sample ids have the top bit set, recording keys never.
    for (auto& [id, audio] : prepared->samples) request.recordings.push_back({id, std::move(audio)});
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
