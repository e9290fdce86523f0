/*
 * Checks push_batch against a scripted fake service: how a confirmation changes the link, how
 * often files the service lacks are uploaded, and how an answer without a cursor is refused. It
 * then checks packing: which files an edit names, where batches split at the size and file limits,
 * and how version events follow the edits. Edits of exact text lengths and exact file counts are
 * built from the shared song history and from device-state assignments.
 */
#include "cloud/push_batch.hpp"

#include <gtest/gtest.h>

#include "base/temporary_folder_for_tests.hpp"
#include "cloud/fake_service_for_tests.hpp"
#include "cloud/history_exchange.hpp"
#include "commands/edit_command.hpp"
#include "cloud/song_history_for_tests.hpp"
#include "storage/store.hpp"
#include "versioning/event_json.hpp"
#include "versioning/history.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/transaction_json.hpp"

namespace morvalet::cloud {
namespace push_batch_test {

using testing::FakeService;
using Kind = CloudError::Kind;

// Each test starts with project p made on the fake service and a fresh link whose cursor is 3. The
// link also holds a pending batch counting 2 edits, with one cover and one version stamp.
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

// The answer 5 is two past the link's cursor of 3, so the cursor stays put while the rest of the
// confirmation is recorded. The second push, answered with 4, moves the cursor by exactly one.
TEST_F(Push, RecordsTheConfirmationAndMovesTheCursorOnlyByOne) {
    service.script(R"([{"status":200,"body":"{\"cursor\":5}"}])");
    ASSERT_TRUE(push_batch(context, link, pending, sent));
    EXPECT_EQ(sent, 2U);
    EXPECT_EQ(link.cursor, 3U);
    EXPECT_TRUE(link.announced);
    EXPECT_FALSE(link.pending);
    EXPECT_EQ(link.known.edits, pending.prepared.covers);
    EXPECT_EQ(link.known.versions, pending.prepared.versions);
    // The link read back from disk equals the one in memory. The body sent carries the batch
    // identity, an empty file list and the payload unchanged.
    EXPECT_EQ(*read_cloud_link(folder.path(), "p"), link);
    EXPECT_EQ(service.seen().back().body, R"({"batch":"b1","files":[],"payload":"{}"})");

    link.pending = pending;
    service.script(R"([{"status":200,"body":"{\"cursor\":4}"}])");
    ASSERT_TRUE(push_batch(context, link, pending, sent));
    EXPECT_EQ(link.cursor, 4U);
}

// The service refuses three times, naming the same file. After each of the first two refusals the
// file is uploaded; its one chunk goes up only once, and the scripted passes let those uploads
// through. The third refusal is returned, no edit counts as sent, and the pending batch stays.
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
    // The failure text begins with the request path.
    EXPECT_TRUE(pushed.error().text.starts_with("/projects/p/batches: missing field `cursor`")) << pushed.error().text;
    EXPECT_EQ(link.pending, pending);
}

// The first four bytes hold n little-endian and the rest stay zero, so distinct values of n give
// distinct hashes.
units::ContentHash hash_of(std::uint32_t n) {
    units::ContentHash hash{};
    for (std::size_t i = 0; i < 4; ++i) hash.bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
    return hash;
}

// Device state 1 is named by both a creation and a deletion but counts once. A device without a
// state adds nothing, and an assignment from no state adds only its new state, so the files named
// are exactly hashes 1 to 5.
TEST(Packing, NamesTheFilesOfDeviceStatesOnceEach) {
    namespace o = command::operation;
    model::DeviceRecord with_state;
    with_state.state = hash_of(1);
    model::DeviceRecord other = with_state;
    other.state = hash_of(2);
    model::DeviceRecord without_state;
    const auto state = [](std::optional<units::ContentHash> hash) { return command::FieldValue{command::field_value::State{hash}}; };
    const auto device_state = command::Field::of(command::FieldKind::device_state, {});
    const session::Transaction transaction{
        std::nullopt,
        {o::CreateDevice{with_state}, o::DeleteDevice{with_state}, o::CreateDevice{other}, o::CreateDevice{without_state},
         o::Assign{device_state, state(hash_of(3)), state(hash_of(4))},
         o::Assign{device_state, state(std::nullopt), state(hash_of(5))}},
        {1, 0, 2},
        {},
        command::EditKind::rename_project};
    EXPECT_EQ(files_named_by(transaction),
              (std::set<units::ContentHash>{hash_of(1), hash_of(2), hash_of(3), hash_of(4), hash_of(5)}));
}

// One edit whose text in a payload is exactly `length` bytes.
session::Transaction rename_with(const std::string& name) {
    // The shared song as replica 2 holds it, renamed at a fixed time, so only the name's length
    // varies between calls.
    versioning::History history = testing::song_history(2);
    EXPECT_TRUE(versioning::perform_command(history, command::edit::RenameProject{name}, 1'800'000'000'000));
    return collect_document_transactions(history, Known{}).transactions.at(0);
}
std::size_t text_length(const session::Transaction& transaction) {
    std::string text;
    EXPECT_TRUE(versioning::write_json(transaction, text).has_value());
    return text.size();
}
session::Transaction edit_of_length(std::size_t length) {
    // `base` is the text of a rename without its one letter. For example, if it came to 120 bytes,
    // an edit of 3000 bytes would get a name of 2880 letters; the check below confirms the length.
    const std::size_t base = text_length(rename_with("a")) - 1;
    session::Transaction edit = rename_with(std::string(length - base, 'a'));
    EXPECT_EQ(text_length(edit), length);
    return edit;
}
// One edit naming `files` files, numbered from `first`.
session::Transaction edit_naming(std::uint32_t first, std::uint32_t files) {
    namespace o = command::operation;
    const auto device_state = command::Field::of(command::FieldKind::device_state, {});
    session::Transaction edit{std::nullopt, {}, {1, 0, 2}, {}, command::EditKind::rename_project};
    // Each assignment names two hashes, old and new, so files are added two at a time.
    // edit_naming(0, 3000) makes 1500 assignments naming hashes 0 to 2999.
    for (std::uint32_t i = 0; i < files; i += 2)
        edit.operations.push_back(o::Assign{device_state, command::field_value::State{hash_of(first + i)},
                                            command::field_value::State{hash_of(first + i + 1)}});
    return edit;
}

// How many edits and version events each batch holds.
std::vector<std::pair<std::size_t, std::size_t>> shape_of(const std::vector<JournalBatch>& batches) {
    std::vector<std::pair<std::size_t, std::size_t>> shape;
    for (const auto& batch : batches) shape.emplace_back(batch.transactions.size(), batch.version_events.size());
    return shape;
}

// Each case sits at the 921600-byte or 5000-file limit: a batch fills exactly to a limit, while
// one byte or two files more start another batch.
TEST(Packing, FillsBatchesUpToTheirSizeAndFileLimits) {
    using Shape = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* why;
        std::vector<session::Transaction> edits;
        Shape shape;
    };
    // In the last case, the 6000-file edit can neither join the 2-file one before it nor take the
    // one after, so each of the three edits has a batch alone.
    const Case cases[] = {
        {"exactly the limit", {edit_of_length(921'600)}, {{1, 0}}},
        {"two that fill it exactly", {edit_of_length(3000), edit_of_length(918'600)}, {{2, 0}}},
        {"one byte over together", {edit_of_length(3001), edit_of_length(918'600)}, {{1, 0}, {1, 0}}},
        {"a full one after a small one", {edit_of_length(3000), edit_of_length(921'600)}, {{1, 0}, {1, 0}}},
        {"5,000 files exactly", {edit_naming(0, 3000), edit_naming(3000, 2000)}, {{2, 0}}},
        {"5,002 files", {edit_naming(0, 3000), edit_naming(3000, 2002)}, {{1, 0}, {1, 0}}},
        {"more than 5,000 in one edit", {edit_naming(0, 2), edit_naming(2, 6000), edit_naming(6002, 2)},
         {{1, 0}, {1, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        auto batches = pack_into_batches({c.edits, {}}, true);
        ASSERT_TRUE(batches.has_value()) << c.why << ": " << describe_error(batches.error());
        EXPECT_EQ(shape_of(*batches), c.shape) << c.why;
    }
    // An edit one byte over the limit fails the packing even after an edit that fit.
    auto over = pack_into_batches({{edit_of_length(3000), edit_of_length(921'601)}, {}}, true);
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(describe_error(over.error()),
              "a limit of the cloud was reached: one edit is larger than a batch of the journal can be");
    // Nothing to send: no batch, or one empty batch for a project the
    // service has none of.
    EXPECT_EQ(shape_of(*pack_into_batches({}, true)), Shape{});
    // With `announced` false (the service has no batch of the project), an empty history still
    // gives one empty batch.
    EXPECT_EQ(shape_of(*pack_into_batches({}, false)), (Shape{{0, 0}}));
}

TEST(Packing, LetsVersionEventsFollowTheEditsAndSpillOver) {
    // An event named with `name_length` letters. Its stamps stay one digit long, so `base`, the
    // text of an event with an empty name, makes named(2, 600000 - base) exactly 600000 bytes of
    // text.
    const auto named = [](std::uint64_t at, std::size_t name_length) {
        return versioning::VersionEvent{{{at, 0, 2}}, {at, 1, 2},
                                        versioning::version_change::Named{std::string(name_length, 'v'), {}}};
    };
    std::string one;
    versioning::write_json(named(1, 0), one);
    const std::size_t base = one.size();
    // An edit and a version event that share a batch; then two events
    // whose texts together pass the limit.
    UnsentHistory unsent{{edit_of_length(3000)},
                         {named(1, 10), named(2, 600'000 - base), named(3, 600'000 - base), named(4, 10)}};
    auto batches = pack_into_batches(unsent, true);
    ASSERT_TRUE(batches.has_value());
    // The 3000-byte edit, a short event and one 600000-byte event fit under 921600. The next
    // 600000-byte event would pass it, so that event starts the second batch, and the last short
    // event joins it there.
    EXPECT_EQ(shape_of(*batches), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {0, 2}}));
    ASSERT_EQ(batches->size(), 2U);
    EXPECT_EQ(batches->at(1).version_events.at(0).version.stamp.physical, 3U);
}

}  // namespace push_batch_test
}  // namespace morvalet::cloud
