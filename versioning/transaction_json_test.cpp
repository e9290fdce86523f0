/*
 * Tests stored transactions and the small values inside them. They pin the exact bytes of a
 * written transaction and the error text of each refused form. They check how stamps and covers
 * read and write, and that a write whose text would not read back leaves `out` as it was. They
 * also cover writer descriptions and content hash lists, and check that a session's transactions,
 * written and read back, replay to the same song.
 */
#include "versioning/transaction_json.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "session/session_fixture.hpp"
#include "versioning/read_outcome.hpp"
#include "versioning/small_values.hpp"
#include "versioning/stamp_json.hpp"
#include "versioning/written_by.hpp"

namespace morvalet::versioning {
namespace transaction_json_test {

using namespace testing;
using command::Field;
using command::FieldKind;
using commands::Covers;
using commands::Timestamp;
using session::Transaction;
namespace fv = command::field_value;
namespace op = command::operation;
namespace edit = command::edit;

// Returns the error's description after "failed: " instead of throwing it away, so an equality
// check against expected text shows why a write failed.
std::string written_transaction(const Transaction& transaction) {
    std::string out;
    auto done = write_json(transaction, out);
    if (!done) return "failed: " + describe(done.error());
    return out;
}

// A set_tempo edit from 120 to 128 BPM that has seen one stamp from replica 1 and undoes nothing.
// Its values match tempo_change_text below.
Transaction tempo_edit() {
    Transaction t;
    t.id = {1700000000000, 0, 1};
    t.kind = command::EditKind::set_tempo;
    t.operations.push_back(op::Assign{Field::song(FieldKind::tempo), fv::Tempo{120}, fv::Tempo{128}});
    commands::raise_covers(t.seen, {1699999999000, 0, 1});
    return t;
}

// Member order is id, kind, operations, seen, undoes. Tempos carry ".0", covers are keyed by the
// replica number as a string, and undoes is written as null.
const std::string tempo_change_text =
    R"({"id":{"physical":1700000000000,"logical":0,"replica":1},"kind":"set-tempo",)"
    R"("operations":[{"assign":{"field":"tempo","from":{"tempo":120.0},"to":{"tempo":128.0}}}],)"
    R"("seen":{"1":{"physical":1699999999000,"logical":0,"replica":1}},"undoes":null})";

const std::string stamp_text = R"({"physical":5,"logical":0,"replica":2})";

// Gives id, kind, operations and seen but no "undoes", so each case adds a leading comma and its
// own members.
std::string transaction_with(std::string_view members) {
    return "{\"id\":" + stamp_text + R"(,"kind":"mute","operations":[],"seen":{})" + std::string(members) + "}";
}

TEST(TransactionJson, TheTempoChangeIsWrittenExactlyAndReadsBack) {
    EXPECT_EQ(written_transaction(tempo_edit()), tempo_change_text);
    const auto read = read_ok<Transaction>(tempo_change_text);
    EXPECT_EQ(read.id, tempo_edit().id);
    EXPECT_EQ(read.seen, tempo_edit().seen);
    EXPECT_EQ(read.undoes, std::nullopt);
    // Writing the read value again must give identical bytes, not just an equal value.
    EXPECT_EQ(written_transaction(read), tempo_change_text);

    Transaction undo = tempo_edit();
    undo.operations.clear();
    // The largest u32 logical and u64 replica check that integers too large for a double to hold
    // exactly keep every digit.
    undo.undoes = Timestamp{1699999999000, 4294967295u, 18446744073709551615u};
    const std::string text = written_transaction(undo);
    EXPECT_THAT(text, ::testing::HasSubstr(R"("operations":[])"));
    EXPECT_THAT(text, ::testing::EndsWith(R"("undoes":{"physical":1699999999000,"logical":4294967295,"replica":18446744073709551615}})"));
    EXPECT_EQ(read_ok<Transaction>(text).undoes, undo.undoes);
}

TEST(TransactionJson, ReaderForms) {
    // Builds the expected message for "pastes" from the same kind names, in enum order, that
    // kind_name gives.
    std::vector<std::string_view> kind_names;
    for (std::size_t i = 0; i < command::edit_kind_count; ++i)
        kind_names.push_back(command::kind_name(static_cast<command::EditKind>(i)));
    const std::string unknown_kind = json::unknown_variant_text("pastes", kind_names);
    // In the object form "undoes" may be null or absent, but a four-element array fails. An extra
    // member fails with the five names listed, a repeated kind fails as a duplicate, and an empty
    // object among the operations fails as "expected value".
    const Case cases[] = {
        {outcome<Transaction>, transaction_with(R"(,"undoes":null)"), "ok"},
        {outcome<Transaction>, transaction_with(""), "ok"},
        {outcome<Transaction>, transaction_with(R"(,"undoes":null,"extra":1)"),
         "unknown field `extra`, expected one of `id`, `kind`, `operations`, `seen`, `undoes`"},
        {outcome<Transaction>, transaction_with(R"(,"kind":"mute")"), "duplicate field `kind`"},
        {outcome<Transaction>, "[" + stamp_text + R"(,"mute",[],{},null])", "ok"},
        {outcome<Transaction>, "[" + stamp_text + R"(,"mute",[],{}])",
         "invalid length 4, expected struct Transaction with 5 elements"},
        {outcome<Transaction>, R"({"kind":"mute","operations":[],"seen":{}})", "missing field `id`"},
        {outcome<Transaction>, "{\"id\":" + stamp_text + R"(,"kind":"paste","operations":[{}],"seen":{}})",
         "expected value"},
        {outcome<Transaction>, "{\"id\":" + stamp_text + R"(,"kind":"pastes","operations":[],"seen":{}})",
         unknown_kind},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;

    // A kind also reads from an object whose one member names it with a null value. The cast pins
    // the enum number it reads as.
    const auto muted = read_ok<Transaction>("{\"id\":" + stamp_text + R"(,"kind":{"mute":null},"operations":[],"seen":{}})");
    EXPECT_EQ(static_cast<int>(muted.kind), 16);
    const std::string restoring =
        "{\"id\":" + stamp_text + R"(,"kind":"restore-earlier-value","operations":[],"seen":{}})";
    EXPECT_EQ(read_ok<Transaction>(restoring).kind, command::EditKind::restore_earlier_value);
}

TEST(TransactionJson, StampsAndCovers) {
    // A stamp reads from a three-element array, or from an object in any member order with unknown
    // members skipped. logical must fit u32, so 4294967296 (2^32) fails. physical must not be
    // negative, and a fraction fails as floating point. Covers must be a map keyed by quoted
    // replica numbers that fit u64, so "x", "-1" and 2^64 all fail.
    const Case cases[] = {
        {outcome<Timestamp>, "[5,0,2]", "ok"},
        {outcome<Timestamp>, "[5,0]", "invalid length 2, expected struct Timestamp with 3 elements"},
        {outcome<Timestamp>, "[5,0,2,1]", "trailing characters"},
        {outcome<Timestamp>, R"({"physical":5,"logical":4294967296,"replica":2})",
         "invalid value: integer `4294967296`, expected u32"},
        {outcome<Timestamp>, R"({"physical":-5,"logical":0,"replica":2})",
         "invalid value: integer `-5`, expected u64"},
        {outcome<Timestamp>, R"({"physical":5,"logical":0.5,"replica":2})",
         "invalid type: floating point `0.5`, expected u32"},
        {outcome<Timestamp>, R"({"replica":2,"physical":5,"logical":0,"note":"x"})", "ok"},
        {outcome<Timestamp>, R"({"physical":5,"replica":2})", "missing field `logical`"},
        {outcome<Covers>, "{}", "ok"},
        {outcome<Covers>, R"({"x":[1,0,1]})", "invalid value: string \"x\", expected a replica number in quotes"},
        {outcome<Covers>, R"({"-1":[1,0,1]})", "invalid value: string \"-1\", expected a replica number in quotes"},
        {outcome<Covers>, R"({"18446744073709551616":[1,0,1]})",
         "invalid value: string \"18446744073709551616\", expected a replica number in quotes"},
        {outcome<Covers>, "[]", "invalid type: sequence, expected a map"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;

    EXPECT_EQ(read_ok<Timestamp>("[5,0,2]"), read_ok<Timestamp>(stamp_text));
    // Stored in any order, written back by ascending replica number; a
    // replica given twice keeps the later stamp.
    const auto covers = read_ok<Covers>(R"({"10":[9,0,10],"9":[8,0,9],"2":[1,0,2],"2":[3,0,2]})");
    std::string covers_text;
    write_json(covers, covers_text);
    EXPECT_EQ(covers_text, R"({"2":{"physical":3,"logical":0,"replica":2},)"
                               R"("9":{"physical":8,"logical":0,"replica":9},)"
                               R"("10":{"physical":9,"logical":0,"replica":10}})");
}

// A value the reader refuses is never stored: the whole transaction would be
// unreadable, and with it the history.
TEST(TransactionJson, ANumberThatIsNotFiniteFailsTheWriteInsteadOfStoringNull) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const model::ObjectId track{1, 3};
    // Each operation puts a non-finite number where the reader needs one: a NaN volume, a negative
    // NaN pan, an infinite tempo, a gain of minus infinity, and below a created track whose mixer
    // volume is NaN.
    const command::Operation unreadable[] = {
        op::Assign{Field::of(FieldKind::track_volume, track), fv::Volume{0}, fv::Volume{nan}},
        op::Assign{Field::of(FieldKind::track_pan, track), fv::Pan{-nan}, fv::Pan{0}},
        op::Assign{Field::song(FieldKind::tempo), fv::Tempo{120}, fv::Tempo{infinity}},
        op::Assign{Field::of(FieldKind::audio_gain, track), fv::Level{0}, fv::Level{-static_cast<float>(infinity)}},
        op::CreateTrack{session::testing::track(track, {1, 1}, 0x80, "A")},
    };
    std::get<op::CreateTrack>(const_cast<command::Operation&>(unreadable[4])).track.mixer.volume = nan;
    for (const auto& operation : unreadable) {
        Transaction t = tempo_edit();
        t.operations = {operation};
        // Starting `out` with "[" lets the test see that a failed write leaves earlier content
        // exactly as it was.
        std::string out = "[";
        auto done = write_json(t, out);
        ASSERT_FALSE(done);
        EXPECT_EQ(out, "[");
        // Every failure names the transaction's id and the reader's refusal of null.
        EXPECT_THAT(describe(done.error()),
                    ::testing::StartsWith("an object is not what it should be: the transaction Timestamp { physical: "
                               "1700000000000, logical: 0, replica: 1 } would not read back: invalid type: null"));
    }

    // An own tempo that is not a number reads back as none, which the reader
    // accepts.
    Transaction t = tempo_edit();
    t.operations = {op::Assign{Field::of(FieldKind::audio_tempo, {1, 8}), fv::OwnTempo{}, fv::OwnTempo{std::nan("")}}};
    // This write passes its read-back check, so the text comes back rather than "failed: ...".
    EXPECT_THAT(written_transaction(t), ::testing::HasSubstr(R"("to":{"own-tempo":null})"));
}

TEST(TransactionJson, WriterDescriptions) {
    // Describes the running build. The build id must be 12 lowercase hex digits.
    const auto mine = WrittenBy::this_build();
    EXPECT_EQ(mine.application, "Morvalet");
    EXPECT_EQ(mine.version, "0.5.1");
    EXPECT_EQ(mine.system, "linux");
    EXPECT_THAT(mine.build, ::testing::MatchesRegex("[0-9a-f]{12}"));

    std::string text;
    // Fields are written exactly as given, with spaces and empty strings kept, and read back
    // equal.
    write_json(WrittenBy{" M ", "0.9.0", "abc", ""}, text);
    EXPECT_EQ(text, R"({"application":" M ","version":"0.9.0","build":"abc","system":""})");
    EXPECT_EQ(json::read_document(text, read_written_by), (WrittenBy{" M ", "0.9.0", "abc", ""}));

    // The optional reader accepts null where the plain one refuses it. The unknown "os" is
    // skipped, and the array form needs all four elements.
    EXPECT_EQ(outcome_of("null", read_optional_written_by), "ok");
    EXPECT_EQ(outcome_of("null", read_written_by), "invalid type: null, expected struct WrittenBy");
    EXPECT_EQ(outcome_of(R"({"application":"M","version":"1","build":"b","system":"s","os":7})", read_written_by),
              "ok");
    EXPECT_EQ(outcome_of(R"(["M","1","b"])", read_written_by),
              "invalid length 3, expected struct WrittenBy with 4 elements");
    EXPECT_EQ(outcome_of("null", read_optional_stamp), "ok");
}

TEST(TransactionJson, ContentHashListsKeepTheirOrder) {
    // Each hash has one byte set, at opposite ends, so the text shows byte 0 first and byte 31
    // last, with two hex digits per byte.
    std::vector<model::ContentHash> hashes(2);
    hashes[0].bytes[0] = 0xf0;
    hashes[1].bytes[31] = 0x0a;
    std::string text;
    write_content_hashes(hashes, text);
    // 32 bytes give 64 digits: "f0" and 62 zeros, then 62 zeros and "0a". The list keeps its
    // order.
    EXPECT_EQ(text, "[\"f0" + std::string(62, '0') + "\",\"" + std::string(62, '0') + "0a\"]");
    EXPECT_EQ(json::read_document(text, read_content_hashes), hashes);

    const std::string rule = "a content hash is 64 lowercase hexadecimal digits";
    // 63 digits, 65 digits and one uppercase digit all fail the same rule. 64 lowercase digits
    // read, and so does an empty list.
    for (const std::string& element : {std::string(63, 'a'), std::string(65, 'a'), "A" + std::string(63, 'a')})
        EXPECT_EQ(outcome_of("[\"" + element + "\"]", read_content_hashes), rule) << element;
    EXPECT_EQ(outcome_of("[\"" + std::string(64, 'a') + "\"]", read_content_hashes), "ok");
    EXPECT_EQ(outcome_of("[]", read_content_hashes), "ok");
}

// What a session records, stored and read back, replays into the same song.
TEST(TransactionJson, ASessionsTransactionsReplayFromTheirJsonToTheSameSong) {
    using namespace session::testing;
    // The song fixture's names, spelt out: this folder's own history fixture
    // has a `group`, `send` and `reverb` of its own.
    using command::testing::beats, command::testing::clip_b, command::testing::group,
        command::testing::reverb, command::testing::send, command::testing::tempo_change,
        command::testing::track_a, command::testing::track_b, command::testing::track_e;
    auto session = fresh_session();
    // The state before any edit is kept, so replay starts from the same song the session started
    // from.
    const model::ProjectRecord start = session.state;
    // Thirteen edits touch the project name, tempo, key, markers, tempo changes, tracks, mixer,
    // sends, devices and clips.
    const command::EditCommand edits[] = {
        edit::RenameProject{"  Night drive "},
        edit::SetTempo{97.5},
        edit::SetKey{units::KeyRecord{9, units::KeyMode::minor}},
        edit::AddMarker{beats(2), "Chorus"},
        edit::SetTempoChange{tempo_change, 140},
        edit::AddTrack{group, Placement::first(), "Keys", std::nullopt},
        edit::MoveTrack{track_b, group, Placement::first()},
        edit::SetVolume{track_a, -3},
        edit::SetPan{track_a, 0.25F},
        edit::SetSendLevel{send, -9},
        edit::RemoveDevice{reverb},
        edit::DeleteClip{{clip_b}},
        edit::DeleteTrack{{track_e}},
    };
    // Each recording gets a later time, starting at 1000.
    std::uint64_t now = 1000;
    for (const auto& edit : edits) {
        auto recorded = apply_command(session, edit, now++);
        // Both the call and the recording must succeed. The failure message names the edit's kind.
        ASSERT_TRUE(recorded && *recorded) << kind_name(command::kind_of(edit));
    }
    // Two undos and a redo each record a transaction, so 13 edits give 16 transactions.
    ASSERT_TRUE(undo(session, now++));
    ASSERT_TRUE(undo(session, now++));
    ASSERT_TRUE(redo(session, now++));

    // Only the operations read back from JSON are replayed, in transaction order, never the
    // session's own objects.
    model::ProjectRecord replayed = start;
    for (const Transaction& transaction : session.transactions) {
        const std::string text = written_transaction(transaction);
        auto read = json::read_document(text, [](json::Reader& reader) { return read_transaction(reader); });
        ASSERT_TRUE(read) << json::describe(read.error()) << "\n" << text;
        EXPECT_EQ(read->id, transaction.id);
        EXPECT_EQ(read->kind, transaction.kind);
        EXPECT_EQ(read->seen, transaction.seen);
        EXPECT_EQ(read->undoes, transaction.undoes);
        ASSERT_EQ(read->operations.size(), transaction.operations.size());
        for (const auto& operation : read->operations) ASSERT_TRUE(command::apply_operation(replayed, operation));
    }
    EXPECT_EQ(session.transactions.size(), std::size(edits) + 3);
    EXPECT_EQ(replayed, session.state);
    // The rename was given as "  Night drive " but replays as "Night drive", so the trimmed name
    // is what was recorded.
    EXPECT_EQ(replayed.name, "Night drive");
}

}  // namespace
}  // namespace morvalet::versioning
