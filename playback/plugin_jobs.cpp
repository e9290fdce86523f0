#include "playback/plugin_jobs.hpp"

#include <chrono>
#include <system_error>
#include <utility>

#include "playback/plugin_start.hpp"
#include "storage/store.hpp"

namespace morvalet::feeder {

namespace {

using namespace std::chrono_literals;

constexpr auto plugin_answer_limit = 10s;

// Opening a store makes its missing folders. A store folder that was moved
// or deleted while the job ran is no longer the song's, so it is treated as
// absent and never made again.
bool is_folder(const std::filesystem::path& path) {
    std::error_code failed;
    return std::filesystem::is_directory(path, failed);
}

std::optional<std::string> give_state(const PluginStateJob& job) {
    if (!job.store_folder || !is_folder(*job.store_folder)) return "the song's files are not open";
    auto store = store::Store::open(*job.store_folder);
    if (!store) return "its saved settings could not be read";
    auto bytes = store->read_file(job.state);
    if (!bytes) return "its saved settings could not be read";
    if (auto loaded = job.bridge->load_state(*bytes, plugin_answer_limit); !loaded)
        return std::move(loaded.error().text);
    return std::nullopt;
}

}  // namespace

void plugin_start_job(PluginStartJob job) {
    auto started = plugins::start_with_state(job.launch, job.store_folder, job.saved_state);
    // A send after the feeder ended drops the message, and with it the
    // bridge's last reference, which shuts the host down here.
    job.sender.send(message::PluginStarted{std::move(started), job.device});
}

void plugin_state_job(PluginStateJob job) {
    if (job.bridge) {
        if (auto failure = give_state(job); failure && job.sender)
            job.sender.send(message::PluginStateLoaded{std::move(*failure), job.device});
    }
    job.bridge.reset();
}

void plugin_capture_job(CaptureJob job) {
    message::PluginCaptured captured;
    captured.device = job.device;
    if (job.bridge && job.bridge->loaded().stateful) {
        auto saved = job.bridge->save_state(plugin_answer_limit);
        if (!saved) {
            captured.failure = std::move(saved.error().text);
        } else if (!job.store_folder || !is_folder(*job.store_folder)) {
            captured.failure = "The song's files are not open, so its settings cannot be kept.";
        } else {
            // The underlying store error is not the person's concern.
            if (auto store = store::Store::open(*job.store_folder)) {
                if (auto stored = store->write_bytes(*saved)) captured.stored = *stored;
            }
            if (!captured.stored) captured.failure = "Its settings could not be written to the song's files.";
        }
    }
    captured.values = std::move(job.values);
    job.sender.send(std::move(captured));
    job.bridge.reset();
}

void plugin_window_job(WindowJob job) {
    protocol::Request request =
        job.request.show
            ? protocol::Request{protocol::Request::ShowWindow{job.request.title, job.request.scale, job.request.above}}
            : protocol::Request{protocol::Request::HideWindow{}};
    if (job.bridge) {
        auto answer = job.bridge->ask(request, plugin_answer_limit);
        if (!answer && job.sender) {
            message::PluginNotice notice{std::move(answer.error().text)};
            if (job.request.show) notice.window_not_shown = job.device;
            job.sender.send(std::move(notice));
        }
    }
    job.sender = {};
    job.bridge.reset();
}

}  // namespace morvalet::feeder
