// Loading reads the journal's objects many at a time; what it gives must be
// what reading them one at a time in journal order gives, damage included.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/project.hpp"
#include "platform/blake3/blake3.hpp"
#include "storage/test_support.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/checkpoint.hpp"
#include "versioning/stored_history_fixture.hpp"
#include "versioning/load_history.hpp"
#include "versioning/stored_objects.hpp"
#include "versioning/transaction_json.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::versioning {
namespace batched_load_test {

namespace fs = std::filesystem;

// Lays each object into the store's folders by hand, as a one-chunk file:
// the store's own writer syncs every file, which makes thousands slow on a
// disk.
class LaidByHand final : public HistoryStore {
public:
    // Holds a reference, so the store must outlive this writer.
    explicit LaidByHand(const store::Store& store) : store_(store) {}
    // The file hash is the blake3 of the whole input, and the single chunk carries that same hash
    // and size; empty input lays a chunk list with no chunks and no chunk file.
    store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) override {
        ContentHash file;
        file.bytes = blake3::hash(bytes);
        // The chunk list starts with no chunks and gets one only when there are bytes.
        store::ChunkList listed{file, bytes.size(), {}};
        if (!bytes.empty()) {
            listed.chunks.push_back({file, bytes.size()});
            // Parent folders are made first because the direct file write does not make them.
            fs::create_directories(store_.chunk_path(file).parent_path());
            store::testing::write_file_bytes(store_.chunk_path(file), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        fs::create_directories(store_.chunk_list_path(file).parent_path());
        store::testing::write_file_bytes(store_.chunk_list_path(file), store::format_chunk_list(listed));
        return file;
    }
    // References are few, so they go through the store's own writer.
    store::Status write_reference(const store::ReferenceName& name, const std::set<ContentHash>& hashes) override {
        return store_.write_reference(name, hashes);
    }

private:
    const store::Store& store_;
};

// Three computers renaming the song (made by computer 9), each having seen
// the others' work only now and then, so renames made apart leave
// divergences; an idea and a named version besides, and a checkpoint some
// way before the end.
History random_history(std::size_t count, std::uint32_t seed) {
    using testing::at;
    // The seeded engine makes each seed give the same history every run.
    std::mt19937 random(seed);
    History history;
    history.replica = 9;
    history.stored.creator = 9;
    history.stored.initial = testing::first_song();
    const std::uint64_t replicas[] = {9, 4, 5};
    // What each computer has heard of starts empty; about one step in eight it is brought up to
    // the whole main line.
    std::map<std::uint64_t, Covers> seen;
    const std::string names[] = {"Verse", "Chorus", "Bridge", "Outro"};
    std::uint64_t now = 1000;
    Covers checkpointed;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t replica = replicas[random() % 3];
        if (random() % 8 == 0) seen[replica] = history.main.covers;
        // The clock rises by 1 to 3 each step, so every transaction's stamp is later than all
        // before it.
        now += 1 + random() % 3;
        Transaction transaction = testing::renaming(at(now, replica), names[random() % 4]);
        // `seen` is set before raising, so a transaction records only what its writer had before
        // it; raising afterwards lets the writer's next transaction see its own earlier one.
        transaction.seen = seen[replica];
        commands::raise_covers(seen[replica], transaction.id);
        add_to_journal(history.stored, transaction);
        commands::raise_covers(history.main.covers, transaction.id);
        // The checkpoint covers all but the last 300: with 1100 it is taken after index 800, that
        // is 801 transactions. Fewer than 300 leaves it empty.
        if (i + 300 == count) checkpointed = history.main.covers;
    }
    // Made from the full journal but limited to the earlier covers, so later transactions sit
    // outside it.
    history.stored.checkpoint = make_checkpoint(history.stored, checkpointed);
    // The idea and version events are stamped just past the last transaction and both refer to the
    // checkpointed covers.
    history.idea_events.emplace(at(now + 1), IdeaEvent{IdeaId{77}, at(now + 1),
                                                        idea_change::Started{"Verse idea", checkpointed}});
    history.joined_ideas.emplace(IdeaId{77}, 78);
    history.version_events.emplace(at(now + 2),
                                   VersionEvent{VersionId{at(now + 2)}, at(now + 2),
                                                version_change::Named{"Mix 1", checkpointed}});
    return history;
}

// The load as reading one object after another gives it.
base::Result<History, HistoryError> load_one_at_a_time(const store::Store& store, const ContentHash& head_hash,
                                                       std::vector<ContentHash>* missing) {
    // Any store error becomes a HistoryError::Store, with the bytes taken as text.
    const auto read = [&](const ContentHash& hash) -> base::Result<std::string, HistoryError> {
        auto bytes = store.read_file(hash);
        if (!bytes) return base::fail(HistoryError{HistoryError::Store{bytes.error()}});
        return std::string(bytes->begin(), bytes->end());
    };
    // Head and segments are read before any transaction and are never subject to `missing`, so
    // damage there is not tolerated.
    Head head = MORVALET_TRY(read_head_bytes(MORVALET_TRY(read(head_hash))));
    // Journal order is each segment's transactions in head order, then the head's own transactions
    // last.
    std::vector<ContentHash> journal;
    for (const ContentHash& segment : head.segments) {
        const Segment listed = MORVALET_TRY(read_segment_bytes(MORVALET_TRY(read(segment))));
        journal.insert(journal.end(), listed.transactions.begin(), listed.transactions.end());
    }
    journal.insert(journal.end(), head.transactions.begin(), head.transactions.end());

    StoredPart stored;
    // The initial song is a fresh project from the creator's id allocator.
    model::IdAllocator ids{head.creator, 1};
    stored.initial = *model::new_project(ids);
    stored.creator = head.creator;
    bool lost = false;
    // Strict (`missing` null) stops at the first unreadable transaction; tolerant records its hash
    // and goes on, keeping the journal order of the failures.
    for (const ContentHash& hash : journal) {
        auto transaction = read_transaction(store, hash);
        if (!transaction) {
            if (!missing) return base::fail(transaction.error());
            missing->push_back(hash);
            lost = true;
            continue;
        }
        add_to_journal(stored, std::move(*transaction));
    }
    // The checkpoint is read only when nothing was lost; if it cannot be read or parsed the
    // history simply has none.
    if (head.checkpoint && !lost) {
        if (auto text = read(*head.checkpoint))
            if (auto checkpoint = read_checkpoint_bytes(*text)) stored.checkpoint = std::move(*checkpoint);
    }
    // Replica 9 matches what the test passes to load_history.
    auto history = assemble_history(std::move(stored), 9, head.main, head.idea_events, head.joined_ideas,
                                    head.version_events);
    if (!history) return base::fail(HistoryError{HistoryError::Inconsistent{std::move(history).error()}});
    return std::move(*history);
}

// One JSON line per transaction in journal order, so equal texts mean equal contents and order.
std::string journal_text(const Journal& journal) {
    std::string text;
    for (const auto& [stamp, transaction] : journal) {
        EXPECT_TRUE(write_json(transaction, text));
        text += '\n';
    }
    return text;
}

// Compares covers, state, divergences and the number of session transactions, not the transactions
// themselves.
void expect_same_line(const LineOfWork& got, const LineOfWork& expected) {
    EXPECT_EQ(got.covers, expected.covers);
    EXPECT_EQ(got.session.state, expected.session.state);
    EXPECT_TRUE(got.divergences == expected.divergences);
    EXPECT_EQ(got.session.transactions.size(), expected.session.transactions.size());
}

// When both fail only the described errors are compared.
void expect_same(const base::Result<History, HistoryError>& got,
                 const base::Result<History, HistoryError>& expected) {
    ASSERT_EQ(got.has_value(), expected.has_value());
    if (!expected) {
        EXPECT_EQ(describe(got.error()), describe(expected.error()));
        return;
    }
    EXPECT_EQ(journal_text(got->stored.journal), journal_text(expected->stored.journal));
    EXPECT_EQ(got->stored.checkpoint, expected->stored.checkpoint);
    EXPECT_EQ(got->stored.initial, expected->stored.initial);
    expect_same_line(got->main, expected->main);
    EXPECT_TRUE(got->idea_divergences == expected->idea_divergences);
    // Sizes are asserted first; `at` then throws if `got` lacks one of the expected ids.
    ASSERT_EQ(got->ideas.size(), expected->ideas.size());
    for (const auto& [id, idea] : expected->ideas) {
        const IdeaLine& other = got->ideas.at(id);
        EXPECT_EQ(other.name, idea.name);
        EXPECT_EQ(other.covers, idea.covers);
        ASSERT_EQ(other.line.has_value(), idea.line.has_value());
        if (idea.line) expect_same_line(*other.line, *idea.line);
    }
    EXPECT_EQ(got->event_clock, expected->event_clock);
    EXPECT_EQ(got->version_events.size(), expected->version_events.size());
}

// The store is held in an optional because it is opened only in SetUp; the opened result is
// dereferenced without a check.
class BatchedLoad : public store::testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_.emplace(*store::Store::open(dir("store")));
    }
    const store::Store& store() const { return *store_; }
    fs::path chunk(const ContentHash& hash) const { return store().chunk_path(hash); }

    std::optional<store::Store> store_;
};

// A seeded history is loaded sound, then with its objects damaged in the
// middle and at the edges of the groups and batches the reading threads
// take: a chunk list gone, a chunk changed, a chunk that cannot be read.
TEST_F(BatchedLoad, GivesTheHistoryReadingOneObjectAtATimeGives) {
    {
        // 1100 transactions from seed 1.
        const History history = random_history(1100, 1);
        StoredObjects stored;
        LaidByHand laid(store());
        const auto head = write_history(prepare_write(history, stored), laid, "project", stored);
        ASSERT_TRUE(head);
        // Only the head's own transactions are taken, and the size check shows all 1100 were
        // written there.
        const std::vector<ContentHash> journal = read_head(store(), *head)->transactions;
        ASSERT_EQ(journal.size(), 1100u);

        const auto sound = load_history(store(), *head, 9);
        ASSERT_TRUE(sound) << describe(sound.error());
        // Non-empty divergences show the random renames made some.
        EXPECT_FALSE(sound->main.divergences.empty());
        EXPECT_TRUE(sound->stored.checkpoint);
        expect_same(sound, load_one_at_a_time(store(), *head, nullptr));
        // What was saved comes back: the same transactions in the same order,
        // the same checkpoint and events, and saved again, the same head.
        EXPECT_EQ(journal_text(sound->stored.journal), journal_text(history.stored.journal));
        EXPECT_EQ(sound->stored.checkpoint, history.stored.checkpoint);
        EXPECT_EQ(sound->main.covers, history.main.covers);
        EXPECT_EQ(sound->idea_events, history.idea_events);
        EXPECT_EQ(sound->version_events, history.version_events);
        EXPECT_EQ(sound->joined_ideas, history.joined_ideas);
        EXPECT_EQ(sound->main.session.transactions.size(), history.stored.journal.size());
        StoredObjects saved_again;
        // Saving the loaded history again must give the same head hash, a round trip through the
        // same writer.
        const auto again = write_history(prepare_write(*sound, saved_again), laid, "project", saved_again);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *head);

        // Indices 31/32 and 1023/1024 put a lost chunk list next to a changed chunk.
        for (const std::size_t gone : {std::size_t{31}, std::size_t{1023}, std::size_t{1090}})
            fs::remove(store().chunk_list_path(journal[gone]));
        for (const std::size_t changed : {std::size_t{32}, std::size_t{1024}}) {
            std::string bytes = store::testing::read_file_text(chunk(journal[changed]));
            // Flipping one bit in the middle byte makes the chunk no longer match its hash.
            bytes[bytes.size() / 2] ^= 1;
            store::testing::write_file_bytes(chunk(journal[changed]), bytes);
        }
        // A folder where the chunk should be: the read itself fails.
        fs::remove(chunk(journal[700]));
        fs::create_directory(chunk(journal[700]));

        // Strict loads must fail with the same error as the one-at-a-time load; tolerant ones must
        // succeed with the same missing hashes in the same order and no checkpoint, since
        // something was lost.
        for (const bool tolerant : {false, true}) {
            SCOPED_TRACE(tolerant ? "tolerant" : "strict");
            std::vector<ContentHash> missing, expected_missing;
            const auto got = load_history(store(), *head, 9, tolerant ? &missing : nullptr);
            const auto expected = load_one_at_a_time(store(), *head, tolerant ? &expected_missing : nullptr);
            expect_same(got, expected);
            EXPECT_EQ(missing, expected_missing);
            EXPECT_EQ(got.has_value(), tolerant);
            if (tolerant) {
                EXPECT_EQ(missing.size(), 6u);
                EXPECT_FALSE(got->stored.checkpoint);
            }
        }
    }
}

}  // namespace batched_load_test
}  // namespace morvalet::versioning
