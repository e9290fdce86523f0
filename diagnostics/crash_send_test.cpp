#include "diagnostics/crash_send.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/core.h>

#include <mutex>
#include <thread>

#include "diagnostics/crash_json.hpp"
#include "diagnostics/journal.hpp"
#include "diagnostics/testing_folder.hpp"
#include "diagnostics/unique_fd.hpp"

namespace morvalet::diagnostics {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// head holds the request line and headers without the blank line that ends them; body holds
// everything after it.
struct Request {
    std::string head;  // request line and headers
    std::string body;
};

// A plain HTTP server on 127.0.0.1 that answers each connection with the
// next of the given statuses and keeps what it was sent.
class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<int> statuses) : statuses_(std::move(statuses)) {
        ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy of the machine must not stand in between
        // The zeroed sockaddr leaves the port at 0, so bind takes any free port and getsockname
        // reads the chosen one back into address.
        listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // A setup failure is only recorded, so the test goes on and fails at its own checks.
        if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_.get(), 8) != 0 ||
            ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no loopback socket";
        port_ = ntohs(address.sin_port);
        // The thread starts only after port_ is set and the socket listens, so address() is usable
        // as soon as the constructor returns.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        ::shutdown(listener_.get(), SHUT_RDWR);
        // shutdown makes a blocked accept4 fail, so serve returns and this join cannot hang when
        // fewer requests came than statuses.
        thread_.join();
    }

    std::string address(std::string_view path = "/reports") const {
        return fmt::format("http://127.0.0.1:{}{}", port_, path);
    }
    // Returns a copy taken under the lock, since the serving thread appends to requests_
    // concurrently.
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        // Each status answers exactly one connection in order: with {204, 503} the first request
        // gets 204, the second 503, and then accepting stops.
        for (int status : statuses_) {
            const UniqueFd connection(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
            // After shutdown, accept4 yields no descriptor, which ends the loop early.
            if (!connection) return;
            Request request = read_request(connection.get());
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(std::move(request));
            }
            // A fixed five-byte body with a matching Content-Length and "Connection: close", so
            // the client knows the answer is complete.
            const std::string answer =
                fmt::format("HTTP/1.1 {} Answer\r\nContent-Length: 5\r\nConnection: close\r\n\r\nbody!", status);
            (void)!::write(connection.get(), answer.data(), answer.size());
        }
    }

    // Reads until the head has ended and as many body bytes as Content-Length promised have
    // arrived, or until the peer stops sending.
    static Request read_request(int fd) {
        std::string data;
        char buffer[65536];
        std::size_t head_end = std::string::npos;
        std::size_t body_length = 0;
        while (true) {
            // Headers are parsed once, on the first pass whose data holds the blank line;
            // lowercasing makes the header name match in any case.
            if (head_end == std::string::npos && (head_end = data.find("\r\n\r\n")) != std::string::npos) {
                std::string lower = data.substr(0, head_end);
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const std::size_t at = lower.find("content-length:");
                // 15 is the length of "content-length:"; stoul skips the space after it and stops
                // at the "\r".
                if (at != std::string::npos) body_length = std::stoul(lower.substr(at + 15));
            }
            // With the head ending at 80 and a length of 17, the loop stops once 80 + 4 + 17 = 101
            // bytes are in.
            if (head_end != std::string::npos && data.size() >= head_end + 4 + body_length) break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // End of stream or a read error returns whatever arrived.
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        // Without a blank line everything read counts as head.
        if (head_end == std::string::npos) return {data, ""};
        return {data.substr(0, head_end), data.substr(head_end + 4)};
    }

    std::vector<int> statuses_;
    UniqueFd listener_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> requests_;
};

TEST(CrashSend, PostsTheBodyAsJsonWithTheUserAgent) {
    // Both 204 and 200 lie in 200 to 299, so each send succeeds.
    LoopbackServer server({204, 200});
    const std::string body = "{\n  \"format\": 1\n}";
    EXPECT_TRUE(crash::send_report(server.address(), body));
    // A body of exactly the limit must go out whole; one byte more is refused in a later test.
    const std::string large(max_report_bytes, 'x');  // exactly at the limit: sent
    EXPECT_TRUE(crash::send_report(server.address(), large));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[0].head, StartsWith("POST /reports HTTP/1.1\r\n"));
    EXPECT_THAT(requests[0].head, HasSubstr("\r\nContent-Type: application/json"));
    EXPECT_THAT(requests[0].head, HasSubstr("\r\nUser-Agent: morvalet-crash-report/0.5.1"));
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[1].body, large);
}

TEST(CrashSend, TellsAnswersOutsideTwoHundredsAndUnreachableServers) {
    // The fourth status, 199, is also outside 200 to 299.
    LoopbackServer server({400, 500, 302, 199});
    for (int status : {400, 500, 302}) {
        const auto sent = crash::send_report(server.address(), "{}");
        ASSERT_FALSE(sent);
        EXPECT_EQ(describe(sent.error()), fmt::format("the server answered {}", status));
    }
    // For 199 only the failure is checked, not its kind or wording.
    EXPECT_FALSE(crash::send_report(server.address(), "{}"));

    // A port nobody listens on.
    UniqueFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The probe socket is bound but never listens, so connecting is refused, and holding the port
    // keeps anything else from taking it meanwhile.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length);
    const auto refused = crash::send_report(fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port)), "{}");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, SendError::Kind::Unreachable);
    EXPECT_THAT(describe(refused.error()), StartsWith("the server cannot be reached: "));
    // The detail after the prefix is not empty, so libcurl's own text came through.
    EXPECT_GT(describe(refused.error()).size(), std::string_view("the server cannot be reached: ").size());
}

TEST(CrashSend, SendsNothingTooLargeOrToAnAddressThatIsNotHttps) {
    // With no statuses the serving thread returns at once and never accepts.
    LoopbackServer server({});
    // One byte over the limit is refused as TooLarge.
    const auto large = crash::send_report(server.address(), std::string(max_report_bytes + 1, 'x'));
    ASSERT_FALSE(large);
    EXPECT_EQ(describe(large.error()), "the report is larger than 1048576 bytes");
    // Every address here, whether refused by scheme, by host or by parsing, must end as
    // Unreachable.
    for (const char* address : {"http://example.com/reports", "ftp://127.0.0.1/x", "file:///etc/passwd",
                                "http://127.0.0.1.example.com/", "not an address"}) {
        const auto sent = crash::send_report(address, "{}");
        ASSERT_FALSE(sent) << address;
        EXPECT_EQ(sent.error().kind, SendError::Kind::Unreachable) << address;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST(CrashSend, TheSendingThreadRemovesSentReportsAndKeepsTheOthers) {
    testing::TemporaryFolder folder;
    // The journal is opened in the same folder, so the sending thread's lines land in journal.log
    // there.
    ASSERT_TRUE(journal::open(folder.path(), 1 << 20, 4));
    // Times one second apart fix list_reports' order, so the first report meets 204 and the second
    // 503.
    for (const char* occurred : {"2026-03-05T07:08:09Z", "2026-03-05T07:08:10Z"}) {
        CrashReport report = CrashReport::create(Crashed::unknown(), {}, System{}, 0);
        report.occurred = occurred;
        ASSERT_TRUE(crash::store_report(folder.path(), report));
    }
    const auto reports = crash::list_reports(folder.path());
    ASSERT_EQ(reports.size(), 2u);

    LoopbackServer server({204, 503});
    // join waits until both sends and their file removals are done.
    crash::start_sending_reports(server.address(), reports).join();
    EXPECT_FALSE(fs::exists(reports[0].path));
    EXPECT_TRUE(fs::exists(reports[1].path));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, reports[0].text);
    EXPECT_EQ(requests[1].body, reports[1].text);
    const std::string lines = testing::read_file(folder / "journal.log");
    // " I " marks an info line and " W " a warning line in the journal.
    EXPECT_THAT(lines, HasSubstr(" I crash reports: a report was sent\n"));
    EXPECT_THAT(lines, HasSubstr(" W crash reports: a report was not sent: the server answered 503\n"));
}

}  // namespace
}  // namespace morvalet::diagnostics
