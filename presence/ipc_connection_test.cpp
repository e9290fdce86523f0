/*
 * Drives IpcConnection::tick against a Unix socket in a temporary folder: with no chat client,
 * with NotingChatClient, or with a scripted ChatServer. Times are passed in directly, so the waits
 * can be compared exactly. The tests cover the reconnect back-off and its cap, request spacing and
 * ping timing, the clear sent before closing, a held request dropped with only a close, and which
 * events restore the reconnect wait.
 */
#include "presence/ipc_connection.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "base/temporary_folder_for_tests.hpp"
#include "presence/chat_server_for_tests.hpp"

namespace ipc_connection_test {

using namespace std::chrono_literals;
using morvalet::presence::IpcConnection;
using morvalet::presence::testing::ChatPeer;
using morvalet::presence::testing::ChatServer;
using morvalet::presence::testing::making_music;
using morvalet::presence::testing::NotingChatClient;
using morvalet::presence::testing::SeenFrame;
using morvalet::presence::testing::summaries;

IpcConnection connection_to(std::filesystem::path path) {
    IpcConnection connection;
    connection.candidates = {std::move(path)};
    connection.client_id = "123";
    // An unanswered exchange ends after 2 s instead of the 3 s default.
    connection.exchange_timeout = 2s;
    return connection;
}

}  // namespace ipc_connection_test

TEST(IpcConnection, WithoutAChatClientAttemptsBackOffTo30Seconds) {
    using namespace ipc_connection_test;
    morvalet::base::testing::TemporaryFolder folder;
    auto connection = connection_to(folder / "nobody");
    EXPECT_EQ(connection.tick(0s), std::nullopt) << "nothing wanted: nothing to do";
    connection.wanted = making_music("Song");
    std::vector<std::chrono::seconds> attempts;
    std::chrono::nanoseconds now{0};
    while (now < 100s) {
        const auto before = connection.next_attempt;
        const auto wait = connection.tick(now);
        ASSERT_TRUE(wait);
        if (connection.next_attempt != before) attempts.push_back(std::chrono::duration_cast<std::chrono::seconds>(now));
        now += *wait;
    }
    // Each failed attempt returns the wait in force and then doubles it: 2, 4, 8 and 16 s, then
    // the 30 s cap. So attempts fall at 0, 2, 6, 14, 30, 60 and 90 s, and the next is due at 120
    // s, past the loop's end.
    EXPECT_EQ(attempts, (std::vector<std::chrono::seconds>{0s, 2s, 6s, 14s, 30s, 60s, 90s}));
    EXPECT_EQ(connection.tick(now - 1s), 1s) << "before the next attempt only the rest is waited";
}

TEST(IpcConnection, ShowsChangesWithinTheLimitsAndClearsBeforeClosing) {
    using namespace ipc_connection_test;
    morvalet::base::testing::TemporaryFolder folder;
    NotingChatClient chat(folder / "chat");
    auto connection = connection_to(folder / "chat");
    connection.wanted = making_music("first");
    EXPECT_EQ(connection.tick(0s), 60s) << "shown: the next ping is due after a quiet minute";
    // Changes within the spacing wait for it; only the latest goes.
    connection.wanted = making_music("second");
    // Requests are spaced a second apart here: the first went at 0 s, so at 200 ms the rest of the
    // wait is 800 ms.
    EXPECT_EQ(connection.tick(200ms), 800ms);
    connection.wanted = making_music("third");
    EXPECT_EQ(connection.tick(500ms), 500ms);
    EXPECT_EQ(connection.tick(1s), 60s);
    // The request at 1 s set last_contact, so the ping is due at 61 s.
    EXPECT_EQ(connection.tick(30s), 31s) << "nothing changed";
    EXPECT_EQ(connection.tick(61s), 60s) << "a ping after the quiet minute";
    EXPECT_EQ(connection.tick(121s), 60s);
    connection.wanted.reset();
    EXPECT_EQ(connection.tick(122s), std::nullopt);
    EXPECT_FALSE(connection.socket);
    // "second" never went out, because "third" replaced it before the spacing allowed a send. The
    // clear carries nonce 3 and is followed by the close frame.
    EXPECT_EQ(summaries(chat.frames(7)),
              (std::vector<std::string>{"handshake", "first 1", "third 2", "ping", "ping", "null 3", "close"}));
    // The next activity opens a new connection whose first request is "1".
    connection.wanted = making_music("fourth");
    EXPECT_EQ(connection.tick(130s), 60s);
    // Index 7 is the new connection's handshake.
    EXPECT_EQ(summaries(chat.frames(9))[8], "fourth 1");
    EXPECT_EQ(chat.connections(), 2);
}

TEST(IpcConnection, AHeldRequestThatIsNoLongerWantedOnlyCloses) {
    using namespace ipc_connection_test;
    morvalet::base::testing::TemporaryFolder folder;
    NotingChatClient chat(folder / "chat");
    auto connection = connection_to(folder / "chat");
    connection.limiter.request_times = {0s, 1s, 2s, 3s};
    connection.wanted = making_music("held");
    // With four requests recorded at 0 to 3 s, the limiter holds the next one until 20 s, though
    // the connection itself is up.
    EXPECT_EQ(connection.tick(4s), 16s) << "connected, and the window holds the request";
    EXPECT_TRUE(connection.socket);
    connection.wanted.reset();
    EXPECT_EQ(connection.tick(5s), std::nullopt);
    // Nothing was ever confirmed, so no clear is sent, only the close frame.
    EXPECT_EQ(summaries(chat.frames(2)), (std::vector<std::string>{"handshake", "close"}));
}

TEST(IpcConnection, OnlyAnAnsweredRequestBringsTheWaitBack) {
    using namespace ipc_connection_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::mutex lock;
    std::vector<SeenFrame> seen;
    int served = 0;
    // The first connection is answered once and then sent an oversized
    // frame; the second never answers.
    ChatServer server(folder / "chat", [&](ChatPeer& peer) {
        morvalet::presence::testing::answer_handshake(peer);
        if (served++ == 0) {
            auto request = peer.read();
            peer.write(1, R"({"nonce":"1"})");
            peer.read();
            // A header announcing 65529 body bytes, which the connection is expected to treat as a
            // failed exchange.
            peer.write_raw(morvalet::presence::testing::frame_bytes(1, "", 65529));
        }
        peer.wait_for_end();
    });
    auto connection = connection_to(folder / "chat");
    connection.exchange_timeout = 200ms;
    // Set high, so the next check shows that the answered request at 0 s brings it back to 2 s.
    connection.reconnect_wait = 16s;
    connection.wanted = making_music("first");
    EXPECT_EQ(connection.tick(0s), 60s);
    EXPECT_EQ(connection.reconnect_wait, 2s);
    connection.wanted = making_music("second");
    EXPECT_EQ(connection.tick(2s), 2s) << "the failed exchange backs off";
    EXPECT_FALSE(connection.socket);
    EXPECT_EQ(connection.reconnect_wait, 4s);
    // The second connection answers the handshake but not the request, so the 200 ms exchange
    // timeout ends it and the wait doubles again, to 8 s.
    EXPECT_EQ(connection.tick(4s), 4s) << "connected, but the request went unanswered";
    EXPECT_EQ(connection.reconnect_wait, 8s);
    EXPECT_EQ(server.connections(), 2);
}
