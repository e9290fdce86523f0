/*
 * Joins the studio's presence interface to the presence library. ChatPresenceServices starts a
 * presence client with the studio profile and wraps it in a StudioPresenceClient. send_presence
 * turns each window sending into an activity, or into no activity for a clear, on that wrapped
 * client. It checks the client's dynamic type, so only clients made by this start() are ever sent
 * anything.
 */
#include "application/startup/chat_presence.hpp"

#include <algorithm>
#include <chrono>

#include "application/window/presence_activity.hpp"
#include "presence/activity_text.hpp"
#include "presence/presence_client.hpp"
#include "presence/socket_folders.hpp"
#include "presence/studio_profile.hpp"

namespace morvalet::application {

namespace chat_presence {

// Wall-clock seconds as nanoseconds hold them, within some 292 years of 1970.
std::chrono::sys_time<std::chrono::nanoseconds> wall_time(const window::WallInstant& instant) {
    // 9e9 seconds times 1e9 nanoseconds is 9e18, just under the int64 limit of about 9.22e18, so
    // the sum cannot overflow. For example, 1'700'000'000 passes through unchanged, while
    // 10'000'000'000 becomes 9'000'000'000.
    constexpr std::int64_t bound = 9'000'000'000;
    const std::int64_t seconds = std::clamp(instant.seconds, -bound, bound);
    return std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::seconds(seconds) +
                                                           std::chrono::nanoseconds(instant.nanoseconds));
}

}  // namespace chat_presence

StudioPresenceClient::StudioPresenceClient(std::unique_ptr<presence::PresenceClient> client)
    : client_(std::move(client)) {}

StudioPresenceClient::~StudioPresenceClient() = default;

std::expected<std::unique_ptr<studio::PresenceClient>, std::string> ChatPresenceServices::start() {
    auto client = presence::start(presence::studio_profile());
    // The library's error text is handed up unchanged for the caller to show.
    if (!client) return std::unexpected(std::move(client).error());
    return std::make_unique<StudioPresenceClient>(std::move(*client));
}

std::vector<std::filesystem::path> ChatPresenceServices::runtime_folders() { return presence::runtime_folders(); }

std::vector<std::filesystem::path> ChatPresenceServices::candidate_socket_folders(
    const std::vector<std::filesystem::path>& bases) {
    return presence::candidate_socket_folders(bases);
}

void send_presence(studio::PresenceClient& client, const window::PresenceSending& sending) {
    // Any client of another implementation is silently ignored.
    auto* ours = dynamic_cast<StudioPresenceClient*>(&client);
    if (!ours) return;
    // A clear sends no activity at all and ignores every other field of the sending.
    if (sending.clear) {
        presence::set_activity(ours->client(), std::nullopt);
        return;
    }
    presence::ActivitySource source;
    // The window names the project only while the person lets it show.
    source.include_project = sending.name.has_value();
    // With no name, include_project is false and the project name is left empty.
    source.project_name = sending.name.value_or("");
    source.tempo = sending.tempo;
    source.key_name = sending.key_text;
    // started_at stays unset when the window gave no start instant, so no start time is sent.
    if (sending.start) source.started_at = chat_presence::wall_time(*sending.start);
    presence::set_activity(ours->client(), presence::build_activity(source, ours->client().profile()));
}

}  // namespace morvalet::application
