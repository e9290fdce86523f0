/*
 * Tests how the command line opens projects. A folder is read without changing any file in it,
 * even while its lock is held. A packed file goes into a private scratch store that vanishes when
 * dropped or destroyed. Failures name the argument and leave no scratch folder, shortcuts are
 * refused, and oversized history objects are refused within a memory bound. It also checks
 * concurrent creation of one machine identity and how home folders and instrument sources are
 * settled. The fixture projects are made once per suite, while each test gets its own home and
 * TMPDIR so that leftover scratch folders can be counted.
 */
#include "cli/opening.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/instruments.hpp"
#include "cli/program_for_tests.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_lock.hpp"
#include "document/home/machine_identity.hpp"
#include "document/packed/packed_writer.hpp"
#include "document/home/shortcut.hpp"
#include "platform/blake3/blake3.hpp"
#include "platform/process/process.hpp"
#include "storage/store.hpp"

namespace morvalet::cli {
namespace opening_test {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// Every file and folder below `root` with its size, mode and change time.
std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes links instead of following them. The change time in nanoseconds catches
        // a file rewritten at the same size.
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        out[fs::relative(entry.path(), root).string()] =
            std::to_string(st.st_size) + " " + std::to_string(st.st_mode) + " " +
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
}

// Points TMPDIR at a private folder for the test's scratch folders.
class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder() {
        // The earlier TMPDIR, or its absence, is put back on destruction so that later tests see
        // the environment as it was; scratch folders are made below TMPDIR, as the packed-file
        // test checks.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder_.path().c_str(), 1);
    }
    ~PrivateTemporaryFolder() {
        if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    // No scratch folder is left; the holds of stores may stay.
    bool empty() const {
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            if (entry.path().filename().string().starts_with("morvalet-scratch-")) return false;
        return true;
    }
    const fs::path& path() const { return folder_.path(); }

private:
    TemporaryFolder folder_;
    std::optional<std::string> old_;
};

class Opening : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A pointer, so that one folder outlives every test of the suite and is deleted in
        // TearDownTestSuite.
        fixtures_ = new TemporaryFolder;
        testing::make_project(fixtures_->path() / "Demo", {"--packed", (fixtures_->path() / "Demo.morvalet").string()});
    }
    static void TearDownTestSuite() { delete fixtures_; }

    static fs::path folder() { return fixtures_->path() / "Demo"; }
    static fs::path packed() { return fixtures_->path() / "Demo.morvalet"; }
    Options with_home() const {
        Options o;
        o.home = home_.path().string();
        return o;
    }

    TemporaryFolder home_;
    PrivateTemporaryFolder temporary_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(Opening, AFolderIsReadAsItLiesThroughItselfOrItsProjectFile) {
    // As if the studio had it open: the lock is held and its file written.
    auto held = document::acquire_project_lock(folder());
    ASSERT_TRUE(held.has_value());
    // The listing before and after shows that opening wrote nothing in the folder, lock file
    // included.
    const auto before = listing(folder());
    for (const fs::path& argument : {folder(), folder() / "Demo.morvalet"}) {
        auto opened = open_project(with_home(), argument.string());
        ASSERT_TRUE(opened.has_value()) << opened.error();
        EXPECT_EQ(opened->song.name, "Demo");
        EXPECT_EQ(opened->song.tracks.size(), 4u);  // master, chords, drums, reverb
        EXPECT_EQ(opened->store_folder, folder() / "objects");
        EXPECT_TRUE(opened->notes.empty());
        EXPECT_FALSE(opened->scratch_folder.has_value());
    }
    EXPECT_EQ(listing(folder()), before);
    // Opening made machine.json under this test's own home.
    EXPECT_TRUE(fs::exists(home_.path() / "local" / "machine.json"));
    EXPECT_TRUE(temporary_.empty());
}

TEST_F(Opening, APackedFileIsReadIntoAScratchStoreThatGoesWithIt) {
    // No home option at all: a packed file needs no home folder, since open_single_file never asks
    // for one.
    auto opened = open_project(Options{}, packed().string());
    ASSERT_TRUE(opened.has_value()) << opened.error();
    EXPECT_EQ(opened->song.name, "Demo");
    ASSERT_TRUE(opened->scratch_folder.has_value());
    EXPECT_EQ(opened->store_folder, opened->scratch_folder->path());
    EXPECT_EQ(opened->store_folder.parent_path(), temporary_.path());
    EXPECT_TRUE(opened->store_folder.filename().string().starts_with("morvalet-scratch-"));
    struct stat st {};
    ASSERT_EQ(::stat(opened->store_folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(opened->store_folder / "layout"));
    drop_project(*opened);
    EXPECT_TRUE(temporary_.empty());

    // Going out of scope removes it just the same.
    { auto again = open_project(Options{}, packed().string()); ASSERT_TRUE(again.has_value()); }
    EXPECT_TRUE(temporary_.empty());
}

TEST_F(Opening, FailuresNameTheArgumentAndLeaveNothingBehind) {
    const fs::path junk = home_.path() / "junk.morvalet";
    std::ofstream(junk) << "not a project at all";
    const fs::path empty_folder = home_.path() / "empty";
    fs::create_directory(empty_folder);
    const std::string missing = (home_.path() / "missing.morvalet").string();

    EXPECT_EQ(open_project(with_home(), junk.string()).error(), junk.string() + ": This is not a Morvalet project file.");
    // The web studio's single file is read too; this one is cut short.
    const fs::path web = home_.path() / "web.morvalet";
    std::ofstream(web, std::ios::binary) << std::string("\x28\xb5\x2f\xfd\x00\x00\x00\x00", 8);
    EXPECT_EQ(open_project(with_home(), web.string()).error(),
              web.string() + ": The project file could not be read: the file is damaged: it ends inside its compressed data.");
    EXPECT_EQ(open_project(with_home(), missing).error(), missing + ": No such file or directory");
    // A named pipe with no writer is read as empty instead of waited on.
    const fs::path pipe = home_.path() / "pipe.morvalet";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opened with O_NONBLOCK, a fifo with no writer opens at once and reads as empty. Only the
    // prefix is checked, not the reader's failure text.
    const auto piped = open_project(with_home(), pipe.string());
    ASSERT_FALSE(piped.has_value());
    EXPECT_TRUE(piped.error().starts_with(pipe.string() + ": ")) << piped.error();
    // An empty folder is no project and still fails under its own path.
    const auto no_project = open_project(with_home(), empty_folder.string());
    ASSERT_FALSE(no_project.has_value());
    EXPECT_TRUE(no_project.error().starts_with(empty_folder.string() + ": ")) << no_project.error();
    EXPECT_TRUE(temporary_.empty());
}

TEST_F(Opening, ShortcutsAreRefusedWithWhereTheProjectIs) {
    const auto record = document::read_project_record(folder());
    ASSERT_TRUE(record.has_value());
    const fs::path shortcut = home_.path() / "Demo.shortcut";
    ASSERT_TRUE(document::write_shortcut(shortcut, record->identity, "Demo").has_value());

    // The home has no projects folder yet, so no project with this identity is found.
    EXPECT_EQ(open_project(with_home(), shortcut.string()).error(),
              shortcut.string() + " is a shortcut to the project Demo, not a project, and that project is not on "
                                  "this computer; export it from Morvalet where it is");

    const fs::path kept = home_.path() / "projects" / "Kept";
    fs::create_directories(kept.parent_path());
    // A copy under home/projects keeps the same identity, so the lookup now gives its folder in
    // the refusal.
    fs::copy(folder(), kept, fs::copy_options::recursive);
    EXPECT_EQ(refuse_shortcut(with_home(), shortcut.string()).error(),
              shortcut.string() + " is a shortcut to the project Demo, not a project: give its folder, " +
                  kept.string());

    const fs::path damaged = home_.path() / "Damaged.shortcut";
    // JSON that names a shortcut but lacks its target is a damaged shortcut, refused with the
    // reader's text.
    std::ofstream(damaged) << R"({"kind": "shortcut", "format": 1})";
    const auto refused = refuse_shortcut(with_home(), damaged.string());
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().starts_with(damaged.string() + ": ")) << refused.error();
    // A project folder is no shortcut, so nothing is refused.
    EXPECT_TRUE(refuse_shortcut(with_home(), folder().string()).has_value());
}

// A JSON string of `length` bytes: a quote, x's, a quote.
class LongString final : public archive::ByteSource {
public:
    explicit LongString(std::uint64_t length) : length_(length) {}
    base::Result<std::size_t, archive::ArchiveError> read(std::span<std::byte> buffer) override {
        // Each call gives min(buffer, remaining) x's, with the very first byte turned to a quote
        // and the last one too once the length is reached. For length 5 and a 4-byte buffer the
        // calls give "xxx, then a lone quote, then 0 at the end.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length_ - given_));
        std::memset(buffer.data(), 'x', n);
        if (n > 0 && given_ == 0) buffer[0] = std::byte('"');
        given_ += n;
        if (n > 0 && given_ == length_) buffer[n - 1] = std::byte('"');
        return n;
    }

private:
    std::uint64_t length_;
    std::uint64_t given_ = 0;
};

units::ContentHash hash_of(std::span<const std::uint8_t> bytes) {
    units::ContentHash hash;
    hash.bytes = blake3::hash(bytes.data(), bytes.size());
    return hash;
}

void write_bytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Files made to cost gigabytes when read whole are refused by the size their
// chunk list gives, before a chunk is read, and the program that meets one
// stays within a few hundred megabytes.
TEST_F(Opening, AHistoryObjectOfGigabytesIsRefusedBeforeItIsRead) {
    // 256 MiB in KiB, the unit of GNU time's %M.
    constexpr long most_kib = 256 * 1024;
    const std::string home = (home_.path() / "home").string();

    // A packed project whose head is a JSON string of 2 GiB: a file of a few
    // kilobytes, since the string packs to almost nothing.
    static constexpr std::uint64_t huge = std::uint64_t{2} << 30;
    // The head's hash must cover all 2 GiB, so it is computed by streaming LongString in 1 MiB
    // pieces instead of holding the string.
    blake3::Hasher whole;
    {
        LongString source(huge);
        std::vector<std::byte> piece(1 << 20);
        for (;;) {
            const auto n = source.read(piece);
            ASSERT_TRUE(n.has_value());
            if (*n == 0) break;
            whole.update(std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), *n));
        }
    }
    units::ContentHash head;
    head.bytes = whole.finalize();
    const fs::path packed = home_.path() / "Huge.morvalet";
    // The only object written is the head itself, streamed from a fresh LongString, so the huge
    // string never sits in memory.
    const auto written = document::write_packed_file(
        packed, head, [&]() -> base::Result<std::vector<units::ContentHash>, std::string> { return std::vector{head}; },
        [](const units::ContentHash&) -> base::Result<document::PackedSourceFile, std::string> {
            return document::PackedSourceFile{huge, std::make_unique<LongString>(huge)};
        });
    ASSERT_TRUE(written.has_value()) << written.error();
    EXPECT_LT(fs::file_size(packed), 1u << 20);

    // A project folder whose head's chunk list names one 4 MiB chunk 500
    // times: 2,000 MiB from a list of 40 KB.
    const fs::path folder_copy = home_.path() / "Repeated";
    fs::copy(folder(), folder_copy, fs::copy_options::recursive);
    // The chunk is stored under chunks/<first two hex digits>/<hash>, where the store looks for
    // it.
    const std::vector<std::uint8_t> chunk(store::store_max_chunk_size, 'x');
    const units::ContentHash chunk_hash = hash_of(chunk);
    const std::string chunk_digits = units::content_hash_to_hex(chunk_hash);
    write_bytes(folder_copy / "objects" / "chunks" / chunk_digits.substr(0, 2) / chunk_digits, chunk);
    const std::string note = "a head that names one chunk many times";
    // The head's hash comes from a note, not from any content: no such object exists whole, only
    // its chunk list.
    const units::ContentHash repeated = hash_of(std::span(reinterpret_cast<const std::uint8_t*>(note.data()), note.size()));
    const std::string digits = units::content_hash_to_hex(repeated);
    // The list claims 500 times the chunk size, which its 500 chunk lines add up to.
    std::string list = "morvalet chunk list 1\nfile " + digits + "\nlength " +
                       std::to_string(500 * store::store_max_chunk_size) + "\n";
    for (int i = 0; i < 500; ++i) list += "chunk " + chunk_digits + " " + std::to_string(store::store_max_chunk_size) + "\n";
    EXPECT_LT(list.size(), 40000u);
    write_bytes(folder_copy / "objects" / "chunk-lists" / digits.substr(0, 2) / digits,
                std::span(reinterpret_cast<const std::uint8_t*>(list.data()), list.size()));
    const auto record = document::read_project_record(folder_copy);
    ASSERT_TRUE(record.has_value());
    // This makes the repeated hash the folder's head, keeping its identity and replica.
    ASSERT_TRUE(document::write_project_file(folder_copy, repeated, record->identity, record->replica, std::nullopt));

    struct Case {
        fs::path project;
        std::string refusal;
    };
    // Both refusals name the object's hash and the size it claims against the 16777216-byte limit,
    // so the size is judged from the list, not from the bytes read.
    const Case cases[] = {
        {packed, units::content_hash_to_hex(head) + " is " + std::to_string(huge) +
                     " bytes long, more than the 16777216 bytes it may be"},
        {folder_copy, digits + " is " + std::to_string(500 * store::store_max_chunk_size) +
                          " bytes long, more than the 16777216 bytes it may be"},
    };
    // The address sanitizer keeps up to 256 MiB of freed memory aside; held
    // small, the peak measured is the program's own.
    std::vector<std::string> environment = testing::sanitizer_environment();
    // ASAN options already in the environment are kept, with the quarantine size appended after a
    // colon.
    const auto asan = std::ranges::find_if(environment, [](const std::string& v) { return v.starts_with("ASAN_OPTIONS="); });
    if (asan == environment.end()) {
        environment.push_back("ASAN_OPTIONS=quarantine_size_mb=16");
    } else {
        *asan += ":quarantine_size_mb=16";
    }
    // The peak is GNU time's: a child of this test program would count all
    // that the test program held when it started the child.
    const fs::path peak_file = home_.path() / "peak";
    for (const Case& c : cases) {
        // GNU time writes only %M, the peak resident size in KiB, to peak_file.
        const testing::Ran ran =
            testing::run("/usr/bin/time", {"-f", "%M", "-o", peak_file.string(), MORVALET_CLI, "info",
                                           c.project.string(), "--home", home},
                         environment);
        EXPECT_EQ(ran.status, 1) << c.project;
        EXPECT_NE(ran.err.find(c.refusal), std::string::npos) << ran.err.substr(0, 2000);
        // Its last line (a first one tells the status when it is not 0).
        std::ifstream peak(peak_file);
        std::string line;
        // The last non-empty line wins, skipping the status line. If the file is empty, -1 stays
        // and the assertion below fails.
        long peak_kib = -1;
        while (std::getline(peak, line))
            if (!line.empty()) peak_kib = std::atol(line.c_str());
        ASSERT_GT(peak_kib, 0) << "no peak from GNU time";
        EXPECT_LT(peak_kib, most_kib) << c.project;
    }
    EXPECT_TRUE(temporary_.empty());
}

// Programs started at once on a new home all find the one identity that the
// first of them made; none fails for another's half-made file.
TEST_F(Opening, ProgramsStartedTogetherOnANewHomeMakeOneIdentity) {
    // Read once here, this machine id is what every child's identity is checked against.
    const std::optional<std::string> place = document::read_machine_id();
    // Four rounds of eight children, each round on a fresh home, give the race several chances to
    // show.
    for (int round = 0; round < 4; ++round) {
        const fs::path home = home_.path() / ("new-" + std::to_string(round));
        std::vector<process::Child> children;
        for (int i = 0; i < 8; ++i) {
            auto child = process::Child::start({.program = MORVALET_CLI,
                                                .arguments = {"info", folder().string(), "--home", home.string()},
                                                .pipe_error = true,
                                                .quiet = true});
            ASSERT_TRUE(child.has_value());
            children.push_back(std::move(*child));
        }
        for (process::Child& child : children) {
            // Standard error is read to its end before wait, so a child cannot block on a full
            // pipe.
            const base::UniqueFd error = child.take_error();
            std::string said;
            char buffer[4096];
            for (ssize_t n; (n = ::read(error.get(), buffer, sizeof buffer)) > 0;)
                said.append(buffer, static_cast<std::size_t>(n));
            const auto ended = child.wait();
            ASSERT_TRUE(ended.has_value());
            EXPECT_TRUE(ended->success()) << said;
            EXPECT_EQ(said, "");
        }
        // One record, read back as it was made, and no partial file beside it.
        std::vector<std::string> names;
        // local may hold only machine.json; a temporary or partial file left by a racing child
        // would show up here.
        for (const auto& entry : fs::directory_iterator(home / "local")) names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"machine.json"});
        const auto identity = document::load_machine_identity(home / "local" / "machine.json", place);
        ASSERT_TRUE(identity.has_value());
        EXPECT_EQ(identity->notice, std::nullopt);
    }
}

TEST(HomeFolders, TheHomeOptionNamesAllSixBelowIt) {
    Options options;
    options.home = "/h";
    const auto home = home_folders(options);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->projects, "/h/projects");
    EXPECT_EQ(home->deleted_projects, "/h/deleted-projects");
    EXPECT_EQ(home->settings, "/h/settings");
    EXPECT_EQ(home->local, "/h/local");
    EXPECT_EQ(home->cache, "/h/cache");
    EXPECT_EQ(home->journal, "/h/journal");
    EXPECT_FALSE(fs::exists("/h"));
}

TEST(InstrumentSource, SettlesTheLibraryFolderAndSource) {
    using Web = settings::InstrumentSource::Web;
    using Folder = settings::InstrumentSource::Folder;
    struct Case {
        std::optional<std::string> instruments, source;
        std::optional<std::string> folder;  // below the home when relative
        std::optional<settings::InstrumentSource> expected;
        std::optional<std::string> failure;
    };
    // With /lib given, any source text, even white space alone, is ignored. A web address is
    // trimmed, and an upper-case scheme is taken as a folder. No text gives the built-in web
    // source, and white space alone fails with the text untrimmed.
    const Case cases[] = {
        {"/lib", "", "/lib", std::nullopt, std::nullopt},
        {"/lib", "   ", "/lib", std::nullopt, std::nullopt},
        {std::nullopt, "  https://example.test/i.json ", "local/instruments",
         settings::InstrumentSource{Web{"https://example.test/i.json"}}, std::nullopt},
        {std::nullopt, "HTTPS://example.test", "local/instruments",
         settings::InstrumentSource{Folder{"HTTPS://example.test"}}, std::nullopt},
        {std::nullopt, std::nullopt, "local/instruments",
         settings::InstrumentSource{Web{std::string(settings::built_in_instruments_source)}}, std::nullopt},
        {std::nullopt, "  ", std::nullopt, std::nullopt, "   is neither a web address nor a folder"},
    };
    for (const Case& c : cases) {
        Options options;
        options.home = "/h";
        options.instruments = c.instruments;
        options.instruments_source = c.source;
        const auto place = instrument_source(options);
        if (c.failure) {
            ASSERT_FALSE(place.has_value());
            EXPECT_EQ(place.error(), *c.failure);
            continue;
        }
        ASSERT_TRUE(place.has_value()) << place.error();
        // Relative folders are below the home /h, matching home.local/instruments.
        const std::string expected_folder = c.folder->starts_with('/') ? *c.folder : "/h/" + *c.folder;
        EXPECT_EQ(place->folder, fs::path(expected_folder));
        EXPECT_EQ(place->source, c.expected);
    }
}

}  // namespace
}  // namespace morvalet::cli
