/*
 * Starts real presence clients against sockets in a temporary folder and checks what reaches them.
 * `client_of` gives each test a client with a fixed profile, one candidate socket and a clock
 * counting from the moment it is made. The tests read the shared generation under its lock, note
 * the frames a test chat client receives, and time the destructor against a peer that stops
 * answering.
 */
#include "presence/presence_client.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "presence/chat_server_for_tests.hpp"

namespace presence_client_test {

using namespace std::chrono_literals;
using morvalet::presence::testing::ChatPeer;
using morvalet::presence::testing::ChatServer;
using morvalet::presence::testing::making_music;
using morvalet::presence::testing::NotingChatClient;
using morvalet::presence::testing::SeenFrame;
using morvalet::presence::testing::summaries;

// The clock lambda captures its own starting instant, so the times it returns begin near zero and
// grow on the monotonic steady clock.
std::unique_ptr<morvalet::presence::PresenceClient> client_of(std::filesystem::path socket,
                                                              const morvalet::presence::PresenceConfig& config = {}) {
    auto client = morvalet::presence::start_with({"123", "https://morvalet.org", "mark"}, config, {std::move(socket)},
                                                 [zero = std::chrono::steady_clock::now()] {
                                                     return std::chrono::steady_clock::now() - zero;
                                                 });
    // A failed start means the thread could not be started; no test can go on without a client, so
    // the run stops here.
    if (!client) std::abort();
    return std::move(*client);
}

}  // namespace presence_client_test

// No socket exists at "nobody", so nothing is ever sent; only the generation counter, which moves
// on each real change of `wanted`, is under test.
TEST(PresenceClient, EqualActivitiesChangeNothing) {
    using namespace presence_client_test;
    morvalet::base::testing::TemporaryFolder folder;
    auto client = client_of(folder / "nobody");
    // The presence thread also reads the generation, so it is only read while holding the shared
    // lock.
    auto generation = [&] {
        std::lock_guard hold(client->shared().lock);
        return client->shared().generation;
    };
    morvalet::presence::set_activity(*client, std::nullopt);
    EXPECT_EQ(generation(), 0u) << "none after none";
    morvalet::presence::set_activity(*client, making_music("song"));
    morvalet::presence::set_activity(*client, making_music("song"));
    EXPECT_EQ(generation(), 1u);
    morvalet::presence::set_activity(*client, making_music("other"));
    EXPECT_EQ(generation(), 2u);
}

// Expected frames, traced: handshake and "first" make 2; of the four quick changes only "fifth"
// goes, making 3; "x" brings a clear and a close, making 5; "sixth" opens a second connection with
// a new handshake, making 7; destroying the client clears and closes, making 9.
TEST(PresenceClient, SendsTheLatestActivityAndClearsWhenDestroyed) {
    using namespace presence_client_test;
    morvalet::base::testing::TemporaryFolder folder;
    NotingChatClient chat(folder / "chat");
    {
        auto client = client_of(folder / "chat");
        morvalet::presence::set_activity(*client, making_music("first"));
        chat.frames(2);
        // Within the spacing only the latest of these is sent.
        for (const char* state : {"second", "third", "fourth", "fifth"})
            morvalet::presence::set_activity(*client, making_music(state));
        chat.frames(3);
        // One that breaks the limits counts as none: cleared and closed.
        morvalet::presence::set_activity(*client, making_music("x"));
        chat.frames(5);
        morvalet::presence::set_activity(*client, making_music("sixth"));
        chat.frames(7);
    }
    EXPECT_EQ(summaries(chat.frames(9)), (std::vector<std::string>{"handshake", "first 1", "fifth 2", "null 3", "close",
                                                                    "handshake", "sixth 1", "null 2", "close"}));
    EXPECT_EQ(chat.connections(), 2);
}

// The server answers the handshake and the first activity, then keeps reading without answering,
// so the second request leaves the presence thread waiting for a reply.
TEST(PresenceClient, DestroyingDoesNotWaitLongForAnUnansweringChatClient) {
    using namespace presence_client_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::mutex lock;
    std::vector<SeenFrame> seen;
    // Answers the first request only, then reads without answering.
    ChatServer server(folder / "chat", [&](ChatPeer& peer) {
        morvalet::presence::testing::answer_handshake(peer);
        // The loop ends when `read` yields nothing; `first` is true only on the first pass, so
        // only the first frame is answered.
        for (bool first = true; auto frame = peer.read(); first = false) {
            {
                std::lock_guard hold(lock);
                seen.push_back(*frame);
            }
            if (first) peer.write(1, R"({"nonce":"1"})");
        }
    });
    // Returns a copy under the lock, since the server's thread appends to `seen` at the same time.
    const auto noted = [&] {
        std::lock_guard hold(lock);
        return seen;
    };
    // Waiting for the answer would take three hang deadlines.
    morvalet::presence::PresenceConfig config;
    // The exchange timeout is far longer than the deadline the destructor is timed against, so
    // returning in time can only come from the bounded stop wait.
    config.exchange_timeout = 3 * morvalet::base::testing::hang_deadline();
    auto client = client_of(folder / "chat", config);
    morvalet::presence::set_activity(*client, making_music("shown"));
    morvalet::base::testing::eventually([&] { return !noted().empty(); }, 10ms);
    // Once the change is on its way, the thread waits for an answer that
    // never comes.
    morvalet::presence::set_activity(*client, making_music("changed"));
    morvalet::base::testing::eventually([&] { return noted().size() >= 2; }, 10ms);
    const auto before = std::chrono::steady_clock::now();
    // Runs the destructor while the thread is still blocked on the unanswered change.
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, morvalet::base::testing::hang_deadline())
        << "left the thread to finish by itself";
    // No clearing frame follows: the thread is still waiting on the change when the client goes.
    EXPECT_EQ(summaries(noted()), (std::vector<std::string>{"shown 1", "changed 2"}));
}
