#pragma once
// Everything the feeder thread decides, in one record the thread owns alone,
// and the seams through which it reaches the clock, threads and its jobs.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/recordings/analysis_record.hpp"
#include "dsp/peak_reduction.hpp"
#include "engine/messages.hpp"
#include "platform/ring/channel.hpp"
#include "platform/ring/ring.hpp"
#include "playback/feeder_mailbox.hpp"
#include "playback/feeder_message.hpp"
#include "playback/feeder_tables.hpp"
#include "playback/plan/plan.hpp"
#include "playback/song_export.hpp"
#include "plugins/bridge.hpp"

namespace morvalet::processes {
class ProcessList;
}

namespace morvalet::feeder {

using Clock = std::chrono::steady_clock;
using FeederSender = ring::Sender<FeederMessage>;

// Where a device's plug-in stands, as the studio shows it.
struct PluginStatus {
    enum class Kind { starting, running, not_installed, failed };
    Kind kind = Kind::starting;
    std::string failure;  // when failed
    friend bool operator==(const PluginStatus&, const PluginStatus&) = default;
};

// What the engine state installed last adds in delay.
struct EngineSummary {
    // (track key, frames) of every track whose devices report a positive
    // latency, in the state's track order.
    std::vector<std::pair<std::uint64_t, std::int64_t>> track_latencies;
    std::int64_t longest_delay = 0;  // frames
};

// A plug-in state the capture took, for the studio to keep in the song.
struct CapturedState {
    ParameterValues values;
    model::ObjectId device;
    std::optional<units::ContentHash> stored;  // the stored state, when stored
};

// The decoder's account of one recording, for the studio's clips.
struct RecordingOverview {
    dsp::PeakOverview waveform;
    analysis::Record analysis;
    units::ContentHash recording;
};

// The studio's side of what the feeder reports.
struct Mailboxes {
    SharedListHandle<std::string> notices = std::make_shared<SharedList<std::string>>();
    SharedListHandle<exporting::ExportReport> export_results = std::make_shared<SharedList<exporting::ExportReport>>();
    SharedValueHandle<EngineSummary> engine_summary = std::make_shared<SharedValue<EngineSummary>>();
    SharedListHandle<RecordingOverview> recording_overviews =
        std::make_shared<SharedList<RecordingOverview>>();
    SharedValueHandle<std::map<model::ObjectId, PluginStatus>> plugin_status =
        std::make_shared<SharedValue<std::map<model::ObjectId, PluginStatus>>>();
    SharedListHandle<CapturedState> captured_states = std::make_shared<SharedList<CapturedState>>();
    SharedListHandle<ParameterWords> knob_words = std::make_shared<SharedList<ParameterWords>>();
};

// What a "recording decoder" thread is given.
struct DecoderJob {
    std::shared_ptr<processes::ProcessList> processes;
    std::filesystem::path store_folder;
    units::ContentHash recording;
    FeederSender sender;
    SharedListHandle<RecordingOverview> overviews;
};

// What a "plugin capture" thread is given.
struct CaptureJob {
    FeederSender sender;
    ParameterValues values;
    std::optional<std::filesystem::path> store_folder;
    std::shared_ptr<bridge::Bridge> bridge;
    model::ObjectId device;
};

// What a "plugin start" thread is given.
struct PluginStartJob {
    FeederSender sender;
    bridge::BridgeLaunch launch;
    model::ObjectId device;
    std::optional<units::ContentHash> saved_state;
    std::optional<std::filesystem::path> store_folder;
};

// What a "plugin state" thread is given: the saved state for a running
// plug-in.
struct PluginStateJob {
    FeederSender sender;
    std::optional<std::filesystem::path> store_folder;
    std::shared_ptr<bridge::Bridge> bridge;
    units::ContentHash state;
    model::ObjectId device;
};

// The plug-in jobs (each the body of its own detached thread; defined
// beside the window job).
// "plugin start": starts the plug-in with its saved state and reports
// PluginStarted; a report the feeder no longer takes lets the bridge go.
void plugin_start_job(PluginStartJob job);
// "plugin state": gives a running plug-in a saved state; reports
// PluginStateLoaded only on failure.
void plugin_state_job(PluginStateJob job);
// "plugin capture": asks the plug-in for its state, stores it and reports
// PluginCaptured with the values exactly as given.
void plugin_capture_job(CaptureJob job);

struct FeederState;

// "recording decoder": decodes one recording under a process of its own and
// reports RecordingDecoded or RecordingFailed (defined with the decoder).
void run_recording_decoder(DecoderJob job);

}  // namespace morvalet::feeder

namespace morvalet::tempo_fitter {
// Starts the "tempo fitter" job of one key (defined with the job).
std::shared_ptr<processes::Process> start(feeder::FeederState& state, const plan::PreparedKey& key);
}  // namespace morvalet::tempo_fitter

namespace morvalet::feeder {

// Builds the engine's state again from the song.
void rebuild(FeederState& state);

// Starts `body` on a detached thread of that name; false when no thread
// could be started (the body is then dropped unrun).
using ThreadStarter = std::function<bool(std::string_view name, std::function<void()> body)>;
bool start_named_thread(std::string_view name, std::function<void()> body);
// The system's text for why the last thread this thread asked for could not
// start; a starter that gives no reason is taken as out of resources.
std::string thread_failure_reason();

struct FeederServices {
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    ThreadStarter start_thread = start_named_thread;
    std::function<void(FeederState&)> rebuild = feeder::rebuild;
    // Job bodies; an absent one is a job that cannot start.
    std::function<void(DecoderJob)> decode = run_recording_decoder;
    std::function<void(CaptureJob)> capture = plugin_capture_job;
    std::function<void(PluginStartJob)> start_plugin = plugin_start_job;
    std::function<void(PluginStateJob)> give_state = plugin_state_job;
    // Starts the tempo fitting of `key`, whose source is decoded; gives the
    // job's process, or none when the job could not start (it then reports
    // its end through the channel itself).
    std::function<std::shared_ptr<processes::Process>(FeederState&, const plan::PreparedKey&)> fit =
        tempo_fitter::start;
};

struct FeederState {
    FeederServices services;
    Mailboxes mailboxes;
    std::shared_ptr<processes::ProcessList> processes;

    // Instruments by number, recordings (queued, decoded, failed), their
    // stretch modes as analysed, fittings (running, ready, failed) and
    // plug-ins by device.
    FeederTables tables;
    std::optional<catalogue::Catalogue> plugin_catalogue;
    std::optional<std::filesystem::path> plugin_host;
    // (largest block, rate) the running plug-ins were started for.
    std::optional<std::pair<std::uint64_t, std::uint32_t>> plugin_format;

    std::optional<plan::PlaybackPlan> installed_plan;
    FeederSender self_sender;  // present for the whole life of the thread

    std::optional<model::ProjectRecord> song;
    // The studio's number of that song, and of the last song the engine of
    // the open output was given whole, with every recording it uses decoded
    // (0 before any): a play of a song starts only once its number is in.
    std::uint64_t song_number = 0;
    std::uint64_t engine_song = 0;
    std::optional<std::filesystem::path> store_folder;

    // Every sample the engine may use, held here as well as there.
    std::map<std::uint64_t, engine::SharedAudio> engine_samples;
    // Given back by the audio thread; let go here once no job holds them.
    std::vector<engine::SharedAudio> released_samples;
    std::deque<engine::EngineMessage> outbox;

    // The open output; absent (empty ends) while none is open.
    ring::Producer<engine::EngineMessage> feeder_ring;
    ring::Consumer<engine::Disposal> return_ring;
    std::uint64_t output_block = 0;
    std::uint32_t output_rate = 0;

    std::deque<units::ContentHash> decode_queue;
    std::uint32_t decoders_running = 0;
    std::map<units::ContentHash, Clock::time_point> recordings_unused_since;
    std::map<plan::PreparedKey, Clock::time_point> fittings_unused_since;
    std::optional<Clock::time_point> next_fitting_check;

    // Clips already warned about: playing as recorded, and not played.
    std::set<model::ObjectId> warned_as_recorded;
    std::set<model::ObjectId> warned_not_played;

    // Knob-word wishes not yet asked, by device, in arrival order; and the
    // devices whose asking job runs.
    std::map<model::ObjectId, ParameterValues> knob_requests;
    std::set<model::ObjectId> knob_jobs;

    bool rebuild_needed = false;
    bool cycle_notice_given = false;
};

}  // namespace morvalet::feeder
