/*
 * Tests the convert subcommand on earlier folders and on earlier packed files. A suite-wide
 * fixture makes a current project "Demo" and a packed copy of it, unpacks that copy's stored files
 * and keeps the head's hash. Each test then builds earlier projects in its own folder: folders get
 * a copied "objects" store and a rewritten "project.json", and packed files are made by a Python
 * tar script and zstd. The tests check either the outcome's exact text or a run of the program
 * itself, and they check that a failure leaves nothing at the new place. Tests that need a
 * terminal, file leases or a mount namespace skip when the machine offers none.
 */
#include "cli/convert.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "cli/program_for_tests.hpp"
#include "document/json_object.hpp"
#include "document/project/project_file.hpp"
#include "units/content_hash.hpp"

namespace morvalet::cli {

// Googletest finds this printer by argument-dependent lookup, so it has to sit in Outcome's
// namespace; failed EXPECT_EQs on outcomes then show the kind and the text instead of raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << (outcome.failed ? "failure: " : "report: ") << outcome.text;
}

namespace convert_test {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

// The whole file as bytes; a file that cannot be opened yields an empty string rather than an
// error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates first, so a second put to the same path leaves only the new bytes.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

using Members = std::vector<std::pair<std::string, std::string>>;

// The project file of the earlier layout made from a current one: its
// members as they were, without oldest_reader_format, and `extra` (name,
// JSON text) besides.
std::string earlier_record(const std::string& current, const Members& extra) {
    auto parsed = document::parse_json_object(current);
    // On a record that does not parse, the test is marked failed but goes on with an empty object,
    // so later checks still report.
    EXPECT_TRUE(parsed && *parsed);
    document::JsonObject record = parsed && *parsed ? std::move(**parsed) : document::JsonObject{};
    // Erased before `extra` is applied, so a caller can put the member back on purpose, as the
    // first test does with "3".
    record.erase("oldest_reader_format");
    for (const auto& [name, json] : extra) {
        // Each extra member is erased first, so the given JSON takes the place of any value the
        // record already had under that name.
        record.erase(name);
        record.insert_json(name, json);
    }
    return document::pretty_json_text(record);
}

// Runs `command` in a shell; true when it succeeded.
bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Holds the suite-wide fixture in static members and each test's scratch folder in work_.
class Convert : public ::testing::Test {
protected:
    // Runs once for all tests in the suite; fixtures_ lives on the heap until TearDownTestSuite
    // deletes it.
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        // The "--packed" option also writes Packed.morvalet, the current packed layout used as the
        // source of stored files and as a file convert must refuse.
        testing::make_project(fixtures_->path() / "Demo",
                              {"--packed", (fixtures_->path() / "Packed.morvalet").string()});
        // The stored files the history needs, each whole under its hash, as
        // the current packed file holds them.
        const fs::path files = fixtures_->path() / "files";
        fs::create_directories(files);
        // An ASSERT here only ends SetUpTestSuite; the tests then fail against the incomplete
        // fixture.
        ASSERT_TRUE(shell("zstd -q -dc '" + (fixtures_->path() / "Packed.morvalet").string() + "' | tar -xf - -C '" +
                          files.string() + "'"));
        const auto record = document::read_project_record(fixtures_->path() / "Demo");
        ASSERT_TRUE(record.has_value());
        // The head as 64 lowercase hex digits, the form the earlier manifests must hold.
        head_ = units::content_hash_to_hex(record->head);
    }
    static void TearDownTestSuite() { delete fixtures_; }

    // An earlier folder from the maker's project; `extra` goes first into
    // its record, and `record` replaces the whole record when given.
    fs::path earlier(const Members& extra = {}, std::optional<std::string> record = std::nullopt) {
        const fs::path demo = fixtures_->path() / "Demo";
        // made_ numbers every folder and file a test makes, so several earlier projects in one
        // test never collide.
        const fs::path folder = work_.path() / ("Old" + std::to_string(++made_));
        fs::create_directories(folder);
        fs::copy(demo / "objects", folder / "objects", fs::copy_options::recursive);
        const auto current = document::find_project_file(demo);
        EXPECT_TRUE(current.has_value());
        // A given record is written verbatim, which is how the layout tests feed records that are
        // not objects or lack a format.
        put(folder / "project.json", record ? *record : earlier_record(slurp(*current), extra));
        return folder;
    }
    // Only names a path under work_; nothing is created there.
    fs::path place(const std::string& name) const { return work_.path() / name; }

    // A file of the manifest `manifest` and every stored file, under their
    // own names, b3sum's.
    std::vector<std::string> stored_members() const {
        // Element 0 is always the folder member "objects/", which is why later loops start at 1
        // and stored[1] is the first real file.
        std::vector<std::string> members{"objects/"};
        // One b3sum for them all: "<hash>  <path>" a line.
        std::istringstream lines(base::testing::command_output(
            "b3sum '" + (fixtures_->path() / "files" / "objects").string() + "'/*"));
        std::string line;
        while (std::getline(lines, line))
            if (line.size() > 66) members.push_back("objects/" + line.substr(0, 64) + "=" + line.substr(66));
        return members;
    }
    std::string manifest(const std::string& members) {
        // The manifest text is stored as a file so that it can be named as the source of a
        // "morvalet.json=" member.
        const fs::path path = work_.path() / ("manifest" + std::to_string(++made_));
        put(path, members);
        return path.string();
    }
    std::string good_manifest() {
        // Keys in another order and an unknown member "x", so neither the key order nor extra
        // members may matter to the converter.
        return manifest("{\"version\": 2, \"format\": \"morvalet-project\", \"head\": \"" + head_ + "\", \"x\": []}");
    }
    // The earlier packed files of each list of members, made by tar's
    // rules as given and compressed by zstd, all in two processes.
    std::vector<fs::path> packed_all(const std::vector<std::vector<std::string>>& files) {
        std::vector<fs::path> made;
        // One command line for all archives: each gets its output path, then its members, then
        // "---" as the end marker.
        std::string tar = "python3 '" + std::string(MORVALET_TESTDATA) + "/earlier-tar.py'";
        std::string zstd = "zstd -q -f";
        for (const auto& members : files) {
            const fs::path out = work_.path() / ("old" + std::to_string(++made_) + ".tar");
            tar += " '" + out.string() + "'";
            for (const auto& member : members) tar += " '" + member + "'";
            tar += " ---";
            // zstd writes each archive beside its input with ".zst" appended, matching the paths
            // collected in `made`.
            zstd += " '" + out.string() + "'";
            made.push_back(out.string() + ".zst");
        }
        // Two processes in all, however many archives, which keeps the many-case test fast.
        EXPECT_TRUE(shell(tar + " && " + zstd)) << tar;
        return made;
    }
    fs::path packed(const std::vector<std::string>& members) { return packed_all({members}).front(); }

    TemporaryFolder work_;
    // Shared by earlier(), manifest() and packed_all(), so every name a test makes is unique
    // within work_.
    int made_ = 0;
    static inline std::string head_;
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(Convert, AnEarlierFolderBecomesAProjectThatChecks) {
    // An earlier record that already carries oldest_reader_format still converts; the written
    // record holds 1 instead.
    const fs::path old = earlier({{"oldest_reader_format", "3"}});
    fs::create_directories(work_.path() / "Songs");
    // A place with ".." inside; the report echoes the path as it was given.
    const fs::path to = work_.path() / "Songs" / ".." / "Songs" / "Demo";
    const Outcome converted = convert(old.string(), to.string());
    ASSERT_FALSE(converted.failed) << converted.text;
    EXPECT_TRUE(converted.text.starts_with("converted " + old.string() + " into " + to.string() + ": "))
        << converted.text;
    EXPECT_TRUE(converted.text.ends_with("\n"));

    // The project file is named after the place's last component, "Demo".
    const std::string written = slurp(to / "Demo.morvalet");
    EXPECT_FALSE(written.ends_with("\n"));
    std::vector<std::size_t> at;
    // These members must all appear, and in this order: each found position must be greater than
    // the one before.
    for (const char* member :
         {"\n  \"format\": 1,", "\n  \"head\": ", "\n  \"identity\": ", "\n  \"oldest_reader_format\": 1,",
          "\n  \"replica\": ", "\n  \"written_by\": "})
        at.push_back(written.find(member));
    for (std::size_t i = 0; i < at.size(); ++i) {
        ASSERT_NE(at[i], std::string::npos) << i << "\n" << written;
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]);
        }
    }
    EXPECT_FALSE(fs::exists(to / "takes"));

    // The program itself, as a judge.
    const auto checked = testing::run(MORVALET_CLI, {"check", to.string(), "--home", (work_.path() / "home").string()},
                                      testing::sanitizer_environment());
    EXPECT_EQ(checked.status, 0) << checked.err;
    // The earlier folder is only read.
    EXPECT_FALSE(fs::exists(old / "Old1.morvalet"));
    EXPECT_TRUE(fs::exists(old / "project.json"));
}

TEST_F(Convert, ARecordOfAnotherLayoutIsRefusedBeforeAnythingIsMade) {
    // Integer 2, the string "1", the number 1.0 and no format at all are all refused with the same
    // text; the head "x" is never looked at.
    for (const char* format : {"\"format\":2,", "\"format\":\"1\",", "\"format\":1.0,", ""}) {
        SCOPED_TRACE(format);
        const fs::path old = earlier({}, std::string("{") + format + "\"head\":\"x\"}");
        const Outcome refused = convert(old.string(), place("New").string());
        EXPECT_EQ(refused, Outcome::failure(old.string() + ": its project.json is not of the layout this converts"));
        EXPECT_FALSE(fs::exists(place("New")));
    }
    // A record that is no object gives the JSON reader's own text, which starts with "invalid
    // type".
    const fs::path broken = earlier({}, "[1]");
    EXPECT_TRUE(convert(broken.string(), place("New").string()).text.starts_with(broken.string() + ": invalid type"));
    EXPECT_FALSE(fs::exists(place("New")));
}

TEST_F(Convert, AFailedCheckRemovesTheNewFolderButNotItsParents) {
    // A member the current record does not know, and a folder without its
    // store.
    const fs::path unknown = earlier({{"name", "\"Demo\""}});
    const fs::path storeless = earlier();
    fs::remove_all(storeless / "objects");
    for (const fs::path& old : {unknown, storeless}) {
        SCOPED_TRACE(old);
        // Two levels of parents that do not exist yet: they are made and must stay after the
        // failure, while "New" itself goes.
        const fs::path to = place("Parents/Made") / "New";
        const Outcome failed = convert(old.string(), to.string());
        EXPECT_TRUE(failed.failed);
        EXPECT_TRUE(failed.text.starts_with("the converted project does not open: ")) << failed.text;
        EXPECT_FALSE(fs::exists(to));
        EXPECT_TRUE(fs::exists(place("Parents/Made")));
    }
}

TEST_F(Convert, WhatIsAtTheNewPlaceIsNeverTakenOverOrRemoved) {
    put(place("file"), "mine");
    fs::create_directories(place("folder"));
    fs::create_symlink(place("file"), place("to-file"));
    fs::create_symlink(place("folder"), place("to-folder"));
    // A file, a folder and links to each are all refused; the earlier path does not exist, which
    // shows the place is judged first.
    for (const char* there : {"file", "folder", "to-file", "to-folder"}) {
        // Refused before the earlier project is even looked at.
        EXPECT_EQ(convert("/nowhere/at/all", place(there).string()),
                  Outcome::failure(place(there).string() + " is already there; name a new place"));
    }
    EXPECT_EQ(slurp(place("file")), "mine");

    const fs::path old = earlier();
    // A dangling link counts as something there; its target must not be created by following it.
    fs::create_symlink(place("missing"), place("dangling"));
    const Outcome failed = convert(old.string(), place("dangling").string());
    EXPECT_EQ(failed, Outcome::failure(place("dangling").string() + " is already there; name a new place"));
    EXPECT_TRUE(fs::is_symlink(place("dangling")));
    EXPECT_FALSE(fs::exists(place("missing")));

    // A place ending in ".." names no project file, and nothing is made.
    const fs::path up = place("absent") / "..";
    EXPECT_EQ(convert(old.string(), up.string()), Outcome::failure(old.string() + ": the new place has no name"));
    EXPECT_FALSE(fs::exists(place("absent")));
}

TEST_F(Convert, AStoreEntryThatIsNoPlainFileFailsWithoutBlocking) {
    const fs::path old = earlier();
    // Opening a FIFO for reading would wait for a writer, so a run that tried to read it would
    // hang instead of failing.
    ASSERT_EQ(::mkfifo((old / "objects" / "pipe").c_str(), 0600), 0);
    const Outcome failed = convert(old.string(), place("New").string());
    EXPECT_EQ(failed, Outcome::failure(
                          old.string() + ": the source path is neither a regular file nor a symlink to a regular file"));
    EXPECT_FALSE(fs::exists(place("New")));
}

TEST_F(Convert, OnlyAnEarlierProjectConvertsAndTheProgramDispatchesIt) {
    const fs::path current = fixtures_->path() / "Demo";
    // A project of the current layout and a path with nothing there get the same refusal.
    for (const fs::path& other : {current, place("nothing")})
        EXPECT_EQ(convert(other.string(), place("New").string()),
                  Outcome::failure(other.string() + " is not a project of the earlier layout"));

    const fs::path old = earlier();
    const auto ran = testing::run(MORVALET_CLI, {"convert", old.string(), place("Ran").string()},
                                  testing::sanitizer_environment());
    EXPECT_EQ(ran.status, 0) << ran.err;
    // Run as a program, the project file is again named after the folder, "Ran".
    EXPECT_TRUE(fs::exists(place("Ran") / "Ran.morvalet"));
    const auto refused = testing::run(MORVALET_CLI, {"convert", old.string(), place("Ran").string()},
                                      testing::sanitizer_environment());
    // A second run to the same place exits with 1 and prints the refusal to standard error.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, place("Ran").string() + " is already there; name a new place\n");
    // The subcommand works but is not listed in the help text.
    EXPECT_EQ(std::string(help_text()).find("convert"), std::string::npos);
}

TEST_F(Convert, AnEarlierPackedFileBecomesAPackedFileThatOpens) {
    const std::vector<std::string> stored = stored_members();
    // The folder member "notes/" comes first and is skipped, so the manifest is still the first
    // plain file.
    std::vector<std::string> members{"notes/", "morvalet.json=" + good_manifest()};
    for (const auto& member : stored) members.push_back(member);
    members.push_back("takes/a.wav=" + good_manifest());  // other files are passed over
    const fs::path old = packed(members);
    const fs::path to = place("New.morvalet");

    // Scratch folders go in a private temporary folder, and go again.
    const fs::path temporary = work_.path() / "tmp";
    fs::create_directories(temporary);
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const Outcome converted = convert(old.string(), to.string());
    if (before) ::setenv("TMPDIR", kept.c_str(), 1); else ::unsetenv("TMPDIR");
    ASSERT_FALSE(converted.failed) << converted.text;
    EXPECT_TRUE(converted.text.starts_with("converted " + old.string() + " into " + to.string() + ": "));
    // No "morvalet-scratch-" folder may remain once convert has returned.
    for (const auto& left : fs::directory_iterator(temporary))
        EXPECT_FALSE(left.path().filename().string().starts_with("morvalet-scratch-")) << left.path();

    // zstd and tar read the new file: every stored file is there by its name.
    const std::string listed = base::testing::command_output("zstd -q -dc '" + to.string() + "' | tar -tf -");
    // Starts at 1 to skip the "objects/" folder member; each name is the part before '='.
    for (std::size_t i = 1; i < stored.size(); ++i) {
        const std::string& member = stored[i];
        EXPECT_NE(listed.find(member.substr(0, member.find('='))), std::string::npos) << listed;
    }
    // The new file must not be writable by others.
    EXPECT_EQ(fs::status(to).permissions() & fs::perms::others_write, fs::perms::none);

    // On a terminal the members stored and the packing show on standard
    // error, and the line is cleared before the report.
    const auto ran = testing::run_on_terminal(MORVALET_CLI, {"convert", old.string(), place("Shown.morvalet").string()},
                                              testing::sanitizer_environment());
    // run_on_terminal gives status -1 when no pseudo-terminal could be had.
    if (ran.status == -1) GTEST_SKIP() << "no terminal to be had";
    EXPECT_EQ(ran.status, 0) << ran.err;
    // "\r\x1b[K" returns the cursor and erases the line, so each progress line overwrites the last
    // and the final one leaves the line empty.
    EXPECT_TRUE(ran.err.starts_with("\r\x1b[Kstoring objects/")) << ran.err;
    EXPECT_NE(ran.err.find("\r\x1b[Kpacking "), std::string::npos) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("\r\x1b[K")) << ran.err;
    EXPECT_TRUE(ran.out.starts_with("converted ")) << ran.out;
}

TEST_F(Convert, AnEarlierPackedFileBreakingARuleIsRefusedAndLeavesNothing) {
    const std::vector<std::string> stored = stored_members();
    const std::string manifest_member = "morvalet.json=" + good_manifest();
    // The source path of the first real stored file, used under names that do not match its hash.
    const std::string some_file = stored[1].substr(stored[1].find('=') + 1);
    // Exactly the manifest cap of 1 MiB, so padding with it pushes a manifest's end past what is
    // read.
    const std::string big(1 << 20, ' ');
    struct Case {
        std::string name;
        std::vector<std::string> members;
        std::string reason;
    };
    const std::string refused = "The project file could not be read: the file was refused: ";
    // "not first": the first plain file is taken as the manifest, and its name is not
    // morvalet.json. "folders only": no plain file at all, so no head is found. "big manifest":
    // the closing brace lies beyond the first MiB, so the text read does not parse. "upper" and
    // "short": heads that are not 64 lowercase hex digits. "version 2.0": only the literal integer
    // 2 counts.
    const std::vector<Case> cases{
        {"link", {manifest_member, "objects/link->x"}, refused + "objects/link is not a plain file."},
        {"up", {manifest_member, "../x=" + some_file}, refused + "../x leaves the archive."},
        {"dot", {"./morvalet.json=" + good_manifest()}, refused + "./morvalet.json leaves the archive."},
        {"upper",
         {"morvalet.json=" + manifest("{\"format\":\"morvalet-project\",\"version\":2,\"head\":\"" +
                                       std::string(64, 'A') + "\"}")},
         "it names no history"},
        {"short",
         {"morvalet.json=" + manifest("{\"format\":\"morvalet-project\",\"version\":2,\"head\":\"" +
                                       head_.substr(1) + "\"}")},
         "it names no history"},
        {"abc", {manifest_member, "objects/abc=" + some_file}, "objects/abc does not match its name"},
        {"other hash",
         {manifest_member, "objects/" + std::string(64, '0') + "=" + some_file},
         "objects/" + std::string(64, '0') + " does not match its name"},
        {"version 1",
         {"morvalet.json=" + manifest("{\"format\":\"morvalet-project\",\"version\":1,\"head\":\"" + head_ + "\"}")},
         "not a packed project of the earlier layout"},
        {"version 2.0",
         {"morvalet.json=" + manifest("{\"format\":\"morvalet-project\",\"version\":2.0,\"head\":\"" + head_ + "\"}")},
         "not a packed project of the earlier layout"},
        {"not first", {"objects/x=" + some_file, manifest_member}, "not a packed project of the earlier layout"},
        {"folders only", {"objects/", "takes/"}, "not a packed project of the earlier layout"},
        {"big manifest",
         {"morvalet.json=" + manifest("{\"format\":\"morvalet-project\",\"version\":2,\"head\":\"" + head_ +
                                       "\",\"pad\":\"" + big + "\"}")},
         "not a packed project of the earlier layout"},
    };
    // The cases' archives come first, so olds[i] lines up with cases[i]; two more archives follow
    // them.
    std::vector<std::vector<std::string>> files;
    for (const Case& c : cases) files.push_back(c.members);
    // A manifest within the first MiB, white space after it, and a whole
    // project.
    files.push_back({"morvalet.json=" + manifest("{\"format\":\"morvalet-project\",\"version\":2,"
                                                 "\"head\":\"" + head_ + "\"}" + big)});
    files.push_back({manifest_member});
    // A manifest plus every stored file: an archive that converts in full.
    files.back().insert(files.back().end(), stored.begin(), stored.end());
    const std::vector<fs::path> olds = packed_all(files);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path& old = olds[i];
        EXPECT_EQ(convert(old.string(), place("New").string()), Outcome::failure(old.string() + ": " + c.reason));
        EXPECT_FALSE(fs::exists(place("New")));
    }

    // The manifest reads; the history it names is not there.
    const fs::path& padded = olds[cases.size()];
    // The manifest passes, but no stored files follow, so the named history cannot be read.
    EXPECT_TRUE(convert(padded.string(), place("New").string())
                    .text.starts_with(padded.string() + ": the history could not be read: "));
    EXPECT_FALSE(fs::exists(place("New")));

    // The current layout begins with a skippable frame.
    const fs::path current = fixtures_->path() / "Packed.morvalet";
    // Packed.morvalet is in the current layout, which begins with a skippable frame; it is
    // rejected from its first four bytes.
    EXPECT_EQ(convert(current.string(), place("New").string()),
              Outcome::failure(current.string() +
                               ": The project file could not be read: the file is damaged: the stream begins with a "
                               "skippable frame."));
    // The new file's folder is not made.
    const fs::path& old = olds[cases.size() + 1];
    // The new file's folder is not created, so the failure is the place's own errno text.
    EXPECT_EQ(convert(old.string(), (place("absent") / "New.morvalet").string()),
              Outcome::failure((place("absent") / "New.morvalet").string() + ": No such file or directory"));
    EXPECT_FALSE(fs::exists(place("absent")));
}

// The earlier folder's stored files are read once the new folder is begun:
// a run stopped while it waits on one removes that folder; one killed
// outright cannot, and the next run there removes it.
TEST_F(Convert, AStoppedRunLeavesNothingAndARetryAfterAKillWorks) {
    const fs::path old = earlier();
    fs::path stored_file;
    // Any one regular file of the copied store will do; the last one found is kept.
    for (const auto& entry : fs::recursive_directory_iterator(old / "objects"))
        if (entry.is_regular_file()) stored_file = entry.path();
    ASSERT_FALSE(stored_file.empty());
    const fs::path to = place("New");
    // Partial files are looked for directly in work_, beside the place "New".
    const auto partials = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(work_.path()))
            if (entry.path().filename().string().ends_with(".partial")) found.push_back(entry.path().filename());
        return found;
    };
    // SIGTERM lets the program remove its partial file; SIGKILL cannot be caught, so one partial
    // file stays behind.
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        testing::HeldFile held(stored_file);
        // The test holds the stored file so that the child can be caught while it opens it.
        if (!held.ok()) GTEST_SKIP() << "this file system grants no leases";
        const pid_t child =
            testing::start(MORVALET_CLI, {"convert", old.string(), to.string()}, testing::sanitizer_environment());
        ASSERT_TRUE(held.wait_for_opener());
        // By the time the child opens a stored file, its partial file already exists, named after
        // the project file plus the child's pid.
        EXPECT_EQ(partials(), std::vector<std::string>{"New.morvalet-" + std::to_string(child) + ".partial"});
        ::kill(child, signal);
        const int status = testing::wait_for_end(child);
        // Let go only after the child has ended, so that the signal, and not the held file, is
        // what stops it.
        held.let_go();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(to));
        // Only the killed run leaves a partial file behind.
        EXPECT_EQ(partials().size(), signal == SIGKILL ? 1u : 0u);
    }
    const auto again =
        testing::run(MORVALET_CLI, {"convert", old.string(), to.string()}, testing::sanitizer_environment());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(fs::exists(to / "New.morvalet"));
    // The retry succeeds and also removes the partial file that the killed run left.
    EXPECT_TRUE(partials().empty());
}

// A full disk at the new place is the new place's failure, not the earlier
// project's, and the run leaves nothing on that disk.
TEST_F(Convert, AFullDiskAtTheNewPlaceIsNamedAndKeepsNothingThere) {
    std::vector<std::string> members{"morvalet.json=" + good_manifest()};
    for (const auto& member : stored_members()) members.push_back(member);
    const fs::path old_packed = packed(members);
    const fs::path old_folder = earlier();
    const fs::path disk = place("disk");
    fs::create_directories(disk);
    // Both layouts: an earlier folder converting into a folder, and an earlier packed file
    // converting into a file.
    const std::pair<fs::path, fs::path> runs[] = {{old_folder, disk / "New"}, {old_packed, disk / "New.morvalet"}};
    for (const auto& [old, to] : runs) {
        SCOPED_TRACE(to);
        // A small file system that only this run sees, filled up first.
        const std::string script = "mount -t tmpfs -o size=64k tmpfs '" + disk.string() +
                                   "' || exit 200; head -c 1048576 /dev/zero > '" + disk.string() +
                                   "/fill' 2>/dev/null; '" + MORVALET_CLI + "' convert '" + old.string() + "' '" +
                                   to.string() + "'; status=$?; ls -A '" + disk.string() + "'; exit $status";
        const auto ran = testing::run("/usr/bin/unshare", {"-m", "--propagation", "private", "/bin/sh", "-c", script},
                                      testing::sanitizer_environment());
        // No private mount namespace or tmpfs could be had, so the test is skipped.
        if (ran.status == 200 || ran.err.starts_with("unshare:"))
            GTEST_SKIP() << "no file system of its own to be had: " << ran.err;
        EXPECT_EQ(ran.status, 1);
        // The error names the new place, not the earlier project.
        EXPECT_EQ(ran.err, to.string() + ": No space left on device\n");
        // Only the filler remains, so the run left nothing of its own on the disk.
        EXPECT_EQ(ran.out, "fill\n");
    }
}

}  // namespace
}  // namespace morvalet::cli
