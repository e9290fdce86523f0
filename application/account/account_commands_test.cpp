/*
 * Tests the account commands end to end: real CloudAccountServices inside a studio, talking to a
 * fake service that records what it was sent and answers from a script. They cover bringing a
 * project down from the account, keep-in-sync and sync-now messages, sending and checking a
 * sign-in code, disconnecting, and settling divergences. Background jobs are driven by calling
 * follow_account in a loop until a condition holds. Divergences is a second fixture whose open
 * project holds a tempo edited on two computers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "application/command_handlers.hpp"
#include "application/studio/account/divergence_key.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "cloud/cloud_link.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/song_history_for_tests.hpp"
#include "application/account/account_services.hpp"
#include "commands/edit_command.hpp"
#include "model/project.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/contests.hpp"
#include "versioning/merge.hpp"

namespace morvalet::cloud {
namespace account_commands_test {

using namespace std::chrono_literals;
namespace handlers = application::command_handlers;
using studio::CommandArgument;

// A 32-hex-digit project id. It appears both in the studio's account listing and in the path the
// fake service is scripted to answer.
constexpr std::string_view listed_id = "0123456789abcdef0123456789abcdef";

// A studio over the real account services with the fake service as both of
// its services; the keyring is on a bus that is not there.
struct AccountCommands : ::testing::Test {
    studio::testing::StudioFixture fixture;
    testing::FakeService service;
    // The real services, handed to the studio through environment.account in open_studio.
    CloudAccountServices services;
    std::unique_ptr<studio::Studio> studio;

    void SetUp() override {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvalet-test-bus", 1);
        open_studio();
    }
    void TearDown() override { ::unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    // Tests that change the fixture call this again to get a fresh studio. Both service addresses
    // point at the fake service, and the status is cleared so that each test sees only its own
    // messages.
    void open_studio() {
        studio::StudioEnvironment environment = fixture.environment();
        environment.account = &services;
        auto opened = studio::Studio::open({}, environment);
        ASSERT_TRUE(opened.has_value());
        studio = std::move(*opened);
        ASSERT_TRUE(studio->account);
        studio->account->account_address = service.address();
        studio->account->sync_address = service.address();
        studio->status.clear();
    }
    // Puts the sign-in state straight into connected with the token "token". No request is made,
    // so the service sees nothing from this.
    void connect() {
        studio->account->sign_in.token = "token";
        studio->account->sign_in.phase = studio::SignInPhase::connected;
        studio->account->sign_in.trouble.reset();
    }
    std::string last_status() const { return studio->status.empty() ? std::string() : studio->status.back(); }
    // Runs a command handler with an empty selection and an optional argument, just as the command
    // layer would call it.
    void run(void (*handler)(studio::Studio&, const studio::Selection&, const std::optional<CommandArgument>&),
             std::optional<CommandArgument> argument = std::nullopt) {
        handler(*studio, {}, argument);
    }
    static CommandArgument project(std::string_view id) {
        return {CommandArgument::CloudProject{std::string(id)}};
    }
    // Passes until `done`, for up to ten seconds.
    template <class Done>
    bool passes_until(Done done) {
        for (int pass = 0; pass < 1000; ++pass) {
            // Each pass lets the studio take whatever the background jobs sent, and only then is
            // the condition checked.
            studio->follow_account();
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(AccountCommands, BringingAProjectNeedsAConnectionAndAListedId) {
    // Not connected: only a status message appears, and the open project is not left.
    run(handlers::project_bring_from_account, project(listed_id));
    EXPECT_EQ(last_status(),
              "This computer is not connected to your account. Connect it in Settings and this project will sync.");
    EXPECT_TRUE(studio->project_open);

    connect();
    studio->account_projects.projects = std::vector<studio::RemoteProject>{{std::string(listed_id), "Song", 3}};
    studio->status.clear();
    // Connected, but the id is not the listed one: nothing happens at all, with no message, no
    // request and the project still open.
    run(handlers::project_bring_from_account, project("fedcba9876543210fedcba9876543210"));
    EXPECT_TRUE(studio->status.empty());
    EXPECT_TRUE(studio->project_open);
    EXPECT_TRUE(service.seen().empty());

    // Without an id the command says it was told nothing.
    run(handlers::project_bring_from_account);
    EXPECT_EQ(studio->status.size(), 1U);
    EXPECT_TRUE(studio->project_open);
}

TEST_F(AccountCommands, ADownloadAnswered401DisconnectsThisComputerAndMakesNoProject) {
    // The fake service answers 401 to the batch request for this project.
    service.script(R"([{"path":"/projects/0123456789abcdef0123456789abcdef/batches","status":401}])");
    connect();
    studio->account_projects.projects = std::vector<studio::RemoteProject>{{std::string(listed_id), "Song", 3}};
    run(handlers::project_bring_from_account, project(listed_id));
    // The open project was left for the download.
    EXPECT_FALSE(studio->project_open);
    ASSERT_TRUE(studio->account_projects.download);
    // One download at a time.
    run(handlers::project_bring_from_account, project(listed_id));
    EXPECT_EQ(last_status(), "Another project is downloading. Wait for it to finish.");

    // The 401 ends in this computer being disconnected, so the wait lasts until the token is gone.
    ASSERT_TRUE(passes_until([&] { return !studio->account->sign_in.token; }));
    EXPECT_EQ(last_status(), "Song was not downloaded: This computer was removed from your account. Connect it "
                             "again in Settings.");
    const studio::SignInState& sign_in = studio->account->sign_in;
    EXPECT_EQ(sign_in.phase, studio::SignInPhase::not_connected);
    ASSERT_TRUE(sign_in.trouble);
    EXPECT_TRUE(std::holds_alternative<studio::account_trouble::Removed>(*sign_in.trouble));
    EXPECT_FALSE(studio->settings.account_connected);
    // The saved settings must say not connected too, so the next start does not look for a token.
    ASSERT_FALSE(fixture.home_services.saved_settings.empty());
    EXPECT_FALSE(fixture.home_services.saved_settings.back().account_connected);
    EXPECT_FALSE(studio->account_projects.download);
    // Only the partial folder, kept for a later try, is there.
    const std::filesystem::path projects = studio->projects_folder();
    EXPECT_TRUE(std::filesystem::exists(projects / (std::string(listed_id) + ".partial")));
    EXPECT_FALSE(std::filesystem::exists(projects / std::string(listed_id)));
}

// A project kept in sync by another studio is in the account.
std::string kept_by_another_studio(const testing::FakeService& service) {
    studio::testing::StudioFixture fixture;
    fixture.home_services.make = [&] {
        studio::HomePrepared made = fixture.prepared();
        model::IdAllocator allocator{1, 1};
        auto history = versioning::assemble_history(
            versioning::StoredPart{*model::new_project(allocator), 1, std::nullopt, {}}, 4, {}, {}, {}, {});
        EXPECT_TRUE(history && versioning::perform_command(*history, command::edit::SetTempo{101},
                                                           studio::testing::fixture_now_ms));
        made.project.open = document::OpenProject::create(
            std::make_unique<document::VersionedHistory>(std::move(*history)), fixture.folder / "kept", made.processes);
        return made;
    };
    CloudAccountServices services;
    studio::StudioEnvironment environment = fixture.environment();
    environment.account = &services;
    auto opened = studio::Studio::open({}, environment);
    EXPECT_TRUE(opened.has_value());
    if (!opened) return {};
    studio::Studio& other = **opened;
    const std::string identity = other.project.open->identity();
    CloudLink link = fresh_link(other.project.open->folder(), identity);
    link.keeping = true;
    EXPECT_TRUE(write_cloud_link(link));
    other.account->sync_address = service.address();
    other.account->sign_in.token = "token";
    // The loop stops once the sync job has ended and at least one request reached the service, for
    // up to about ten seconds.
    for (int pass = 0; pass < 1000; ++pass) {
        other.follow_account();
        if (other.sync && !other.sync->job && !service.seen().empty()) break;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(other.sync && !other.sync->job);
    return identity;
}

TEST_F(AccountCommands, BringsAProjectOfTheAccountIntoTheProjectsFolderAndOpensIt) {
    const std::string identity = kept_by_another_studio(service);
    ASSERT_FALSE(identity.empty());
    connect();
    studio->account_projects.projects = std::vector<studio::RemoteProject>{{identity, "Song", 0}};
    run(handlers::project_bring_from_account, project(identity));
    // The download is over once the download slot is empty again.
    ASSERT_TRUE(passes_until([&] { return !studio->account_projects.download; }));
    EXPECT_EQ(last_status(), "Downloaded Song.");
    const std::filesystem::path folder = studio->projects_folder() / identity;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The downloaded project's link keeps it in sync, as the account copy of another studio's kept
    // project.
    auto link = read_cloud_link(folder, identity);
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->keeping);
    // The downloaded project is opening from its folder.
    EXPECT_TRUE(std::any_of(studio->jobs.entries.begin(), studio->jobs.entries.end(),
                            [](const studio::FileJob& job) { return job.label.message == "process-opening"; }));
    // The download's row has gone from the process list.
    for (const auto& row : studio->processes->rows())
        EXPECT_NE(row.process->label().message, "process-downloading-project");
}

TEST_F(AccountCommands, ALeaveThatFailsKeepsTheProjectOpenAndStartsNoDownload) {
    // Leaving the open project fails with this text, which must reach the status line.
    fixture.home_services.leave_failure = "the disk is full";
    connect();
    studio->account_projects.projects = std::vector<studio::RemoteProject>{{std::string(listed_id), "Song", 3}};
    run(handlers::project_bring_from_account, project(listed_id));
    EXPECT_TRUE(studio->project_open);
    EXPECT_FALSE(studio->account_projects.download);
    EXPECT_NE(last_status().find("the disk is full"), std::string::npos) << last_status();
}

TEST_F(AccountCommands, KeepInSyncIsWrittenIntoTheProjectsLinkAndSaysWhetherItCanSync) {
    // One pass creates the sync state for the open project.
    studio->follow_account();
    ASSERT_TRUE(studio->sync);
    const std::filesystem::path folder = studio->project.open->folder();
    const std::string identity = studio->project.open->identity();
    const auto keeping = [&] {
        auto link = read_cloud_link(folder, identity);
        return link && link->keeping;
    };

    // Sync now is refused while the project is not kept in sync.
    run(handlers::project_sync_now);
    EXPECT_EQ(last_status(), "This project is not kept in sync. Turn on Keep in sync to sync it.");
    // Turned on while not connected: the choice is written to the link, and the message tells the
    // person to connect.
    run(handlers::project_keep_in_sync);
    EXPECT_TRUE(studio->sync->keeping);
    EXPECT_TRUE(keeping());
    EXPECT_EQ(last_status(),
              "This computer is not connected to your account. Connect it in Settings and this project will sync.");
    studio->status.clear();
    run(handlers::project_sync_now);
    EXPECT_EQ(last_status(),
              "This computer is not connected to your account. Connect it in Settings and this project will sync.");

    // Turned off again: the link no longer keeps the project, and the message says the account
    // copy stays.
    run(handlers::project_keep_in_sync);
    EXPECT_FALSE(studio->sync->keeping);
    EXPECT_FALSE(keeping());
    EXPECT_EQ(last_status(), "This project is no longer kept in sync. Its copy in your account stays until you "
                             "delete it on your account page.");

    // Connected and turned on once more, the message now says the project is kept in sync.
    connect();
    run(handlers::project_keep_in_sync);
    EXPECT_EQ(last_status(), "This project is kept in sync with your account.");
    EXPECT_TRUE(keeping());
}

TEST_F(AccountCommands, KeepInSyncNeedsASavedProject) {
    // No project is saved, so there is no folder for a link to be written into.
    fixture.with_project = false;
    open_studio();
    run(handlers::project_keep_in_sync);
    EXPECT_EQ(last_status(), "Save this project first, then turn on Keep in sync.");
}

TEST_F(AccountCommands, SendingACodeGoesInTheChosenLanguage) {
    // The scripted 200 answer lets the code request succeed.
    service.script(R"([{"status":200,"body":"{}"}])");
    fixture.settings.account_connected = false;
    fixture.settings.language = "pt-BR";
    open_studio();
    run(handlers::account_send_code, CommandArgument{CommandArgument::Email{"me@example.org"}});
    // The phase moves to sending_code at once; code_sent only comes once the background job's
    // answer has been taken.
    EXPECT_EQ(studio->account->sign_in.phase, studio::SignInPhase::sending_code);
    ASSERT_TRUE(passes_until([&] { return studio->account->sign_in.phase == studio::SignInPhase::code_sent; }));
    EXPECT_NE(service.seen().at(0).body.find(R"("language":"pt-BR")"), std::string::npos);
    // A code of another kind of argument is no code.
    studio->status.clear();
    // The enter-code handler is given an Email argument rather than a Code. It adds one status
    // message and leaves the phase where it was.
    run(handlers::account_enter_code, CommandArgument{CommandArgument::Email{"123456"}});
    EXPECT_EQ(studio->status.size(), 1U);
    EXPECT_EQ(studio->account->sign_in.phase, studio::SignInPhase::code_sent);
}

TEST_F(AccountCommands, ConnectingWithoutAKeyringLastsForTheSessionOnly) {
    // Both sign-in steps are scripted by path. The verify answer hands out the token "tok" and a
    // device id.
    service.script(R"([{"path":"/api/sign-in/studio/code","status":200,"body":"{}"},
                       {"path":"/api/sign-in/studio/verify","status":200,"body":"{\"token\":\"tok\",\"deviceId\":\"d\"}"}])");
    run(handlers::account_send_code, CommandArgument{CommandArgument::Email{"me@example.org"}});
    ASSERT_TRUE(passes_until([&] { return studio->account->sign_in.phase == studio::SignInPhase::code_sent; }));
    // The code is typed with a space in it, and it is still accepted.
    run(handlers::account_enter_code, CommandArgument{CommandArgument::Code{"123 456"}});
    ASSERT_TRUE(passes_until([&] { return studio->account->sign_in.phase == studio::SignInPhase::connected; }));
    EXPECT_EQ(studio->account->sign_in.token, "tok");
    // The keyring is out of reach in these tests, so the token is held for this session only.
    EXPECT_FALSE(studio->account->sign_in.token_in_keyring);
    EXPECT_EQ(last_status(), "This computer is connected to your account.");
    // The next start does not look in the keyring for it.
    ASSERT_FALSE(fixture.home_services.saved_settings.empty());
    EXPECT_FALSE(fixture.home_services.saved_settings.back().account_connected);

    run(handlers::account_disconnect);
    EXPECT_FALSE(studio->account->sign_in.token);
    EXPECT_EQ(last_status(), "This computer is disconnected from your account. Your projects are as they were.");
    // The service is told to forget this device, with the token it gave.
    EXPECT_TRUE(passes_until([&] {
        return std::ranges::any_of(service.seen(), [](const testing::SeenRequest& request) {
            // The disconnect's background job sends a DELETE that carries the token it was given.
            return request.method == "DELETE" && request.header("Authorization") == "Bearer tok";
        });
    }));
    studio->status.clear();
    // Without a token there is nothing to say.
    run(handlers::account_disconnect);
    EXPECT_TRUE(studio->status.empty());
}

using testing::song_history;

// The tempo set here and, a little later, on another computer.
versioning::History tempo_set_in_two_places() {
    versioning::History here = song_history(2);
    versioning::History there = song_history(3);
    const std::uint64_t now = studio::testing::fixture_now_ms;
    EXPECT_TRUE(versioning::perform_command(here, command::edit::SetTempo{90}, now));
    EXPECT_TRUE(versioning::perform_command(there, command::edit::SetTempo{140}, now + 5));
    std::vector<session::Transaction> theirs;
    for (const auto& [stamp, transaction] : there.stored.journal) theirs.push_back(transaction);
    EXPECT_TRUE(versioning::merge_transactions(here, theirs, now + 10));
    return here;
}

// Same as AccountCommands, but the studio opens on the diverged history. This SetUp replaces the
// base one, so it sets the bus address and opens the studio itself.
struct Divergences : AccountCommands {
    void SetUp() override {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvalet-test-bus", 1);
        fixture.home_services.make = [this] {
            studio::HomePrepared made = fixture.prepared();
            made.project.open = document::OpenProject::create(
                std::make_unique<document::VersionedHistory>(tempo_set_in_two_places()), fixture.folder / "diverged",
                made.processes);
            return made;
        };
        open_studio();
    }
    // Expects exactly one contest and returns the id the commands use for it, the hash of its
    // display text, or 0 when there is none.
    std::uint64_t listed() {
        const auto contests = versioning::list_contests(*studio->history());
        EXPECT_EQ(contests.size(), 1U);
        return contests.empty() ? 0 : studio::hash_display_text(contests.front());
    }
    static CommandArgument divergence(std::uint64_t id) { return {CommandArgument::Divergence{id}}; }
};

TEST_F(Divergences, KeepingSettlesOnceAndThenTheQuestionIsGone) {
    const std::uint64_t id = listed();
    const auto rows = services.describe_divergences(*studio, studio->localizer);
    ASSERT_EQ(rows.size(), 1U);
    run(handlers::divergence_keep, divergence(id));
    // The status names the same subject the divergence row shows.
    EXPECT_EQ(last_status(), "Settled: " + rows[0].subject);
    EXPECT_TRUE(versioning::list_contests(*studio->history()).empty());
    // Keeping the same id a second time finds nothing to settle.
    run(handlers::divergence_keep, divergence(id));
    EXPECT_EQ(last_status(), "That question is already settled");
}

TEST_F(Divergences, BringingBackTheOtherValueIsAnEditUndoTakesBack) {
    const std::uint64_t id = listed();
    const auto tempo = [&] { return versioning::current_project(*studio->history()).tempo_map; };
    const auto before = tempo();
    run(handlers::divergence_bring_back, divergence(id));
    EXPECT_NE(last_status().find("Settled: "), std::string::npos) << last_status();
    EXPECT_TRUE(versioning::list_contests(*studio->history()).empty());
    // Bringing back the other value changes the tempo map as an ordinary edit, so undo restores
    // it.
    EXPECT_FALSE(tempo() == before);
    studio->undo();
    EXPECT_TRUE(tempo() == before);
}

TEST_F(Divergences, AnUnknownIdOrNoIdSettlesNothing) {
    listed();
    // An id that no contest hashes to is treated as already settled.
    run(handlers::divergence_bring_back, divergence(1));
    EXPECT_EQ(last_status(), "That question is already settled");
    studio->status.clear();
    // No argument at all: one status message, and the contest is still there.
    run(handlers::divergence_keep);
    EXPECT_EQ(studio->status.size(), 1U);
    EXPECT_EQ(versioning::list_contests(*studio->history()).size(), 1U);
}

}  // namespace account_commands_test
}  // namespace morvalet::cloud
