#include "presence/presence_client.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "base/temporary_folder_for_tests.hpp"
#include "presence/chat_server_for_tests.hpp"

namespace presence_client_test {

using namespace std::chrono_literals;
using morvalet::presence::Activity;
using morvalet::presence::testing::ChatPeer;
using morvalet::presence::testing::ChatServer;
using morvalet::presence::testing::SeenFrame;

Activity making(std::string state) {
    Activity activity;
    activity.details = "Making music";
    activity.state = std::move(state);
    return activity;
}

std::unique_ptr<morvalet::presence::PresenceClient> client_of(std::filesystem::path socket) {
    auto client = morvalet::presence::start_with({"123", "https://morvalet.org", "mark"}, {}, {std::move(socket)},
                                                 [zero = std::chrono::steady_clock::now()] {
                                                     return std::chrono::steady_clock::now() - zero;
                                                 });
    if (!client) std::abort();
    return std::move(*client);
}

// The states of the requests seen ("null" for a clear), and close frames.
std::vector<std::string> requests(std::mutex& lock, const std::vector<SeenFrame>& seen) {
    std::lock_guard hold(lock);
    std::vector<std::string> out;
    for (const auto& frame : seen) {
        if (frame.opcode == 2) out.push_back("close");
        if (frame.opcode != 1) continue;
        const auto at = frame.body.find("\"state\":\"");
        out.push_back(at == std::string::npos ? "null"
                                              : frame.body.substr(at + 9, frame.body.find('"', at + 9) - at - 9));
    }
    return out;
}

void wait_for_requests(std::mutex& lock, const std::vector<SeenFrame>& seen, std::size_t count) {
    for (int i = 0; i < 1000 && requests(lock, seen).size() < count; ++i) std::this_thread::sleep_for(10ms);
}

}  // namespace presence_client_test

TEST(PresenceClient, EqualActivitiesChangeNothing) {
    using namespace presence_client_test;
    morvalet::base::testing::TemporaryFolder folder;
    auto client = client_of(folder / "nobody");
    auto generation = [&] {
        std::lock_guard hold(client->shared().lock);
        return client->shared().generation;
    };
    morvalet::presence::set_activity(*client, std::nullopt);
    EXPECT_EQ(generation(), 0u) << "none after none";
    morvalet::presence::set_activity(*client, making("song"));
    morvalet::presence::set_activity(*client, making("song"));
    EXPECT_EQ(generation(), 1u);
    morvalet::presence::set_activity(*client, making("other"));
    EXPECT_EQ(generation(), 2u);
}

TEST(PresenceClient, SendsTheLatestActivityAndClearsWhenDestroyed) {
    using namespace presence_client_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::mutex lock;
    std::vector<SeenFrame> seen;
    ChatServer server(folder / "chat",
                      [&](ChatPeer& peer) { morvalet::presence::testing::serve_like_chat_client(peer, lock, seen); });
    {
        auto client = client_of(folder / "chat");
        morvalet::presence::set_activity(*client, making("first"));
        wait_for_requests(lock, seen, 1);
        // Within the spacing only the latest of these is sent.
        for (const char* state : {"second", "third", "fourth", "fifth"})
            morvalet::presence::set_activity(*client, making(state));
        wait_for_requests(lock, seen, 2);
        // One that breaks the limits counts as none: cleared and closed.
        morvalet::presence::set_activity(*client, making("x"));
        wait_for_requests(lock, seen, 4);
        morvalet::presence::set_activity(*client, making("sixth"));
        wait_for_requests(lock, seen, 5);
    }
    EXPECT_EQ(requests(lock, seen),
              (std::vector<std::string>{"first", "fifth", "null", "close", "sixth", "null", "close"}));
    EXPECT_EQ(server.connections(), 2);
}

TEST(PresenceClient, DestroyingDoesNotWaitLongForAnUnansweringChatClient) {
    using namespace presence_client_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::mutex lock;
    std::vector<SeenFrame> seen;
    // Answers the first request only, then reads without answering.
    ChatServer server(folder / "chat", [&](ChatPeer& peer) {
        morvalet::presence::testing::answer_handshake(peer);
        for (bool first = true; auto frame = peer.read(); first = false) {
            {
                std::lock_guard hold(lock);
                seen.push_back(*frame);
            }
            if (first) peer.write(1, R"({"nonce":"1"})");
        }
    });
    auto client = client_of(folder / "chat");
    morvalet::presence::set_activity(*client, making("shown"));
    wait_for_requests(lock, seen, 1);
    const auto before = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2500ms) << "left the thread to finish by itself";
    // The thread still sends its clear and its close frame.
    wait_for_requests(lock, seen, 3);
    EXPECT_EQ(requests(lock, seen), (std::vector<std::string>{"shown", "null", "close"}));
}
