/*
 * Exercises uploads and downloads against an in-process fake service, mostly through a fixture
 * whose constructor registers project "p" first, and the batch pulls and payload reading through
 * scripted answers. Scripts give the service's answers as JSON, so faulty answers can be fed to
 * check the exact error text each one produces. A transport wrapper around the real client asks
 * the job to stop partway through an upload, to check that stopping registers nothing.
 */
#include "cloud/transfer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "base/temporary_folder_for_tests.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/pull_batches.hpp"
#include "storage/store.hpp"

namespace morvalet::cloud {
namespace transfer_test {

using testing::FakeService;
using Kind = CloudError::Kind;

// Members are set up in declaration order, so the service exists before `client` is made from it.
class Transfer : public ::testing::Test {
protected:
    Transfer() {
        service.script(R"([])");
        // The service keeps files only for projects it knows.
        network::Exchange make{service.address() + "/projects/p", {}, R"({"name":"n"})", network::no_limit,
                               network::Method::Put};
        // The send result is checked here so that a failed project setup shows up in every test
        // that uses the fixture.
        EXPECT_TRUE(service.network()->send(make).has_value());
    }

    // Each named store gets its own subfolder of the test's temporary folder.
    store::Store open(const char* name) {
        auto opened = store::Store::open(folder.path() / name);
        EXPECT_TRUE(opened.has_value());
        return std::move(*opened);
    }

    FakeService service;
    base::testing::TemporaryFolder folder;
    processes::Process process{{}, {}};
    TransferCounts counts;
    CloudClient client = service.client("token");
};

TEST_F(Transfer, CarriesFilesFromOneStoreToAnotherThroughTheService) {
    store::Store here = open("here");
    store::Store there = open("there");
    // 3 << 20 is 3,145,728 bytes from a fixed seed, so every run sends the same data; the test
    // expects the store to make at least two chunks of it.
    std::vector<std::uint8_t> bytes(3 << 20);
    std::mt19937 random(7);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const auto large = *here.write_bytes(bytes);
    // The empty file is expected to need no chunk; it is still registered and counted as a file
    // sent.
    const auto empty = *here.write_bytes({});
    const UploadContext context{client, "p", here, counts, process};
    ASSERT_TRUE(upload_missing_chunks(context, large));
    ASSERT_TRUE(upload_missing_chunks(context, empty));
    const std::uint64_t chunks = counts.chunks_sent.load();
    EXPECT_GE(chunks, 2U);
    // The fresh service lacks everything, so every byte of the large file is expected to go up
    // exactly once.
    EXPECT_EQ(counts.bytes_sent.load(), bytes.size());
    EXPECT_EQ(counts.files_sent.load(), 2U);
    // Sent again, the file's chunks are all on the service already.
    ASSERT_TRUE(upload_missing_chunks(context, large));
    EXPECT_EQ(counts.chunks_sent.load(), chunks);
    // An upload always ends with the registration, even when no chunk was sent, so the last
    // request seen is the file's chunk list.
    const auto registration = service.seen().back();
    EXPECT_TRUE(registration.body.starts_with("{\"length\":3145728,\"chunks\":[")) << registration.body;

    // Fetches both lists, then the chunks, into a second store that has never held the files.
    ASSERT_TRUE(transfer_objects(client, "p", there, {large, empty}, counts, process));
    EXPECT_EQ(*there.read_file(large), bytes);
    EXPECT_TRUE(there.has_file(empty));
    EXPECT_EQ(counts.files_received.load(), 2U);
    EXPECT_EQ(counts.bytes_received.load(), bytes.size());
    const std::size_t requests = service.seen().size();
    // The second call sends no request at all, because "there" now holds both files and
    // transfer_objects returns before asking the service.
    ASSERT_TRUE(transfer_objects(client, "p", there, {large, empty}, counts, process));
    EXPECT_EQ(service.seen().size(), requests);
}

TEST_F(Transfer, RefusesWhatTheServiceSendsWrong) {
    store::Store here = open("here");
    const auto file = *here.write_bytes(std::vector<std::uint8_t>(1000, 5));
    const std::string hash = units::content_hash_to_hex(file);
    const auto chunk = here.read_chunk_list(file)->chunks.at(0).hash;
    const std::string chunk_hash = units::content_hash_to_hex(chunk);
    struct Case {
        std::string script;
        std::string text;
    };
    // Each script gives a faulty answer: a list whose chunks total 0 bytes against a length of
    // 1000, a good list followed by a 5-byte chunk body where 1000 bytes are listed, and a 404 for
    // the list.
    const Case cases[] = {
        {R"([{"status":200,"body":"{\"length\":1000,\"chunks\":[]}"}])",
         "what the cloud sent is damaged: file " + hash + " lists chunks of 0 bytes and says it has 1000"},
        {R"([{"status":200,"body":"{\"length\":1000,\"chunks\":[{\"hash\":\")" + chunk_hash +
             R"(\",\"length\":1000}]}"},{"status":200,"body":"short"}])",
         "what the cloud sent is damaged: chunk " + chunk_hash + " came with 5 bytes where its list says 1000"},
        {R"([{"status":404,"body":"{\"error\":\"no_such_file\"}"}])",
         "what the cloud sent is damaged: the cloud holds a batch that names a file and has no list for it"},
    };
    // Each case opens a new store, so nothing brought by an earlier case is held; the file must
    // stay absent because lists are written only after all their chunks.
    for (const Case& c : cases) {
        base::testing::TemporaryFolder other;
        auto there = store::Store::open(other.path());
        service.script(c.script);
        auto brought = transfer_objects(client, "p", *there, {file}, counts, process);
        ASSERT_FALSE(brought.has_value());
        EXPECT_EQ(describe_error(brought.error()), c.text);
        EXPECT_FALSE(there->has_file(file));
    }
    // Asked to upload a chunk the file does not hold.
    service.script(R"([{"status":200,"body":"{\"missing\":[\")" + std::string(64, 'e') + R"(\"]}"}])");
    auto upload = upload_missing_chunks({client, "p", here, counts, process}, file);
    EXPECT_EQ(describe_error(upload.error()), "the cloud's answer is not what was expected: the cloud asked for chunk " +
                                                  std::string(64, 'e') + ", which was not offered");
}

// The real client, asking the job to stop once a chunk upload was answered.
class StopAfterAChunk final : public network::Transport {
public:
    StopAfterAChunk(std::shared_ptr<network::Transport> inner, processes::Process& process)
        : inner_(std::move(inner)), process_(process) {}
    // The inner send finishes before the stop is asked, so the chunk whose answer triggers it is
    // still counted as sent.
    network::Result<network::HttpAnswer> send(const network::Exchange& exchange) override {
        auto answer = inner_->send(exchange);
        if (exchange.method == network::Method::Put && exchange.address.find("/chunks/") != std::string::npos)
            process_.request_stop();
        return answer;
    }

private:
    std::shared_ptr<network::Transport> inner_;
    processes::Process& process_;
};

TEST_F(Transfer, StopsStartingChunksWhenAskedAndRegistersNothing) {
    store::Store here = open("here");
    // 6 << 20 is 6,291,456 random bytes, expected to give more chunks than there are workers.
    std::vector<std::uint8_t> bytes(6 << 20);
    std::mt19937 random(11);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const auto file = *here.write_bytes(bytes);
    const std::size_t chunks = here.read_chunk_list(file)->chunks.size();
    // With more chunks than workers, some are still unclaimed when the stop arrives, so the test
    // shows that they are not started.
    ASSERT_GT(chunks, most_transfer_workers);
    CloudClient stopping = client;
    stopping.transport = std::make_shared<StopAfterAChunk>(client.transport, process);
    auto uploaded = upload_missing_chunks({stopping, "p", here, counts, process}, file);
    ASSERT_FALSE(uploaded.has_value());
    EXPECT_EQ(uploaded.error().kind, Kind::Stopped);
    // Before the first chunk is answered, each worker holds at most one item, and each one checks
    // for the stop before it claims another, so at most one chunk per worker is sent.
    EXPECT_LE(counts.chunks_sent.load(), most_transfer_workers);
    EXPECT_EQ(counts.files_sent.load(), 0U);
    // No request to a file path was sent: the stop returned before registration.
    for (const auto& request : service.seen()) EXPECT_EQ(request.path.find("/files/"), std::string::npos);
}

// Each case checks only that its fragment occurs in the error text; the last call shows that a
// complete payload is accepted.
TEST(Payloads, AreCheckedBeforeTheyAreTakenIn) {
    struct Case {
        std::string payload;
        std::string text;
    };
    const Case cases[] = {
        {"nope", "what the cloud sent is damaged: a batch is not a payload: expected ident at line 1 column 2"},
        {R"({"format":2,"stuff":[]})",
         "made with a newer Morvalet: a batch is in format 2 with history format 0; this one knows 1 and 2"},
        {R"({"format":1,"creator":1,"transactions":[],"versions":[]})",
         "what the cloud sent is damaged: a batch is not a payload: missing field `history` at line 1 column 56"},
        {R"({"format":1,"history":2,"creator":1,"transactions":[],"versions":[],"extra":1})", "unknown field"},
    };
    for (const Case& c : cases) {
        auto read = read_payload(c.payload);
        ASSERT_FALSE(read.has_value()) << c.payload;
        EXPECT_NE(describe_error(read.error()).find(c.text), std::string::npos) << describe_error(read.error());
    }
    EXPECT_TRUE(read_payload(R"({"format":1,"history":2,"creator":1,"transactions":[],"versions":[]})").has_value());
}

TEST(Pulls, KeepTheCursorWhenThePageGoesBack) {
    FakeService service;
    processes::Process process{{}, {}};
    // The batch is escaped twice because it sits in a body string inside the script's JSON.
    const std::string batch = R"({\"files\":[],\"payload\":\"{\\\"format\\\":1,\\\"history\\\":2,\\\"creator\\\":4,)"
                              R"(\\\"transactions\\\":[],\\\"versions\\\":[]}\"})";
    service.script(R"([{"status":200,"body":"{\"batches\":[)" + batch + R"(],\"cursor\":7}"},)" +
                   R"({"status":200,"body":"{\"batches\":[)" + batch + "," + batch + R"(],\"cursor\":7,\"more\":true}"}])");
    // The first pull, after cursor 3, is expected to take cursor 7 and creator 4 from the answer
    // and its payload.
    auto ahead = pull_batches(service.client(), "p", 3, std::nullopt, process);
    ASSERT_TRUE(ahead.has_value()) << describe_error(ahead.error());
    EXPECT_EQ(ahead->cursor, 7U);
    EXPECT_EQ(ahead->creator, 4U);
    // The second answer's cursor 7 lies behind the asked 9: the test expects the cursor to stay 9,
    // both batches to be counted, and, despite "more", no third request.
    auto behind = pull_batches(service.client(), "p", 9, 4, process);
    ASSERT_TRUE(behind.has_value()) << describe_error(behind.error());
    EXPECT_EQ(behind->cursor, 9U);
    EXPECT_EQ(behind->batches, 2U);
    EXPECT_EQ(service.seen().size(), 2U);
    EXPECT_EQ(service.seen()[1].path, "/projects/p/batches?after=9");
}

TEST(Pulls, StopAtTheirBoundWhenThePagesNeverEnd) {
    FakeService service;
    processes::Process process{{}, {}};
    const std::string payload = R"({\"format\":1,\"history\":2,\"creator\":4,\"transactions\":[],\"versions\":[]})";
    service.script(R"([{"repeat":true,"endless":")" + payload + R"("}])");
    struct Case {
        PullBound bound;
        std::uint64_t pages;
    };
    // With the payload as the unit, the cases expect 3 pages, 1 page when the second bound is one
    // byte, and 2 pages when it is one and a half payloads, with the cursor at 10 plus the pages
    // each time.
    const Case cases[] = {{{3, 1'000'000}, 3}, {{100, 1}, 1}, {{5, 3 * payload.size() / 2}, 2}};
    std::size_t asked = 0;
    for (const Case& c : cases) {
        auto pulled = pull_batches(service.client(), "p", 10, 4, process, c.bound);
        ASSERT_TRUE(pulled.has_value()) << describe_error(pulled.error());
        EXPECT_EQ(pulled->batches, c.pages);
        EXPECT_EQ(pulled->cursor, 10 + c.pages);
        EXPECT_TRUE(pulled->more);
        asked += c.pages;
        EXPECT_EQ(service.seen().size(), asked);
    }
    // The batches carried no "files" list at all.
    auto pulled = pull_batches(service.client(), "p", 0, 4, process, {2, 1'000'000});
    ASSERT_TRUE(pulled.has_value());
    EXPECT_TRUE(pulled->files.empty());
}

TEST(Pulls, HoldABoundedNumberOfNamedFilesAndLoseNoneAcrossPulls) {
    FakeService service;
    processes::Process process{{}, {}};
    const std::string payload = R"({\"format\":1,\"history\":2,\"creator\":4,\"transactions\":[],\"versions\":[]})";
    struct Case {
        const char* name;
        PullBound bound;
        std::uint64_t files_per_page;
        std::uint64_t pages;
    };
    const Case cases[] = {
        {"a bound of 1,000 files", {64, 1'000'000'000, 1'000}, 300, 20},
        {"the usual bound, pages of 40,000 files", {}, 40'000, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.clear_script();
        // Every page names files of its own; the journal ends after `pages`.
        service.script(R"([{"repeat":true,"pages":)" + std::to_string(c.pages) +
                       R"(,"files":)" + std::to_string(c.files_per_page) + R"(,"endless":")" + payload + R"("}])");
        std::set<units::ContentHash> gathered;
        std::uint64_t cursor = 0;
        for (int pull = 0;; ++pull) {
            // Caps the loop so that a pull that never ends fails the test instead of hanging it.
            ASSERT_LT(pull, 100);
            auto pulled = pull_batches(service.client(), "p", cursor, 4, process, c.bound);
            ASSERT_TRUE(pulled.has_value()) << describe_error(pulled.error());
            // The pull ends with the page that reaches the bound.
            EXPECT_LT(pulled->files.size(), c.bound.files + c.files_per_page);
            EXPECT_EQ(pulled->files.size(), pulled->batches * c.files_per_page);
            gathered.insert(pulled->files.begin(), pulled->files.end());
            EXPECT_EQ(pulled->cursor, cursor + pulled->batches);
            cursor = pulled->cursor;
            if (!pulled->more) break;
        }
        // Twenty pages of 300 give 6,000 distinct files; the set's size shows that no file was
        // lost or counted twice across the pulls.
        EXPECT_EQ(cursor, c.pages);
        EXPECT_EQ(gathered.size(), c.pages * c.files_per_page);
    }
}

TEST(Pulls, SendTheProjectsIdAsOneEscapedPathSegment) {
    FakeService service;
    processes::Process process{{}, {}};
    service.script(R"([{"status":200,"body":"{\"batches\":[],\"cursor\":0}"}])");
    ASSERT_TRUE(pull_batches(service.client(), "a/../b?x=1#", 0, std::nullopt, process).has_value());
    // Every character that could change the path, including the slashes, dots, '?', '=' and '#',
    // is expected to be percent-escaped.
    EXPECT_EQ(service.seen().at(0).path, "/projects/a%2F%2E%2E%2Fb%3Fx%3D1%23/batches?after=0");
}

}  // namespace transfer_test
}  // namespace morvalet::cloud
