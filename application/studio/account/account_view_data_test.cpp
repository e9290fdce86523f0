/*
 * Tests `Studio::account_view_data` and the helpers it relies on. Each test builds a fresh studio
 * from `testing::StudioFixture` and sets its account fields directly before building the view
 * data. The remote-project tests share `start_screen`, which seeds one kept and one deleted local
 * folder named by account ids plus two ids found only in the account, so two choices are offered
 * by default.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "views/view_model/account_view_data.hpp"

namespace morvalet::studio {
namespace account_view_data_test {

// Unreadable entries are enough, since only their folders matter to the view.
ListedProject listed(const std::filesystem::path& folder) { return ListedProject{UnreadableProject{folder, "", ""}}; }
DeletedProject deleted(const std::filesystem::path& folder) {
    return DeletedProject{folder, 0, UnreadableProject{folder, "", ""}};
}

// The start screen of a connected studio whose lists were read: one kept
// project and one deleted one, both brought from the account earlier.
std::unique_ptr<Studio> start_screen(testing::StudioFixture& fixture) {
    fixture.with_project = false;
    auto studio = fixture.open();
    studio->account->sign_in.token = "device-token";
    studio->account->sign_in.phase = SignInPhase::connected;
    studio->known_projects = std::vector<ListedProject>{listed("/home/me/projects/kept-id")};
    // The trailing separator checks that the folder's name is still found.
    studio->deleted_projects = {deleted("/home/me/deleted/deleted-id/")};
    studio->account_projects.projects = std::vector<RemoteProject>{
        {"kept-id", "Kept", 10}, {"deleted-id", "Deleted", 20}, {"remote-a", "Remote A", 30}, {"remote-b", "Remote B", 40}};
    return studio;
}

std::vector<std::string> ids_of(const AccountViewData& data) {
    std::vector<std::string> ids;
    for (const RemoteChoice& choice : data.remote_projects) ids.push_back(choice.id);
    return ids;
}

TEST(AccountViewData, OffersOnlyTheAccountsProjectsNotOnThisComputer) {
    testing::StudioFixture fixture;
    auto studio = start_screen(fixture);
    const std::shared_ptr<processes::Process> process =
        processes::ProcessList::start(studio->processes, {"process-downloading-project", {}}, {true, true, false, false})
            .process;
    studio->account_projects.download = AccountDownload{"remote-b", process};

    AccountViewData data = studio->account_view_data();
    EXPECT_EQ(ids_of(data), (std::vector<std::string>{"remote-a", "remote-b"}));
    ASSERT_EQ(data.remote_projects.size(), 2u);
    EXPECT_EQ(data.remote_projects[0].name, "Remote A");
    EXPECT_EQ(data.remote_projects[0].bytes, 30u);
    EXPECT_FALSE(data.remote_projects[0].download);
    ASSERT_TRUE(data.remote_projects[1].download);
    // No progress has been set yet, so the choice shows a running download with no fraction.
    EXPECT_FALSE(data.remote_projects[1].download->fraction) << "a download that knows no progress is running";

    // NaN is reported as unknown rather than as a fraction.
    process->set_progress(std::numeric_limits<float>::quiet_NaN());
    data = studio->account_view_data();
    ASSERT_TRUE(data.remote_projects[1].download);
    EXPECT_FALSE(data.remote_projects[1].download->fraction);

    process->set_progress(0.25f);
    data = studio->account_view_data();
    ASSERT_TRUE(data.remote_projects[1].download);
    EXPECT_EQ(data.remote_projects[1].download->fraction, 0.25f);
}

TEST(AccountViewData, RemoteProjectsOnlyOnTheStartScreenOfAConnectedStudioWithReadLists) {
    struct Case {
        const char* name;
        std::function<void(Studio&)> change;
        std::size_t offered;
    };
    // Each case breaks one of the conditions for offering projects. The last case uses folders and
    // ids without plain names, so all four remote ids stay offered.
    const Case cases[] = {
        {"as set up", [](Studio&) {}, 2},
        {"no token", [](Studio& studio) { studio.account->sign_in.token.reset(); }, 0},
        {"lists not read yet", [](Studio& studio) { studio.known_projects.reset(); }, 0},
        {"no account list yet", [](Studio& studio) { studio.account_projects.projects.reset(); }, 0},
        {"a project is open", [](Studio& studio) { studio.project_open = true; }, 0},
        {"names that are no plain names hide nothing",
         [](Studio& studio) {
             studio.known_projects = std::vector<ListedProject>{listed("/"), listed("."), listed("projects/..")};
             studio.deleted_projects.clear();
             studio.account_projects.projects = std::vector<RemoteProject>{{"/", "Root", 0}, {".", "Here", 0},
                                                                           {"..", "Up", 0}, {"", "Empty", 0}};
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        auto studio = start_screen(fixture);
        c.change(*studio);
        EXPECT_EQ(studio->account_view_data().remote_projects.size(), c.offered);
        studio->project_open = false;
    }
}

TEST(AccountViewData, PlainFolderNames) {
    // Trailing separators and a final "." are dropped before taking the name; root, ".", "..", a
    // path ending in ".." and the empty path have none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/home/me/projects/abc", "abc"}, {"/home/me/projects/abc/", "abc"}, {"abc/.", "abc"},
        {"abc", "abc"},                    {"/", std::nullopt},              {".", std::nullopt},
        {"..", std::nullopt},              {"a/..", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(plain_folder_name(path), name) << path;
}

TEST(AccountViewData, BeforeTheFirstSummary) {
    testing::StudioFixture fixture;
    fixture.with_project = false;
    auto studio = fixture.open();
    studio->account->sign_in.code_sent_to = "earlier@example.org";
    studio->account->sign_in.token_in_keyring = false;

    const AccountViewData data = studio->account_view_data();
    EXPECT_EQ(data.email, "earlier@example.org");
    EXPECT_FALSE(data.account_email);
    EXPECT_TRUE(std::holds_alternative<plan_view::Asking>(data.plan));
    EXPECT_EQ(plan_message_id(data.plan), "settings-account-asking");
    // Without a summary, the space stays at zero.
    EXPECT_EQ(data.space.used, 0u);
    EXPECT_EQ(data.space.allowed, 0u);
    EXPECT_FALSE(data.token_in_keyring);
    EXPECT_FALSE(data.trouble);
    EXPECT_FALSE(data.sync) << "no project is open";

    studio->account->sign_in.sending_to = "now@example.org";
    EXPECT_EQ(studio->account_view_data().email, "now@example.org");

    // A failed ask says so instead of checking for good.
    studio->account->sign_in.summary_failed = true;
    EXPECT_EQ(plan_message_id(studio->account_view_data().plan), "settings-account-plan-unchecked");
}

TEST(AccountViewData, TheSummarysPlanAndSpace) {
    struct Case {
        const char* name;
        AccountPlan plan;
        std::string message;
        std::optional<std::string> date;
    };
    const std::string stamp = "2026-05-01T10:00:00Z";
    // A dateless Active plan shows as active whatever its flags; with a date, the flags choose
    // between payment failed, ending and paid until. Timestamps are cut to the day.
    const Case cases[] = {
        {"paid without a date", account_plan::Active{std::nullopt, true, true}, "settings-account-plan-active",
         std::nullopt},
        {"paid with both flags", account_plan::Active{stamp, true, true}, "settings-account-plan-payment-failed",
         "2026-05-01"},
        {"ending", account_plan::Active{stamp, false, true}, "settings-account-plan-ending", "2026-05-01"},
        {"paid until", account_plan::Active{"2026-05-01", false, false}, "settings-account-plan-until", "2026-05-01"},
        {"read-only until", account_plan::ReadOnly{stamp}, "settings-account-plan-read-only", "2026-05-01"},
        {"read-only", account_plan::ReadOnly{std::nullopt}, "settings-account-plan-read-only-undated", std::nullopt},
        {"none", account_plan::None{}, "settings-account-plan-none", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        // The space numbers are expected to pass through unchanged.
        studio->account->sign_in.summary = AccountSummary{"me@example.org", c.plan, 1'610'612'736, 10'737'418'240};
        const AccountViewData data = studio->account_view_data();
        EXPECT_EQ(data.account_email, "me@example.org");
        EXPECT_EQ(plan_message_id(data.plan), c.message);
        std::optional<std::string> date;
        if (const auto* paid = std::get_if<plan_view::Paid>(&data.plan)) date = paid->until;
        if (const auto* read_only = std::get_if<plan_view::ReadOnly>(&data.plan)) date = read_only->until;
        EXPECT_EQ(date, c.date);
        EXPECT_EQ(data.space.used, 1'610'612'736u);
        EXPECT_EQ(data.space.allowed, 10'737'418'240u);
    }
}

TEST(AccountViewData, DatesAreCutToTheDayBetweenCharacters) {
    // A timestamp or a date followed by more text is cut to the day, but a cut that would split a
    // character keeps the whole text.
    const std::pair<std::string, std::string> cases[] = {
        {"2026-05-01T10:00:00Z", "2026-05-01"},
        {"2026-05-01", "2026-05-01"},
        {"2026-05-01 ", "2026-05-01"},
        {"2026-05-1\xC3\xA9", "2026-05-1\xC3\xA9"},  // the 11th byte continues a character
        {"", ""},
    };
    for (const auto& [text, day] : cases) EXPECT_EQ(date_text(text), day) << text;
}

TEST(AccountViewData, TroublesCodeForCode) {
    const std::vector<AccountTrouble> troubles = {
        account_trouble::Keeper{"no keyring"}, account_trouble::Removed{},  account_trouble::Refused{"too_many_devices"},
        account_trouble::WrongCode{2},         account_trouble::TooManyRequests{}, account_trouble::JustSent{},
        account_trouble::Offline{},            account_trouble::TooOld{},          account_trouble::NoService{},
    };
    // Each account trouble must map to the sign-in trouble at the same variant index, so the two
    // variants must list their alternatives in the same order.
    for (const AccountTrouble& trouble : troubles) {
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        studio->account->sign_in.trouble = trouble;
        const std::optional<SignInTrouble> shown = studio->account_view_data().trouble;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->index(), trouble.index());
    }
    EXPECT_EQ(std::get<sign_in_trouble::Refused>(sign_in_trouble_of(account_trouble::Refused{"no_code"})).reason,
              "no_code");
    EXPECT_EQ(std::get<sign_in_trouble::WrongCode>(sign_in_trouble_of(account_trouble::WrongCode{2})).count, 2u);
    // A WrongCode without a count gives a trouble without a count.
    EXPECT_FALSE(std::get<sign_in_trouble::WrongCode>(sign_in_trouble_of(account_trouble::WrongCode{})).count);
}

TEST(AccountViewData, SignInSteps) {
    // opening_keeper shows as not connected; each other phase has a step of its own.
    const std::pair<SignInPhase, SignInStep> cases[] = {
        {SignInPhase::not_connected, SignInStep::not_connected}, {SignInPhase::opening_keeper, SignInStep::not_connected},
        {SignInPhase::sending_code, SignInStep::sending_code},   {SignInPhase::code_sent, SignInStep::code_sent},
        {SignInPhase::checking_code, SignInStep::checking_code}, {SignInPhase::connected, SignInStep::connected},
    };
    for (const auto& [phase, step] : cases) {
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        studio->account->sign_in.phase = phase;
        EXPECT_EQ(studio->account_view_data().step, step) << static_cast<int>(phase);
    }
}

TEST(AccountViewData, TheOpenProjectsSynchronisation) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    EXPECT_FALSE(studio->account_view_data().sync) << "a project without a synchronisation state";

    studio->sync = SyncState{};
    studio->sync->keeping = true;
    std::optional<SyncView> view = studio->account_view_data().sync;
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->keep_in_sync);
    // A fresh sync state has no job and no pause.
    EXPECT_FALSE(view->syncing);
    EXPECT_FALSE(view->paused);

    // Setting a job and a pause turns on syncing and paused in the view.
    studio->sync->job = SyncJob{};
    studio->sync->pause = sync_pause::Full{};
    view = studio->account_view_data().sync;
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->syncing);
    EXPECT_TRUE(view->paused);
}

}  // namespace account_view_data_test
}  // namespace morvalet::studio
