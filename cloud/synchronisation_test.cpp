#include "cloud/synchronisation.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "base/temporary_folder_for_tests.hpp"
#include "cloud/bring_project.hpp"
#include "cloud/cloud_link.hpp"
#include "document/project_history.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/history_exchange.hpp"
#include "commands/edit_command.hpp"
#include "model/project.hpp"
#include "model/records.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::cloud {
namespace synchronisation_test {

using testing::FakeService;
using Kind = CloudError::Kind;
namespace edit = command::edit;

constexpr std::uint64_t song_creator = 1;
constexpr std::string_view identity = "00112233445566778899aabbccddeeff";

std::uint64_t wall_clock() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

model::ProjectRecord first_song() {
    model::IdAllocator allocator{song_creator, 1};
    return *model::new_project(allocator);
}

// One computer with the project open: its history, its folder with the
// store, and the host a run reaches it through.
class Computer final : public SyncHost {
public:
    Computer(const std::filesystem::path& folder, std::uint64_t replica) : folder_(folder) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(store::Store::open(folder / "objects").has_value());
        auto assembled = versioning::assemble_history(
            versioning::StoredPart{first_song(), song_creator, std::nullopt, {}}, replica, {}, {}, {}, {});
        EXPECT_TRUE(assembled.has_value());
        history = std::move(*assembled);
    }

    std::filesystem::path project_folder() override { return folder_; }
    std::string project_identity() override { return std::string(identity); }
    std::string project_name() override { return versioning::current_project(history).name; }
    std::uint64_t creator() override { return history.stored.creator; }
    UnsentHistory unsent_history(const Known& known) override {
        return collect_document_transactions(history, known);
    }
    CloudResult<MergeOutcome> take_pulled_history(PulledHistory pulled) override {
        ++merges;
        return merge_pulled_history(std::move(pulled), history, wall_clock());
    }

    const model::ProjectRecord& song() const { return versioning::current_project(history); }

    versioning::History history;
    int merges = 0;

private:
    std::filesystem::path folder_;
};

class Synchronisation : public ::testing::Test {
protected:
    SyncOutcome run(Computer& computer) { return run_synchronisation(service.client("token"), computer, process); }

    FakeService service;
    base::testing::TemporaryFolder folder;
    processes::Process process{{}, {}};
};

TEST_F(Synchronisation, RandomEditsOnTwoComputersConverge) {
    Computer first(folder.path() / "first", 2);
    Computer second(folder.path() / "second", 3);
    std::mt19937 random(20261216);
    const auto edit_at_random = [&](Computer& computer) {
        const std::uint64_t now = wall_clock();
        const model::ObjectId master = computer.song().master;
        switch (random() % 5) {
        case 0: (void)versioning::perform_command(computer.history, edit::SetTempo{60.0 + random() % 140}, now); break;
        case 1:
            (void)versioning::perform_command(computer.history,
                                              edit::RenameProject{"Song " + std::to_string(random() % 100)}, now);
            break;
        case 2:
            (void)versioning::perform_command(
                computer.history, edit::AddMarker{rational::exact(static_cast<std::int64_t>(random() % 64), 1), "Part"}, now);
            break;
        case 3:
            (void)versioning::perform_command(computer.history,
                                              edit::SetSwing{static_cast<std::uint8_t>(random() % 90)}, now);
            break;
        default:
            (void)versioning::perform_command(
                computer.history, edit::SetVolume{master, -static_cast<float>(random() % 40)}, now);
            break;
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 1 + static_cast<int>(random() % 3); ++i) edit_at_random(first);
        for (int i = 0; i < 1 + static_cast<int>(random() % 3); ++i) edit_at_random(second);
        for (Computer* computer : {&first, &second, &first}) {
            const SyncOutcome outcome = run(*computer);
            ASSERT_FALSE(outcome.failure) << describe_error(*outcome.failure);
        }
        EXPECT_TRUE(first.song() == second.song()) << "round " << round;
        EXPECT_EQ(first.history.main.covers, second.history.main.covers) << "round " << round;
    }
    // Everything is known on both sides: another round sends and takes nothing.
    const std::size_t requests = service.seen().size();
    const SyncOutcome quiet = run(first);
    EXPECT_FALSE(quiet.failure);
    EXPECT_EQ(quiet.edits_sent, 0U);
    EXPECT_EQ(service.seen().size(), requests + 1);  // one page of no batches
}

TEST_F(Synchronisation, AnnouncesANewProjectAndSendsOneEmptyBatch) {
    Computer computer(folder.path() / "p", 2);
    const SyncOutcome outcome = run(computer);
    ASSERT_FALSE(outcome.failure) << describe_error(*outcome.failure);
    const auto seen = service.seen();
    ASSERT_GE(seen.size(), 3U);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].path, "/projects/" + std::string(identity));
    EXPECT_EQ(seen[0].body, R"({"name":"Untitled"})");
    EXPECT_EQ(seen[2].method, "POST");
    EXPECT_NE(seen[2].body.find(R"(\"transactions\":[],\"versions\":[])"), std::string::npos) << seen[2].body;
    auto link = read_cloud_link(folder.path() / "p", identity);
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->created && link->announced);
    EXPECT_EQ(link->named, "Untitled");
    EXPECT_EQ(link->cursor, 1U);
    EXPECT_FALSE(link->pending);
    // A second run has nothing to send.
    EXPECT_FALSE(run(computer).failure);
    EXPECT_EQ(service.seen().size(), seen.size() + 1);
}

TEST_F(Synchronisation, PushesAPendingBatchAgainUnderItsIdentifier) {
    Computer computer(folder.path() / "p", 2);
    ASSERT_TRUE(versioning::perform_command(computer.history, edit::SetTempo{99}, wall_clock()));
    // The service takes the announcement, gives an empty page and then fails
    // every post of the batch.
    service.script(R"([{"pass":true},{"pass":true},{"status":400,"body":"{\"error\":\"nope\"}"}])");
    const SyncOutcome failed = run(computer);
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(describe_error(*failed.failure), "the cloud refused (400 nope)");
    auto link = read_cloud_link(folder.path() / "p", identity);
    ASSERT_TRUE(link->pending);
    const std::string batch = link->pending->batch;
    const SyncOutcome again = run(computer);
    ASSERT_FALSE(again.failure) << describe_error(*again.failure);
    EXPECT_EQ(again.edits_sent, 1U);
    const auto seen = service.seen();
    EXPECT_NE(seen.back().body.find(batch), std::string::npos);
    EXPECT_FALSE(read_cloud_link(folder.path() / "p", identity)->pending);
}

TEST_F(Synchronisation, PacksEditsIntoBatchesOfBoundedSize) {
    Computer computer(folder.path() / "p", 2);
    // Two edits of about 470,000 bytes each (a long name given, then taken
    // back) cannot share a batch.
    ASSERT_TRUE(versioning::perform_command(computer.history, edit::RenameProject{std::string(470'000, 'a')}, wall_clock()));
    ASSERT_TRUE(versioning::perform_command(computer.history, edit::RenameProject{"Short"}, wall_clock()));
    ASSERT_TRUE(versioning::perform_command(computer.history, edit::SetTempo{100}, wall_clock()));
    const SyncOutcome outcome = run(computer);
    ASSERT_FALSE(outcome.failure) << describe_error(*outcome.failure);
    EXPECT_EQ(outcome.edits_sent, 3U);
    std::size_t posts = 0;
    for (const auto& request : service.seen())
        if (request.method == "POST" && request.path.ends_with("/batches")) ++posts;
    EXPECT_EQ(posts, 2U);

    Computer large(folder.path() / "large", 3);
    ASSERT_TRUE(versioning::perform_command(large.history, edit::RenameProject{std::string(930'000, 'c')}, wall_clock()));
    const SyncOutcome refused = run(large);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(describe_error(*refused.failure),
              "a limit of the cloud was reached: one edit is larger than a batch of the journal can be");
}

TEST_F(Synchronisation, KeepsTheCursorWhileAnEditLiesAheadOfTheClock) {
    Computer ahead(folder.path() / "ahead", 2);
    const std::uint64_t two_hours = 7'200'000;
    ASSERT_TRUE(versioning::perform_command(ahead.history, edit::SetTempo{77}, wall_clock() + two_hours));
    ASSERT_FALSE(run(ahead).failure);
    Computer here(folder.path() / "here", 3);
    const SyncOutcome outcome = run(here);
    ASSERT_FALSE(outcome.failure) << describe_error(*outcome.failure);
    EXPECT_EQ(outcome.held_back, 1U);
    EXPECT_EQ(here.merges, 1);
    EXPECT_FALSE(here.song() == ahead.song());
    EXPECT_EQ(read_cloud_link(folder.path() / "here", identity)->cursor, 0U);
    // The next run pulls the same batches again.
    ASSERT_FALSE(run(here).failure);
    EXPECT_EQ(here.merges, 2);
}

TEST_F(Synchronisation, RefusesASecondRunOfTheSameFolder) {
    Computer computer(folder.path() / "p", 2);
    auto claim = claim_synchronisation(folder.path() / "p");
    ASSERT_TRUE(claim.has_value());
    const SyncOutcome outcome = run(computer);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->kind, Kind::AlreadySynchronising);
    EXPECT_TRUE(service.seen().empty());
}

TEST_F(Synchronisation, EndsWithAnotherSongWhenTheCreatorsDiffer) {
    Computer first(folder.path() / "first", 2);
    ASSERT_FALSE(run(first).failure);
    Computer other(folder.path() / "other", 3);
    other.history.stored.creator = 8;
    const SyncOutcome outcome = run(other);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(describe_error(*outcome.failure), "the cloud's project is another song");
    EXPECT_EQ(other.merges, 0);
}

TEST_F(Synchronisation, BringsAProjectOfTheAccountIntoAFolderOfItsOwn) {
    Computer first(folder.path() / "first", 2);
    ASSERT_TRUE(versioning::perform_command(first.history, edit::RenameProject{"Brought"}, wall_clock()));
    ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{87}, wall_clock()));
    ASSERT_FALSE(run(first).failure);
    const std::filesystem::path projects = folder.path() / "projects";
    std::filesystem::create_directories(projects);
    const RemoteProject remote{std::string(identity), "Brought", std::nullopt, 0, 0};
    auto brought = bring_project_from_account(service.client("token"), projects, remote, 5, process);
    ASSERT_TRUE(brought.has_value()) << describe_error(brought.error());
    const auto& history = dynamic_cast<document::VersionedHistory&>(*brought->project.history).history();
    EXPECT_TRUE(versioning::current_project(history) == first.song());
    EXPECT_EQ(history.replica, 5U);
    EXPECT_FALSE(std::filesystem::exists(projects / (std::string(identity) + ".partial")));
    auto link = read_cloud_link(brought->folder, identity);
    ASSERT_TRUE(link.has_value());
    EXPECT_TRUE(link->created && link->announced && link->keeping);
    EXPECT_EQ(link->cursor, 1U);

    auto again = bring_project_from_account(service.client("token"), projects, remote, 5, process);
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(describe_error(again.error()),
              "the project could not be used: this computer already has a project with that identity");
    auto odd = bring_project_from_account(service.client("token"), projects, {"abc", "n", {}, 0, 0}, 5, process);
    EXPECT_EQ(describe_error(odd.error()), "the cloud's answer is not what was expected: \"abc\" is not a project identity");
}

TEST_F(Synchronisation, StartsAJobThatAnswersOnce) {
    auto host = std::make_shared<Computer>(folder.path() / "p", 2);
    auto list = std::make_shared<processes::ProcessList>();
    SyncJob job = start_synchronisation_job(list, {"process-synchronising", {{"name", "Untitled"}}},
                                            service.client("token"), host);
    auto outcome = job.outcome.receive();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->failure);
    for (int i = 0; i < 100 && !job.process->ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(job.process->ended());
    EXPECT_FALSE(job.outcome.receive().has_value());  // closed after its one message
}

}  // namespace synchronisation_test
}  // namespace morvalet::cloud
