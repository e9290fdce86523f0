/*
 * Exercises saving and loading of histories against a real on-disk store and two in-memory
 * HistoryStore doubles. StoredHistoryTest opens a store in a fresh temporary directory for each
 * test. MemoryStore keeps every object and the last reference in memory and counts writes, and
 * FullAfter forwards to the real store but fails its Nth write with ENOSPC. The tests cover head
 * bytes and hashes, where segments are cut, incremental saves that write only new objects, and
 * failed saves that leave the reference and previous head intact. They also cover round trips
 * through loading, and how strict and tolerant loads treat missing or damaged objects.
 */
#include "versioning/write_history.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <map>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "storage/test_support.hpp"
#include "versioning/load_history.hpp"
#include "versioning/stored_history_fixture.hpp"
#include "versioning/transaction_json.hpp"
#include "versioning/stored_objects.hpp"

namespace morvalet::versioning {
namespace write_history_test {

using namespace testing;
using store::testing::hex;
namespace fs = std::filesystem;

// Opens a real content store in a fresh temporary directory for each test and removes the
// directory afterwards.
class StoredHistoryTest : public store::testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Stores on a memory file system when there is one: the tests write
        // hundreds of objects, each synced.
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/history-test-XXXXXX"
                                                           : dir("store-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern needs a writable buffer; a null
        // return means no directory was made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        auto opened = store::Store::open(root_);
        ASSERT_TRUE(opened) << store::describe(opened.error());
        // The store can only be opened once the directory exists, so it is held in an optional and
        // built here.
        store_.emplace(std::move(*opened));
    }

    const store::Store& store() const { return *store_; }

    // Prepares and writes with the same record, as successive saves of an open project do. On
    // failure the test is marked failed, and an empty hash lets it carry on.
    ContentHash save(const History& history, StoredObjects& stored) {
        auto head = write_history(prepare_write(history, stored), store(), "project", stored);
        EXPECT_TRUE(head) << describe(head.error());
        return head ? *head : ContentHash{};
    }

    // With `missing` null the load is strict; with a vector it is tolerant and collects the hashes
    // it could not read.
    LoadedParts load(const ContentHash& head, std::vector<ContentHash>* missing = nullptr) {
        auto loaded = load_stored_parts(store(), head, missing);
        EXPECT_TRUE(loaded) << describe(loaded.error());
        return loaded ? std::move(*loaded) : LoadedParts{};
    }

    // Assumes the head file is present.
    std::string head_bytes(const ContentHash& head) { return text_of(*store().read_file(head)); }

    // Deleting the chunk list file leaves the store without that object.
    void remove_file(const ContentHash& hash) { fs::remove(store().chunk_list_path(hash)); }

    void TearDown() override {
        std::error_code ignored;
        // Removal errors are ignored so that teardown cannot fail a test.
        fs::remove_all(root_, ignored);
    }

    std::optional<store::Store> store_;
    fs::path root_;
};

// Keeps objects in memory under the names the store would give them: for
// the tests that only look at what is written, not at the store's files.
class MemoryStore final : public HistoryStore {
public:
    // Names each object by object_hash of its bytes, as the store does. Rewriting the same bytes
    // keeps one entry, while `writes` still counts the write.
    store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) override {
        const std::string text(bytes.begin(), bytes.end());
        const ContentHash hash = object_hash(text);
        objects.insert_or_assign(hash, text);
        ++writes;
        return hash;
    }
    // Keeps only the last set written, as a replaced reference would.
    store::Status write_reference(const store::ReferenceName&, const std::set<ContentHash>& hashes) override {
        reference = hashes;
        return {};
    }
    // at() throws when the hash was never written.
    Head head(const ContentHash& hash) const { return *read_head_bytes(objects.at(hash)); }
    Segment segment(const ContentHash& hash) const { return *read_segment_bytes(objects.at(hash)); }

    std::map<ContentHash, std::string> objects;
    std::set<ContentHash> reference;
    int writes = 0;
};

// Passes writes on to the store until the `fail_at`th, which fails as a full
// disk would.
class FullAfter final : public HistoryStore {
public:
    // With fail_at 0 the counter, raised before comparing, never matches, so the double only
    // counts writes.
    FullAfter(const store::Store& store, int fail_at) : store_(store), fail_at_(fail_at) {}
    // There is no write_all override, so a batch comes through here one object at a time and the
    // failure can land on any single object.
    store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) override {
        if (++writes_ == fail_at_) return base::fail(store::io_error("/full", ENOSPC));
        return store_.write_bytes(bytes);
    }
    // Reference writes share the count, so the failure can also fall on the reference.
    store::Status write_reference(const store::ReferenceName& name, const std::set<ContentHash>& hashes) override {
        if (++writes_ == fail_at_) return base::fail(store::io_error("/full", ENOSPC));
        return store_.write_reference(name, hashes);
    }
    int writes() const { return writes_; }

private:
    const store::Store& store_;
    int fail_at_;
    int writes_ = 0;
};

// A project with no transactions stores the head alone. The expected text fixes the exact field
// order, an empty main and a null checkpoint, and the head's hash must be the hash of those bytes.
TEST_F(StoredHistoryTest, ANewProjectStoresOnlyItsHead) {
    StoredObjects stored;
    const ContentHash head = save(history_of(0), stored);
    std::string expected = "{\"format\":2,\"written_by\":{\"application\":\"Morvalet\",\"version\":\"0.5.1\",\"build\":\"" +
                           WrittenBy::this_build().build +
                           "\",\"system\":\"linux\"},\"creator\":9,\"main\":{},\"idea_events\":[],\"joined_ideas\":[],"
                           "\"version_events\":[],\"segments\":[],\"transactions\":[],\"checkpoint\":null}";
    EXPECT_EQ(head_bytes(head), expected);
    EXPECT_EQ(head, object_hash(expected));
    EXPECT_EQ(reference_lines(store()), std::vector<std::string>{hex(head)});

    // Its first state comes from the creator alone: "Untitled" with a master.
    const LoadedParts loaded = load(head);
    EXPECT_TRUE(loaded.stored.journal.empty());
    EXPECT_EQ(loaded.stored.initial, first_song(9));
    EXPECT_EQ(loaded.stored.initial.name, "Untitled");
}

TEST_F(StoredHistoryTest, TheStoreNamesAnObjectByTheHashOfItsBytes) {
    StoredObjects stored;
    const ContentHash head = save(history_of(3), stored);
    // Checks the head and the first transaction against an independent hash of each file's bytes.
    for (const ContentHash& hash : {head, stored.transactions.begin()->second}) {
        const fs::path scratch = dir("object");
        store::testing::write_file_bytes(scratch, *store().read_file(hash));
        EXPECT_EQ(store::testing::b3sum(scratch), hex(hash));
    }
}

TEST(HistoryWriter, SegmentsHold256HashesAndTheHeadTheRest) {
    const struct {
        std::size_t transactions, segments, in_head;
    } cases[] = {{0, 0, 0}, {255, 0, 255}, {256, 1, 0}, {257, 1, 1}, {512, 2, 0}, {600, 2, 88}};
    for (const auto& c : cases) {
        MemoryStore memory;
        StoredObjects stored;
        auto saved = write_history(prepare_write(history_of(c.transactions), stored), memory, "project", stored);
        ASSERT_TRUE(saved);
        const Head head = memory.head(*saved);
        EXPECT_EQ(head.segments.size(), c.segments) << c.transactions;
        EXPECT_EQ(head.transactions.size(), c.in_head) << c.transactions;

        // The segments' lists and the head's make the journal in stamp order.
        std::vector<ContentHash> journal;
        for (const auto& segment : head.segments) {
            const auto listed = memory.segment(segment).transactions;
            EXPECT_EQ(listed.size(), segment_length);
            journal.insert(journal.end(), listed.begin(), listed.end());
        }
        journal.insert(journal.end(), head.transactions.begin(), head.transactions.end());
        std::vector<ContentHash> expected;
        // The record's map ascends by stamp, so its hashes in order give the journal order.
        for (const auto& [stamp, hash] : stored.transactions) expected.push_back(hash);
        EXPECT_EQ(journal, expected) << c.transactions;
        // The reference holds every transaction, every segment and the head; for example, 600 + 2
        // + 1 = 603. The count leaves no room for content files or a checkpoint in these
        // histories.
        EXPECT_EQ(memory.reference.size(), c.transactions + c.segments + 1);
    }
}

TEST(HistoryWriter, AnOlderTransactionMergedInCutsTheSegmentsAgain) {
    History history = history_of(257);
    MemoryStore memory;
    StoredObjects stored;
    // 257 transactions give one segment and one hash in the head.
    const Head before = memory.head(*write_history(prepare_write(history, stored), memory, "project", stored));

    // A transaction stamped before most of the journal is merged in.
    add(history, renaming(at(10, 4), "From elsewhere"));
    HistorySnapshot snapshot = prepare_write(history, stored);
    // Only the merged transaction is new.
    EXPECT_EQ(snapshot.new_transactions.size(), 1u);
    const Head after = memory.head(*write_history(std::move(snapshot), memory, "project", stored));
    ASSERT_EQ(after.segments.size(), 1u);
    // 258 hashes still give one segment, but its first 256 now include the merged one, so the
    // segment file differs.
    EXPECT_NE(after.segments, before.segments);
    const std::vector<ContentHash> newest{stored.transactions.at(at(1255)), stored.transactions.at(at(1256))};
    // The head keeps the 258 - 256 = 2 newest.
    EXPECT_EQ(after.transactions, newest);
}

TEST(HistoryWriter, ASaveAfterOneEditWritesOnlyTheEditAndTheHead) {
    History history = history_of(600);
    MemoryStore memory;
    StoredObjects stored;
    ASSERT_TRUE(write_history(prepare_write(history, stored), memory, "project", stored));
    // 600 transactions, two segments and the head.
    EXPECT_EQ(memory.writes, 600 + 2 + 1);

    // Stamped after every other transaction, so both segments keep their hashes.
    add(history, renaming(at(9000), "One more"));
    memory.writes = 0;
    auto head = write_history(prepare_write(history, stored), memory, "project", stored);
    ASSERT_TRUE(head);
    // Only the new transaction and the head are written, because both segments are found in
    // stored.segments.
    EXPECT_EQ(memory.writes, 2);
    EXPECT_EQ(memory.head(*head).segments.size(), 2u);
    // 601 transactions, 2 segments and the head.
    EXPECT_EQ(memory.reference.size(), 601u + 2 + 1);
}

TEST(HistoryWriter, AStampWithoutAStoredHashFailsTheSave) {
    MemoryStore memory;
    StoredObjects stored;
    HistorySnapshot snapshot = prepare_write(history_of(3), stored);
    // Dropping the last new transaction leaves a stamp with no hash in either this save or the
    // record.
    snapshot.new_transactions.pop_back();
    auto saved = write_history(std::move(snapshot), memory, "project", stored);
    ASSERT_FALSE(saved);
    EXPECT_EQ(describe(saved.error()), "an object is not what it should be: an edit taken for stored is not known to be");
    // The failure is found before the reference is written.
    EXPECT_TRUE(memory.reference.empty());
}

TEST_F(StoredHistoryTest, SavingTwiceWithoutAnEditGivesTheSameHead) {
    const History history = rich_history();
    StoredObjects stored;
    const ContentHash first = save(history, stored);
    const auto reference = reference_lines(store());

    const HistorySnapshot again = prepare_write(history, stored);
    // A second prepare with the same record finds nothing new, and the checkpoint matches the
    // stored one.
    EXPECT_TRUE(again.new_transactions.empty());
    EXPECT_TRUE(std::holds_alternative<CheckpointToWrite::Stored>(again.checkpoint.value));

    // With fail_at 0 the double only counts.
    FullAfter counting(store(), 0);
    auto second = write_history(again, counting, "project", stored);
    ASSERT_TRUE(second);
    // Same content and same build give the same head bytes, and so the same hash.
    EXPECT_EQ(*second, first);
    EXPECT_EQ(counting.writes(), 2);  // the head and the reference: nothing else was new
    EXPECT_EQ(reference_lines(store()), reference);

    // A checkpoint of another count is written anew.
    History later = history;
    // The covers are the same but the count differs, so prepare_write no longer reuses the stored
    // checkpoint.
    later.stored.checkpoint->transaction_count += 1;
    EXPECT_TRUE(std::holds_alternative<CheckpointToWrite::New>(prepare_write(later, stored).checkpoint.value));
}

TEST_F(StoredHistoryTest, TheReferenceListsEveryFileTheHeadNeedsOnceAscending) {
    History history = rich_history();
    model::DeviceRecord plugin;
    plugin.state = *units::content_hash_from_hex(std::string(64, 'c'));
    Transaction with_files = renaming(at(4000), "Files");
    // The same audio hash is both created and deleted, so it counts once among the content files.
    with_files.operations.push_back(o::CreateContent{{9, 50}, {model::AudioReferenceRecord{*units::content_hash_from_hex(std::string(64, 'b'))}}});
    with_files.operations.push_back(o::DeleteContent{{9, 51}, {model::AudioReferenceRecord{*units::content_hash_from_hex(std::string(64, 'b'))}}});
    // A device-state assignment names the plugin state as a second content file.
    with_files.operations.push_back(o::Assign{command::Field::of(command::FieldKind::device_state, {9, 60}),
                                              fv::State{std::nullopt}, fv::State{plugin.state}});
    add(history, with_files);

    StoredObjects stored;
    const ContentHash head = save(history, stored);
    // The listing read back from the store must match the reference line for line, both ascending.
    const auto files = files_of_stored_history(store(), head);
    ASSERT_TRUE(files) << describe(files.error());
    std::vector<std::string> expected;
    for (const auto& hash : *files) expected.push_back(hex(hash));
    EXPECT_EQ(reference_lines(store()), expected);
    EXPECT_EQ(files->size(), stored.transactions.size() + 2 /*content files*/ + 1 /*checkpoint*/ + 1 /*head*/);
    EXPECT_TRUE(files->contains(plugin.state.value()));

    LoadedParts loaded = load(head);
    History reloaded;
    reloaded.stored = std::move(loaded.stored);
    // The content files derived from the reloaded journal match what the record learnt while
    // saving.
    EXPECT_EQ(content_files_of_history(reloaded), stored.content_files);
    EXPECT_EQ(stored.content_files.size(), 2u);

    // A lost checkpoint is left out of the list; a lost transaction fails it.
    remove_file(*read_head_bytes(head_bytes(head))->checkpoint);
    const auto without = files_of_stored_history(store(), head);
    ASSERT_TRUE(without);
    // Only the checkpoint drops out.
    EXPECT_EQ(without->size(), files->size() - 1);
    remove_file(stored.transactions.begin()->second);
    const auto failed = files_of_stored_history(store(), head);
    ASSERT_FALSE(failed);
    // The listing fails, and its message reports an object that is not in the store.
    EXPECT_NE(describe(failed.error()).find("is not in the store"), std::string::npos) << describe(failed.error());
}

TEST_F(StoredHistoryTest, ARichHistoryComesBackEqual) {
    const History history = rich_history();
    StoredObjects stored;
    const ContentHash head = save(history, stored);
    const LoadedParts loaded = load(head);
    // Each transaction is compared by its JSON, stamp by stamp.
    EXPECT_EQ(loaded.stored.journal.size(), history.stored.journal.size());
    for (const auto& [stamp, transaction] : history.stored.journal) {
        ASSERT_TRUE(loaded.stored.journal.contains(stamp));
        std::string a, b;
        ASSERT_TRUE(write_json(transaction, a));
        ASSERT_TRUE(write_json(loaded.stored.journal.at(stamp), b));
        EXPECT_EQ(a, b);
    }
    EXPECT_EQ(loaded.stored.checkpoint, history.stored.checkpoint);
    EXPECT_EQ(loaded.stored.creator, 9u);
    EXPECT_EQ(loaded.head.main, history.main.covers);
    ASSERT_EQ(loaded.head.idea_events.size(), 2u);
    EXPECT_EQ(loaded.head.idea_events[0], history.idea_events.begin()->second);
    EXPECT_EQ(loaded.head.joined_ideas, (std::vector<JoinedIdea>{{IdeaId{77}, 78}}));
    ASSERT_EQ(loaded.head.version_events.size(), 1u);
    EXPECT_EQ(loaded.head.version_events[0], history.version_events.begin()->second);

    // Writing the loaded history back gives the very same head.
    History reloaded = history;
    reloaded.stored = loaded.stored;
    // Writing every object anew from the loaded record still gives the same head, since objects
    // are named by their bytes.
    EXPECT_EQ(*write_whole_history(reloaded, store(), "project"), head);
}

TEST_F(StoredHistoryTest, ALoadedHistoryHasTheLinesItWasSavedWith) {
    StoredObjects stored;
    const ContentHash head = save(rich_history(), stored);
    // Loads the full history, with ideas and the main line, not just the stored parts.
    auto first = load_history(store(), head, 9);
    ASSERT_TRUE(first) << describe(first.error());
    auto again_head = write_whole_history(*first, store(), "project");
    ASSERT_TRUE(again_head);
    // A loaded history written back keeps the head's hash.
    EXPECT_EQ(*again_head, head);
    auto second = load_history(store(), *again_head, 9);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->main.covers, first->main.covers);
    EXPECT_EQ(second->main.session.state, first->main.session.state);
    EXPECT_EQ(second->main.session.state.name, "Checkpointed");  // the checkpoint served
    EXPECT_EQ(second->idea_events, first->idea_events);
    EXPECT_EQ(second->version_events, first->version_events);
    EXPECT_EQ(second->joined_ideas, first->joined_ideas);
    ASSERT_EQ(second->ideas.size(), first->ideas.size());
    for (const auto& [idea, line] : first->ideas) {
        ASSERT_TRUE(second->ideas.contains(idea));
        EXPECT_EQ(second->ideas.at(idea).name, line.name);
        EXPECT_EQ(second->ideas.at(idea).covers, line.covers);
    }

    // Without its checkpoint the song is replayed from the whole journal.
    remove_file(*read_head_bytes(head_bytes(head))->checkpoint);
    auto replayed = load_history(store(), head, 9);
    ASSERT_TRUE(replayed);
    // Replaying the whole journal gives a different name from the checkpointed state, which shows
    // the checkpoint was not used.
    EXPECT_EQ(replayed->main.session.state.name, "From the laptop");
}

TEST_F(StoredHistoryTest, AFailedSaveLeavesThePreviousOneLoadable) {
    History history = rich_history();
    StoredObjects first_stored;
    // The first save stores six transactions and a checkpoint.
    const ContentHash previous = save(history, first_stored);
    const auto previous_reference = reference_lines(store());

    add(history, renaming(at(5000), "More"));
    add(history, renaming(at(5001), "Still more"));
    // A checkpoint with another count, so prepare_write marks it New.
    history.stored.checkpoint = checkpoint_of(history, "Later");

    // Two transactions, the checkpoint, the head, then the reference.
    const int writes = 5;
    // The save is made to fail at each of its five writes in turn.
    for (int fail_at = 1; fail_at <= writes; ++fail_at) {
        // Each round starts from the first save's record, so no round sees another's progress.
        StoredObjects stored = first_stored;
        FullAfter full(store(), fail_at);
        auto saved = write_history(prepare_write(history, stored), full, "project", stored);
        ASSERT_FALSE(saved) << fail_at;
        // Nothing is written after the failing write.
        EXPECT_EQ(full.writes(), fail_at);
        EXPECT_NE(describe(saved.error()).find("/full"), std::string::npos) << describe(saved.error());
        // Wherever the failure falls, the reference and the previous head stay as they were.
        EXPECT_EQ(reference_lines(store()), previous_reference) << fail_at;
        EXPECT_EQ(load(previous).stored.journal.size(), 6u) << fail_at;
        // What was stored before the failure is known to be stored; the
        // checkpoint only once it is.
        EXPECT_EQ(stored.transactions.size(), 6u + std::min(fail_at - 1, 2)) << fail_at;
        // At 1 nothing new is stored (6 entries); at 2 one transaction is (7); at 3 both are (8),
        // but the checkpoint fails, so the recorded count stays 6. At 4 the head fails after the
        // checkpoint is stored, giving 8; at 5 only the reference fails.
        EXPECT_EQ(stored.checkpoint->transaction_count, fail_at > 3 ? 8u : 6u) << fail_at;
    }
    // A fresh record after the failure writes everything again and succeeds.
    StoredObjects fresh;
    // A new record starts empty, so the whole history is written again.
    const ContentHash head = save(history, fresh);
    EXPECT_EQ(load(head).stored.journal.size(), 8u);
}

TEST_F(StoredHistoryTest, AWriterRefusesANameTheStoreCannotTake) {
    StoredObjects stored;
    FullAfter counting(store(), 0);
    // A name that climbs to a parent directory is refused when the reference name is made.
    auto saved = write_history(prepare_write(history_of(2), stored), counting, "../project", stored);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(std::holds_alternative<HistoryError::Store>(saved.error().value));
    // Refused before any object is written.
    EXPECT_EQ(counting.writes(), 0);
}

TEST_F(StoredHistoryTest, ACheckpointThatCannotServeIsDroppedAndLoadingGoesOn) {
    const History history = rich_history();
    StoredObjects stored;
    const ContentHash head = save(history, stored);
    Head as_stored = *read_head_bytes(head_bytes(head));

    // Stores the given bytes as a checkpoint object, then a copy of the head naming it, and
    // returns that head's hash.
    const auto with_checkpoint_bytes = [&](const std::string& bytes) {
        Head changed = as_stored;
        changed.checkpoint = *store().write_bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        std::string text;
        write_json(changed, text);
        return *store().write_bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    };
    std::string checkpoint_text = text_of(*store().read_file(*as_stored.checkpoint));
    std::string broken_master = checkpoint_text;
    // Changes the master's sequence number inside the checkpoint text.
    broken_master.replace(broken_master.find("\"master\":{\"replica\":9,\"sequence\":1}"), 36,
                          "\"master\":{\"replica\":9,\"sequence\":77}");
    // Three kinds of damage: the last three bytes cut off, a changed master, and extra text after
    // the object.
    for (const ContentHash& damaged :
         {with_checkpoint_bytes(checkpoint_text.substr(0, checkpoint_text.size() - 3)),
          with_checkpoint_bytes(broken_master), with_checkpoint_bytes(checkpoint_text + "{}")}) {
        const LoadedParts loaded = load(damaged);
        EXPECT_FALSE(loaded.stored.checkpoint);
        // Loading falls back to the full journal of six rather than failing.
        EXPECT_EQ(loaded.stored.journal.size(), 6u);
    }
    remove_file(*as_stored.checkpoint);
    // A missing checkpoint file is dropped in the same way.
    EXPECT_FALSE(load(head).stored.checkpoint);
}

TEST_F(StoredHistoryTest, ATolerantLoadListsWhatItCannotReadAndDropsTheCheckpoint) {
    const History history = rich_history();
    StoredObjects stored;
    const ContentHash head = save(history, stored);
    const ContentHash lost = stored.transactions.at(at(1002));
    // One transaction's file is deleted.
    remove_file(lost);

    auto strict = load_stored_parts(store(), head);
    ASSERT_FALSE(strict);
    // A strict load fails on it with a store error.
    EXPECT_TRUE(std::holds_alternative<HistoryError::Store>(strict.error().value));

    std::vector<ContentHash> missing;
    const LoadedParts loaded = load(head, &missing);
    // The tolerant load names exactly that file.
    EXPECT_EQ(missing, std::vector<ContentHash>{lost});
    EXPECT_EQ(loaded.stored.journal.size(), 5u);
    EXPECT_FALSE(loaded.stored.journal.contains(at(1002)));
    // With a transaction missing, the checkpoint is dropped as well.
    EXPECT_FALSE(loaded.stored.checkpoint);
}

// Objects are read in parallel batches; what a load gives must be what
// reading them one at a time in journal order gives, with damage anywhere,
// including the last and first object of two batches.
TEST_F(StoredHistoryTest, ALongJournalLoadsAsReadingOneObjectAtATimeWould) {
    const History history = history_of(1200);
    StoredObjects stored;
    const ContentHash head_hash = save(history, stored);
    const Head head = *read_head(store(), head_hash);
    ASSERT_EQ(head.transactions.size(), 1200u);

    remove_file(head.transactions[1023]);
    remove_file(head.transactions[1024]);
    const ContentHash changed = head.transactions[1100];
    {
        // Same length, other bytes: the chunk's hash no longer matches.
        const fs::path chunk = store().chunk_path(changed);
        std::string bytes = text_of(*store().read_file(changed));
        // Flipping the lowest bit of the middle byte keeps the length but changes the content.
        bytes[bytes.size() / 2] ^= 1;
        // The chunk is opened for rewriting, so owner write permission is added first.
        fs::permissions(chunk, fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(chunk, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::vector<ContentHash> expected_missing;
    std::optional<HistoryError> first_error;
    std::size_t readable = 0;
    // The expected result: read each transaction alone, in head order, noting failures and the
    // first error.
    for (const ContentHash& hash : head.transactions) {
        auto one = read_transaction(store(), hash);
        if (one) {
            ++readable;
            continue;
        }
        if (!first_error) first_error = one.error();
        expected_missing.push_back(hash);
    }
    // Two files were removed and one was altered.
    ASSERT_EQ(expected_missing.size(), 3u);

    auto strict = load_stored_parts(store(), head_hash);
    ASSERT_FALSE(strict);
    // The strict load must report the same first error as the one-at-a-time pass.
    EXPECT_EQ(describe(strict.error()), describe(*first_error));

    std::vector<ContentHash> missing;
    const LoadedParts loaded = load(head_hash, &missing);
    // Missing hashes come in head order, as in the one-at-a-time pass.
    EXPECT_EQ(missing, expected_missing);
    EXPECT_EQ(loaded.stored.journal.size(), readable);
    // Every transaction that loaded equals the saved one by its JSON.
    for (const auto& [stamp, transaction] : loaded.stored.journal) {
        std::string read, saved;
        ASSERT_TRUE(write_json(transaction, read));
        ASSERT_TRUE(write_json(history.stored.journal.at(stamp), saved));
        EXPECT_EQ(read, saved);
    }
}

TEST_F(StoredHistoryTest, AHashListedTwiceLoadsOneTransaction) {
    StoredObjects stored;
    Head head = *read_head_bytes(head_bytes(save(history_of(2), stored)));
    // The head now lists the first transaction twice.
    head.transactions.push_back(head.transactions.front());
    std::string text;
    write_json(head, text);
    const ContentHash doubled = *store().write_bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // Still two transactions, not three.
    EXPECT_EQ(load(doubled).stored.journal.size(), 2u);
}

TEST_F(StoredHistoryTest, LoadingFailsAsAValueOnAMissingOrNewerHead) {
    // A hash of bytes that were never written, so there is no head to read.
    auto absent = load_stored_parts(store(), object_hash("nothing"));
    ASSERT_FALSE(absent);
    EXPECT_TRUE(std::holds_alternative<HistoryError::Store>(absent.error().value));

    // A head that claims a newer format; its segments field is not even a list.
    const std::string newer = R"({"format":3,"segments":"not read"})";
    const ContentHash newer_head = *store().write_bytes({reinterpret_cast<const std::uint8_t*>(newer.data()), newer.size()});
    auto refused = load_stored_parts(store(), newer_head);
    ASSERT_FALSE(refused);
    // Refused on the format, before the malformed segments are read.
    EXPECT_EQ(describe(refused.error()), "made with a newer Morvalet, in format 3 where this one knows up to 2");
}

}  // namespace
}  // namespace morvalet::versioning
