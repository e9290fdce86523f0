/*
 * Checks the account requests against a scripted fake service: each test queues the answers the
 * service will give, in order, makes its requests, and then compares the results and the requests
 * the service saw. The last two tests check the readers of a typed address and a typed code, which
 * need no service.
 */
#include "cloud/account_requests.hpp"

#include <gtest/gtest.h>

#include "cloud/fake_service_for_tests.hpp"

namespace morvalet::cloud {
namespace account_requests_test {

using testing::FakeService;
using Kind = CloudError::Kind;

// Each test gets a fresh fake service; `account` must stay declared after `service`, since members
// are initialised in declaration order and `account` takes the service's address, network and
// pause.
class AccountRequests : public ::testing::Test {
protected:
    FakeService service;
    AccountService account{service.address(), service.network(), service.pause};
    processes::Process process{{}, {}};
};

TEST_F(AccountRequests, SignInWithACodeAndReadTheToken) {
    // The two answers are used in order: an empty object answers the sending of the code, then a
    // record whose extra member "more" is ignored answers the check.
    service.script(R"([{"status":200,"body":"{}"},
                       {"status":200,"body":"{\"token\":\"t\",\"deviceId\":\"d\",\"more\":1}"}])");
    ASSERT_TRUE(send_sign_in_code(account, "me@example.org", "de", process));
    auto answer = verify_sign_in_code(account, "me@example.org", "123456", "Desk \"A\"", process);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->token, "t");
    EXPECT_EQ(answer->device_id, "d");
    const auto seen = service.seen();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].path, "/api/sign-in/studio/code");
    EXPECT_EQ(seen[0].body, R"({"email":"me@example.org","language":"de"})");
    // The quotes in the device name come back escaped inside the JSON body.
    EXPECT_EQ(seen[1].body, R"({"email":"me@example.org","code":"123456","name":"Desk \"A\""})");
    // No token exists before the code is checked, so no Authorization header is sent.
    EXPECT_FALSE(seen[1].header("Authorization"));
}

TEST_F(AccountRequests, RefuseAnswersThatAreNotTheRecord) {
    // An empty body, a record naming "token" twice, and a 400 with the code wrong_code; each must
    // fail rather than be taken.
    service.script(R"([{"status":200,"body":""},{"status":200,"body":"{\"token\":\"t\",\"token\":\"u\",\"deviceId\":\"d\"}"},
                       {"status":400,"body":"{\"error\":\"wrong_code\",\"attemptsLeft\":2}"}])");
    auto empty = send_sign_in_code(account, "me@example.org", "en", process);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, Kind::UnexpectedAnswer);
    EXPECT_TRUE(empty.error().text.starts_with("/api/sign-in/studio/code: ")) << empty.error().text;
    auto twice = verify_sign_in_code(account, "me@example.org", "123456", "Desk", process);
    ASSERT_FALSE(twice.has_value());
    EXPECT_NE(twice.error().text.find("duplicate field `token`"), std::string::npos) << twice.error().text;
    auto wrong = verify_sign_in_code(account, "me@example.org", "123456", "Desk", process);
    // The 400 becomes WrongCode with attemptsLeft 2, and the text shows that count.
    EXPECT_EQ(describe_error(wrong.error()), "the code is wrong (2 tries left)");
    // None of these failures is retried after a wait.
    EXPECT_TRUE(service.pause->waits().empty());
}

TEST_F(AccountRequests, ReadTheAccountsPlanByItsState) {
    service.script(R"([
        {"status":200,"body":"{\"email\":\"e\",\"state\":\"read-only\",\"until\":\"u\",\"readOnlyUntil\":\"r\",\"bytesUsed\":4}"},
        {"status":200,"body":"{\"email\":\"e\",\"state\":\"active\",\"until\":\"u\",\"readOnlyUntil\":\"r\",\"paymentFailed\":true}"},
        {"status":200,"body":"{\"email\":\"e\",\"state\":\"none\"}"},
        {"status":200,"body":"{\"email\":\"e\",\"state\":\"Active\"}"}])");
    auto read_only = read_account(account, "tok", process);
    ASSERT_TRUE(read_only.has_value());
    // A read-only account takes its date from readOnlyUntil, not from until.
    EXPECT_EQ(read_only->state, AccountState(account_state::ReadOnly{"r"}));
    EXPECT_EQ(read_only->bytes_used, 4U);
    auto active = read_account(account, "tok", process);
    // An active account takes its date from until; paymentFailed sets the third field, and the
    // unset renewal flag stays false.
    EXPECT_EQ(active->state, AccountState(account_state::Active{"u", false, true}));
    EXPECT_EQ(read_account(account, "tok", process)->state, AccountState(account_state::Unsubscribed{}));
    auto odd = read_account(account, "tok", process);
    // State names are matched exactly, so "Active" is refused as unexpected.
    EXPECT_EQ(describe_error(odd.error()), "the cloud's answer is not what was expected: the account is in a state called Active");
    // The token is sent as a Bearer Authorization header.
    EXPECT_EQ(service.seen()[0].header("Authorization"), "Bearer tok");
}

TEST_F(AccountRequests, ListAndAnnounceProjectsAndForgetTheDevice) {
    service.script(R"([{"status":200,"body":"{\"projects\":[{\"id\":\"p\",\"name\":\"Song\"}]}"},
                       {"status":200,"body":""},{"status":401}])");
    auto projects = list_projects(service.client("tok"), process);
    ASSERT_TRUE(projects.has_value()) << describe_error(projects.error());
    EXPECT_EQ(projects->at(0).name, "Song");
    ASSERT_TRUE(announce_project(service.client("tok"), "p", "New name", process));
    // A 401 with no body still maps to NotSignedIn.
    EXPECT_EQ(forget_device(account, "tok", process).error().kind, Kind::NotSignedIn);
    const auto seen = service.seen();
    EXPECT_EQ(seen[1].method, "PUT");
    EXPECT_EQ(seen[1].path, "/projects/p");
    EXPECT_EQ(seen[1].body, R"({"name":"New name"})");
    EXPECT_EQ(seen[2].method, "DELETE");
    EXPECT_EQ(seen[2].path, "/api/devices/self");
}

TEST(TypedAccountTexts, AcceptOnlyWhatLooksLikeAnEmailAddress) {
    // 242 bytes before the 12 of the domain part make 254, the longest address accepted; one more
    // byte is refused.
    const std::string long_local(254 - 12, 'a');
    struct Case {
        std::string typed;
        std::optional<std::string> address;
    };
    // Outer white space, including the escaped bytes at the start, is trimmed, but white space
    // inside is refused. The domain needs a dot with text on both sides, though a doubled dot
    // passes. The limit counts bytes, so 241 letters, a two-byte character and the domain make 255
    // and fail.
    const Case cases[] = {
        {" \xC2\xA0me@example.org\t", "me@example.org"},
        {"m e@example.org", std::nullopt},
        {"me\xC2\xA0@example.org", std::nullopt},
        {"me@example.", std::nullopt},
        {"me@.example", std::nullopt},
        {"me@example", std::nullopt},
        {"me@a.", std::nullopt},
        {"me@e..org", "me@e..org"},
        {"@example.org", std::nullopt},
        {"me@you@example.org", std::nullopt},
        {"first.last@example.org", "first.last@example.org"},
        {"me;@example.org", std::nullopt},
        {long_local + "@example.org", long_local + "@example.org"},
        {long_local + "a@example.org", std::nullopt},
        {std::string(241, 'a') + "\xC3\xA9@example.org", std::nullopt},  // 255 bytes
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_email_address(c.typed), c.address) << c.typed;
}

TEST(TypedAccountTexts, NormaliseSixDigitCodes) {
    // Spaces, a hyphen or a tab between the halves, and spaces around the code, are removed.
    for (const char* typed : {"123 456", "123-456", "123\t456", " 123456 "})
        EXPECT_EQ(normalise_sign_in_code(typed), "123456") << typed;
    // Five or seven digits, a letter, or digits written outside ASCII are all refused.
    for (const char* typed : {"12345", "1234567", "12a456", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x96"})
        EXPECT_FALSE(normalise_sign_in_code(typed)) << typed;
}

}  // namespace account_requests_test
}  // namespace morvalet::cloud
