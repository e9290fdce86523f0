#include "cloud/push_batch.hpp"

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "storage/store.hpp"

namespace morvalet::cloud {
namespace push_batch_test {

using testing::FakeService;
using Kind = CloudError::Kind;

class Push : public ::testing::Test {
protected:
    Push() {
        network::Exchange make{service.address() + "/projects/p", {}, R"({"name":"n"})", network::no_limit,
                               network::Method::Put};
        EXPECT_TRUE(service.network()->send(make).has_value());
        link = fresh_link(folder.path(), "p");
        link.cursor = 3;
        pending = Pending{"b1", Prepared{"{}", {}, {{{5, {10, 0, 5}}}}, {{9, 0, 5}}, 2}};
        link.pending = pending;
    }

    FakeService service;
    base::testing::TemporaryFolder folder;
    store::Store store = *store::Store::open(folder.path() / "objects");
    processes::Process process{{}, {}};
    TransferCounts counts;
    CloudClient client = service.client("token");
    UploadContext context{client, "p", store, counts, process};
    CloudLink link;
    Pending pending;
    std::uint64_t sent = 0;
};

TEST_F(Push, RecordsTheConfirmationAndMovesTheCursorOnlyByOne) {
    service.script(R"([{"status":200,"body":"{\"cursor\":5}"}])");
    ASSERT_TRUE(push_batch(context, link, pending, sent));
    EXPECT_EQ(sent, 2U);
    EXPECT_EQ(link.cursor, 3U);
    EXPECT_TRUE(link.announced);
    EXPECT_FALSE(link.pending);
    EXPECT_EQ(link.known.edits, pending.prepared.covers);
    EXPECT_EQ(link.known.versions, pending.prepared.versions);
    EXPECT_EQ(*read_cloud_link(folder.path(), "p"), link);
    EXPECT_EQ(service.seen().back().body, R"({"batch":"b1","files":[],"payload":"{}"})");

    link.pending = pending;
    service.script(R"([{"status":200,"body":"{\"cursor\":4}"}])");
    ASSERT_TRUE(push_batch(context, link, pending, sent));
    EXPECT_EQ(link.cursor, 4U);
}

TEST_F(Push, UploadsWhatTheServiceLacksTwiceAtMost) {
    const auto file = *store.write_bytes(std::vector<std::uint8_t>(100, 1));
    const std::string missing =
        R"({"status":409,"body":"{\"error\":\"missing_files\",\"files\":[\")" + units::content_hash_to_hex(file) + R"(\"]}"})";
    service.script("[" + missing + R"(,{"pass":true},{"pass":true},{"pass":true},)" + missing +
                   R"(,{"pass":true},{"pass":true},)" + missing + "]");
    auto pushed = push_batch(context, link, pending, sent);
    ASSERT_FALSE(pushed.has_value());
    EXPECT_EQ(pushed.error().kind, Kind::MissingLists);
    EXPECT_EQ(counts.files_sent.load(), 2U);
    EXPECT_EQ(counts.chunks_sent.load(), 1U);
    EXPECT_EQ(sent, 0U);
    EXPECT_EQ(link.pending, pending);
}

TEST_F(Push, RefusesAnAnswerWithoutACursor) {
    service.script(R"([{"status":200,"body":"{}"}])");
    auto pushed = push_batch(context, link, pending, sent);
    ASSERT_FALSE(pushed.has_value());
    EXPECT_EQ(pushed.error().kind, Kind::UnexpectedAnswer);
    EXPECT_TRUE(pushed.error().text.starts_with("/projects/p/batches: missing field `cursor`")) << pushed.error().text;
    EXPECT_EQ(link.pending, pending);
}

}  // namespace push_batch_test
}  // namespace morvalet::cloud
