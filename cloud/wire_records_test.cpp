/*
 * Tests the cloud record readers and writers, plus the value readers and writers they build on,
 * through `read_whole_answer`, as answers are read in use. Each reading case therefore also
 * requires that only blanks follow the record, and it sees the described failure text rather than
 * a raw error. The cases cover hash validation, the object and array forms with their defaults,
 * batch and push answers, the consistency check on received chunk lists, compact writing, and
 * covers maps of stamps.
 */
#include "cloud/wire_records.hpp"

#include <gtest/gtest.h>

#include "cloud/wire_values.hpp"

namespace morvalet::cloud {
namespace wire_records_test {

// A valid hash of 64 lowercase digits; `hash_b` below is a second valid hash that differs from it.
const std::string hash_a(64, 'a');
const std::string hash_b = std::string(63, 'b') + "c";

// Passes the reader on to `read_whole_answer`, so each case also fails when anything but blanks
// follows the record.
template <class F>
auto read(std::string_view text, F reader) {
    return read_whole_answer(text, reader);
}

TEST(WireRecords, RefuseHashesThatBreakTheRule) {
    // Three breaches of the rule: one digit short, one digit too many, and an uppercase first
    // digit.
    for (const std::string& bad : {std::string(63, 'a'), std::string(65, 'a'), "A" + std::string(63, 'a')}) {
        auto chunk = read("{\"hash\":\"" + bad + "\",\"length\":1}", read_wire_chunk);
        ASSERT_FALSE(chunk.has_value()) << bad;
        // The failure text begins with the rule itself, and the reader's place follows it.
        EXPECT_TRUE(chunk.error().starts_with(std::string(content_hash_rule))) << chunk.error();
    }
}

TEST(WireRecords, ReadObjectAndArrayFormsWithDefaults) {
    // The first record carries an unknown member holding nested values, which is skipped. The
    // second is the array form, giving only id and name. In the third, a null `createdAt` reads as
    // no value.
    auto projects = read(R"([{"id":"p","name":"Song","extra":[1,{}]},["q","Other"],
                             {"id":"r","name":"Third","createdAt":null,"bytes":12,"cursor":3}])",
                         read_remote_projects);
    ASSERT_TRUE(projects.has_value()) << projects.error();
    ASSERT_EQ(projects->size(), 3U);
    EXPECT_EQ((*projects)[0], (RemoteProject{"p", "Song", std::nullopt, 0, 0}));
    EXPECT_EQ((*projects)[1], (RemoteProject{"q", "Other", std::nullopt, 0, 0}));
    EXPECT_EQ((*projects)[2], (RemoteProject{"r", "Third", std::nullopt, 12, 3}));
    // An array form with too few values is refused with a length message. So are an object that
    // lacks `name` and an object that gives `id` twice.
    auto short_array = read(R"([["p"]])", read_remote_projects);
    ASSERT_FALSE(short_array.has_value());
    EXPECT_NE(short_array.error().find("invalid length 1"), std::string::npos) << short_array.error();
    EXPECT_FALSE(read(R"([{"id":"p"}])", read_remote_projects).has_value());
    EXPECT_FALSE(read(R"([{"id":"p","id":"q","name":"n"}])", read_remote_projects).has_value());
}

TEST(WireRecords, ReadBatchesAndPushAnswers) {
    // The payload is taken as the text of a JSON string, `[]`, without being parsed. The `batch`
    // member is not kept.
    auto batches = read("[{\"batch\":\"x\",\"files\":[\"" + hash_a + "\"],\"payload\":\"[]\"}]", read_wire_batches);
    ASSERT_TRUE(batches.has_value()) << batches.error();
    EXPECT_EQ((*batches)[0].payload, "[]");
    EXPECT_EQ((*batches)[0].files.size(), 1U);
    // A batch without a payload is refused, even though a batch without files is allowed.
    EXPECT_FALSE(read(R"([{"files":[]}])", read_wire_batches).has_value());
    // A batch that names no files may leave the list out.
    auto without_files = read(R"([{"payload":"[2]"}])", read_wire_batches);
    ASSERT_TRUE(without_files.has_value()) << without_files.error();
    EXPECT_EQ((*without_files)[0].payload, "[2]");
    EXPECT_TRUE((*without_files)[0].files.empty());
    // An unknown member next to `cursor` is skipped. A missing cursor, a negative cursor and
    // non-blank text after the object are each refused.
    EXPECT_EQ(read(R"({"cursor":7,"more":true})", read_push_answer), 7U);
    EXPECT_FALSE(read(R"({})", read_push_answer).has_value());
    EXPECT_FALSE(read(R"({"cursor":-1})", read_push_answer).has_value());
    EXPECT_FALSE(read(R"({"cursor":1} x)", read_push_answer).has_value());
}

TEST(WireRecords, CheckThatAReceivedListHoldsTogether) {
    const auto asked = *units::content_hash_from_hex(hash_a);
    const auto other = *units::content_hash_from_hex(hash_b);
    struct Case {
        WireList list;
        std::string failure;  // empty: accepted
    };
    // Two chunks of this length would wrap a 64-bit sum around. The case expects the size failure
    // instead of a wrapped total.
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();
    // In order, the cases are: no file and no chunks, accepted; the asked file with 2 + 3 = 5
    // bytes, accepted; a list naming another file; a chunk of length 0; a sum past 64 bits; and
    // chunks adding up to 5 against a stated 6.
    const Case cases[] = {
        {{std::nullopt, 0, {}}, ""},
        {{asked, 5, {{other, 2}, {other, 3}}}, ""},
        {{other, 5, {{other, 5}}}, "the cloud answered for another file than " + hash_a},
        {{std::nullopt, 5, {{other, 5}, {other, 0}}}, "file " + hash_a + " lists an empty chunk"},
        {{std::nullopt, 5, {{other, huge}, {other, huge}}}, "file " + hash_a + " lists chunks past any size"},
        {{std::nullopt, 6, {{other, 5}}}, "file " + hash_a + " lists chunks of 5 bytes and says it has 6"},
    };
    for (const Case& c : cases) {
        auto checked = check_wire_list(c.list, asked);
        if (c.failure.empty())
            EXPECT_TRUE(checked.has_value()) << checked.error();
        else
            EXPECT_EQ(checked.error(), c.failure);
    }
    // A chunk given in array form as [hash, length], and a null file, which reads as no value.
    auto list = read("{\"file\":null,\"length\":3,\"chunks\":[[\"" + hash_a + "\",3]]}", read_wire_list);
    ASSERT_TRUE(list.has_value()) << list.error();
    EXPECT_FALSE(list->file);
}

TEST(WireRecords, WriteCompactBatchesAndChunkLists) {
    // Output is compact with no blanks, and an empty file list is written as [].
    EXPECT_EQ(write_wire_batch("b1", {}, "[1]"), R"({"batch":"b1","files":[],"payload":"[1]"})");
    const auto hash = *units::content_hash_from_hex(hash_a);
    EXPECT_EQ(write_chunk_list({{hash, 4}}, 4), "{\"length\":4,\"chunks\":[{\"hash\":\"" + hash_a + "\",\"length\":4}]}");
}

TEST(WireValues, ReadCoversAndStamps) {
    auto covers = read(R"({"2":{"physical":5,"logical":1,"replica":2},"10":[6,0,10]})", read_covers);
    ASSERT_TRUE(covers.has_value()) << covers.error();
    EXPECT_EQ(covers->entries.size(), 2U);
    EXPECT_EQ(covers->entries.at(10).physical, 6U);
    EXPECT_TRUE(read("{}", read_covers).has_value());
    // Member names with a leading zero, a sign or a letter are refused as replica numbers.
    for (const char* name : {"01", "-1", "a"})
        EXPECT_FALSE(read(std::string("{\"") + name + "\":[1,0,1]}", read_covers).has_value()) << name;
    // A logical count of 2^32 is refused even though it fits in 64 bits.
    EXPECT_FALSE(read(R"({"physical":1,"logical":4294967296,"replica":1})", read_timestamp).has_value());
    std::string out;
    // Replica 10 is written before replica 2, because keys are ordered as text.
    append_covers(out, covers.value());
    // Members sorted by key as text, as cloud.json keeps them.
    EXPECT_EQ(out, R"({"10":{"logical":0,"physical":6,"replica":10},"2":{"logical":1,"physical":5,"replica":2}})");
}

}  // namespace wire_records_test
}  // namespace morvalet::cloud
