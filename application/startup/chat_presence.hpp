#pragma once
// The studio's presence in the chat client: the presence client started
// with the studio's own profile behind the studio's interface, and the
// window's sendings made into activities for it.
#include <memory>

#include "application/studio/record/studio_services.hpp"

namespace morvalet::presence {
class PresenceClient;
}

namespace morvalet::window {
struct PresenceSending;
}

namespace morvalet::application {

// The handle the studio keeps; destroying it stops the presence thread.
class StudioPresenceClient final : public studio::PresenceClient {
public:
    explicit StudioPresenceClient(std::unique_ptr<presence::PresenceClient> client);
    ~StudioPresenceClient() override;

    presence::PresenceClient& client() { return *client_; }

private:
    std::unique_ptr<presence::PresenceClient> client_;
};

class ChatPresenceServices final : public studio::PresenceServices {
public:
    std::expected<std::unique_ptr<studio::PresenceClient>, std::string> start() override;
    std::vector<std::filesystem::path> runtime_folders() override;
    std::vector<std::filesystem::path> candidate_socket_folders(
        const std::vector<std::filesystem::path>& bases) override;
};

// Hands one sending of the window's presence step to a client started by
// `ChatPresenceServices`: its activity, or none for a clear.
void send_presence(studio::PresenceClient& client, const window::PresenceSending& sending);

}  // namespace morvalet::application
