/*
 * Tests of the network client against a local test server: exact body limits, refusal of insecure
 * addresses and redirects, status handling on each agent, request formation and header filtering,
 * concurrent use, time-outs at each stage of a transfer, streaming with interruption, and
 * certificate checks. The fixture starts one TestServer for the whole suite, and each test gets a
 * fresh client from new_client(). The tests that change time-outs build their own Agent or
 * NetworkClient from agent_config() rather than touching the shared client. A raw socket helper
 * stalls connections so that the connect time-out can be tested.
 */
#include "network/client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "network/test_server_for_tests.hpp"

namespace morvalet::network {
namespace {

using testing::TestServer;
using namespace std::chrono_literals;

class Client : public ::testing::Test {
protected:
    // The server is created once before the first test of the suite and deleted after the last, so
    // every TEST_F here shares its process and port.
    static void SetUpTestSuite() { server = new TestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static TestServer* server;
    // A new client per test, so no agent state carries from one test to the next.
    std::shared_ptr<NetworkClient> client = new_client();
};
TestServer* Client::server = nullptr;

TEST_F(Client, DescribesEveryKind) {
    EXPECT_EQ(describe_error(NetworkError::not_secure("http://a/")), "http://a/ is not a secure address");
    EXPECT_EQ(describe_error(NetworkError::status_of("https://a/b", 503)), "https://a/b: the server answered 503");
    EXPECT_EQ(describe_error(NetworkError::unreachable("Connection refused")),
              "the server cannot be reached: Connection refused");
    EXPECT_EQ(describe_error(NetworkError::too_large("https://a/", 1048576)),
              "https://a/: more than the 1048576 bytes expected");
}

// get_with_limit accepts exactly `limit` bytes and refuses one more: with limit 200000, a
// 200000-byte body passes, a 200001-byte body fails as TooLarge carrying the address and the
// limit, and no_limit lets the same 200001 bytes through.
TEST_F(Client, ReadsABodyOfExactlyTheLimitAndRefusesOneMore) {
    const std::uint64_t limit = 200000;  // several pieces
    auto exact = get_with_limit(*client, server->address("/bytes/200000"), limit);
    ASSERT_TRUE(exact) << describe_error(exact.error());
    EXPECT_EQ(exact->size(), limit);

    std::string over = server->address("/bytes/200001");
    auto refused = get_with_limit(*client, over, limit);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), NetworkError::too_large(over, limit));

    auto unbounded = get_with_limit(*client, over, no_limit);
    ASSERT_TRUE(unbounded);
    EXPECT_EQ(unbounded->size(), 200001u);
}

TEST_F(Client, RefusesInsecureAddressesBeforeAnyTraffic) {
    auto answer = get_with_limit(*client, "http://example.org/", 10);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), NetworkError::not_secure("http://example.org/"));
    // Only the address is given, so the exchange is a GET with no headers, an empty body and no
    // answer limit; the ftp scheme must still be refused as NotSecure.
    auto exchange = client->send({.address = "ftp://127.0.0.1/"});
    ASSERT_FALSE(exchange);
    EXPECT_EQ(exchange.error().kind, NetworkError::Kind::NotSecure);
}

// The same 503 address is a Status failure through get_with_limit, which goes through the fetch
// agent, but a normal answer with its body through send, which uses the service agent.
TEST_F(Client, AFailingStatusIsAnAnswerOnTheServiceAgentAndAFailureOnDownloads) {
    std::string address = server->address("/status/503");
    auto download = get_with_limit(*client, address, 1000);
    ASSERT_FALSE(download);
    EXPECT_EQ(download.error(), NetworkError::status_of(address, 503));

    auto answer = client->send({.address = address});
    ASSERT_TRUE(answer) << describe_error(answer.error());
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(answer->body, "status 503");

    auto missing = get_with_limit(*client, server->address("/status/404"), 1000);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().status, 404);
}

TEST_F(Client, FollowsRedirectsOnlyToSecureAddresses) {
    std::string target = server->address("/bytes/5");
    auto followed = get_with_limit(*client, server->address("/redirect?to=" + target), 100);
    ASSERT_TRUE(followed) << describe_error(followed.error());
    EXPECT_EQ(*followed, "xxxxx");

    auto away = get_with_limit(*client, server->address("/redirect?to=http://example.org/x"), 100);
    ASSERT_FALSE(away);
    EXPECT_EQ(away.error(), NetworkError::not_secure("http://example.org/x"));
}

// The echo endpoint reflects the request, so the test can check that a GET still carries its body,
// that the client adds its own User-Agent, that an empty header value is kept, that no
// Content-Type or Expect header is added, and that headers keep the order given.
TEST_F(Client, SendsTheExchangeAsGiven) {
    Exchange exchange{.address = server->address("/echo"),
                      .headers = {{"Morvalet-Protocol", "1"}, {"X-Empty", ""}, {"Authorization", "Bearer t"}},
                      .body = "{\"a\":1}",
                      .method = Method::Get};
    auto answer = client->send(exchange);
    ASSERT_TRUE(answer) << describe_error(answer.error());
    EXPECT_EQ(answer->status, 200);
    const std::string& body = answer->body;
    EXPECT_NE(body.find("\"method\": \"GET\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"body\": \"{\\\"a\\\":1}\""), std::string::npos) << body;
    EXPECT_NE(body.find("[\"User-Agent\", \"Morvalet\"]"), std::string::npos) << body;
    EXPECT_NE(body.find("[\"X-Empty\", \"\"]"), std::string::npos) << body;
    EXPECT_EQ(body.find("Content-Type"), std::string::npos) << body;
    EXPECT_EQ(body.find("Expect"), std::string::npos) << body;
    std::size_t protocol = body.find("Morvalet-Protocol");
    std::size_t authorization = body.find("Authorization");
    ASSERT_NE(protocol, std::string::npos);
    EXPECT_LT(protocol, authorization);

    // Each remaining method is sent with an empty body and must show up in the echo under the name
    // method_text gives it.
    for (Method method : {Method::Put, Method::Post, Method::Delete}) {
        auto sent = client->send({.address = server->address("/echo"), .body = "", .method = method});
        ASSERT_TRUE(sent);
        EXPECT_NE(sent->body.find(fmt::format("\"method\": \"{}\"", method_text(method))), std::string::npos);
    }
}

TEST_F(Client, NeverSendsAnUnformableRequest) {
    // Reads the server's request count; comparing it before and after the loop proves that none of
    // the bad exchanges reached the server.
    auto count = [&] { return std::stoi(client->send({.address = server->address("/count")})->body); };
    int before = count();
    // Each entry breaks one rule of request formation: a CR LF or bare LF in a value, a DEL byte,
    // a space in a header name, an empty name, a space in the path, and a NUL in the path, kept by
    // building the string with an explicit length of 8.
    const Exchange bad[] = {
        {.address = server->address("/echo"), .headers = {{"Authorization", "Bearer a\r\nX-Evil: 1"}}},
        {.address = server->address("/echo"), .headers = {{"Authorization", "Bearer a\nb"}}},
        {.address = server->address("/echo"), .headers = {{"X-Del", std::string("a\x7f")}}},
        {.address = server->address("/echo"), .headers = {{"Bad Name", "v"}}},
        {.address = server->address("/echo"), .headers = {{"", "v"}}},
        {.address = server->address("/ec ho")},
        {.address = server->address(std::string("/echo\0/x", 8))},
    };
    // Every bad exchange must fail as Unreachable without being sent, and since the value may hold
    // a token the failure's text is checked for it.
    for (const Exchange& exchange : bad) {
        auto answer = client->send(exchange);
        ASSERT_FALSE(answer) << exchange.address;
        EXPECT_EQ(answer.error().kind, NetworkError::Kind::Unreachable);
        // A secret header value never reaches the error text.
        EXPECT_EQ(describe_error(answer.error()).find("Bearer"), std::string::npos);
    }
    EXPECT_EQ(count(), before);
}

// The headers endpoint sends values of several kinds: answer names arrive in lower case, plain,
// empty and tab-holding values are kept, and a header whose value has non-ASCII bytes is dropped
// altogether rather than kept with an altered value.
TEST_F(Client, KeepsOnlyVisibleHeaderValues) {
    auto answer = client->send({.address = server->address("/headers")});
    ASSERT_TRUE(answer);
    auto value_of = [&](std::string_view name) -> std::optional<std::string> {
        for (const auto& [n, v] : answer->headers)
            if (n == name) return v;
        return std::nullopt;
    };
    EXPECT_EQ(value_of("x-plain"), "fine");
    EXPECT_EQ(value_of("x-empty"), "");
    EXPECT_EQ(value_of("x-tab"), "a\tb");
    EXPECT_EQ(value_of("x-latin"), std::nullopt);
    EXPECT_EQ(value_of("content-length"), "1");
}

// answer_limit works like get_with_limit's limit: a 1001-byte body is TooLarge at 1000 and
// accepted whole at 1001.
TEST_F(Client, BoundsTheServiceAnswer) {
    std::string address = server->address("/bytes/1001");
    auto refused = client->send({.address = address, .answer_limit = 1000});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), NetworkError::too_large(address, 1000));
    auto exact = client->send({.address = address, .answer_limit = 1001});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->body.size(), 1001u);
}

// A server that closes the connection must give Unreachable with a non-empty explanation.
TEST_F(Client, ServersThatFailAreUnreachable) {
    auto closed = get_with_limit(*client, server->address("/close"), 100);
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error().kind, NetworkError::Kind::Unreachable);
    EXPECT_FALSE(closed.error().text.empty());

    // Port 1 is privileged, so no test process listens there.
    auto refused = client->send({.address = "http://127.0.0.1:1/"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, NetworkError::Kind::Unreachable);
}

// Eight threads each make five downloads and five service exchanges on the one shared client, for
// 40 successes in all; each size is unique, for example thread 2 in round 3 asks for 3003 bytes,
// so an answer delivered to the wrong caller would show as a wrong size.
TEST_F(Client, ServesManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                std::string size = std::to_string(1000 * (t + 1) + i);
                auto body = get_with_limit(*client, server->address("/bytes/" + size), 100000);
                auto answer = client->send({.address = server->address("/bytes/" + size)});
                if (body && body->size() == std::stoul(size) && answer && answer->body.size() == std::stoul(size))
                    ++good;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good.load(), 40);
}

TEST_F(Client, GivesUpWaitingForTheHeadAfterItsTimeOut) {
    AgentConfig config = agent_config();
    config.head_timeout = std::chrono::milliseconds(300);
    Agent agent(config);
    // The elapsed time is bounded by the hang deadline, so a head time-out that is not applied
    // makes the test fail instead of waiting out the server.
    auto started = std::chrono::steady_clock::now();
    // The server answers only after ten minutes.
    auto stream = send_request(agent, server->address("/stall/600"));
    ASSERT_FALSE(stream);
    EXPECT_EQ(stream.error().kind, NetworkError::Kind::Unreachable);
    EXPECT_NE(stream.error().text.find("timed out"), std::string::npos) << stream.error().text;
    EXPECT_LT(std::chrono::steady_clock::now() - started, base::testing::hang_deadline());
}

// A listener whose queue is full: the next connection is never taken, so
// connecting to it stalls.
struct StalledListener {
    int socket_fd = -1;
    std::vector<int> queued;
    int port = 0;
    // Binding a zero-initialized address leaves the port at 0, so the system picks a free one,
    // which getsockname then reads back.
    StalledListener() {
        socket_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // A backlog of 0 leaves the smallest queue the system allows; since nothing is ever
        // accepted, the eight connections below fill it.
        EXPECT_EQ(::listen(socket_fd, 0), 0);
        socklen_t length = sizeof address;
        ::getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Fill the queue without ever accepting.
        for (int i = 0; i < 8; ++i) {
            // Non-blocking, so a connect that cannot be queued does not hang the constructor; its
            // result is deliberately ignored.
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            (void)::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            queued.push_back(client);
        }
    }
    ~StalledListener() {
        for (int fd : queued) ::close(fd);
        ::close(socket_fd);
    }
};

// Every time-out is set to 300 ms, and each case stalls a different stage: the stalled listener
// never completes a connection, /stall never sends a head, and /stallbody stops after its head.
// Each failure's text must name the stage.
TEST_F(Client, GivesUpAtEachStageAfterItsTimeOut) {
    StalledListener stalled;
    AgentConfig config = agent_config();
    config.connect_timeout = 300ms;
    config.head_timeout = 300ms;
    config.send_timeout = 300ms;
    config.receive_timeout = 300ms;
    NetworkClient quick{Agent{config}, Agent{config}};
    struct Case {
        const char* stage;
        std::string address;
        std::vector<std::string> words;  // one of them in the failure's text, in small letters
    };
    const Case cases[] = {
        // The connection's own words are the library's, and which of its
        // time-outs speaks first depends on the machine's pace.
        {"connecting", "http://127.0.0.1:" + std::to_string(stalled.port) + "/", {"timeout", "timed out"}},
        {"the answer's head", server->address("/stall/600"), {"waiting for the answer"}},
        {"the body", server->address("/stallbody/600"), {"receiving the answer"}},
    };
    for (const Case& c : cases) {
        auto answer = quick.send({.address = c.address});
        ASSERT_FALSE(answer) << c.stage;
        EXPECT_EQ(answer.error().kind, NetworkError::Kind::Unreachable) << c.stage;
        std::string text = answer.error().text;
        // The cast through unsigned char keeps std::tolower defined for bytes above 127; the
        // expected words are written in small letters to match.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_TRUE(std::any_of(c.words.begin(), c.words.end(),
                                [&](const std::string& words) { return text.find(words) != std::string::npos; }))
            << c.stage << ": " << answer.error().text;
    }
}

// A download whose server sends its head and a first piece, then nothing or
// a byte now and then: read whole or streamed, it ends once the stall
// time-out passed without a kilobyte.
TEST_F(Client, ADownloadThatStallsAfterItsHeadEnds) {
    // Statuses are failures and the stall time-out is 300 ms; the same settings serve both agents,
    // so the streamed and the whole download use identical rules.
    AgentConfig config = agent_config();
    config.statuses_are_failures = true;
    config.stall_timeout = 300ms;
    NetworkClient quick{Agent{config}, Agent{config}};
    const std::string address = server->address("/stallbody/600");
    const std::string said = "Operation timed out: the server sent nothing for 300 milliseconds";

    auto stream = send_request(quick.fetch_agent(), address);
    ASSERT_TRUE(stream) << describe_error(stream.error());
    std::string body;
    // Starts as a successful empty view so the Result can be reassigned inside the loop condition;
    // the loop ends on the first failure or empty piece.
    Result<std::string_view> piece = std::string_view();
    while ((piece = stream->read_piece(65536)) && !piece->empty()) body.append(*piece);
    // The ten bytes sent before the stall are delivered before the failure, which then arrives as
    // the error of the next read_piece.
    EXPECT_EQ(body, std::string(10, 'b'));
    ASSERT_FALSE(piece);
    EXPECT_EQ(piece.error(), NetworkError::unreachable(said));

    auto whole = get_with_limit(quick, address, 1 << 20);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.error(), NetworkError::unreachable(said));

    // One that sends a byte now and then stalls it all the same.
    auto trickled = get_with_limit(quick, server->address("/trickle/600"), 1 << 20);
    ASSERT_FALSE(trickled);
    EXPECT_TRUE(trickled.error().text.starts_with("Operation timed out: the server sent only ")) << describe_error(trickled.error());
    EXPECT_TRUE(trickled.error().text.ends_with(" bytes in 300 milliseconds")) << describe_error(trickled.error());

    // A server that keeps sending is never cut off, however long it takes:
    // three seconds of pieces 50 ms apart outlast a stall time-out of two.
    config.stall_timeout = 2s;
    NetworkClient patient{Agent{config}, Agent{config}};
    // With a two-second stall time-out, 60000 bytes sent steadily must arrive in full.
    auto slow = get_with_limit(patient, server->address("/slow/60000"), 1 << 20);
    ASSERT_TRUE(slow) << describe_error(slow.error());
    EXPECT_EQ(slow->size(), 60000u);
}

// The interrupt is set after a first piece, which must be non-empty and within the 65536
// requested, and it answers true at once, so reading must end with an empty piece and
// interrupted() set rather than a failure, and before the rest of the 100000 bytes.
TEST_F(Client, StreamsTheBodyAndStopsWhenInterrupted) {
    auto stream = send_request(client->fetch_agent(), server->address("/slow/100000"));
    ASSERT_TRUE(stream) << describe_error(stream.error());
    EXPECT_EQ(stream->status(), 200);
    auto first = stream->read_piece(65536);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->empty());
    EXPECT_LE(first->size(), 65536u);

    bool stop = true;
    stream->set_interrupt([&] { return stop; });
    std::uint64_t more = 0;
    for (;;) {
        auto piece = stream->read_piece(65536);
        ASSERT_TRUE(piece);
        if (piece->empty()) break;
        more += piece->size();
    }
    EXPECT_TRUE(stream->interrupted());
    EXPECT_LT(more, 100000u - first->size());
}

TEST(ClientTls, RefusesASelfSignedCertificate) {
    base::testing::TemporaryFolder folder;
    std::string key = (folder / "key.pem").native(), certificate = (folder / "certificate.pem").native();
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                       "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + certificate +
                       " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    TestServer server({"--tls", certificate, key});
    auto client = new_client();
    // Both the download path and the service exchange must refuse the certificate, the download
    // with a text that mentions the certificate.
    auto download = get_with_limit(*client, server.address("/bytes/3", "https"), 100);
    ASSERT_FALSE(download);
    EXPECT_EQ(download.error().kind, NetworkError::Kind::Unreachable);
    EXPECT_NE(download.error().text.find("certificate"), std::string::npos) << download.error().text;
    auto exchange = client->send({.address = server.address("/echo", "https")});
    ASSERT_FALSE(exchange);
    EXPECT_EQ(exchange.error().kind, NetworkError::Kind::Unreachable);
}

}  // namespace
}  // namespace morvalet::network
