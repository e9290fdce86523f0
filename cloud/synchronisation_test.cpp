/*
 * Drives run_synchronisation and bring_project_from_account against a fake cloud service. Each
 * Computer stands for one machine: it holds a versioning history and a project folder with a
 * store, and it answers as the SyncHost, merging pulled history against the wall clock and
 * counting merges. The fixture gives each test one service, one temporary folder and one process,
 * so every run within a test shares the service's state and its list of seen requests. Tests
 * script the service to page, refuse, cut, drop or delay answers, then check the link on disk, the
 * requests seen, the merge counts and whether the computers' songs agree.
 */
#include "cloud/synchronisation.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cloud/bring_project.hpp"
#include "cloud/cloud_link.hpp"
#include "document/project/project_history.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/history_exchange.hpp"
#include "cloud/pull_batches.hpp"
#include "cloud/transfer.hpp"
#include "commands/edit_command.hpp"
#include "model/project.hpp"
#include "model/records.hpp"
#include "platform/json/writer.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/history.hpp"
#include "versioning/ideas.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::cloud {
namespace synchronisation_test {

using testing::FakeService;
using Kind = CloudError::Kind;
namespace edit = command::edit;

// The creator every Computer's first song is made with, and the creator the hand-written payloads
// claim, so that those payloads match the computers.
constexpr std::uint64_t song_creator = 1;
// Every computer, script and bring in these tests uses this one identity, so all computers in a
// test share a single project on the service.
constexpr std::string_view identity = "00112233445566778899aabbccddeeff";

// Milliseconds since the epoch from the system clock. It serves both as the stamp of edits and as
// the now a merge measures stamps against, so a stamp two hours past it lies ahead.
std::uint64_t wall_clock() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// Each call makes a new project record with an allocator for song_creator; it is the stored part
// every Computer starts from.
model::ProjectRecord first_song() {
    model::IdAllocator allocator{song_creator, 1};
    return *model::new_project(allocator);
}

// One computer with the project open: its history, its folder with the
// store, and the host a run reaches it through.
class Computer final : public SyncHost {
public:
    // The folder and its store are made before the history, because a run opens folder/objects.
    // The replica number is what tells computers apart, and two computers with the same replica
    // act as one author.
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
    // Hands the run the transactions and versions of the history that the known set does not
    // already cover.
    UnsentHistory unsent_history(const Known& known) override {
        return collect_document_transactions(history, known);
    }
    // Every merge is counted, so a test can tell whether a run reached the host at all.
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
    // Every run uses a client with the token "token" and the fixture's one process.
    SyncOutcome run(Computer& computer) { return run_synchronisation(service.client("token"), computer, process); }

    FakeService service;
    base::testing::TemporaryFolder folder;
    processes::Process process{{}, {}};
};

// Six rounds of one to three random edits on each computer. The fixed seed makes mt19937 give the
// same edits on every run of the test.
TEST_F(Synchronisation, RandomEditsOnTwoComputersConverge) {
    Computer first(folder.path() / "first", 2);
    Computer second(folder.path() / "second", 3);
    std::mt19937 random(20261216);
    const auto edit_at_random = [&](Computer& computer) {
        const std::uint64_t now = wall_clock();
        const model::ObjectId master = computer.song().master;
        // Five kinds of edit, with bounded values: tempo 60 to 199, names Song 0 to Song 99,
        // markers at 0 to 63, swing 0 to 89, and master volume 0 to -39.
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
        // first, second, first: the second run of first takes in what second pushed, so both songs
        // and covers must match after each round.
        for (Computer* computer : {&first, &second, &first}) {
            const SyncOutcome outcome = run(*computer);
            ASSERT_FALSE(outcome.failure) << describe_error(*outcome.failure);
        }
        EXPECT_TRUE(first.song() == second.song()) << "round " << round;
        EXPECT_EQ(first.history.main.covers, second.history.main.covers) << "round " << round;
    }
    // Everything is known on both sides: another round sends and takes nothing.
    const std::size_t requests = service.seen().size();
    // With nothing new on either side, a run makes exactly one request, the empty page after the
    // cursor: there is no announcement and no post.
    const SyncOutcome quiet = run(first);
    EXPECT_FALSE(quiet.failure);
    EXPECT_EQ(quiet.edits_sent, 0U);
    EXPECT_EQ(service.seen().size(), requests + 1);  // one page of no batches
}

// A fresh computer with no edits. The first request is the PUT that announces the name, and a
// later POST still carries a batch whose transactions and versions are empty.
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
    // The service's answer to that first batch leaves the cursor at 1, and no batch is left
    // pending.
    EXPECT_EQ(link->cursor, 1U);
    EXPECT_FALSE(link->pending);
    // A second run has nothing to send.
    EXPECT_FALSE(run(computer).failure);
    // The second run adds one request, the page after the cursor.
    EXPECT_EQ(service.seen().size(), seen.size() + 1);
}

TEST_F(Synchronisation, PushesAPendingBatchAgainUnderItsIdentifier) {
    Computer computer(folder.path() / "p", 2);
    ASSERT_TRUE(versioning::perform_command(computer.history, edit::SetTempo{99}, wall_clock()));
    // The service takes the announcement, gives an empty page and then fails
    // every post of the batch.
    service.script(R"([{"pass":true},{"pass":true},{"status":400,"body":"{\"error\":\"nope\"}"}])");
    // The refused post leaves a pending batch in the link, and describe_error shows the status and
    // the service's error text.
    const SyncOutcome failed = run(computer);
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(describe_error(*failed.failure), "the cloud refused (400 nope)");
    auto link = read_cloud_link(folder.path() / "p", identity);
    ASSERT_TRUE(link->pending);
    // The pending batch's identifier is kept so the retry's body can be searched for it.
    const std::string batch = link->pending->batch;
    const SyncOutcome again = run(computer);
    ASSERT_FALSE(again.failure) << describe_error(*again.failure);
    // The retry sends the one tempo edit, and its last request carries the same identifier; the
    // link then has nothing pending.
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
    // Three edits go out in two posts, counted as POSTs to paths ending in /batches.
    EXPECT_EQ(outcome.edits_sent, 3U);
    std::size_t posts = 0;
    for (const auto& request : service.seen())
        if (request.method == "POST" && request.path.ends_with("/batches")) ++posts;
    EXPECT_EQ(posts, 2U);

    // A single 930,000-byte name on a separate computer does not fit any batch, so the run fails
    // with a limit error instead of sending it.
    Computer large(folder.path() / "large", 3);
    ASSERT_TRUE(versioning::perform_command(large.history, edit::RenameProject{std::string(930'000, 'c')}, wall_clock()));
    const SyncOutcome refused = run(large);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(describe_error(*refused.failure),
              "a limit of the cloud was reached: one edit is larger than a batch of the journal can be");
}

// One computer pushes a tempo edit stamped 7,200,000 ms ahead. The other merges it but holds it
// back, so held_back is 1, its song differs and its cursor stays at 0.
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
    // The second run pulls the same batches from cursor 0 and asks the host to merge a second
    // time.
    EXPECT_EQ(here.merges, 2);
}

// With the folder already claimed here, the run fails as AlreadySynchronising before any request
// reaches the service.
TEST_F(Synchronisation, RefusesASecondRunOfTheSameFolder) {
    Computer computer(folder.path() / "p", 2);
    auto claim = claim_synchronisation(folder.path() / "p");
    ASSERT_TRUE(claim.has_value());
    const SyncOutcome outcome = run(computer);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->kind, Kind::AlreadySynchronising);
    EXPECT_TRUE(service.seen().empty());
}

// The second computer's creator is changed to 8 while the cloud's project was made by 1, so the
// run fails as another song and the host is never asked to merge.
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

// first pushes a renamed song with tempo 87, then the project is brought into projects with
// replica 5. The result must match first's song, and the .partial folder must be gone.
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
    // A brought project's link is created, announced and kept, with the cursor of the one batch
    // first sent.
    EXPECT_TRUE(link->created && link->announced && link->keeping);
    EXPECT_EQ(link->cursor, 1U);

    // A second bring of the same identity is refused because the folder already exists.
    auto again = bring_project_from_account(service.client("token"), projects, remote, 5, process);
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(describe_error(again.error()),
              "the project could not be used: this computer already has a project with that identity");
    // A listed identity of "abc" is refused as an unexpected answer before anything is fetched for
    // it.
    auto odd = bring_project_from_account(service.client("token"), projects, {"abc", "n", {}, 0, 0}, 5, process);
    EXPECT_EQ(describe_error(odd.error()), "the cloud's answer is not what was expected: \"abc\" is not a project identity");
}

// A batch payload with no transactions and no versions, its quotes escaped so it can sit inside a
// script's string value.
std::string empty_payload_of(std::uint64_t creator) {
    return R"({\"format\":1,\"history\":2,\"creator\":)" + std::to_string(creator) +
           R"(,\"transactions\":[],\"versions\":[]})";
}

// Counts requests with the given method whose path starts with path_start; a path that stops at
// "after=" therefore matches every page.
std::size_t count_requests(const std::vector<testing::SeenRequest>& seen, std::string_view method,
                           std::string_view path_start) {
    std::size_t count = 0;
    for (const auto& request : seen)
        if (request.method == method && request.path.starts_with(path_start)) ++count;
    return count;
}

TEST_F(Synchronisation, PullsABoundedNumberOfPagesPerRunAndGoesOnFromTheCursorNextTime) {
    Computer computer(folder.path() / "p", 2);
    const std::string pages = "/projects/" + std::string(identity) + "/batches?after=";
    // Every page request is answered without end by a batch with an empty payload for
    // song_creator.
    service.script(R"([{"path":")" + pages + R"(","repeat":true,"endless":")" + empty_payload_of(song_creator) +
                   R"("}])");
    const SyncOutcome first = run(computer);
    ASSERT_FALSE(first.failure) << describe_error(*first.failure);
    const std::uint64_t bound = PullBound{}.pages;
    // One run asks for exactly PullBound{}.pages pages and then stops, leaving the rest for later.
    EXPECT_EQ(count_requests(service.seen(), "GET", pages), bound);
    const std::uint64_t cursor = read_cloud_link(folder.path() / "p", identity)->cursor;
    // The noted cursor is at least the number of pages taken, so the next run starts beyond them.
    EXPECT_GE(cursor, bound);
    const SyncOutcome second = run(computer);
    ASSERT_FALSE(second.failure) << describe_error(*second.failure);
    const auto seen = service.seen();
    EXPECT_EQ(count_requests(seen, "GET", pages), 2 * bound);
    // Exactly one page is asked for after the noted cursor: the second run's first page, which
    // shows it went on from where the first run stopped.
    EXPECT_EQ(count_requests(seen, "GET", pages + std::to_string(cursor)), 1U);
}

TEST_F(Synchronisation, LosesNoEditToAServiceThatMisbehaves) {
    Computer first(folder.path() / "first", 2);
    Computer second(folder.path() / "second", 3);
    const std::string project = "/projects/" + std::string(identity);
    struct Case {
        const char* name;
        std::string script;
    };
    // A page cut short, a push answer cut short, a push answer dropped, one 429 asking for a
    // 7-second wait, 429s without end asking for 500 seconds, and a page whose batches field is a
    // number.
    const Case cases[] = {
        {"cut page", R"([{"path":")" + project + R"(/batches?after","cut":true,"body":"{\"batches\":[{"}])"},
        {"cut push answer", R"([{"path":")" + project + R"(/batches","method":"POST","cut":true,"body":"{\"cur"}])"},
        {"dropped push answer", R"([{"path":")" + project + R"(/batches","method":"POST","drop":true}])"},
        {"busy, then wait", R"([{"status":429,"body":"{\"error\":\"slow\",\"retryAfterSeconds\":7}"}])"},
        {"left alone", R"([{"status":429,"repeat":true,"body":"{\"error\":\"slow\",\"retryAfterSeconds\":500}"}])"},
        {"not a page", R"([{"path":")" + project + R"(/batches?after","body":"{\"batches\":7}"}])"},
    };
    // The tempo goes up by one for each case, so each case's edit differs from the last.
    double tempo = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{++tempo}, wall_clock()));
        ASSERT_TRUE(versioning::perform_command(
            first.history, edit::RenameProject{std::string("Song ") + c.name}, wall_clock()));
        // The journal's length before the misbehaving run; it must be the same afterwards, so no
        // edit is lost or added.
        const auto edits = first.history.stored.journal.size();
        service.script(c.script);
        (void)run(first);  // may fail: the service misbehaved
        service.clear_script();
        EXPECT_EQ(first.history.stored.journal.size(), edits);
        // With the script cleared, first must finish, and second must then take in the same song,
        // this case's name and the same covers.
        const SyncOutcome again = run(first);
        ASSERT_FALSE(again.failure) << describe_error(*again.failure);
        const SyncOutcome taken = run(second);
        ASSERT_FALSE(taken.failure) << describe_error(*taken.failure);
        EXPECT_TRUE(second.song() == first.song());
        EXPECT_EQ(second.song().name, std::string("Song ") + c.name);
        EXPECT_EQ(first.history.main.covers, second.history.main.covers);
    }
    // The busy answer was waited for as the service asked.
    const auto waits = service.pause->waits();
    // The pause recorded a wait of 7,000 ms, the 7 seconds the 429 named in retryAfterSeconds.
    EXPECT_NE(std::find(waits.begin(), waits.end(), std::chrono::milliseconds(7000)), waits.end());
}

TEST_F(Synchronisation, BringsAJournalLongerThanOnePullInSeveral) {
    const std::string project = "/projects/" + std::string(identity);
    // Six pages more than one pull's bound, so a bring has to pull more than once.
    const std::uint64_t pages = PullBound{}.pages + 6;
    service.script(R"([{"path":")" + project + R"(/batches?after=","repeat":true,"pages":)" + std::to_string(pages) +
                   R"(,"endless":")" + empty_payload_of(song_creator) + R"("}])");
    const std::filesystem::path projects = folder.path() / "projects";
    std::filesystem::create_directories(projects);
    const RemoteProject remote{std::string(identity), "Long", std::nullopt, 0, 0};
    auto brought = bring_project_from_account(service.client("token"), projects, remote, 5, process);
    ASSERT_TRUE(brought.has_value()) << describe_error(brought.error());
    // The bring asks for each of the pages once, and its link's cursor equals the page count; for
    // example, bound plus 6 pages gives cursor bound plus 6.
    EXPECT_EQ(count_requests(service.seen(), "GET", project + "/batches?after="), pages);
    EXPECT_EQ(read_cloud_link(brought->folder, identity)->cursor, pages);
}

TEST_F(Synchronisation, BringingTakesWhatTheClockAllowsAndKeepsItsPartialFolder) {
    const std::filesystem::path projects = folder.path() / "projects";
    std::filesystem::create_directories(projects);
    const std::filesystem::path final_folder = projects / std::string(identity);
    const std::filesystem::path partial = projects / (std::string(identity) + ".partial");
    const RemoteProject remote{std::string(identity), "Brought", std::nullopt, 0, 0};
    const auto bring = [&] { return bring_project_from_account(service.client("token"), projects, remote, 5, process); };

    // Known to the service, with no journal yet: the empty store stays.
    network::Exchange make{service.address() + "/projects/" + std::string(identity), {}, R"({"name":"Brought"})",
                           network::no_limit, network::Method::Put};
    // The project is announced straight through the service's network, so it exists with no
    // batches.
    ASSERT_TRUE(service.network()->send(make).has_value());
    auto empty = bring();
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(describe_error(empty.error()),
              "the cloud's answer is not what was expected: the project has no journal in the cloud yet");
    // The failed bring leaves the partial folder's store in place for a later bring, and makes no
    // final folder.
    EXPECT_TRUE(std::filesystem::is_directory(partial / "objects" / "chunks"));
    EXPECT_FALSE(std::filesystem::exists(final_folder));

    // A named version two hours ahead of this computer's clock is left out.
    const std::uint64_t two_hours = 7'200'000;
    Computer first(folder.path() / "first", 2);
    ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{99}, wall_clock()));
    ASSERT_TRUE(versioning::name_version(first.history, "Ahead", wall_clock() + two_hours));
    ASSERT_FALSE(run(first).failure);
    {
        auto brought = bring();
        ASSERT_TRUE(brought.has_value()) << describe_error(brought.error());
        const auto& history = dynamic_cast<document::VersionedHistory&>(*brought->project.history).history();
        EXPECT_TRUE(versioning::current_project(history) == first.song());
        // The version named two hours ahead is not taken in, yet the song still matches and the
        // partial folder is moved into place.
        EXPECT_TRUE(history.version_events.empty());
        EXPECT_FALSE(std::filesystem::exists(partial));
    }
    // The final folder is removed so the next bring is not refused as a project that already
    // exists.
    std::filesystem::remove_all(final_folder);

    // An edit two hours ahead cannot be taken in.
    ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{120}, wall_clock() + two_hours));
    ASSERT_FALSE(run(first).failure);
    auto ahead = bring();
    // The pulled tempo edit stamped ahead cannot be taken in, so the bring fails as damaged and
    // keeps its partial folder rather than making a final one.
    ASSERT_FALSE(ahead.has_value());
    EXPECT_EQ(describe_error(ahead.error()),
              "what the cloud sent is damaged: the cloud's journal for this project has edits whose earlier ones are "
              "missing");
    EXPECT_FALSE(std::filesystem::exists(final_folder));
    EXPECT_TRUE(std::filesystem::exists(partial));
}

TEST_F(Synchronisation, ABringWhoseFolderCouldNotBeMovedIsDoneByTheNextOne) {
    Computer first(folder.path() / "first", 2);
    ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{87}, wall_clock()));
    ASSERT_FALSE(run(first).failure);
    const std::filesystem::path projects = folder.path() / "projects";
    std::filesystem::create_directories(projects);
    const std::filesystem::path final_folder = projects / std::string(identity);
    const std::filesystem::path partial = projects / (std::string(identity) + ".partial");
    const RemoteProject remote{std::string(identity), "Brought", std::nullopt, 0, 0};

    // The first page is busy once; while the bring waits, something else
    // takes the final folder's name.
    service.script(R"([{"path":"/projects/)" + std::string(identity) + R"(/batches?after=0","status":503,"body":"{}"}])");
    // The scripted 503 on the first page makes the bring wait; during that wait this hook puts a
    // folder with a stray file at the final name.
    service.pause->on_wait = [&] {
        std::filesystem::create_directories(final_folder);
        std::ofstream(final_folder / "in the way") << "not a project";
    };
    auto failed = bring_project_from_account(service.client("token"), projects, remote, 5, process);
    ASSERT_FALSE(failed.has_value());
    // The bring cannot move its folder into place, so it fails as ProjectUnusable and leaves both
    // the partial folder and the folder in the way.
    EXPECT_EQ(failed.error().kind, Kind::ProjectUnusable) << describe_error(failed.error());
    EXPECT_TRUE(std::filesystem::exists(partial));
    EXPECT_TRUE(std::filesystem::exists(final_folder / "in the way"));

    service.pause->on_wait = nullptr;
    std::filesystem::remove_all(final_folder);
    // With the hook cleared and the folder removed, the next bring finishes from the partial
    // folder and ends with cursor 1.
    auto again = bring_project_from_account(service.client("token"), projects, remote, 5, process);
    ASSERT_TRUE(again.has_value()) << describe_error(again.error());
    const auto& history = dynamic_cast<document::VersionedHistory&>(*again->project.history).history();
    EXPECT_TRUE(versioning::current_project(history) == first.song());
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(read_cloud_link(final_folder, identity)->cursor, 1U);
}

TEST_F(Synchronisation, ABringThatWasStoppedTakesUpFromWhatItHasStored) {
    const std::string project = "/projects/" + std::string(identity);
    network::Exchange make{service.address() + project, {}, R"({"name":"Brought"})", network::no_limit,
                           network::Method::Put};
    ASSERT_TRUE(service.network()->send(make).has_value());
    auto source = store::Store::open(folder.path() / "source");
    ASSERT_TRUE(source.has_value());
    const auto first_file = *source->write_bytes(std::vector<std::uint8_t>(1000, 1));
    const auto second_file = *source->write_bytes(std::vector<std::uint8_t>(1000, 2));
    TransferCounts counts;
    const CloudClient client = service.client("token");
    const UploadContext upload{client, std::string(identity), *source, counts, process};
    // Both files are uploaded to the service before the bring, each as a single chunk of 1,000
    // bytes.
    ASSERT_TRUE(upload_missing_chunks(upload, first_file));
    ASSERT_TRUE(upload_missing_chunks(upload, second_file));
    const auto second_chunk = source->read_chunk_list(second_file)->chunks.at(0).hash;
    const std::string hex_of_second = units::content_hash_to_hex(second_chunk);
    const std::string payload = R"({"format":1,"history":2,"creator":1,"transactions":[],"versions":[]})";
    // One page at after=0, answered every time it is asked for, with cursor 1 and one batch that
    // names both files and has an empty payload; the second file's chunk answers 503.
    std::string page = R"({"batches":[{"files":[")" + units::content_hash_to_hex(first_file) + R"(",")" +
                       units::content_hash_to_hex(second_file) + R"("],"payload":)";
    platform::json::append_string(page, payload);
    page += R"(}],"cursor":1})";
    std::string script = R"([{"path":")" + project + R"(/batches?after=0","repeat":true,"body":)";
    platform::json::append_string(script, page);
    script += R"(},{"path":")" + project + "/chunks/" + hex_of_second + R"(","status":503,"body":"{}"}])";
    service.script(script);

    // The second file's chunk is busy; the person stops the bring while it
    // waits, once the first file's chunk is in.
    const std::filesystem::path projects = folder.path() / "projects";
    std::filesystem::create_directories(projects);
    const std::filesystem::path partial = projects / (std::string(identity) + ".partial");
    const auto first_chunk = source->read_chunk_list(first_file)->chunks.at(0).hash;
    service.pause->on_wait = [&] {
        auto partial_store = store::Store::open(partial / "objects");
        // The stop is asked for only once the first chunk is in the partial store, so the test
        // knows exactly what that store holds.
        base::testing::eventually([&] { return partial_store->has_chunk(first_chunk); });
        process.request_stop();
    };
    const RemoteProject remote{std::string(identity), "Brought", std::nullopt, 0, 0};
    auto stopped = bring_project_from_account(client, projects, remote, 5, process);
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().kind, Kind::Stopped);
    ASSERT_TRUE(std::filesystem::exists(partial));
    EXPECT_TRUE(store::Store::open(partial / "objects")->has_chunk(first_chunk));

    service.pause->on_wait = nullptr;
    // A fresh Process runs the second bring, and only the requests made after before are counted.
    processes::Process again{{}, {}};
    const std::size_t before = service.seen().size();
    auto brought = bring_project_from_account(client, projects, remote, 5, again);
    ASSERT_TRUE(brought.has_value()) << describe_error(brought.error());
    const auto seen = service.seen();
    const std::vector<testing::SeenRequest> later(seen.begin() + static_cast<std::ptrdiff_t>(before), seen.end());
    // The first chunk is never fetched again and the second is fetched once, so the bring resumes
    // from what the partial store kept.
    EXPECT_EQ(count_requests(later, "GET", project + "/chunks/" + units::content_hash_to_hex(first_chunk)), 0U);
    EXPECT_EQ(count_requests(later, "GET", project + "/chunks/" + hex_of_second), 1U);
    EXPECT_TRUE(brought->project.history != nullptr);
    EXPECT_FALSE(std::filesystem::exists(partial));
    auto final_store = store::Store::open(brought->folder / "objects");
    EXPECT_TRUE(final_store->has_file(first_file) && final_store->has_file(second_file));
}

TEST_F(Synchronisation, RefusesEditsOfASecondLineOfTheSameAuthorAndSendsNothing) {
    // The same replica on two folders, as after restoring a backup and
    // working on both copies.
    Computer first(folder.path() / "first", 2);
    // copy shares replica 2 with first. It takes first's tempo 100, then each adds an edit of its
    // own.
    Computer copy(folder.path() / "copy", 2);
    const std::uint64_t now = wall_clock();
    ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{100}, now));
    ASSERT_FALSE(run(first).failure);
    ASSERT_FALSE(run(copy).failure);
    // Both go on from the same edit, each without the other's.
    ASSERT_TRUE(versioning::perform_command(copy.history, edit::SetTempo{80}, now + 10));
    ASSERT_TRUE(versioning::perform_command(first.history, edit::SetTempo{120}, now + 20));
    ASSERT_FALSE(run(first).failure);
    // The POST count is taken before copy's run, so the check below shows copy sent nothing.
    const std::size_t posts = count_requests(service.seen(), "POST", "/projects/");
    const SyncOutcome outcome = run(copy);
    ASSERT_TRUE(outcome.failure);
    // copy pulls first's tempo 120 edit, which comes from its own replica on another line; the
    // merge refuses it, and the run ends as SecondLine with a count of 1.
    EXPECT_EQ(outcome.failure->kind, Kind::SecondLine);
    EXPECT_EQ(describe_error(*outcome.failure),
              "1 edits come from a second line of the same author and were not taken in");
    EXPECT_EQ(count_requests(service.seen(), "POST", "/projects/"), posts);
}

// The service holds two files of the project, uploaded from a store of
// its own, and offers one page whose one batch names them and holds no
// edit.
struct FilesOnlyPage {
    std::string project = "/projects/" + std::string(identity);
    // The store the two files were written into: one of 1,000 bytes of 1 and one of 1,000 bytes of
    // 2.
    std::optional<store::Store> source;
    units::ContentHash first{};
    units::ContentHash second{};
    // The second file's first chunk, which tests script as busy to hold a run up in the middle of
    // its download.
    units::ContentHash second_chunk{};

    // The project of the computer at folder/"p" is already announced.
    FilesOnlyPage(const FakeService& service, const std::filesystem::path& folder, processes::Process& process) {
        // The link is written as created and the project announced directly, so a run pulls at
        // once without announcing it again.
        CloudLink link = fresh_link(folder / "p", identity);
        mark_created(link, "Untitled");
        EXPECT_TRUE(write_cloud_link(link));
        network::Exchange make{service.address() + project, {}, R"({"name":"Untitled"})", network::no_limit,
                               network::Method::Put};
        EXPECT_TRUE(service.network()->send(make).has_value());
        source = *store::Store::open(folder / "source");
        first = *source->write_bytes(std::vector<std::uint8_t>(1000, 1));
        second = *source->write_bytes(std::vector<std::uint8_t>(1000, 2));
        second_chunk = source->read_chunk_list(second)->chunks.at(0).hash;
        TransferCounts counts;
        const CloudClient client = service.client("token");
        const UploadContext upload{client, std::string(identity), *source, counts, process};
        EXPECT_TRUE(upload_missing_chunks(upload, first));
        EXPECT_TRUE(upload_missing_chunks(upload, second));
        const std::string payload = R"({"format":1,"history":2,"creator":1,"transactions":[],"versions":[]})";
        std::string page = R"({"batches":[{"files":[")" + units::content_hash_to_hex(first) + R"(",")" +
                           units::content_hash_to_hex(second) + R"("],"payload":)";
        platform::json::append_string(page, payload);
        // One page for after=0, answered once, with cursor 5 and one batch that names both files
        // and has an empty payload.
        page += R"(}],"cursor":5})";
        std::string script = R"([{"path":")" + project + R"(/batches?after=0","body":)";
        platform::json::append_string(script, page);
        script += "}]";
        service.script(script);
    }
};

TEST_F(Synchronisation, NotesTheCursorOfBatchesThatHoldOnlyFiles) {
    Computer computer(folder.path() / "p", 2);
    const FilesOnlyPage page(service, folder.path(), process);
    const SyncOutcome outcome = run(computer);
    ASSERT_FALSE(outcome.failure) << describe_error(*outcome.failure);
    // The batch holds no edits, so the host is never asked to merge, yet both files arrive and the
    // cursor moves to 5.
    EXPECT_EQ(computer.merges, 0);
    EXPECT_EQ(outcome.files_received, 2U);
    EXPECT_EQ(read_cloud_link(folder.path() / "p", identity)->cursor, 5U);
    auto store = store::Store::open(folder.path() / "p" / "objects");
    EXPECT_TRUE(store->has_file(page.first) && store->has_file(page.second));
}

TEST_F(Synchronisation, EndsAsDamagedWhenABatchNamesAFileTheServiceHasNoListFor) {
    Computer computer(folder.path() / "p", 2);
    ASSERT_TRUE(versioning::perform_command(computer.history, edit::SetTempo{95}, wall_clock()));
    const std::string project = "/projects/" + std::string(identity);
    CloudLink link = fresh_link(folder.path() / "p", identity);
    mark_created(link, "Untitled");
    ASSERT_TRUE(write_cloud_link(link));
    network::Exchange make{service.address() + project, {}, R"({"name":"Untitled"})", network::no_limit,
                           network::Method::Put};
    ASSERT_TRUE(service.network()->send(make).has_value());
    // A 64-character hash that was never uploaded, named by a batch that has no edits.
    const std::string never_sent(64, 'a');
    std::string page = R"({"batches":[{"files":[")" + never_sent + R"("],"payload":)";
    platform::json::append_string(page, R"({"format":1,"history":2,"creator":1,"transactions":[],"versions":[]})");
    page += R"(}],"cursor":3})";
    std::string script = R"([{"path":")" + project + R"(/batches?after=0","body":)";
    platform::json::append_string(script, page);
    script += "}]";
    service.script(script);

    // Even though the computer has a tempo edit to send, the run fails as Damaged before any merge
    // or post.
    const SyncOutcome outcome = run(computer);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->kind, Kind::Damaged);
    EXPECT_EQ(describe_error(*outcome.failure),
              "what the cloud sent is damaged: the cloud holds a batch that names a file and has no list for it");
    // Nothing was taken in, the cursor stays, and nothing was sent.
    EXPECT_EQ(computer.merges, 0);
    EXPECT_EQ(read_cloud_link(folder.path() / "p", identity)->cursor, 0U);
    EXPECT_EQ(count_requests(service.seen(), "POST", project + "/batches"), 0U);
}

TEST_F(Synchronisation, StopsBeforeTheMergeWhenStoppedDuringTheDownload) {
    Computer computer(folder.path() / "p", 2);
    const FilesOnlyPage page(service, folder.path(), process);
    // The second file's chunk answers 503, and the hook asks for a stop while the run waits on it.
    service.script(R"([{"path":")" + page.project + "/chunks/" + units::content_hash_to_hex(page.second_chunk) +
                   R"(","status":503,"body":"{}"}])");
    service.pause->on_wait = [&] { process.request_stop(); };
    const SyncOutcome outcome = run(computer);
    ASSERT_TRUE(outcome.failure);
    // The run ends as Stopped before the merge, so there is no merge, the cursor stays at 0 and
    // nothing is posted.
    EXPECT_EQ(outcome.failure->kind, Kind::Stopped);
    EXPECT_EQ(computer.merges, 0);
    EXPECT_EQ(read_cloud_link(folder.path() / "p", identity)->cursor, 0U);
    EXPECT_EQ(count_requests(service.seen(), "POST", page.project + "/batches"), 0U);
}

TEST_F(Synchronisation, StartsAJobThatAnswersOnce) {
    auto host = std::make_shared<Computer>(folder.path() / "p", 2);
    auto list = std::make_shared<processes::ProcessList>();
    SyncJob job = start_synchronisation_job(list, {"process-synchronising", {{"name", "Untitled"}}},
                                            service.client("token"), host);
    // The receiver gives the one outcome and then no further value; the process is finished only
    // after the send, so its end is polled for.
    auto outcome = job.outcome.receive();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->failure);
    base::testing::eventually([&] { return job.process->ended(); });
    EXPECT_TRUE(job.process->ended());
    EXPECT_FALSE(job.outcome.receive().has_value());  // closed after its one message
}

}  // namespace synchronisation_test
}  // namespace morvalet::cloud
