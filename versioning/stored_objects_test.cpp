/*
 * Tests the stored objects' JSON forms: the head's format gate and its error texts, the member
 * order and round trips of heads and segments, undoes left out or null in transactions, the
 * checkpoint's tolerance of unknown members and its whole-song check, and which store files a
 * transaction's operations name. Histories and renames come from the stored history fixture.
 */
#include "versioning/stored_objects.hpp"

#include <gtest/gtest.h>

#include <string>

#include "versioning/stored_history_fixture.hpp"
#include "versioning/transaction_json.hpp"

namespace morvalet::versioning {
namespace stored_objects_test {

using namespace testing;

// Sixty-four hex digits, a valid content hash text used wherever any hash will do.
const std::string hash_a(64, 'a');
// The written_by member in the exact form write_json gives it, reused in the expected texts.
const std::string by = R"({"application":"Morvalet","version":"0.5.1","build":"20f11822f7c2","system":"linux"})";

// A head of `format` with every member of format 2, and `extra` before the end.
std::string head_text(int format, const std::string& extra = "", const std::string& checkpoint = ",\"checkpoint\":null") {
    // An empty checkpoint argument leaves that member out entirely; transactions always holds
    // hash_a.
    return "{\"format\":" + std::to_string(format) + ",\"written_by\":" + by +
           ",\"creator\":9,\"main\":{},\"idea_events\":[],\"joined_ideas\":[],\"version_events\":[],"
           "\"segments\":[],\"transactions\":[\"" + hash_a + "\"]" + checkpoint + extra + "}";
}

std::string head_outcome(const std::string& text) {
    // Reduces a read to "ok" or the described error, so the cases compare as text.
    auto head = read_head_bytes(text);
    return head ? std::string("ok") : describe(head.error());
}

TEST(HeadGate, JudgesTheFormatBeforeTheRestOfTheHead) {
    const std::string malformed_prefix = "an object is not what it should be: ";
    // The first three are newer formats whose other members would fail a full read (segments 7, an
    // unknown member, members missing), yet the gate answers first. Format -1 cannot be read as an
    // unsigned format.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {R"({"format":3,"written_by":{"application":"Morvalet","version":"9.0.0","build":"x","system":"linux"},"segments":7})",
         "made with a newer Morvalet (9.0.0), in format 3 where this one knows up to 2"},
        {R"({"format":7,"written_by":null,"whatever":[1,2]})", "made with a newer Morvalet, in format 7 where this one knows up to 2"},
        {R"({"format":7})", "made with a newer Morvalet, in format 7 where this one knows up to 2"},
        {head_text(0), malformed_prefix + "no format 0 ever existed"},
        {head_text(1), "ok"},
        {head_text(2), "ok"},
        {head_text(2, "", ""), "ok"},
        {head_text(2, ",\"notes\":1"),
         malformed_prefix +
             "unknown field `notes`, expected one of `format`, `written_by`, `creator`, `main`, `idea_events`, "
             "`joined_ideas`, `version_events`, `segments`, `transactions`, `checkpoint`"},
        {"[2," + by + ",9,{},[],[],[],[],[],null]", malformed_prefix + "trailing characters"},
        {head_text(2) + " {}", malformed_prefix + "trailing characters"},
        {"{\"format\":2,\"written_by\":null}", malformed_prefix + "invalid type: null, expected struct WrittenBy"},
        {"{\"format\":-1}", malformed_prefix + "invalid value"},
    };
    for (const auto& c : cases) {
        const std::string outcome = head_outcome(c.text);
        // Only the expected prefix is compared, because some failure texts go on with a position.
        EXPECT_EQ(outcome.substr(0, c.expected.size()), c.expected) << c.text;
    }
    // Positions are kept in the failure text.
    const std::string no_segments = head_outcome(R"({"format":2,"written_by":)" + by +
                                                 R"(,"creator":9,"main":{},"idea_events":[],"joined_ideas":[],"version_events":[],"transactions":[]})");
    // rfind at 0 checks that the text starts with this prefix; the column that follows is not
    // pinned.
    EXPECT_EQ(no_segments.rfind(malformed_prefix + "missing field `segments` at line 1 column", 0), 0u) << no_segments;
}

TEST(HeadGate, KeepsTheNewerWriterForTheCaller) {
    // No other members are given: the gate needs none of them to report a newer format.
    auto head = read_head_bytes(R"({"format":5,"written_by":{"application":"A","version":"7.1","build":"b","system":"s"}})");
    ASSERT_FALSE(head);
    const auto* newer = std::get_if<HistoryError::NewerFormat>(&head.error().value);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->format, 5u);
    // The writer is kept inside the error alongside the format.
    ASSERT_TRUE(newer->written_by);
    EXPECT_EQ(newer->written_by->version, "7.1");
}

TEST(StoredForms, HeadAndSegmentRoundTripInTheirMemberOrder) {
    Head head;
    head.written_by = {"Morvalet", "0.5.1", "20f11822f7c2", "linux"};
    head.creator = 12;
    // main becomes a map from replica 12 to its stamp, as the expected prefix shows.
    commands::raise_covers(head.main, at(5, 12));
    head.idea_events = {IdeaEvent{IdeaId{3}, at(6), idea_change::Joined{}}};
    head.joined_ideas = {JoinedIdea{IdeaId{3}, 4}};
    head.segments = {*units::content_hash_from_hex(hash_a)};
    std::string text;
    write_json(head, text);
    // Compares everything before idea_events, pinning the order and exact form of the first four
    // members.
    EXPECT_EQ(text.substr(0, text.find("\"idea_events\"")),
              "{\"format\":2,\"written_by\":" + by + ",\"creator\":12,\"main\":{\"12\":{\"physical\":5,\"logical\":0,\"replica\":12}},");
    // An empty transactions list and a null checkpoint close the head.
    EXPECT_NE(text.find("\"segments\":[\"" + hash_a + "\"],\"transactions\":[],\"checkpoint\":null}"), std::string::npos);
    auto back = read_head_bytes(text);
    ASSERT_TRUE(back) << describe(back.error());
    EXPECT_EQ(back->main, head.main);
    EXPECT_EQ(back->idea_events, head.idea_events);
    EXPECT_EQ(back->joined_ideas, head.joined_ideas);
    EXPECT_EQ(back->segments, head.segments);
    EXPECT_FALSE(back->checkpoint);

    Segment segment{{*units::content_hash_from_hex(hash_a)}};
    std::string segment_text;
    write_json(segment, segment_text);
    EXPECT_EQ(segment_text, "{\"transactions\":[\"" + hash_a + "\"]}");
    // A positional array holding the transactions list is read as a segment too.
    EXPECT_TRUE(read_segment_bytes("[[\"" + hash_a + "\"]]"));
    auto extra = read_segment_bytes("{\"transactions\":[],\"more\":1}");
    ASSERT_FALSE(extra);
    // Segment, like Head, refuses unknown members and names the one it expected.
    EXPECT_NE(describe(extra.error()).find("unknown field `more`, expected `transactions`"), std::string::npos);
}

TEST(StoredForms, TransactionUndoesMayBeLeftOutOrNull) {
    std::string text;
    // The fixture's renames are written with undoes null; without cuts that member off to try the
    // absent form.
    ASSERT_TRUE(write_json(renaming(at(5), "Song"), text));
    ASSERT_NE(text.find(",\"undoes\":null}"), std::string::npos) << text;
    const std::string without = text.substr(0, text.find(",\"undoes\"")) + "}";
    for (const std::string& form : {text, without}) {
        auto read = read_transaction_bytes(form);
        ASSERT_TRUE(read) << describe(read.error());
        EXPECT_FALSE(read->undoes);
        EXPECT_EQ(read->id, at(5));
    }
}

TEST(StoredForms, CheckpointSkipsStrangeMembersAndRefusesABrokenSong) {
    const History history = history_of(2);
    const Checkpoint checkpoint = checkpoint_of(history, "Kept");
    std::string text;
    write_json(checkpoint, text);
    // The song's stored form leaves tempo_changes out and writes note and key as null.
    EXPECT_EQ(text.find("\"tempo_changes\""), std::string::npos);
    EXPECT_NE(text.find("\"note\":null"), std::string::npos);
    EXPECT_NE(text.find("\"key\":null"), std::string::npos);
    EXPECT_EQ(text.rfind("{\"covers\":", 0), 0u);

    // A member the reader does not know is spliced in before the closing brace and is skipped.
    auto back = read_checkpoint_bytes(text.substr(0, text.size() - 1) + ",\"later\":[1]}");
    ASSERT_TRUE(back) << describe(back.error());
    EXPECT_EQ(*back, checkpoint);

    // A song whose master is not among its tracks reads record by record but
    // fails the whole-song check.
    std::string broken = text;
    const std::string master_text = "\"master\":{\"replica\":9,\"sequence\":1}";
    const auto master = broken.find(master_text);
    ASSERT_NE(master, std::string::npos);
    broken.replace(master, master_text.size(), "\"master\":{\"replica\":9,\"sequence\":99}");
    EXPECT_FALSE(read_checkpoint_bytes(broken));
    // Half a text fails at the JSON level rather than in the song check.
    EXPECT_FALSE(read_checkpoint_bytes(text.substr(0, text.size() / 2)));
}

TEST(StoredForms, OperationsNameTheirRecordingsAndPluginStates) {
    const auto hash = [](char digit) { return *units::content_hash_from_hex(std::string(64, digit)); };
    model::ContentRecord audio{model::AudioReferenceRecord{hash('1')}};
    model::ContentRecord notes{model::NoteMap{}};
    model::DeviceRecord with_state;
    with_state.state = hash('2');
    model::DeviceRecord without_state;
    // One device_state field serves both state assignments.
    const command::Field state_field = command::Field::of(command::FieldKind::device_state, {9, 5});

    Transaction transaction = renaming(at(1), "x");
    transaction.operations = {
        o::CreateContent{{9, 3}, audio},
        o::DeleteContent{{9, 4}, notes},
        o::CreateDevice{with_state},
        o::DeleteDevice{without_state},
        o::Assign{state_field, fv::State{hash('3')}, fv::State{std::nullopt}},
        o::Assign{state_field, fv::State{std::nullopt}, fv::State{hash('4')}},
        // A state value on another field names nothing.
        o::Assign{command::Field::song(command::FieldKind::project_name), fv::State{hash('5')}, fv::State{hash('6')}},
    };
    std::set<ContentHash> files;
    add_content_files(transaction, files);
    // The note content, the device without state and the project_name assignment add nothing; each
    // State with a hash on device_state adds that hash, whichever side it is on.
    EXPECT_EQ(files, (std::set<ContentHash>{hash('1'), hash('2'), hash('3'), hash('4')}));
}

}  // namespace
}  // namespace morvalet::versioning
