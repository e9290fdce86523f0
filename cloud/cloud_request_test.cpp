/*
 * Tests for mapping statuses and codes to CloudError kinds and texts, and for send_cloud_request
 * against FakeService, which plays scripted answers, records each request and records each pause.
 * They also test StudioPause with a clock and sleep that only advance when the test says so.
 */
#include "cloud/cloud_request.hpp"

#include <gtest/gtest.h>

#include "cloud/fake_service_for_tests.hpp"
#include "document/json_object.hpp"

namespace morvalet::cloud {
namespace cloud_request_test {

using namespace std::chrono_literals;
using testing::FakeService;
using Kind = CloudError::Kind;

// The body as a JSON object, or none when the text is not one, like "not json" or "null".
std::optional<document::JsonObject> body_of(std::string_view json) {
    auto parsed = document::parse_json_object(json);
    return parsed ? *parsed : std::nullopt;
}

TEST(CloudErrorFromAnswer, MapsStatusAndCodeToTheKindsAndTexts) {
    struct Case {
        std::uint16_t status;
        std::string code;
        std::string body;
        Kind kind;
        std::string text;
    };
    // Notes on some cases: an attemptsLeft of 4294967296 is left out of the text. In
    // missing_files, only the first entry, the all-lowercase 64-digit hash, is counted. A 426 with
    // no readable body reports protocol 0 to 0. The 503 text ends in a space because its code is
    // empty.
    const Case cases[] = {
        {400, "wrong_code", R"({"attemptsLeft":3})", Kind::WrongCode, "the code is wrong (3 tries left)"},
        {400, "wrong_code", R"({"attemptsLeft":4294967296})", Kind::WrongCode, "the code is wrong"},
        {400, "client_too_new", R"({"current":7})", Kind::BeingUpdated,
         "the cloud is being updated (it speaks protocol 7)"},
        {400, "other", "{}", Kind::Refused, "the cloud refused (400 other)"},
        {401, "", "null", Kind::NotSignedIn, "this device is not signed in"},
        {403, "read_only", R"({"readOnlyUntil":"2027-01-01"})", Kind::ReadOnly,
         "the cloud's copy is read-only until 2027-01-01"},
        {403, "read_only", R"({"readOnlyUntil":5})", Kind::ReadOnly, "the cloud's copy is read-only"},
        {403, "not_subscribed", "{}", Kind::NoSubscription, "there is no subscription"},
        {403, "quota_exceeded", R"({"bytesUsed":5,"bytesAllowed":9})", Kind::SpaceFull,
         "the cloud's space is full (5 of 9 bytes)"},
        {403, "quota_exceeded", R"({"bytesUsed":5})", Kind::SpaceFull, "the cloud's space is full"},
        {403, "too_many_chunks", "{}", Kind::LimitReached, "a limit of the cloud was reached: too_many_chunks"},
        {404, "no_such_file", "{}", Kind::Damaged,
         "what the cloud sent is damaged: the cloud holds a batch that names a file and has no list for it"},
        {404, "no_such_project", "{}", Kind::NoSuchProject, "the cloud has no such project"},
        {409, "missing_files",
         R"({"files":["0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",)"
         R"("0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef",5]})",
         Kind::MissingLists, "the cloud lacks the chunk lists of 1 files"},
        {409, "too_many_projects", "{}", Kind::LimitReached, "a limit of the cloud was reached: too_many_projects"},
        {426, "", "not json", Kind::TooOld, "this Morvalet is too old for the cloud (it answers protocol 0 to 0)"},
        {426, "", R"({"oldest":2,"current":3})", Kind::TooOld,
         "this Morvalet is too old for the cloud (it answers protocol 2 to 3)"},
        {429, "", R"({"retryAfterSeconds":1.5})", Kind::LeftAlone, "the cloud asks to be left alone for 30 seconds"},
        {429, "", R"({"retryAfterSeconds":-4})", Kind::LeftAlone, "the cloud asks to be left alone for 30 seconds"},
        {503, "", "{}", Kind::NotAnswering, "the cloud is not answering: 503 "},
        {418, "teapot", "{}", Kind::Refused, "the cloud refused (418 teapot)"},
    };
    for (const Case& c : cases) {
        const CloudError error = error_from_answer(c.status, c.code, body_of(c.body));
        EXPECT_EQ(error.kind, c.kind) << c.status << " " << c.code << " " << c.body;
        EXPECT_EQ(describe_error(error), c.text) << c.status << " " << c.code << " " << c.body;
    }
}

TEST(CloudErrorTexts, DescribeTheKindsWithoutAnswers) {
    CloudError second = CloudError::of(Kind::SecondLine);
    second.count = 4;
    EXPECT_EQ(describe_error(second), "4 edits come from a second line of the same author and were not taken in");
    EXPECT_EQ(describe_error(CloudError::of(Kind::Unreachable, "refused")), "the cloud cannot be reached: refused");
    EXPECT_EQ(describe_error(CloudError::of(Kind::AlreadySynchronising)), "this project is being synchronised already");
    EXPECT_EQ(describe_error(CloudError::of(Kind::Stopped)), "stopped");
}

class Requests : public ::testing::Test {
protected:
    FakeService service;
    processes::Process process{{}, {}};
};

TEST_F(Requests, FormTheAddressAndHeaders) {
    service.script(R"([{"status":200,"body":"a"},{"status":200,"body":"b"},{"status":204}])");
    CloudClient client = service.client();
    // The two extra slashes must be stripped, or the path would start with three.
    client.address += "//";
    auto plain = send_cloud_request(client, network::Method::Get, "/projects", std::nullopt, "text/plain",
                                    json_answer_limit, process);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->body, "a");
    client.token = "secret-token";
    ASSERT_TRUE(send_cloud_request(client, network::Method::Post, "/projects/p/batches", std::string(),
                                   "application/json", json_answer_limit, process));
    ASSERT_TRUE(send_cloud_request(client, network::Method::Delete, "/x", std::string("{}"), "application/json",
                                   json_answer_limit, process));
    const auto seen = service.seen();
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0].path, "/projects");
    EXPECT_EQ(seen[0].header("Morvalet-Protocol"), "1");
    EXPECT_FALSE(seen[0].header("Authorization"));
    EXPECT_FALSE(seen[0].header("Content-Type"));
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(seen[1].header("Content-Type"), "application/json");  // an empty body is still a body
    EXPECT_EQ(seen[2].method, "DELETE");
    EXPECT_EQ(seen[2].body, "{}");
}

TEST_F(Requests, RetryARefusedConnectionTwiceThenFail) {
    // Port 1 on the local host refuses the connection. The waits of 1 s and 2 s show two retries
    // before Unreachable; the final true only turns off busy retries.
    CloudClient client{"http://127.0.0.1:1", std::nullopt, service.network(), service.pause, true};
    auto answer = send_cloud_request(client, network::Method::Get, "/projects", std::nullopt, "", json_answer_limit,
                                     process);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, Kind::Unreachable);
    EXPECT_EQ(service.pause->waits(), (std::vector<std::chrono::milliseconds>{1s, 2s}));
}

TEST_F(Requests, WaitLongerAfterEachBusyAnswerThenGiveUp) {
    // Five 503 answers: four waits, then the fifth answer is mapped, and its "down" code appears
    // in the text.
    service.script(R"([{"status":503,"body":"{\"error\":\"down\"}"},{"status":503},{"status":503},{"status":503},
                       {"status":503,"body":"{\"error\":\"down\"}"}])");
    auto answer = send_cloud_request(service.client(), network::Method::Get, "/p", std::nullopt, "",
                                     json_answer_limit, process);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(describe_error(answer.error()), "the cloud is not answering: 503 down");
    EXPECT_EQ(service.pause->waits(), (std::vector<std::chrono::milliseconds>{5s, 10s, 15s, 20s}));
    EXPECT_EQ(service.seen().size(), 5U);
}

TEST_F(Requests, FollowTheServicesWaitingTimeUpToTwoMinutes) {
    // 120 s is at the limit and is waited for, twice, as 120 s and then 240 s. The later 121 s
    // answer is refused at once without another wait.
    service.script(R"([{"status":429,"body":"{\"retryAfterSeconds\":120}"},
                       {"status":429,"body":"{\"retryAfterSeconds\":120}"},{"status":200,"body":"ok"},
                       {"status":429,"body":"{\"retryAfterSeconds\":121}"}])");
    auto answer = send_cloud_request(service.client(), network::Method::Get, "/p", std::nullopt, "",
                                     json_answer_limit, process);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(service.pause->waits(), (std::vector<std::chrono::milliseconds>{120s, 240s}));
    auto alone = send_cloud_request(service.client(), network::Method::Get, "/p", std::nullopt, "",
                                    json_answer_limit, process);
    ASSERT_FALSE(alone.has_value());
    EXPECT_EQ(alone.error().kind, Kind::LeftAlone);
    EXPECT_EQ(alone.error().count, 121U);
    EXPECT_EQ(service.pause->waits().size(), 2U);
}

// With busy retries off, a 503 is mapped straight away and nothing is waited for.
TEST_F(Requests, MapABusyAnswerAtOnceWithoutBusyRetries) {
    service.script(R"([{"status":503}])");
    CloudClient client = service.client();
    client.no_busy_retries = true;
    auto answer = send_cloud_request(client, network::Method::Get, "/p", std::nullopt, "", json_answer_limit,
                                     process);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, Kind::NotAnswering);
    EXPECT_TRUE(service.pause->waits().empty());
}

TEST_F(Requests, StopWhenAskedDuringAWaitOrBefore) {
    service.script(R"([{"status":503},{"status":200}])");
    // The stop comes during the first wait, so the scripted 200 is never requested; the next call
    // stops before sending.
    service.pause->on_wait = [this] { process.request_stop(); };
    auto answer = send_cloud_request(service.client(), network::Method::Get, "/p", std::nullopt, "",
                                     json_answer_limit, process);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, Kind::Stopped);
    EXPECT_EQ(service.seen().size(), 1U);
    auto again = send_cloud_request(service.client(), network::Method::Get, "/p", std::nullopt, "",
                                    json_answer_limit, process);
    EXPECT_EQ(again.error().kind, Kind::Stopped);
    EXPECT_EQ(service.seen().size(), 1U);
}

TEST_F(Requests, TurnAnOversizedAnswerOrInsecureAddressIntoAnUnexpectedAnswer) {
    // A six-byte body against a limit of five fails in the transport, which send_cloud_request
    // reports as UnexpectedAnswer. The plain http address below is refused the same way.
    service.script(R"([{"status":200,"body":"123456"}])");
    auto large = send_cloud_request(service.client(), network::Method::Get, "/p", std::nullopt, "", 5, process);
    ASSERT_FALSE(large.has_value());
    EXPECT_EQ(describe_error(large.error()),
              "the cloud's answer is not what was expected: " + service.address() + "/p: more than the 5 bytes expected");
    CloudClient plain{"http://example.org", std::nullopt, service.network(), service.pause, false};
    auto insecure = send_cloud_request(plain, network::Method::Get, "/p", std::nullopt, "", 5, process);
    EXPECT_EQ(describe_error(insecure.error()),
              "the cloud's answer is not what was expected: http://example.org/p is not a secure address");
}

TEST(StudioPause, SleepsInStepsOfAtMost100MillisecondsAndStopsAtTheNextStep) {
    using Clock = StudioPause::Clock;
    processes::Process process{{}, {}};
    Clock::time_point now{};
    std::vector<Clock::duration> sleeps;
    std::size_t stop_after = 0;  // steps; none when 0
    // The injected clock advances only by what is slept, so the slices can be compared exactly.
    StudioPause pause([&] { return now; },
                      [&](Clock::duration time) {
                          sleeps.push_back(time);
                          now += time;
                          if (sleeps.size() == stop_after) process.request_stop();
                      });
    pause.wait(250ms, process);
    EXPECT_EQ(sleeps, (std::vector<Clock::duration>{100ms, 100ms, 50ms}));
    sleeps.clear();
    pause.wait(0ms, process);
    EXPECT_TRUE(sleeps.empty());
    // A stop request during a 30-second wait ends it after the step in
    // which it came: within 100 ms.
    stop_after = 3;
    pause.wait(30s, process);
    EXPECT_EQ(sleeps, (std::vector<Clock::duration>{100ms, 100ms, 100ms}));
    // The real clock's pause returns at once once stopped.
    StudioPause real;
    real.wait(30s, process);
}

}  // namespace cloud_request_test
}  // namespace morvalet::cloud
