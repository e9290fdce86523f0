// Writing packed files and reading them back, judged also by the zstd, tar
// and b3sum programs.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <random>

#include "document/packed/packed_header.hpp"
#include "document/packed/packed_reader.hpp"
#include "document/packed/packed_test_support.hpp"
#include "document/packed/packed_writer.hpp"
#include "document/temporary_folder_for_tests.hpp"
#include "document/whole_file.hpp"
#include "platform/files/leftovers.hpp"

namespace morvalet::document {
namespace packed_file_test {

using testing::expect_outside_programs_accept;
using testing::hash_of;
using testing::lines_of;
using testing::quoted;
using testing::run;
using testing::MemoryStore;
using testing::read_text;
using testing::tar_of;
using testing::TarMember;
using testing::TemporaryFolder;
using testing::write_text;
using testing::zstd_frame;

// Each char takes the low byte of one 64-bit Mersenne Twister draw, so the same size and seed
// always give the same bytes and a failing test repeats exactly; random bytes hardly compress, so
// 3 << 20 of them stay about 3 MiB in the frame.
std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937_64 random(seed);
    std::string out(size, '\0');
    for (auto& c : out) c = static_cast<char>(random());
    return out;
}


// Each test starts from a fresh temporary folder and a memory store of varied objects; head_ holds
// the hash of the last object put.
class PackedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Files of several chunks' worth, an empty file, and small ones.
        store_.put(random_bytes(3 << 20, 1));
        // 100000 copies of one letter compress to almost nothing, unlike the random object above,
        // so the frame holds both kinds of block.
        store_.put(std::string(100000, 'r'));
        store_.put("");
        for (int i = 0; i < 5; ++i) store_.put("transaction " + std::to_string(i));
        // The head is itself a stored object, so store_.files.size() counts it among the objects a
        // read must give back.
        head_ = store_.put("the head object");
    }

    // The writer calls this to learn which hashes to pack; the lambda captures this, so it must
    // not outlive the fixture.
    ListStoredFiles list_files() const {
        return [this]() -> base::Result<std::vector<units::ContentHash>, std::string> {
            return store_.hashes();
        };
    }

    // Packs every object the store lists, naming head_ as the head, with the store's own opener
    // supplying each object's bytes.
    base::Status<std::string> pack(const std::filesystem::path& target) {
        return write_packed_file(target, head_, list_files(), store_.opener());
    }

    // No file of any name is left where the target would be.
    void expect_nothing_at(const std::filesystem::path& target) {
        // Checks both the final name and the partial file the writer owns beside it, since a
        // failed pack must leave neither.
        EXPECT_FALSE(std::filesystem::exists(target));
        EXPECT_FALSE(std::filesystem::exists(files::owned_partial_path(target)));
    }

    TemporaryFolder folder_;
    MemoryStore store_;
    units::ContentHash head_;
};

TEST_F(PackedFileTest, PackThenReadGivesTheSameObjects) {
    auto target = folder_ / "Song.morvaletpack";
    auto packed = pack(target);
    ASSERT_TRUE(packed) << packed.error();
    // A successful pack renames its partial file into place, so nothing is left under the partial
    // name.
    EXPECT_FALSE(std::filesystem::exists(files::owned_partial_path(target)));

    MemoryStore unpacked;
    auto bytes = read_text(target);
    archive::MemorySource file(bytes);
    // Every archive entry is handed to a fresh store's entry callback, so the comparison below
    // sees only what the reader delivered.
    auto read = read_packed_file(file, unpacked.store_entry());
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->head, head_);
    // The store is keyed by hash, so the object count must equal the number of distinct stored
    // files.
    EXPECT_EQ(read->objects, store_.files.size());
    EXPECT_EQ(read->header.written_by, WrittenBy::this_build());
    EXPECT_TRUE(unpacked.files == store_.files);
}

TEST_F(PackedFileTest, OutsideProgramsAcceptTheFile) {
    auto target = folder_ / "Song.pack";
    ASSERT_TRUE(pack(target));
    std::vector<std::size_t> sizes;
    // Sizes are collected in the store's iteration order and passed along with the listed hashes
    // to the outside programs' checks.
    for (const auto& [hash, bytes] : store_.files) sizes.push_back(bytes.size());
    const auto extracted = folder_ / "x";
    std::filesystem::create_directory(extracted);
    expect_outside_programs_accept(target, extracted, store_.hashes(), sizes);
}

TEST_F(PackedFileTest, DamageAnywhereIsReportedByItsClass) {
    auto target = folder_ / "Song.pack";
    ASSERT_TRUE(pack(target));
    const auto good = read_text(target);
    // The header is framed as four fixed bytes, then its body length little-endian at bytes 4 to
    // 7, then the body, so the compressed frame begins 8 bytes plus that length in; for example,
    // bytes 4 and 5 of 0x2c and 0x01 give 300, so frame_start is 308. Only the two low bytes are
    // read, which holds while the header is under 65536 bytes.
    const std::size_t frame_start =
        8 + (static_cast<unsigned char>(good[4]) | static_cast<unsigned char>(good[5]) << 8);

    auto flipped = [&](std::size_t at) {
        auto bytes = good;
        // XOR with 0x5a always changes the byte, turning four of its bits.
        bytes[at] ^= 0x5a;
        return bytes;
    };
    auto with_length = [&](std::uint32_t n) {
        auto bytes = good;
        // Overwrites the header's body length little-endian; with_length(5) gives bytes 05 00 00
        // 00 at offsets 4 to 7.
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(n >> (8 * i));
        return bytes;
    };
    using Kind = ProjectFileError::Kind;
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
        std::string reason;  // empty: any
    };
    // Header body offsets follow the layout built in HeaderRulesComeBeforeTheArchive: the eight
    // letters sit at 8 to 15, so byte 9 is the second letter, and 8 + 8 + 4 + 4 = 24 is the first
    // chunk's name-length byte; six bytes are too few for the 8-byte frame head.
    const Case cases[] = {
        {"magic", flipped(0), Kind::NotAProject, ""},
        {"shorter than a frame head", good.substr(0, 6), Kind::NotAProject, ""},
        {"empty", "", Kind::NotAProject, ""},
        {"header length above the cap", with_length(0x7fffffff), Kind::Damaged,
         "its header is larger than any header is"},
        {"cut in the header", good.substr(0, 30), Kind::Damaged, "it ends inside its header"},
        {"letters", flipped(9), Kind::NotAProject, ""},
        {"header length too short for the letters", with_length(5), Kind::NotAProject, ""},
        {"chunk name length", flipped(24), Kind::Damaged, ""},
        // Faults of the compressed stream: unreadable where a member's header
        // is read, damaged inside a member's bytes.
        {"frame magic", flipped(frame_start), Kind::Unreadable, ""},
        {"compressed block", flipped(frame_start + 200), Kind::Damaged, ""},
        {"object bytes deep in the frame", flipped(good.size() / 2), Kind::Damaged, ""},
        {"checksum", flipped(good.size() - 1), Kind::Unreadable, ""},
        {"cut in the frame", good.substr(0, good.size() - 9), Kind::Damaged,
         "the file is damaged: it ends inside its compressed data"},
        {"no frame", good.substr(0, frame_start), Kind::Unreadable,
         "the file is damaged: it ends inside its compressed data"},
    };
    // Each case reads into its own empty store; the reason text is compared only where the case
    // names one.
    for (const auto& c : cases) {
        MemoryStore unpacked;
        archive::MemorySource file(c.bytes);
        auto read = read_packed_file(file, unpacked.store_entry());
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().kind, c.kind) << c.what << ": " << describe(read.error());
        if (!c.reason.empty()) {
            EXPECT_EQ(read.error().reason, c.reason) << c.what;
        }
    }
}

// Whatever single byte is changed or wherever the file is cut, reading ends
// with an error, or, for bytes nothing can check (such as the head's own
// digits), with exactly the original objects.
TEST(PackedFileReader, DamageNeverGivesOtherObjects) {
    TemporaryFolder folder;
    MemoryStore original;
    // Four random objects of 700, 1000, 1300 and 1600 bytes, seeded 10 to 13, keep the file small
    // enough to damage at many offsets.
    for (int i = 0; i < 4; ++i) original.put(random_bytes(700 + 300 * i, 10 + i));
    auto head = original.put("head");
    auto target = folder / "Small.pack";
    auto files = original.hashes();
    ASSERT_TRUE(write_packed_file(
        target, head,
        [&]() -> base::Result<std::vector<units::ContentHash>, std::string> { return files; },
        original.opener()));
    const auto good = read_text(target);

    // A read that succeeds despite the damage is allowed only if it gives exactly the original
    // objects.
    auto check = [&](const std::string& bytes, const std::string& what) {
        MemoryStore unpacked;
        archive::MemorySource file(bytes);
        if (read_packed_file(file, unpacked.store_entry())) {
            EXPECT_TRUE(unpacked.files == original.files) << what;
        }
    };
    // Offsets spread over the whole file, the header's every byte among them.
    for (std::size_t at = 0; at < good.size(); at += at < 160 ? 1 : good.size() / 100) {
        auto bytes = good;
        // Flips one bit, chosen by the offset: at offset 10, 10 % 8 is 2, so the byte is XORed
        // with 4.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
        check(bytes, "flip at " + std::to_string(at));
    }
    // Every cut strictly shorter than the file, from zero bytes up in steps of a fortieth, must
    // fail to read.
    for (std::size_t length = 0; length < good.size(); length += good.size() / 40) {
        MemoryStore unpacked;
        // The view is cut from good without copying the bytes.
        archive::MemorySource file(std::string_view(good).substr(0, length));
        EXPECT_FALSE(read_packed_file(file, unpacked.store_entry())) << "cut at " << length;
    }
}

// A packed file of this program's header around a frame of `archive`.
std::string packed_around(const std::string& archive, std::string header = "") {
    // By default the header names the hash of "head", which need not be among the archive's
    // entries for the read to succeed.
    if (header.empty()) header = *write_packed_header(hash_of("head"));
    return header + zstd_frame(archive);
}

TEST(PackedFileReader, ChecksEveryEntryOfTheArchive) {
    const std::string content = "recorded audio";
    const auto hex = units::content_hash_to_hex(hash_of(content));
    std::string upper = hex;
    // The same digits in uppercase, which the reader must refuse as an object name.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        const char* what;
        std::vector<TarMember> members;
        std::string reason;  // empty: read whole
    };
    // Each member is a name, content and, where given, a tar type flag: '5' a directory, '2' a
    // symbolic link, '1' a hard link, '3' a character device; the newline in "dev\nice" is
    // reported as U+FFFD.
    const Case cases[] = {
        {"folders and other names are passed over",
         {{"objects", "", '5'},
          {"objects/", "", '5'},
          {"README", "x"},
          {"objects/" + hex, content}},
         ""},
        {"uppercase digits", {{"objects/" + upper, content}}, "a misnamed object"},
        {"short name", {{"objects/" + hex.substr(1), content}}, "a misnamed object"},
        {"nested", {{"objects/" + hex + "/x", content}}, "a misnamed object"},
        {"wrong content", {{"objects/" + hex, content + "!"}}, "an object does not match its name"},
        {"parent folder",
         {{"objects/../" + hex, content}},
         "objects/../" + hex + " leaves the archive"},
        {"absolute", {{"/objects/" + hex, content}}, "/objects/" + hex + " leaves the archive"},
        {"symbolic link", {{"objects/" + hex, "", '2'}}, "objects/" + hex + " is not a plain file"},
        {"hard link", {{"objects/" + hex, "", '1'}}, "objects/" + hex + " is not a plain file"},
        {"device", {{"dev\nice", "", '3'}}, "dev\uFFFDice is not a plain file"},
        {"not text", {{"objects/\xff", content}}, "a file name that is not text"},
    };
    for (const auto& c : cases) {
        MemoryStore store;
        auto bytes = packed_around(tar_of(c.members));
        archive::MemorySource file(bytes);
        auto read = read_packed_file(file, store.store_entry());
        if (c.reason.empty()) {
            ASSERT_TRUE(read) << c.what << ": " << describe(read.error());
            EXPECT_EQ(read->objects, 1u);
            EXPECT_EQ(store.files.at(hash_of(content)), content);
            continue;
        }
        ASSERT_FALSE(read) << c.what;
        // Names the archive cannot give out are unreadable; objects that are
        // not what their names say, damaged.
        const bool object_fault = c.reason.starts_with("a misnamed") || c.reason.starts_with("an object");
        EXPECT_EQ(read.error().kind, object_fault ? ProjectFileError::Kind::Damaged : ProjectFileError::Kind::Unreadable)
            << c.what;
        EXPECT_EQ(read.error().reason, c.reason) << c.what;
    }
}

TEST(PackedFileReader, HeaderRulesComeBeforeTheArchive) {
    // Builds the header framing that frame_start reads: four fixed bytes, the body length as four
    // little-endian bytes, then the body.
    auto frame_of = [](std::string body) {
        std::string out("\x50\x2a\x4d\x18", 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(body.size() >> (8 * i)));
        return out + body;
    };
    // Copies the four bytes of v as they lie in memory.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // A chunk is a one-byte name length, the name, a four-byte value length and the value: here 4,
    // "head", 32, then the 32 hash bytes.
    auto head_chunk = [&] {
        auto head = hash_of("head");
        return std::string("\x04head", 5) + u32(32) +
               std::string(reinterpret_cast<const char*>(head.bytes.data()), 32);
    }();
    const std::string newer_by =
        R"({"application":"Morvalet","version":"2.0.0","build":"abcdefabcdef","system":"linux"})";
    // 0x0a is 10, the length of "written_by"; its value is JSON naming the version reported in the
    // first case's message.
    auto written_by_chunk = std::string("\x0awritten_by", 11) + u32(newer_by.size()) + newer_by;

    struct Case {
        const char* what;
        std::string header;
        std::string text;
    };
    // After the letters come two numbers: the format, then the oldest reader format; a second
    // number of 2 or 3 is refused, 0 in either is damage, and a header with no head chunk names no
    // history.
    const Case cases[] = {
        {"newer reader needed, version known",
         frame_of("MORVALET" + u32(2) + u32(2) + written_by_chunk),
         "This project was made with a newer Morvalet (2.0.0). Update Morvalet to open it."},
        {"newer reader needed, no version", frame_of("MORVALET" + u32(3) + u32(2) + head_chunk),
         "This project was made with a newer Morvalet. Update Morvalet to open it."},
        {"format 0", frame_of("MORVALET" + u32(0) + u32(1) + head_chunk),
         "The project file is damaged: its header names formats that never existed."},
        {"oldest reader format 0", frame_of("MORVALET" + u32(1) + u32(0) + head_chunk),
         "The project file is damaged: its header names formats that never existed."},
        {"no head", frame_of("MORVALET" + u32(1) + u32(1) + written_by_chunk),
         "The project file is damaged: it names no history."},
        {"short letters", frame_of("MORVALE"), "This is not a Morvalet project file."},
        {"cut formats", frame_of("MORVALET" + u32(1)),
         "The project file is damaged: its header is cut short."},
    };
    // Every header surrounds an empty tar, so only the header rules can make these reads fail.
    for (const auto& c : cases) {
        MemoryStore store;
        auto bytes = packed_around(tar_of({}), c.header);
        archive::MemorySource file(bytes);
        auto read = read_packed_file(file, store.store_entry());
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(describe(read.error()), c.text) << c.what;
    }

    // A newer format that this reader may still read is read as usual.
    MemoryStore store;
    // Format 7 with an oldest reader format of 1 is accepted, and the format is kept as written.
    auto bytes = packed_around(tar_of({}), frame_of("MORVALET" + u32(7) + u32(1) + head_chunk));
    archive::MemorySource file(bytes);
    auto read = read_packed_file(file, store.store_entry());
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->header.format, 7u);
}

TEST(PackedFileReader, TellsAFailingStoreFromADamagedFile) {
    const std::string content(300000, 'c');
    auto hex = units::content_hash_to_hex(hash_of(content));
    auto bytes = packed_around(tar_of({{"objects/" + hex, content}}));
    // A store that refuses every entry, whatever bytes it is offered.
    StoreEntry full_disk =
        [](archive::ByteSource&) -> base::Result<units::ContentHash, std::string> {
        return base::fail(std::string("No space left on device (os error 28)"));
    };
    archive::MemorySource file(bytes);
    auto read = read_packed_file(file, full_disk);
    ASSERT_FALSE(read);
    // The store's own message is passed through behind a fixed prefix, unlike archive damage.
    EXPECT_EQ(describe(read.error()),
              "The store refused the project: No space left on device (os error 28)");

    // The same store fed a cut archive fails on the archive's damage.
    auto cut = bytes.substr(0, bytes.size() / 2);
    // Half of a 300000-byte object's archive ends mid-entry, so the read fails as damage before or
    // during storing.
    archive::MemorySource cut_file(cut);
    MemoryStore store;
    read = read_packed_file(cut_file, store.store_entry());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ProjectFileError::Kind::Damaged);
}

TEST_F(PackedFileTest, StoreFailuresLeaveNoFile) {
    // Neither parent folder exists yet; the writer must make them.
    auto target = folder_ / "new folder" / "deeper" / "Song.pack";
    auto files = store_.hashes();

    struct Case {
        const char* what;
        OpenStoredFile open;
        std::string text;
    };
    // The writer opens objects in listed order and stops at the first failure, so each expected
    // message names the first hash.
    auto hex_of_first = units::content_hash_to_hex(files[0]);
    auto name_of_first = "objects/" + hex_of_first;
    auto first_length = store_.files[files[0]].size();
    // Returns the store's real file with its declared length moved by delta; for a real length L,
    // lying(-1) declares L - 1, so the bytes run longer than said and the message names L - 1.
    auto lying = [&](std::int64_t delta) -> OpenStoredFile {
        return [this, delta](
                   const units::ContentHash& hash) -> base::Result<PackedSourceFile, std::string> {
            // Every hash the fixture lists is in the store, so the opener's result is taken
            // without a check.
            auto opened = *store_.opener()(hash);
            opened.length =
                static_cast<std::uint64_t>(static_cast<std::int64_t>(opened.length) + delta);
            return opened;
        };
    };
    class FailingReader final : public archive::ByteSource {
    public:
        base::Result<std::size_t, archive::ArchiveError> read(
            std::span<std::byte> buffer) override {
            // Hands out bytes of value 1 until at least 70000 have gone, then fails; the check
            // comes before counting, so with 65536-byte buffers two reads succeed, giving 131072
            // bytes, and the third fails.
            if (given_ < 70000) {
                std::fill(buffer.begin(), buffer.end(), std::byte{1});
                given_ += buffer.size();
                return buffer.size();
            }
            return base::fail(archive::damaged("chunk 00ff is missing"));
        }

    private:
        std::size_t given_ = 0;
    };
    const Case cases[] = {
        {"missing file",
         [](const units::ContentHash& h) -> base::Result<PackedSourceFile, std::string> {
             return base::fail(units::content_hash_to_hex(h) + " is not in the store");
         },
         "the project could not be packed: " + hex_of_first + ": " + hex_of_first +
             " is not in the store"},
        {"longer than said", lying(-1),
         "the project could not be packed: " + name_of_first + " is not the " +
             std::to_string(first_length - 1) + " bytes it was said to be"},
        {"shorter than said", lying(+1),
         "the project could not be packed: " + name_of_first + " is not the " +
             std::to_string(first_length + 1) + " bytes it was said to be"},
        {"damaged chunk",
         [](const units::ContentHash&) -> base::Result<PackedSourceFile, std::string> {
             // Declares 1 << 20 bytes, more than the reader gives before failing, so the failure
             // comes in the middle of the object.
             return PackedSourceFile{1 << 20, std::make_unique<FailingReader>()};
         },
         "the project could not be packed: chunk 00ff is missing"},
    };
    // All cases reuse the one target; each must fail with its own text and leave no file or
    // partial file behind.
    for (const auto& c : cases) {
        auto packed = write_packed_file(target, head_, list_files(), c.open);
        ASSERT_FALSE(packed) << c.what;
        EXPECT_EQ(packed.error(), c.text) << c.what;
        expect_nothing_at(target);
    }

    // A listing that fails before any object can be opened.
    auto unreadable_history = []() -> base::Result<std::vector<units::ContentHash>, std::string> {
        return base::fail(std::string("the head is damaged"));
    };
    auto packed = write_packed_file(target, head_, unreadable_history, store_.opener());
    ASSERT_FALSE(packed);
    EXPECT_EQ(packed.error(), "the history could not be read: the head is damaged");
    expect_nothing_at(target);

    // The missing folders were made, and the same packing now succeeds.
    ASSERT_TRUE(pack(target));
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
}

TEST_F(PackedFileTest, NeverWritesOverAProject) {
    auto project = folder_ / "Song";
    write_text(project / "Song.morvalet", "{\"format\": 1}");
    // Both the project folder and the project's own file are refused as targets, and no partial
    // file is left for either.
    for (const auto& target : {project, project / "Song.morvalet"}) {
        auto packed = pack(target);
        ASSERT_FALSE(packed) << target;
        EXPECT_EQ(packed.error(),
                  "A project's own file is there; the copy was not written over it.");
        EXPECT_FALSE(std::filesystem::exists(files::owned_partial_path(target)));
    }
    EXPECT_EQ(read_text(project / "Song.morvalet"), "{\"format\": 1}");

    // An older packed file is replaced.
    auto target = folder_ / "Song.pack";
    // A plain file with other content at the target is replaced by a packed file.
    write_text(target, "old");
    ASSERT_TRUE(pack(target));
    EXPECT_TRUE(starts_like_packed_file(read_text(target)));
}

// The file system refuses to let the file grow past 64 KiB, as a nearly full
// disk would: the compressor fails, keeps draining the pipe, and packing ends
// with the error instead of hanging.
TEST_F(PackedFileTest, AFullDiskFailsCleanlyWithoutAHang) {
    // Saves the file size limit and the SIGXFSZ handler, then ignores SIGXFSZ so a write past the
    // lowered limit fails with an error instead of ending the process; the destructor restores
    // both.
    struct FileSizeLimit {
        rlimit old{};
        void (*old_handler)(int) = nullptr;
        FileSizeLimit(rlim_t limit) {
            getrlimit(RLIMIT_FSIZE, &old);
            old_handler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            small.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        ~FileSizeLimit() {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, old_handler);
        }
    };
    auto target = folder_ / "Song.pack";
    base::Status<std::string> packed;
    {
        // 64 << 10 is 65536 bytes, well below the compressed 3 MiB random object; the inner block
        // restores the limit before any assertion runs.
        FileSizeLimit limit(64 << 10);
        packed = pack(target);
    }
    ASSERT_FALSE(packed);
    // The message is the target path followed by the system's text for the refused write.
    EXPECT_EQ(packed.error(), target.string() + ": File too large");
    expect_nothing_at(target);
}

TEST(PackedFileWriter, RefusesALinkPlantedAtItsPartialFile) {
    TemporaryFolder folder;
    MemoryStore original;
    auto head = original.put("head");
    const auto target = folder / "Song.pack";
    const auto victim = folder / "victim";
    testing::write_text(victim, "precious");
    // A symbolic link sits where the writer's partial file would go, pointing at a file the writer
    // must not touch.
    ASSERT_EQ(::symlink(victim.c_str(), files::owned_partial_path(target).c_str()), 0);
    auto files = original.hashes();
    auto written = write_packed_file(
        target, head, [&]() -> base::Result<std::vector<units::ContentHash>, std::string> { return files; },
        original.opener());
    ASSERT_FALSE(written);
    // The writer refuses to open through the link and reports the system's error for it.
    EXPECT_EQ(written.error(), target.string() + ": Too many levels of symbolic links");
    // The link's target keeps its content, and no final file appears.
    EXPECT_EQ(read_text(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A small file may not expand past what a project may hold: neither by one
// huge object, nor by endless entries, nor by padding after the end marker.
TEST(PackedFileReader, RefusesFilesThatUnpackIntoMoreThanTheLimits) {
    // Limits far below the defaults: 4096 bytes of content and 3 entries.
    const PackedLimits limits{.content_bytes = 4096, .entries = 3};
    const std::string small = "small object";
    const std::string object_path = "objects/" + units::content_hash_to_hex(hash_of(small));
    // A MiB of zeros compresses to a tiny frame but unpacks far past 4096 bytes.
    const std::string huge(1 << 20, '\0');
    const std::string huge_path = "objects/" + units::content_hash_to_hex(hash_of(huge));
    struct Case {
        const char* what;
        std::string archive;
        bool refused;
    };
    const Case cases[] = {
        {"within the limits", tar_of({{object_path, small}}), false},
        {"one object past the bytes", tar_of({{huge_path, huge}}), true},
        {"more entries than allowed", tar_of({{"a/", "", '5'}, {"b/", "", '5'}, {"c/", "", '5'}, {object_path, small}}),
         true},
        {"endless padding after the end", tar_of({{object_path, small}}) + std::string(32 << 20, '\0'), true},
    };
    const auto head = hash_of("head");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = *write_packed_header(head) + testing::zstd_frame(c.archive);
        // Every frame stays under 40000 bytes, so a refusal comes from the unpacked size, not the
        // file's.
        ASSERT_LT(bytes.size(), 40000u);  // the frames are all small
        MemoryStore unpacked;
        archive::MemorySource file(bytes);
        auto read = read_packed_file(file, unpacked.store_entry(), limits);
        if (!c.refused) {
            ASSERT_TRUE(read) << describe(read.error());
            EXPECT_EQ(read->objects, 1u);
            continue;
        }
        ASSERT_FALSE(read);
        EXPECT_EQ(describe(read.error()),
                  "The project file is damaged: it unpacks into more than a project file may hold.");
        // In every refused case the huge object must not have reached the store.
        EXPECT_FALSE(unpacked.files.contains(hash_of(huge)));
    }
}

}  // namespace
}  // namespace morvalet::document
