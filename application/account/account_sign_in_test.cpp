/*
 * Drives the account sign-in flow end to end against a scripted fake service. Each send or code
 * entry returns its events at once and puts the sign-in into a waiting phase, and the test then
 * polls handle_account_results until the phase moves on. The fixture owns the clock the services
 * read, so the wait between sends can be stepped to the millisecond. The session bus address
 * points at a path that does not exist unless a test starts a private bus with a fake keyring, so
 * the token normally stays only in memory. The last test maps cloud errors to account troubles
 * directly, with no service at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "cloud/fake_keyring_for_tests.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "application/account/account_services.hpp"
#include "cloud/token_store.hpp"
#include "platform/paths/application.hpp"
#include "platform/process/private_bus_for_tests.hpp"

namespace morvalet::cloud {
namespace account_sign_in_test {

using namespace std::chrono_literals;
using studio::AccountEvent;
using studio::SignInPhase;
namespace trouble = studio::account_trouble;
using Events = std::vector<AccountEvent>;

// The account services over the fake service, on a clock the test moves,
// with the keyring on a bus that is not there unless a test gives one.
struct SignIn : ::testing::Test {
    testing::FakeService service;
    // The clock the services read through the lambda given in SetUp; tests move it by hand to
    // cross the wait between sends.
    studio::Instant now = std::chrono::steady_clock::now();
    // Optional so that a test can make the services again after pointing the bus somewhere else,
    // as the keyring test does.
    std::optional<CloudAccountServices> services;
    std::unique_ptr<studio::AccountClient> account;
    // The one process list handed to every start and every pass.
    std::shared_ptr<processes::ProcessList> processes = std::make_shared<processes::ProcessList>();
    Events events;  // every event the passes gave, in order

    void SetUp() override {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvalet-test-bus", 1);
        // The lambda reads `now` through `this` at every call, so later changes to `now` are seen
        // by the services.
        services.emplace([this] { return now; });
        account = services->new_account();
        // Without this address, sign-in stops with NoService and sends nothing, as the first test
        // shows.
        account->account_address = service.address();
    }
    // Cleared so that no later test inherits either the missing bus or a private one.
    void TearDown() override { ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    studio::SignInState& sign_in() { return account->sign_in; }
    Events send(std::string_view address) {
        // The language given here appears in the body of the code request, which the full-flow
        // test checks.
        return services->start_sending_code(*account, address, "de", processes);
    }
    Events enter(std::string_view code) {
        // The name given here appears in the body of the verify request.
        return services->start_connecting(*account, code, "Morvalet on box", processes);
    }
    // Passes until the phase leaves `waiting`; false when the hang deadline
    // passed first.
    bool passes_while(SignInPhase waiting) {
        return base::testing::eventually([&] {
            // Every pass adds its events to `events`, so a test can check the whole sequence
            // across several passes.
            for (AccountEvent event : services->handle_account_results(*account, processes)) events.push_back(event);
            return sign_in().phase != waiting;
        }, 10ms);
    }
    // A code sent to me@example.org and confirmed.
    void code_sent() {
        // Only `changed` comes back at once; the confirmation arrives in a later pass.
        ASSERT_EQ(send("me@example.org"), Events{AccountEvent::changed});
        ASSERT_TRUE(passes_while(SignInPhase::sending_code));
        ASSERT_EQ(sign_in().phase, SignInPhase::code_sent);
        // Cleared so that a test's own checks see only the events that follow.
        events.clear();
    }
};

TEST_F(SignIn, WithoutAServiceAddressSignInSaysThereIsNoServiceNotThatTheNetworkFailed) {
    // With the address cleared, the request never reaches the service, so seen() stays empty.
    account->account_address.clear();
    EXPECT_EQ(send("me@example.org"), Events{AccountEvent::changed});
    EXPECT_EQ(sign_in().phase, SignInPhase::not_connected);
    ASSERT_TRUE(sign_in().trouble);
    EXPECT_TRUE(std::holds_alternative<trouble::NoService>(*sign_in().trouble));
    EXPECT_TRUE(service.seen().empty());
}

TEST_F(SignIn, SendsACodeEntersItAndConnectsForTheSessionWhenTheKeyringIsMissing) {
    // The fake answers in this order: the first code send, the second code send, the verify with
    // token and device, then the account summary.
    service.script(R"([{"status":200,"body":"{}"},{"status":200,"body":"{}"},
                       {"status":200,"body":"{\"token\":\"tok\",\"deviceId\":\"d1\"}"},
                       {"status":200,"body":"{\"email\":\"me@example.org\",\"state\":\"none\"}"}])");
    // The spaces around the address are trimmed, as sending_to shows.
    EXPECT_EQ(send("  me@example.org "), Events{AccountEvent::changed});
    EXPECT_EQ(sign_in().phase, SignInPhase::sending_code);
    EXPECT_EQ(sign_in().sending_to, "me@example.org");
    ASSERT_TRUE(passes_while(SignInPhase::sending_code));
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    EXPECT_EQ(sign_in().code_sent_to, "me@example.org");
    // Once the code is confirmed, sending_to is cleared and code_sent_to holds the address.
    EXPECT_FALSE(sign_in().sending_to);

    // The same address within 29 whole seconds of the confirmation sends
    // nothing; at 30 seconds a new code goes.
    now += 29s + 999ms;
    // Still `changed`, because the JustSent trouble is set even though nothing is sent.
    EXPECT_EQ(send("me@example.org"), Events{AccountEvent::changed});
    ASSERT_TRUE(sign_in().trouble && std::holds_alternative<trouble::JustSent>(*sign_in().trouble));
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    EXPECT_EQ(service.seen().size(), 1U);
    // 29.999 s plus 1 ms makes exactly 30 s, the first moment a new code goes.
    now += 1ms;
    send("me@example.org");
    EXPECT_FALSE(sign_in().trouble);
    ASSERT_TRUE(passes_while(SignInPhase::sending_code));
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);

    // Spaces and the hyphen are dropped, so the verify body carries "123456".
    EXPECT_EQ(enter(" 123-456 "), Events{AccountEvent::changed});
    EXPECT_EQ(sign_in().phase, SignInPhase::checking_code);
    // Nothing is sent or entered again while the code is checked.
    EXPECT_TRUE(send("other@example.org").empty());
    EXPECT_TRUE(enter("654321").empty());
    events.clear();
    ASSERT_TRUE(passes_while(SignInPhase::checking_code));
    EXPECT_EQ(sign_in().phase, SignInPhase::connected);
    // `connected` comes before `changed` in the pass that takes the token.
    EXPECT_EQ(events, (Events{AccountEvent::connected, AccountEvent::changed}));
    EXPECT_EQ(sign_in().token, "tok");
    // The bus does not exist, so the token is kept for this session only.
    EXPECT_FALSE(sign_in().token_in_keyring);
    EXPECT_FALSE(sign_in().code_sent_to);
    EXPECT_FALSE(sign_in().trouble);

    std::vector<testing::SeenRequest> seen;
    // The summary request can reach the fake after the phase already reads connected, so seen() is
    // polled until four requests have arrived.
    base::testing::eventually([&] {
        seen = service.seen();
        return seen.size() >= 4;
    }, 10ms);
    ASSERT_EQ(seen.size(), 4U);
    // seen[1] is the second code send, to the same address.
    EXPECT_EQ(seen[0].path, "/api/sign-in/studio/code");
    EXPECT_NE(seen[0].body.find(R"("email":"me@example.org")"), std::string::npos) << seen[0].body;
    EXPECT_NE(seen[0].body.find(R"("language":"de")"), std::string::npos) << seen[0].body;
    EXPECT_EQ(seen[2].path, "/api/sign-in/studio/verify");
    EXPECT_NE(seen[2].body.find(R"("code":"123456")"), std::string::npos) << seen[2].body;
    EXPECT_NE(seen[2].body.find(R"("name":"Morvalet on box")"), std::string::npos) << seen[2].body;
    // The summary is asked for at once with the new token.
    EXPECT_EQ(seen[3].path, "/api/account");
    EXPECT_EQ(seen[3].header("Authorization"), "Bearer tok");
}

TEST_F(SignIn, RefusesAddressesAndCodesOfTheWrongShapeWithoutAsking) {
    // An address of the wrong shape is refused with invalid_email before any request is made.
    EXPECT_EQ(send("not an address"), Events{AccountEvent::changed});
    ASSERT_TRUE(sign_in().trouble);
    EXPECT_EQ(std::get<trouble::Refused>(*sign_in().trouble).code, "invalid_email");
    EXPECT_EQ(sign_in().phase, SignInPhase::not_connected);
    // No code can be entered before one was sent.
    EXPECT_TRUE(enter("123456").empty());

    service.script(R"([{"status":200,"body":"{}"}])");
    code_sent();
    // Five digits, seven digits, a letter among digits and empty text are each refused as
    // invalid_code.
    for (const char* typed : {"12345", "1234567", "12a456", ""}) {
        // Reset so that each case has to set its own trouble.
        sign_in().trouble.reset();
        EXPECT_EQ(enter(typed), Events{AccountEvent::changed}) << typed;
        ASSERT_TRUE(sign_in().trouble) << typed;
        EXPECT_EQ(std::get<trouble::Refused>(*sign_in().trouble).code, "invalid_code") << typed;
        EXPECT_EQ(sign_in().phase, SignInPhase::code_sent) << typed;
    }
    // Only the one code send reached the service.
    EXPECT_EQ(service.seen().size(), 1U);
}

TEST_F(SignIn, StoppingWhileCheckingNeverKeepsTheTokenThatArrives) {
    service.script(R"([{"status":200,"body":"{}"},
                       {"status":200,"body":"{\"token\":\"late\",\"deviceId\":\"d1\"}"}])");
    code_sent();
    enter("123456");
    // Stopping a check goes back to code_sent.
    EXPECT_EQ(services->stop_signing_in(*account), Events{AccountEvent::changed});
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    // The stopped request may still be answered; passes over a while never
    // take the answer.
    for (int pass = 0; pass < 50; ++pass, std::this_thread::sleep_for(10ms))
        services->handle_account_results(*account, processes);
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    EXPECT_FALSE(sign_in().token);
    // Nothing runs any more, so stopping again does nothing.
    EXPECT_TRUE(services->stop_signing_in(*account).empty());
}

TEST_F(SignIn, StoppingWhileSendingReturnsToWhereSendingBegan) {
    service.script(R"([{"status":200,"body":"{}"},{"status":200,"body":"{}"}])");
    code_sent();
    // A minute is past the 30-second wait, so this send really starts.
    now += 1min;
    send("other@example.org");
    EXPECT_EQ(services->stop_signing_in(*account), Events{AccountEvent::changed});
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    EXPECT_FALSE(sign_in().sending_to);
    // The earlier address is kept as the one the code went to.
    EXPECT_EQ(sign_in().code_sent_to, "me@example.org");
}

TEST_F(SignIn, TurnsTheServicesRefusalsOfACodeIntoTroubles) {
    // One code send, then one answer for each of the four codes entered below.
    service.script(R"([{"status":200,"body":"{}"},
                       {"status":400,"body":"{\"error\":\"wrong_code\",\"attemptsLeft\":2}"},
                       {"status":400,"body":"{\"error\":\"wrong_code\"}"},
                       {"status":400,"body":"{\"error\":\"code_expired\"}"},
                       {"status":403,"body":"{\"error\":\"too_many_devices\"}"}])");
    code_sent();
    enter("111111");
    ASSERT_TRUE(passes_while(SignInPhase::checking_code));
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    ASSERT_TRUE(sign_in().trouble);
    // attemptsLeft in the answer becomes tries_left.
    EXPECT_EQ(std::get<trouble::WrongCode>(*sign_in().trouble).tries_left, 2U);

    enter("222222");
    ASSERT_TRUE(passes_while(SignInPhase::checking_code));
    // Without attemptsLeft, tries_left stays empty.
    EXPECT_FALSE(std::get<trouble::WrongCode>(*sign_in().trouble).tries_left);

    enter("333333");
    ASSERT_TRUE(passes_while(SignInPhase::checking_code));
    EXPECT_EQ(sign_in().phase, SignInPhase::code_sent);
    // An error code with no kind of its own becomes a Refused trouble carrying that code.
    EXPECT_EQ(std::get<trouble::Refused>(*sign_in().trouble).code, "code_expired");

    // Ten computers already: the address is asked for again.
    enter("444444");
    ASSERT_TRUE(passes_while(SignInPhase::checking_code));
    // too_many_devices drops back to not_connected and forgets the address the code went to.
    EXPECT_EQ(sign_in().phase, SignInPhase::not_connected);
    EXPECT_FALSE(sign_in().code_sent_to);
    EXPECT_EQ(std::get<trouble::Refused>(*sign_in().trouble).code, "too_many_devices");
    EXPECT_FALSE(sign_in().token);
}

TEST_F(SignIn, KeepsTheTokenInTheKeyringWhenThereIsOne) {
    system_appearance::testing::PrivateBus bus;
    testing::FakeKeyring keyring(bus.address());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    services.emplace([this] { return now; });
    service.script(R"([{"status":200,"body":"{}"},
                       {"status":200,"body":"{\"token\":\"kept\",\"deviceId\":\"d1\"}"}])");
    code_sent();
    enter("123456");
    ASSERT_TRUE(passes_while(SignInPhase::checking_code));
    EXPECT_EQ(sign_in().phase, SignInPhase::connected);
    EXPECT_TRUE(sign_in().token_in_keyring);
    // A separate TokenStore on the same bus reads the token back, showing it was written to the
    // keyring.
    TokenStore store(std::string(paths::application_identifier), bus.address());
    auto read = store.read_token();
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, "kept");
}

TEST(SignInTroubles, FollowTheKindOfTheFailedRequest) {
    using Kind = CloudError::Kind;
    CloudError wrong = CloudError::of(Kind::WrongCode);
    wrong.attempts_left = 1;
    CloudError refused = CloudError::of(Kind::Refused, "too_many_attempts");
    refused.status = 400;
    struct Case {
        CloudError error;
        studio::AccountTrouble expected;
    };
    // Unreachable and NotAnswering both become Offline, LeftAlone becomes TooManyRequests, and
    // UnexpectedAnswer becomes Refused with an empty code.
    const Case cases[] = {
        {CloudError::of(Kind::Unreachable, "refused"), trouble::Offline{}},
        {CloudError::of(Kind::NotAnswering, "503 busy"), trouble::Offline{}},
        {CloudError::of(Kind::TooOld), trouble::TooOld{}},
        {wrong, trouble::WrongCode{1}},
        {CloudError::of(Kind::LeftAlone), trouble::TooManyRequests{}},
        {refused, trouble::Refused{"too_many_attempts"}},
        {CloudError::of(Kind::UnexpectedAnswer, "odd"), trouble::Refused{""}},
    };
    for (const Case& c : cases) {
        const studio::AccountTrouble made = trouble_from_error(c.error, "checking a code");
        // The kinds are compared by variant index first; the payload is then compared only for the
        // two kinds that carry one.
        ASSERT_EQ(made.index(), c.expected.index()) << describe_error(c.error);
        if (const auto* wrong_code = std::get_if<trouble::WrongCode>(&made)) {
            EXPECT_EQ(wrong_code->tries_left, std::get<trouble::WrongCode>(c.expected).tries_left);
        }
        if (const auto* refusal = std::get_if<trouble::Refused>(&made)) {
            EXPECT_EQ(refusal->code, std::get<trouble::Refused>(c.expected).code);
        }
    }
}

}  // namespace account_sign_in_test
}  // namespace morvalet::cloud
