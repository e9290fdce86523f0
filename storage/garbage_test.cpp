/*
 * Tests of garbage collection, reference files, reference names and file ages, each run on a real
 * store folder whose clock the test moves by hand. GarbageTest opens the store through with_clock,
 * so every age the store measures is read from SettableClock. put_chunk and put_file write chunks
 * and chunk lists named by BLAKE3 hashes, reference writes a reference file, and collect runs
 * collect_garbage with a thirty-day grace. Modification times that must be exact are set directly
 * with utimensat, and the clock is advanced past the grace before collecting.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <memory>

#include "platform/blake3/blake3.hpp"
#include "storage/store.hpp"
#include "storage/test_support.hpp"

namespace morvalet::store {
namespace {

using namespace testing;
using units::ContentHash;

// Seconds per day. thirty_days is the grace every collect() call passes, so files 40 or 31 days
// old are past it and a minute-old file is not.
constexpr std::int64_t day = 86400;
constexpr Duration thirty_days{30 * day, 0};

// A clock whose reading moves only when a test calls advance; the count is atomic so reads and
// advances from different threads do not race.
class SettableClock final : public Clock {
public:
    explicit SettableClock(std::int64_t seconds) : seconds_(seconds) {}
    // Whole seconds only: nanoseconds are always 0, which the worked ages in
    // AgesAreMeasuredAgainstTheClock rely on.
    WallTime now() const override { return {seconds_.load(), 0}; }
    // Negative amounts move the clock back, as the young files of
    // RemovesExactlyTheAgedUnreferencedFiles need.
    void advance(std::int64_t seconds) { seconds_ += seconds; }

private:
    std::atomic<std::int64_t> seconds_;
};

// Hashes the way the store names objects, so chunk_hash(text) gives the name put_chunk stored the
// same text under.
ContentHash hash_of(std::span<const std::uint8_t> bytes) {
    ContentHash h;
    h.bytes = blake3::hash(bytes);
    return h;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Sets only the modification time, to whole seconds, leaving the access time alone through
// UTIME_OMIT; a failed ASSERT ends this helper, not the calling test.
void set_mtime(const fs::path& path, std::int64_t seconds) {
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class GarbageTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The store shares its folder and process-wide state with the opened one but reads now()
        // from clock_; it is held by pointer because Store has no default constructor.
        store_ = std::make_unique<Store>(Store::open(dir("store")).value().with_clock(clock_));
    }

    ContentHash put_chunk(std::string_view text) {
        const auto bytes = bytes_of(text);
        const ContentHash hash = hash_of(bytes);
        // EXPECT rather than ASSERT, so the hash is still returned when the write fails and the
        // test goes on.
        EXPECT_TRUE(store_->put_chunk(hash, bytes));
        return hash;
    }

    // A stored file made of the given chunk texts, in order.
    ContentHash put_file(std::initializer_list<std::string_view> chunks) {
        // Each entry holds a chunk's hash and length; the list's length and file hash cover the
        // chunks joined. For {"kept-1", "shared"} that is 6 + 6 = 12 bytes, hashed as
        // "kept-1shared".
        ChunkList list;
        std::string whole;
        for (const auto text : chunks) {
            list.chunks.push_back({put_chunk(text), text.size()});
            whole += text;
        }
        list.length = whole.size();
        list.file = hash_of(bytes_of(whole));
        EXPECT_TRUE(store_->put_chunk_list(list));
        return list.file;
    }

    ContentHash chunk_hash(std::string_view text) { return hash_of(bytes_of(text)); }

    // Replaces the whole reference file of that name with the given hashes.
    void reference(std::string_view name, std::set<ContentHash> hashes) {
        ASSERT_TRUE(store_->write_reference(ReferenceName::create(name).value(), hashes));
    }

    Result<GarbageReport> collect() { return store_->collect_garbage(thirty_days); }

    // Starts at 1,800,000,000 seconds; every later age in these tests is measured from this
    // reading as moved by advance.
    std::shared_ptr<SettableClock> clock_ = std::make_shared<SettableClock>(1'800'000'000);
    std::unique_ptr<Store> store_;
};

TEST(ReferenceName, TakesOnlySafeNames) {
    // 128 bytes is the longest name accepted and 129 the shortest refused; upper case, a leading
    // dot, a slash, a space and bytes outside a-z, 0-9, "-" and "." are all refused, each with the
    // same message around the quoted name.
    for (const std::string& name : std::vector<std::string>{"project", "a-b.c", std::string(128, 'a'), "0"})
        EXPECT_TRUE(ReferenceName::create(name)) << name;
    for (const std::string& name : std::vector<std::string>{"", ".hidden", "Project", "a/b", std::string(129, 'a'), "..",
                                   "a b", "\xc3\xa9"}) {
        const auto refused = ReferenceName::create(name);
        ASSERT_FALSE(refused) << name;
        EXPECT_EQ(describe(refused.error()), quoted_text(name) + " cannot be used as a reference name");
    }
}

TEST_F(GarbageTest, ReferencesAreTheUnionOfTheirFiles) {
    const ContentHash a = chunk_hash("a"), b = chunk_hash("b"), c = chunk_hash("c");
    reference("project", {b, a});
    reference("other", {c, a});
    reference("empty", {});
    EXPECT_EQ(read_file_text(dir("store") / "references" / "empty"), "");
    // One hash per line, each ending in a line feed, in the std::set's order, so the smaller hash
    // comes first whatever order the caller gave.
    EXPECT_EQ(read_file_text(dir("store") / "references" / "project"),
              hex(std::min(a, b)) + "\n" + hex(std::max(a, b)) + "\n");
    EXPECT_EQ(store_->read_references().value(), (std::set<ContentHash>{a, b, c}));

    // Written anew, never merged.
    reference("project", {c});
    EXPECT_EQ(store_->read_references().value(), (std::set<ContentHash>{a, c}));

    // A carriage return before a line feed and a last line without one are read.
    write_file_bytes(dir("store") / "references" / "hand", hex(b) + "\r\n" + hex(b));
    EXPECT_EQ(store_->read_references().value(), (std::set<ContentHash>{a, b, c}));
}

// The collection a project's store sees: some files referenced, some shared
// chunks, some young files, some left-overs and some strangers.
TEST_F(GarbageTest, RemovesExactlyTheAgedUnreferencedFiles) {
    // kept and dropped share the chunk "shared"; only kept is referenced. The expected report is
    // one chunk list (dropped's), one chunk (orphan-old, 10 bytes freed) and one temporary:
    // dropped-1 survives because the young, unreferenced list still names it, and shared because
    // kept does.
    const ContentHash kept = put_file({"kept-1", "shared"});
    const ContentHash dropped = put_file({"dropped-1", "shared"});
    put_chunk("orphan-old");
    reference("project", {kept});
    // A name that is not a hash, inside a two-digit folder, given modification time 0: it is
    // expected to survive however old it is. The hash-named file written straight into chunks,
    // outside any subfolder, is expected to survive too.
    const fs::path stranger = dir("store") / "chunks" / "ab" / "notes.txt";
    fs::create_directories(stranger.parent_path());
    write_file_bytes(stranger, "notes");
    write_file_bytes(dir("store") / "chunks" / hex(chunk_hash("loose")), "loose");
    set_mtime(stranger, 0);

    // Everything written so far becomes 40 days old, past the 30-day grace.
    clock_->advance(40 * day);
    // The collection time, read before the clock goes back a minute, so the temporaries below are
    // aged against it.
    const std::int64_t now = clock_->now().seconds;
    // A minute old: a file nobody references yet, and the chunk of a write
    // that failed before its chunk list.
    clock_->advance(-60);
    // Written with the clock a minute back, so at collection they are a minute old by the clock,
    // well inside the grace.
    const ContentHash young = put_file({"young-1", "dropped-1"});
    put_chunk("orphan-young");
    clock_->advance(60);
    const fs::path temporary = dir("store") / "temporary";
    write_file_bytes(temporary / "almost", "x");
    write_file_bytes(temporary / "old", "xy");
    // 3599 seconds old stays and 3600 goes: temporary_file_lifetime_seconds is 3600 and a
    // temporary is removed once it is at least that old.
    set_mtime(temporary / "almost", now - 3599);
    set_mtime(temporary / "old", now - 3600);

    const auto report = collect();
    ASSERT_TRUE(report) << describe(report.error());
    // In field order: chunk lists, chunks, bytes of chunk files freed, temporaries.
    EXPECT_EQ(*report, (GarbageReport{1, 1, std::string_view("orphan-old").size(), 1}));

    EXPECT_TRUE(store_->has_file(kept));
    EXPECT_TRUE(store_->has_file(young));
    EXPECT_FALSE(store_->has_file(dropped));
    for (const auto* text : {"kept-1", "shared", "young-1", "dropped-1", "orphan-young"})
        EXPECT_TRUE(store_->has_chunk(chunk_hash(text))) << text;
    EXPECT_FALSE(store_->has_chunk(chunk_hash("orphan-old")));
    EXPECT_TRUE(fs::exists(stranger));
    EXPECT_TRUE(fs::exists(dir("store") / "chunks" / hex(chunk_hash("loose"))));
    EXPECT_TRUE(fs::exists(temporary / "almost"));
    EXPECT_FALSE(fs::exists(temporary / "old"));
    // The referenced file still reads back whole, so no chunk it needs was removed.
    EXPECT_EQ(store_->read_file(kept).value(), bytes_of("kept-1shared"));
}

TEST_F(GarbageTest, WithoutReferencesEverythingOldGoes) {
    put_file({"one", "two"});
    put_file({"three"});
    // 31 days is past the 30-day grace; with no reference file both chunk lists and all three
    // chunks go, freeing 3 + 3 + 5 = 11 bytes.
    clock_->advance(31 * day);
    const auto report = collect();
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, (GarbageReport{2, 3, 11, 0}));
    EXPECT_TRUE(list_objects(dir("store") / "chunks").value().empty());
    EXPECT_TRUE(list_objects(dir("store") / "chunk-lists").value().empty());
}

TEST_F(GarbageTest, DamagedReferencesStopTheCollectionBeforeRemovingAnything) {
    const ContentHash file = put_file({"content"});
    clock_->advance(40 * day);
    // Two damaged contents: a valid hash followed by an empty line, which the line splitter hands
    // over as a line of its own, and the hash in upper case. Each must fail the whole collection
    // with the damaged-references message while the file and its chunk survive.
    for (const std::string& text : std::vector<std::string>{hex(file) + "\n\n", [&] {
                                       std::string upper = hex(file);
                                       for (auto& c : upper) c = static_cast<char>(std::toupper(c));
                                       return upper;
                                   }()}) {
        const fs::path path = dir("store") / "references" / "project";
        write_file_bytes(path, text);
        const auto failed = collect();
        ASSERT_FALSE(failed);
        EXPECT_EQ(describe(failed.error()), path_text(path) + " is not a list of hashes");
        EXPECT_TRUE(store_->has_file(file));
        EXPECT_TRUE(store_->has_chunk(chunk_hash("content")));
    }
}

TEST_F(GarbageTest, AChunkListInTheWrongSubfolderIsListedAllTheSame) {
    const ContentHash file = put_file({"misplaced"});
    const fs::path wrong = dir("store") / "chunk-lists" / "zz" / hex(file);
    fs::create_directories(wrong.parent_path());
    // Moves the chunk list into a subfolder "zz" that does not match its hash's first digits.
    fs::rename(store_->chunk_list_path(file), wrong);
    clock_->advance(40 * day);

    reference("project", {file});
    // Referenced, the collection fails with Missing and the misplaced file stays where it is.
    const auto failed = collect();
    ASSERT_FALSE(failed);
    EXPECT_TRUE(std::holds_alternative<StoreError::Missing>(failed.error().kind));
    EXPECT_TRUE(fs::exists(wrong));

    reference("project", {});
    // Unreferenced, the same file is listed from the wrong subfolder and removed like any aged
    // chunk list.
    const auto report = collect();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->removed_chunk_lists, 1u);
    EXPECT_FALSE(fs::exists(wrong));
}

TEST_F(GarbageTest, AgesAreMeasuredAgainstTheClock) {
    const fs::path path = dir("file");
    write_file_bytes(path, "x");
    const WallTime now = clock_->now();
    // A modification time 1000 seconds after now gives age zero rather than failing or wrapping.
    set_mtime(path, now.seconds + 1000);
    EXPECT_EQ(file_age(path, now).value(), Duration{});
    const timespec times[2] = {{0, UTIME_OMIT}, {now.seconds - 2, 250'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // now is whole seconds, so now - (now - 2 + 0.25 s) = 1.75 s, kept as {1, 750000000}.
    EXPECT_EQ(file_age(path, now).value(), (Duration{1, 750'000'000}));
    const auto missing = file_age(dir("missing"), now);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(std::holds_alternative<StoreError::Io>(missing.error().kind));

    // A file from the future is young under any grace above zero.
    const ContentHash future = put_file({"future"});
    set_mtime(store_->chunk_list_path(future), now.seconds + 100 * day);
    set_mtime(store_->chunk_path(chunk_hash("future")), now.seconds + 100 * day);
    // Both files have age zero, which is below a grace of one nanosecond, so nothing is removed
    // and the report is all zeros.
    EXPECT_EQ(store_->collect_garbage({0, 1}).value(), GarbageReport{});
}

}  // namespace
}  // namespace morvalet::store
