/*
 * Exercises the chat client's frame reader and writer, the handshake over a list of candidate
 * socket paths, and the activity request, each against a scripted ChatServer listening in a
 * temporary folder. A server runs its script against each connection it takes, often recording the
 * frames it reads into `seen`. Tests close the client's socket and reset the server before
 * checking `seen`, so the script has finished with it. Scripts that must keep the connection open
 * end in `wait_for_end`; ones that return early stand for a client that hung up.
 */
#include "presence/ipc_exchange.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "presence/activity.hpp"
#include "presence/chat_server_for_tests.hpp"

namespace ipc_exchange_test {

using namespace std::chrono_literals;
using morvalet::presence::FrameFailure;
using morvalet::presence::IpcSocket;
using morvalet::presence::testing::ChatPeer;
using morvalet::presence::testing::ChatServer;
using morvalet::presence::testing::SeenFrame;

// A socket straight onto the server, without the handshake.
IpcSocket raw_connection(const std::filesystem::path& path) {
    // Nothing is sent on connecting, so the test reads and writes frames itself; the nonce counter
    // starts at 0.
    IpcSocket socket{morvalet::base::UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), 0};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed, so the copied path stays terminated as long as it is shorter than
    // `sun_path`.
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    // Without the server there is nothing to test, so the process stops rather than returning a
    // dead socket.
    if (::connect(socket.fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
    // A five-second receive time-out turns a read of bytes that are never sent into a failed read
    // instead of a hung test.
    timeval patience{5, 0};
    ::setsockopt(socket.fd.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    return socket;
}

std::optional<IpcSocket> connect(const std::vector<std::filesystem::path>& candidates) {
    // Client id "123" shows up in the handshake body checked below; both time-outs are long enough
    // that only a script's own behaviour decides the result.
    return morvalet::presence::connect_socket(candidates, "123", 5s, 5s);
}

// The pid as it appears in activity requests, which carry the sending process's id.
std::string pid_text() { return std::to_string(::getpid()); }

}  // namespace ipc_exchange_test

// 65528 is `max_frame_body`, so the first frame is the largest whole one, 65536 bytes with its
// header, and must be read in full.
TEST(IpcFrames, LengthAndOpcodeAreBoundedBeforeTheBodyIsRead) {
    using namespace ipc_exchange_test;
    using morvalet::presence::read_frame;
    using morvalet::presence::testing::frame_bytes;
    morvalet::base::testing::TemporaryFolder folder;
    const std::string largest(65528, 'b');
    ChatServer server(folder / "chat", [&](ChatPeer& peer) {
        peer.write(1, largest);
        // A header announcing one byte more than allowed; the server keeps the connection open, so
        // a reader that waited for the body would sit until the time-out instead of failing on the
        // header.
        peer.write_raw(frame_bytes(1, "", 65529));  // and no body after it
        peer.wait_for_end();
    });
    auto socket = raw_connection(folder / "chat");
    auto whole = read_frame(socket);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, largest);
    EXPECT_EQ(read_frame(socket).error(), FrameFailure::bad_length) << "refused without waiting for a body";

    ChatServer opcode(folder / "opcode", [&](ChatPeer& peer) {
        // Opcode 5 is one above pong, and only four bytes are sent, so `bad_opcode` shows the
        // opcode is judged before the length is read.
        peer.write_raw(std::string("\x05\x00\x00\x00", 4));  // and no length after it
        peer.wait_for_end();
    });
    auto second = raw_connection(folder / "opcode");
    EXPECT_EQ(read_frame(second).error(), FrameFailure::bad_opcode);

    // The header promises ten body bytes, but only two follow before the script returns and the
    // connection ends.
    ChatServer cut(folder / "cut", [&](ChatPeer& peer) { peer.write_raw(frame_bytes(1, "{}", 10)); });
    auto third = raw_connection(folder / "cut");
    EXPECT_EQ(read_frame(third).error(), FrameFailure::input_output) << "the stream ended inside the body";
}

// write_frame checks the size before sending, so the refused 65529-byte body leaves no trace and
// the server sees only the two frames that follow it.
TEST(IpcFrames, BodyTooLargeIsNeverSent) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::vector<SeenFrame> seen;
    std::optional<ChatServer> server;
    server.emplace(folder / "chat", [&](ChatPeer& peer) {
        while (auto frame = peer.read()) seen.push_back(*frame);
    });
    {
        auto socket = raw_connection(folder / "chat");
        using morvalet::presence::Opcode;
        EXPECT_EQ(morvalet::presence::write_frame(socket, Opcode::frame, std::string(65529, 'x')).error(),
                  FrameFailure::body_too_large);
        EXPECT_TRUE(morvalet::presence::write_frame(socket, Opcode::frame, std::string(65528, 'x')));
        // The pong's body is sent byte for byte, even bytes that are not JSON, and arrives with
        // opcode 4.
        EXPECT_TRUE(morvalet::presence::write_pong(socket, "\x01\xff"));
    }
    server.reset();  // its thread has seen everything
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].body.size(), 65528u);
    EXPECT_EQ(seen[1], (SeenFrame{4, "\x01\xff"}));
}

// Before READY the server sends two pings, a frame with another "evt" and a pong; `seen` shows
// each ping answered by a pong repeating its body, and nothing sent for the other frames.
TEST(IpcHandshake, PingsAreAnsweredOnTheWayToReady) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::vector<SeenFrame> seen;
    std::optional<ChatServer> server;
    server.emplace(folder / "chat", [&](ChatPeer& peer) {
        auto handshake = peer.read();
        if (handshake) seen.push_back(*handshake);
        peer.write(3, R"({"a":1})");
        peer.write(1, R"({"evt":"SOMETHING"})");
        peer.write(4, "{}");
        peer.write(3, "[2]");
        peer.write(1, R"({"cmd":"DISPATCH","evt":"READY"})");
        while (auto frame = peer.read()) seen.push_back(*frame);
    });
    // The missing first path fails to connect and the second one is used.
    auto socket = connect({folder / "missing", folder / "chat"});
    ASSERT_TRUE(socket);
    // The handshake is not an activity request, so the counter stays at 0.
    EXPECT_EQ(socket->nonce_counter, 0u);
    socket.reset();
    server.reset();  // its thread has seen everything
    // Handshake opcode 0 with the client id and version 1, then one pong per ping in the order the
    // pings came.
    EXPECT_EQ(seen, (std::vector<SeenFrame>{{0, R"({"client_id":"123","v":1})"}, {4, R"({"a":1})"}, {4, "[2]"}}));
}

TEST(IpcHandshake, AFailingPathGivesWayToTheNext) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    struct Script {
        const char* what;
        void (*serve)(ChatPeer&);
    };
    // Each script makes the first path fail in its own way after reading the handshake: READY only
    // after sixteen other frames, an ERROR event, a body that is not JSON, a close frame, a
    // hang-up, or a header announcing 70000 bytes.
    const Script scripts[] = {
        {"sixteen frames without ready",
         [](ChatPeer& peer) {
             peer.read();
             // Eight pings and eight WAIT frames put READY seventeenth, and the path still has to
             // count as failed.
             for (int i = 0; i < 8; ++i) peer.write(3, "{}"), peer.write(1, R"({"evt":"WAIT"})");
             peer.write(1, R"({"evt":"READY"})");
             peer.wait_for_end();
         }},
        {"refused", [](ChatPeer& peer) { peer.read(), peer.write(1, R"({"evt":"ERROR"})"), peer.wait_for_end(); }},
        {"not json", [](ChatPeer& peer) { peer.read(), peer.write(1, R"({"evt":"READY")"), peer.wait_for_end(); }},
        {"closed", [](ChatPeer& peer) { peer.read(), peer.write(2, "{}"), peer.wait_for_end(); }},
        {"gone", [](ChatPeer& peer) { peer.read(); }},
        {"oversized", [](ChatPeer& peer) {
             peer.read();
             peer.write_raw(morvalet::presence::testing::frame_bytes(1, "", 70000));
             peer.wait_for_end();
         }},
    };
    // Both servers are rebuilt at the same paths for each script and destroyed at the end of its
    // turn; `connections() == 1` shows the failing path was tried exactly once before the good one
    // answered.
    for (const auto& script : scripts) {
        std::mutex lock;
        std::vector<SeenFrame> seen;
        ChatServer failing(folder / "failing", script.serve);
        ChatServer good(folder / "good",
                        [&](ChatPeer& peer) { morvalet::presence::testing::serve_like_chat_client(peer, lock, seen); });
        auto socket = connect({folder / "failing", folder / "good"});
        EXPECT_TRUE(socket) << script.what;
        EXPECT_EQ(failing.connections(), 1) << script.what;
    }
    // An empty list and a path where nothing listens both give no socket.
    EXPECT_FALSE(connect({})) << "no candidates";
    EXPECT_FALSE(connect({folder / "nothing-here"}));
}

// On Linux `sun_path` holds 108 bytes, so 107 characters plus the terminator is the longest path
// that fits.
TEST(IpcHandshake, PathsLongerThanASocketAddressAreSkipped) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    const std::size_t used = (folder / "").native().size();
    // Leaves room for at least a few characters of file name.
    ASSERT_LT(used, 100u);
    const std::filesystem::path longest = folder / std::string(107 - used, 's');
    ASSERT_EQ(longest.native().size(), 107u);
    std::mutex lock;
    std::vector<SeenFrame> seen;
    ChatServer server(longest,
                      [&](ChatPeer& peer) { morvalet::presence::testing::serve_like_chat_client(peer, lock, seen); });
    // Cut to the address's room, the first path would reach the server too.
    auto socket = connect({longest.native() + "x", std::string("/no\0where", 8), longest});
    EXPECT_TRUE(socket);
    // The 108-byte path and the one with an embedded NUL are both skipped rather than cut, so the
    // server sees a single connection, from the third path.
    EXPECT_EQ(server.connections(), 1);
}

// The first answer repeats nonce "1" with an ERROR event and still counts. Before the second
// answer the server sends a ping, a stale nonce "1", a numeric nonce, a body that is not JSON and
// a handshake-opcode frame with nonce "2"; none of these ends the wait, and the frame-opcode reply
// with nonce "2" does, though its "evt" is null.
TEST(IpcExchange, RequestsCountTheirNoncesAndWaitForTheirOwnAnswer) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    std::vector<SeenFrame> seen;
    std::optional<ChatServer> server;
    server.emplace(folder / "chat", [&](ChatPeer& peer) {
        morvalet::presence::testing::answer_handshake(peer);
        auto first = peer.read();
        seen.push_back(*first);
        peer.write(1, R"({"evt":"ERROR","nonce":"1"})");
        auto second = peer.read();
        seen.push_back(*second);
        peer.write(3, "{}");
        peer.write(1, R"({"nonce":"1"})");
        peer.write(1, R"({"nonce":2})");
        peer.write(1, "not json");
        peer.write(0, R"({"nonce":"2"})");
        peer.write(1, R"({"evt":null,"nonce":"2"})");
        auto pong = peer.read();
        seen.push_back(*pong);
        peer.wait_for_end();
    });
    auto socket = connect({folder / "chat"});
    ASSERT_TRUE(socket);
    morvalet::presence::Activity activity;
    activity.details = "Making music";
    EXPECT_TRUE(morvalet::presence::send_activity(*socket, &activity)) << "an ERROR answer is an answer";
    EXPECT_TRUE(morvalet::presence::send_activity(*socket, nullptr));
    socket.reset();
    server.reset();  // its thread has seen everything
    ASSERT_EQ(seen.size(), 3u);
    // The request's keys come in sorted order, the activity under "args" with this process's pid,
    // and the nonce as a string counted from 1.
    EXPECT_EQ(seen[0].body, R"({"args":{"activity":{"details":"Making music"},"pid":)" + pid_text() +
                                R"(},"cmd":"SET_ACTIVITY","nonce":"1"})");
    // Clearing sends a null activity with the next nonce.
    EXPECT_EQ(seen[1].body, R"({"args":{"activity":null,"pid":)" + pid_text() + R"(},"cmd":"SET_ACTIVITY","nonce":"2"})");
    // The ping sent during the second exchange was answered with a pong of its body.
    EXPECT_EQ(seen[2], (SeenFrame{4, "{}"}));
}

// After a normal handshake each script misbehaves during the exchange; the 300 ms exchange
// time-out keeps the stalling script short, its silence becoming a read time-out and so
// `input_output`.
TEST(IpcExchange, ClosedStalledOrChattyClientsFailTheExchange) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    struct Script {
        const char* what;
        void (*serve)(ChatPeer&);
        FrameFailure failure;
    };
    const Script scripts[] = {
        {"closes", [](ChatPeer& peer) { peer.read(), peer.write(2, "{}"), peer.wait_for_end(); }, FrameFailure::closed},
        {"stalls", [](ChatPeer& peer) { peer.wait_for_end(); }, FrameFailure::input_output},
        {"hangs up", [](ChatPeer& peer) { peer.read(); }, FrameFailure::input_output},
        {"chatters",
         [](ChatPeer& peer) {
             peer.read();
             // Sixteen answers with a nonce nobody asked for come before the right one, and the
             // exchange gives up with `unanswered` before reaching it.
             for (int i = 0; i < 16; ++i) peer.write(1, R"({"nonce":"0"})");
             peer.write(1, R"({"nonce":"1"})");
             peer.wait_for_end();
         },
         FrameFailure::unanswered},
        {"oversized",
         [](ChatPeer& peer) {
             peer.read();
             // A header one byte over `max_frame_body` fails with `bad_length` instead of a wait
             // for its body.
             peer.write_raw(morvalet::presence::testing::frame_bytes(1, "", 65529));
             peer.wait_for_end();
         },
         FrameFailure::bad_length},
    };
    for (const auto& script : scripts) {
        ChatServer server(folder / "chat", [&](ChatPeer& peer) {
            morvalet::presence::testing::answer_handshake(peer);
            script.serve(peer);
        });
        auto socket = morvalet::presence::connect_socket({folder / "chat"}, "123", 5s, 300ms);
        ASSERT_TRUE(socket) << script.what;
        auto sent = morvalet::presence::send_activity(*socket, nullptr);
        ASSERT_FALSE(sent) << script.what;
        EXPECT_EQ(sent.error(), script.failure) << script.what;
    }
}

// Runs only as root: a forked child becomes uid and gid 65534 and answers any handshake with
// READY, so a connect that sent its handshake there would succeed on the wrong path.
TEST(IpcHandshake, AChatClientOfAnotherUserIsPassedOver) {
    using namespace ipc_exchange_test;
    if (::geteuid() != 0) GTEST_SKIP() << "serving as another user needs root";
    morvalet::base::testing::TemporaryFolder folder;
    // The folder must be writable by the child's user for it to bind its socket there.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const auto other = folder / "other";
    const std::string ready = morvalet::presence::testing::frame_bytes(1, R"({"evt":"READY"})");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only plain system calls after a fork: a chat client as "nobody"
        // that would answer any handshake.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, other.c_str(), other.native().size());
        if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, 4) != 0)
            ::_exit(1);
        for (;;) {
            const int peer = ::accept(listening, nullptr, nullptr);
            char header[8];
            // Only the handshake's 8-byte header is read before READY is sent; the body is left in
            // the socket.
            if (peer >= 0 && ::recv(peer, header, sizeof header, MSG_WAITALL) == 8 &&
                ::send(peer, ready.data(), ready.size(), MSG_NOSIGNAL) < 0)
                ::_exit(1);
        }
    }
    // Waits until the child's socket file exists, so passing it over is not merely a failed
    // connect.
    morvalet::base::testing::eventually([&] { return std::filesystem::exists(other); }, 10ms);
    std::mutex lock;
    std::vector<SeenFrame> seen;
    {
        ChatServer good(folder / "good",
                        [&](ChatPeer& peer) { morvalet::presence::testing::serve_like_chat_client(peer, lock, seen); });
        EXPECT_TRUE(std::filesystem::exists(other));
        EXPECT_TRUE(connect({other, folder / "good"}));
        // The good server took the connection, so the child's socket, which does exist, was passed
        // over.
        EXPECT_EQ(good.connections(), 1);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A listener that never accepts: with a backlog of 0 and four queued connections its queue is
// full, and the 300 ms handshake time-out must bound the attempt on it before the good path is
// tried.
TEST(IpcHandshake, AChatClientThatStoppedAcceptingIsNotWaitedForForever) {
    using namespace ipc_exchange_test;
    morvalet::base::testing::TemporaryFolder folder;
    const auto path = folder / "full";
    morvalet::base::UniqueFd listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    ASSERT_EQ(::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening.get(), 0), 0);
    // Fill the queue of connections it never takes.
    std::vector<morvalet::base::UniqueFd> queued;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so filling the queue cannot stall the test itself.
        queued.emplace_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        ::connect(queued.back().get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    std::mutex lock;
    std::vector<SeenFrame> seen;
    ChatServer good(folder / "good",
                    [&](ChatPeer& peer) { morvalet::presence::testing::serve_like_chat_client(peer, lock, seen); });
    EXPECT_TRUE(morvalet::presence::connect_socket({path, folder / "good"}, "123", 300ms, 300ms));
}
