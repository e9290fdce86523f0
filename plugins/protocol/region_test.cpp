/*
 * Checks Region from both sides: the studio side made with create or create_in, and a host side
 * played in the same test, either by a forked process or by a thread that reads and writes the
 * shared words through region_words. A region must be made before the host side opens its path.
 * The exchange tests store serving in the state word by hand, since a region no host serves gives
 * not_running. The host helpers copy input frames to the output ring and only then raise
 * host_position, the order the studio side waits on.
 */
#include "plugins/protocol/region.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::bridge {
namespace {

namespace fs = std::filesystem;
namespace words = region_words;
using base::testing::TemporaryFolder;

// Runs `command` through the shell and returns all it printed on standard output, read in 256-byte
// pieces until fread returns zero at the end.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[256];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    ::pclose(pipe);
    return out;
}

// Writes the words in native byte order, then `extra_bytes` zero bytes, so a file can be made
// whose length is no multiple of eight; the stream truncates any earlier file at that path.
void write_words(const fs::path& path, const std::vector<std::uint64_t>& values, std::size_t extra_bytes = 0) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 8));
    for (std::size_t i = 0; i < extra_bytes; ++i) out.put('\0');
}

// The file holds 16 header words, three rings of `capacity` frame words each and 4096 event slots
// of 4 words: for block 256 that is 8 × (16 + 3 × 1024 + 4 × 4096) = 155,776 bytes. Capacities are
// powers of two, and a block of 1 still gets 1024.
TEST(Region, CapacityAndSizeFollowTheBlock) {
    struct Case {
        std::uint64_t block;
        std::uint64_t capacity;
        std::uint64_t size;
    };
    for (const Case c : {Case{256, 1024, 155'776}, Case{300, 2048, 180'352}, Case{1024, 4096, 24 * 4096 + 131'200},
                         Case{1, 1024, 155'776}}) {
        auto region = Region::create(c.block, c.block);
        ASSERT_TRUE(region) << describe(region.error());
        EXPECT_EQ(region->capacity(), c.capacity) << c.block;
        EXPECT_EQ(fs::file_size(region->path()), c.size) << c.block;
        // The rings follow each other after the 16 header words, each starting one capacity after
        // the one before.
        EXPECT_EQ(region->output_ring(), c.capacity + 16);
        EXPECT_EQ(region->sidechain_ring(), 2 * c.capacity + 16);
        EXPECT_EQ(region->first_slot(), 3 * c.capacity + 16);
        std::uint64_t* w = region->words();
        EXPECT_EQ(w[words::slot_count], 4096u);
        // The delay word holds the delay passed, here equal to the block; a fresh region holds all
        // ones in quiet_position and zero in state.
        EXPECT_EQ(w[words::delay], c.block);
        EXPECT_EQ(w[words::quiet_position], ~0ull);
        EXPECT_EQ(w[words::state], 0u);
    }
}

TEST(Region, RefusesABlockTheDelayDoesNotCover) {
    // A zero block, with or without a delay, and a delay one frame short of the block (256 against
    // 255) are all refused with the same text.
    for (const auto& [block, delay] : {std::pair<std::uint64_t, std::uint64_t>{0, 0}, {0, 256}, {256, 255}}) {
        const auto region = Region::create(block, delay);
        ASSERT_FALSE(region);
        EXPECT_EQ(describe(region.error()), "the delay of a bridge covers at least one block");
    }
    // A block of 2^62 frames meets the delay rule, so creation fails on the ring capacity instead.
    const auto huge = Region::create(std::uint64_t{1} << 62, std::uint64_t{1} << 62);
    ASSERT_FALSE(huge);
    EXPECT_EQ(describe(huge.error()), "ring capacities are powers of two");
}

// Twenty regions made by one process get twenty distinct paths, each name beginning with the
// process number; dropping the handles, which own their files, removes them.
TEST(Region, NamesItsFilesApartAndRemovesThemWhenDropped) {
    std::set<std::string> names;
    std::vector<Region> regions;
    for (int i = 0; i < 20; ++i) {
        auto region = Region::create(64, 64);
        ASSERT_TRUE(region);
        const std::string name = fs::path(region->path()).filename();
        EXPECT_TRUE(name.starts_with(fmt::format("morvalet-plugin-{}-", ::getpid()))) << name;
        names.insert(region->path());
        regions.push_back(std::move(*region));
    }
    EXPECT_EQ(names.size(), 20u);
    const std::string one = regions.front().path();
    // This expects /dev/shm to be a folder on the machine running the test, since region_folder
    // otherwise falls back.
    EXPECT_EQ(fs::path(one).parent_path(), "/dev/shm");
    regions.clear();
    EXPECT_FALSE(fs::exists(one));
}

TEST(Region, AFileBeginsWithTheMagicAndOnlyItsUserMayUseIt) {
    const mode_t mask = ::umask(0);  // the mode must not rely on the mask
    auto region = Region::create(256, 256);
    ::umask(mask);
    ASSERT_TRUE(region);
    // od prints the first eight bytes as characters, which must be the magic word; stat prints the
    // mode in octal, 600 being read and write for the owner only.
    EXPECT_EQ(run("od -c -N 8 " + region->path() + " | head -1"), "0000000   1   G   U   L   P   V   R   M\n");
    EXPECT_EQ(run("stat -c %a " + region->path()), "600\n");
}

// A program killed while it made a region leaves its file; the next
// program that makes one removes it, and only files like it: another
// running program's, another user's and files of other names stay.
TEST(Region, MakingARegionRemovesTheFilesOfProgramsThatEnded) {
    TemporaryFolder folder;
    // SIGKILL runs no destructor, so the child's region file stays behind, named after the child's
    // process number.
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        auto region = Region::create_in(folder.path(), 256, 256);
        ::raise(SIGKILL);
        ::_exit(region ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    // The child must have died of the signal, not exited, for its file to count as left behind.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path());
    ASSERT_EQ(left.size(), 1u) << "the killed program's region";
    EXPECT_TRUE(left[0].filename().native().starts_with(fmt::format("morvalet-plugin-{}-", killed)));

    // The test's parent is still running, so a file carrying its number must survive; the second
    // name differs only in its prefix; the third carries the ended child's number but, once given
    // away, another owner.
    const fs::path running = folder / fmt::format("morvalet-plugin-{}-0-1", ::getppid());
    const fs::path other_name = folder / fmt::format("morvalet-plugins-{}-0-1", killed);
    const fs::path foreign = folder / fmt::format("morvalet-plugin-{}-1-1", killed);
    for (const fs::path& file : {running, other_name, foreign}) std::ofstream(file) << "x";
    // Another user's file of an ended program is not this program's to
    // remove; only a privileged run can make one.
    const bool foreign_made = ::chown(foreign.c_str(), 4242, 4242) == 0;
    // Without privilege the file stays this user's and would rightly be removed, so it is dropped
    // and left unchecked.
    if (!foreign_made) fs::remove(foreign);

    // Making this region is what triggers the removal, and the new region's own file must stay.
    auto region = Region::create_in(folder.path(), 256, 256);
    ASSERT_TRUE(region);
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other_name));
    if (foreign_made) {
        EXPECT_TRUE(fs::exists(foreign));
    }
    EXPECT_TRUE(fs::exists(region->path()));
}

// A missing path or a plain file is not a folder, so TMPDIR is used; an existing folder is kept as
// given; with no TMPDIR the answer is /tmp.
TEST(Region, FallsBackToTheTemporaryFolder) {
    TemporaryFolder folder;
    std::ofstream(folder / "shm-file") << "x";
    const char* old = std::getenv("TMPDIR");
    // The old value is copied, since setenv may replace the storage getenv pointed to.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", folder.path().c_str(), 1);
    EXPECT_EQ(region_folder((folder / "missing").native()), folder.path().native());
    EXPECT_EQ(region_folder((folder / "shm-file").native()), folder.path().native());
    EXPECT_EQ(region_folder(folder.path().native()), folder.path().native());
    ::unsetenv("TMPDIR");
    EXPECT_EQ(region_folder((folder / "missing").native()), "/tmp");
    // When TMPDIR was unset at the start, it stays unset.
    if (old) ::setenv("TMPDIR", saved.c_str(), 1);

    // create_in takes the folder as given, whatever region_folder would choose.
    auto region = Region::create_in(folder.path(), 256, 256);
    ASSERT_TRUE(region);
    EXPECT_EQ(fs::path(region->path()).parent_path(), folder.path());
}

TEST(Region, OpenChecksTheFile) {
    TemporaryFolder folder;
    // A valid file: word 0 the magic, word 1 a capacity of 1024, word 2 a count of 4096 slots,
    // then zero words up to 3 × 1024 + 4 × 4096 + 16, the length open demands.
    std::vector<std::uint64_t> header(16, 0);
    header[0] = words::magic;
    header[1] = 1024;
    header[2] = 4096;
    std::vector<std::uint64_t> whole = header;
    whole.resize(3 * 1024 + 4 * 4096 + 16);

    struct Case {
        std::string name;
        std::vector<std::uint64_t> words;
        std::size_t extra = 0;
        std::string text;  // empty: opens
    };
    auto with = [&](std::size_t index, std::uint64_t value) {
        auto copy = whole;
        copy[index] = value;
        return copy;
    };
    // Every refusal but the odd length gives one text, so a file of the wrong kind and a damaged
    // one look alike; a file one word short of its rings fails as a header-only one does.
    const std::vector<Case> cases = {
        {"whole", whole, 0, ""},
        {"1 001 bytes", std::vector<std::uint64_t>(125, 0), 1, "not a region of whole words"},
        {"another first word", with(0, 0x4D5256504C554732ull), 0, "the file is not a plugin bridge"},
        {"shorter than its rings", std::vector<std::uint64_t>(whole.begin(), whole.end() - 1), 0,
         "the file is not a plugin bridge"},
        {"header only", header, 0, "the file is not a plugin bridge"},
        {"a capacity that is no power of two", with(1, 1000), 0, "the file is not a plugin bridge"},
        {"no header", std::vector<std::uint64_t>(8, 0), 0, "the file is not a plugin bridge"},
        // 3 * 2^62 + 4 * 2^60 + 16 wraps to 16 words without checks.
        {"overflowing sizes", [&] {
             auto copy = header;
             copy[1] = std::uint64_t{1} << 62;
             copy[2] = std::uint64_t{1} << 60;
             return copy;
         }(), 0, "the file is not a plugin bridge"},
    };
    // Each case rewrites the same path, and each round's handle is dropped at its end; the file
    // must still exist afterwards.
    for (const Case& c : cases) {
        const fs::path path = folder / "region";
        write_words(path, c.words, c.extra);
        const auto region = Region::open(path);
        if (c.text.empty()) {
            ASSERT_TRUE(region) << c.name << ": " << describe(region.error());
            EXPECT_FALSE(region->owns_file());
            EXPECT_EQ(region->capacity(), 1024u);
        } else {
            ASSERT_FALSE(region) << c.name;
            EXPECT_EQ(describe(region.error()), c.text) << c.name;
        }
    }
    EXPECT_TRUE(fs::exists(folder / "region")) << "the host side never removes the file";
    // A missing path fails too; its text is not checked.
    EXPECT_FALSE(Region::open(folder / "missing"));
}

TEST(Region, TheEventSlotsFillUp) {
    auto region = Region::create(256, 256);
    ASSERT_TRUE(region);
    std::uint64_t* w = region->words();
    // With studio_position at 1000 and nothing held back, an event at offset 5 is stamped frame
    // 1005 in its slot's first word.
    w[words::studio_position] = 1000;
    // 4096 events fill every slot, since the host has read none.
    for (std::uint64_t i = 0; i < 4096; ++i)
        ASSERT_TRUE(region->push_event(i % 256, {words::note_on, 60, 0x3FF0000000000000ull, static_cast<std::uint32_t>(i)}));
    // The 4097th is refused: dropped_events counts it while events_written stays at 4096.
    EXPECT_FALSE(region->push_event(0, {words::note_off, 60, 0, 1}));
    EXPECT_EQ(w[words::dropped_events], 1u);
    EXPECT_EQ(w[words::events_written], 4096u);
    // Slot 5 holds the event with i = 5, pushed at offset 5 % 256 = 5; its four words are the
    // frame, the packed kind and operand, the value bits and the number.
    const std::uint64_t* slot = w + region->first_slot() + 5 * 4;
    EXPECT_EQ(slot[0], 1005u);
    EXPECT_EQ(words::kind_of(slot[1]), words::note_on);
    EXPECT_EQ(words::operand_of(slot[1]), 60u);
    EXPECT_EQ(slot[2], 0x3FF0000000000000ull);
    EXPECT_EQ(slot[3], 5u);
    // Once the host took one, there is room again, in the first slot.
    w[words::events_read] = 1;
    // This event is the 4097th written, and 4096 mod 4096 puts it in slot 0.
    EXPECT_TRUE(region->push_event(3, {words::reset, 0, 0, 0}));
    EXPECT_EQ(words::kind_of(w[region->first_slot() + 1]), words::reset);
}

// A forked child opens the same file as the host would and sees through its own mapping what the
// parent wrote; the parent sees the child's answer after waitpid. Exit code 2 means the open
// failed, 3 that something read back wrong.
TEST(Region, AnotherProcessSeesTheEventsAndFrames) {
    auto region = Region::create(256, 256);
    ASSERT_TRUE(region);
    std::uint64_t* w = region->words();
    ASSERT_TRUE(region->push_event(7, {words::parameter_value, 0, 42, 9}));
    w[region->input_ring() + 3] = words::pack_frame(0.25f, -0.5f);
    // The position is stored after the event and the frame it announces, as the studio side does.
    words::exchange(w, words::studio_position, 256);
    const pid_t child = ::fork();
    if (child == 0) {
        auto opened = Region::open(region->path());
        if (!opened) ::_exit(2);
        std::uint64_t* v = opened->words();
        const std::uint64_t* slot = v + opened->first_slot();
        const std::uint64_t frame = v[opened->input_ring() + 3];
        const bool fine = words::load(v, words::events_written) == 1 && slot[0] == 7 &&
                          words::kind_of(slot[1]) == words::parameter_value && slot[2] == 42 && slot[3] == 9 &&
                          words::left_of(frame) == 0.25f && words::right_of(frame) == -0.5f &&
                          words::load(v, words::studio_position) == 256 && opened->delay() == 256;
        // The host's answer: the output frame and its position.
        v[opened->output_ring() + 3] = words::pack_frame(1.0f, 2.0f);
        // host_position and events_read are stored after the output frame they announce.
        words::store(v, words::host_position, 256);
        words::store(v, words::events_read, 1);
        ::_exit(fine ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(words::load(w, words::host_position), 256u);
    EXPECT_EQ(w[region->output_ring() + 3], words::pack_frame(1.0f, 2.0f));
    EXPECT_EQ(words::left_of(w[region->output_ring() + 3]), 1.0f);
}

}  // namespace
}  // namespace morvalet::bridge

namespace morvalet::bridge {
namespace {

using namespace std::chrono_literals;

// The host's side of one round, as its audio thread would do it: copy the
// input frames written so far to the output ring and raise word 5.
void serve_all(Region& host) {
    std::uint64_t* w = host.words();
    // The mask wraps frame numbers into the ring: with a capacity of 1024, frame 1030 sits at
    // index 6.
    const std::uint64_t mask = host.capacity() - 1;
    const std::uint64_t to = words::load(w, words::studio_position);
    // Frames from host_position up to studio_position are those handed over and not yet answered.
    for (std::uint64_t f = words::load(w, words::host_position); f < to; ++f)
        words::store(w, host.output_ring() + (f & mask), words::load(w, host.input_ring() + (f & mask)),
                     std::memory_order_relaxed);
    // host_position is raised only after the copy, so the studio side never takes an output frame
    // before it is written.
    words::store(w, words::host_position, to);
}

TEST(RegionExchange, RefusesUnequalChannels) {
    auto region = Region::create(64, 64);
    ASSERT_TRUE(region);
    // The length check comes first: this region has no serving host, yet the result is the error,
    // not not_running.
    std::vector<float> left(64), right(63);
    const auto outcome = region->exchange_block(left, right, std::nullopt, 0s, false, false);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(describe(outcome.error()), "two channels of one block are as long as each other");
}

TEST(RegionExchange, WaitsWithinItsPatienceForAHostThatSleepsOnTheFutex) {
    auto region = Region::create(64, 64);
    ASSERT_TRUE(region);
    auto host = Region::open(region->path());
    ASSERT_TRUE(host);
    std::uint64_t* w = host->words();
    words::store(w, words::state, words::serving);
    std::atomic<bool> stop{false};
    // The host thread raises waiting, then reads studio_position again and sleeps only if it has
    // not moved, so a position raised just before waiting was seen is not missed.
    std::thread audio([&] {
        while (!stop.load()) {
            const std::uint64_t seen = words::load(w, words::studio_position);
            words::store(w, words::waiting, 1, std::memory_order_seq_cst);
            if (words::load(w, words::studio_position, std::memory_order_seq_cst) == seen)
                words::futex_wait(w + words::studio_position, static_cast<std::uint32_t>(seen), 20ms);
            words::store(w, words::waiting, 0);
            serve_all(*host);
        }
    });
    std::vector<float> input;
    std::vector<float> output;
    for (int b = 0; b < 20; ++b) {
        std::vector<float> left(64), right(64);
        // Values b × 64 + i + 1 are never zero, so silence in the output marks frames not passed
        // on.
        for (std::size_t i = 0; i < 64; ++i) left[i] = right[i] = static_cast<float>(b * 64 + i + 1);
        input.insert(input.end(), left.begin(), left.end());
        // As an effect (instrument false), the block is replaced by the host's output of one
        // delay, 64 frames, before.
        const auto outcome = region->exchange_block(left, right, std::nullopt, 2s, false, false);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, ExchangeOutcome::processed) << b;
        output.insert(output.end(), left.begin(), left.end());
    }
    stop.store(true);
    // Storing the position anew and waking the futex rouses a host thread asleep in futex_wait, so
    // it sees stop without waiting out its 20 ms.
    words::exchange(region->words(), words::studio_position, words::load(region->words(), words::studio_position));
    words::futex_wake(region->words() + words::studio_position);
    audio.join();
    EXPECT_EQ(words::load(region->words(), words::late_blocks), 0u);
    // The first 64 output frames are the ring's initial zeros; after them each output frame is the
    // input 64 frames earlier.
    for (std::size_t k = 0; k < 64; ++k) EXPECT_EQ(output[k], 0.0f);
    for (std::size_t k = 0; k + 64 < output.size(); ++k) ASSERT_EQ(output[k + 64], input[k]) << k;
}

// Offline, a host however slow is handed the engine's blocks one at a time
// and each whole, though the engine sends them in stretches and a block may
// be short: what the host takes at once never depends on its timing.
TEST(RegionExchange, OfflineTheHostTakesEachBlockWholeAndAlone) {
    auto region = Region::create(256, 256);
    ASSERT_TRUE(region);
    auto host = Region::open(region->path());
    ASSERT_TRUE(host);
    std::uint64_t* w = host->words();
    words::store(w, words::state, words::serving);
    std::atomic<bool> stop{false};
    std::vector<std::uint64_t> taken;
    // The host records how many frames it finds handed over each time it looks, and takes 3 ms per
    // round, slower than the studio.
    std::thread audio([&] {
        while (!stop.load()) {
            const std::uint64_t seen = words::load(w, words::studio_position);
            const std::uint64_t done = words::load(w, words::host_position);
            if (seen == done) {
                std::this_thread::sleep_for(100us);
                continue;
            }
            taken.push_back(seen - done);
            // A host slower than the studio.
            std::this_thread::sleep_for(3ms);
            serve_all(*host);
        }
    });
    const std::vector<std::uint64_t> blocks = {256, 256, 100, 256, 37, 256};
    for (const std::uint64_t length : blocks) {
        // Each block goes out in stretches of 32: 100 frames as 32, 32, 32 and 4, and only the
        // stretch reaching the block's length passes ends_block true.
        for (std::uint64_t at = 0; at < length; at += 32) {
            const std::uint64_t n = std::min<std::uint64_t>(32, length - at);
            std::vector<float> left(n, 0.5f), right(n, 0.5f);
            // A patience, the test's hang deadline, makes this the offline exchange that waits for
            // the host.
            const auto outcome = region->exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false,
                                                        false, at + n == length);
            ASSERT_TRUE(outcome);
            EXPECT_EQ(*outcome, ExchangeOutcome::processed) << length << " " << at;
        }
    }
    // The last block, handed over, is taken before the host stops.
    const auto until = base::testing::hang_deadline_from_now();
    // The wait polls every millisecond and ends at the deadline at the latest.
    while (words::load(w, words::host_position) < words::load(w, words::studio_position) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    stop.store(true);
    audio.join();
    // Each count equals one whole block length, so no stretch was taken alone and no two blocks
    // were taken together.
    EXPECT_EQ(taken, blocks);
    EXPECT_EQ(words::load(w, words::late_blocks), 0u);
}

TEST(RegionExchange, AHostThatStopsWhileAwaitedMakesTheBlockLate) {
    auto region = Region::create(64, 64);
    ASSERT_TRUE(region);
    std::uint64_t* w = region->words();
    words::store(w, words::state, words::serving);
    std::vector<float> left(64, 0.5f), right(64, 0.5f);
    // The first exchange needs only output from before frame 0, the ring's zeros, so it is
    // processed with no patience; it replaces the effect's channels, hence the refill.
    ASSERT_EQ(*region->exchange_block(left, right, std::nullopt, 0s, false, false), ExchangeOutcome::processed);
    std::fill(left.begin(), left.end(), 0.5f);
    // The second exchange waits for output the host never writes; setting state to stopped after
    // 20 ms ends the wait as late, before the deadline.
    std::thread stopper([&] {
        std::this_thread::sleep_for(20ms);
        words::store(w, words::state, words::stopped);
    });
    const auto outcome = region->exchange_block(left, right, std::nullopt, base::testing::hang_deadline(), false, false);
    stopper.join();
    EXPECT_EQ(*outcome, ExchangeOutcome::late);
    // A late block counts in late_blocks and leaves the channels as they came.
    EXPECT_EQ(words::load(w, words::late_blocks), 1u);
    EXPECT_EQ(left, std::vector<float>(64, 0.5f)) << "an effect's input passes";
}

TEST(RegionExchange, SendsTheSidechainOnlyWhenGiven) {
    auto region = Region::create(64, 64);
    ASSERT_TRUE(region);
    std::uint64_t* w = region->words();
    words::store(w, words::state, words::serving);
    std::vector<float> left(64, 0.0f), right(64, 0.0f), side_left(64, 0.25f), side_right(64, -0.25f);
    // An instrument with a side-chain writes the side-chain frames into their own ring and leaves
    // the input ring at zero.
    region->exchange_block(left, right, SidechainInput{side_left, side_right}, 0s, true, false);
    EXPECT_EQ(w[region->sidechain_ring() + 5], words::pack_frame(0.25f, -0.25f));
    EXPECT_EQ(w[region->input_ring() + 5], 0u) << "an instrument sends no input";
    // Without a side-chain the ring carries silence again once it wrapped.
    for (int b = 1; b <= 16; ++b) region->exchange_block(left, right, std::nullopt, 0s, true, false);
    EXPECT_EQ(w[region->sidechain_ring() + 5], 0u);
}

}  // namespace
}  // namespace morvalet::bridge

namespace morvalet::bridge {
namespace {

TEST(Region, ASpaceThatCannotBeReservedFailsTheCreationAndLeavesNoFile) {
    base::testing::TemporaryFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
        // A file size limit below the region's length stands in for a full
        // /dev/shm: reserving the space fails before anything is mapped.
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, growing the file past 4096 bytes, well under the 155,776 this
        // region needs, fails with error 27 instead of ending the child.
        const struct rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const auto region = Region::create_in(folder.path(), 256, 256);
        // Exit codes 2, 3 and 4 tell which check failed; an empty folder shows the half-made file
        // was removed.
        if (region) ::_exit(2);
        if (describe(region.error()) != "File too large (os error 27)") ::_exit(3);
        ::_exit(fs::is_empty(folder.path()) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace morvalet::bridge
