/*
 * Tests the check subcommand end to end. A suite-wide fixture builds a demo project folder and a
 * packed file once, each test works in its own temporary folder with its own home, and tests that
 * damage the demo first copy it there. Commands run through answer in-process or through the built
 * program. A before-and-after listing proves that checking writes nothing, even when it fails. The
 * last test feeds verification_text a made-up result to fix the order of the report.
 */
#include "cli/check.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "cli/opening.hpp"
#include "cli/program_for_tests.hpp"
#include "document/project/project_file.hpp"
#include "document/home/shortcut.hpp"
#include "playback/recordings_in_use.hpp"
#include "units/content_hash.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::command_output;
using base::testing::TemporaryFolder;

// Every entry below `root` with its size and time of change, and each
// file's BLAKE3 hash as b3sum computes it.
std::string listing(const fs::path& root) {
    // Paths print relative to root because of the cd, and sorting fixes the order find walks in,
    // so two listings of an unchanged folder compare equal byte for byte.
    return command_output("cd '" + root.string() +
                          "' && find . -printf '%p %s %T@\\n' | sort && find . -type f -print0 | sort -z | "
                          "xargs -0 b3sum");
}

std::string slurp(const fs::path& path) {
    // Binary mode keeps the bytes as stored; the chunk list below is parsed from this text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Check : public ::testing::Test {
protected:
    // Runs once for the whole suite; tests read these fixtures but never write to them, and copy()
    // hands a test its own writable demo.
    static void SetUpTestSuite() {
        fixtures_ = new TemporaryFolder;
        testing::make_project(fixtures_->path() / "Demo",
                              {"--audio", "--packed", (fixtures_->path() / "Packed.morvalet").string()});
    }
    static void TearDownTestSuite() { delete fixtures_; }
    static fs::path fixture(const std::string& name) { return fixtures_->path() / name; }

    // The home lies inside the test's own folder, so no test sees another test's home.
    Options with_home() const {
        Options options;
        options.home = (work_.path() / "home").string();
        return options;
    }
    // Passes the argument list the program would receive through answer, so status, standard
    // output and standard error come back without starting a process.
    Answer cli(const std::string& argument) const {
        const std::vector<std::string> arguments{"check", argument, "--home", *with_home().home};
        return answer(arguments);
    }
    // A copy of the demo this test may damage.
    fs::path copy() const {
        // A fixed name under work_, so each test makes one copy.
        const fs::path to = work_.path() / "Copy";
        fs::copy(fixture("Demo"), to, fs::copy_options::recursive);
        return to;
    }

    TemporaryFolder work_;
    // A pointer because the folder must outlive every test of the suite; SetUpTestSuite makes it
    // and TearDownTestSuite deletes it.
    static inline TemporaryFolder* fixtures_ = nullptr;
};

TEST_F(Check, AnIntactProjectReadsBackAndStaysAsItWas) {
    const fs::path folder = copy();
    // Taken before the check, so the final comparison shows the check changed no size, time or
    // byte.
    const std::string before = listing(folder);
    const Answer checked = cli(folder.string());
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    EXPECT_TRUE(checked.out.starts_with("edits read: ")) << checked.out;
    // The recording is the one stored file the history names.
    EXPECT_NE(checked.out.find("\nrecordings and plugin states: 1\neverything reads back as it was stored\n"),
              std::string::npos)
        << checked.out;
    EXPECT_EQ(listing(folder), before);

    // Its project file stands for the folder.
    const auto project_file = document::find_project_file(folder);
    ASSERT_TRUE(project_file.has_value());
    // The whole Answer must match, so the report is the same whether the folder or its project
    // file is named.
    EXPECT_EQ(cli(project_file->string()), checked);
}

TEST_F(Check, OnATerminalTheFileBeingReadIsShownAndClearedBeforeTheReport) {
    auto environment = testing::sanitizer_environment();
    const auto ran = testing::run_on_terminal(MORVALET_CLI, {"check", fixture("Demo").string(), "--home", *with_home().home},
                                              environment);
    // run_on_terminal gives status -1 when it cannot get a terminal, and the test is then skipped
    // instead of failed.
    if (ran.status == -1) GTEST_SKIP() << "no terminal to be had";
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(ran.out.ends_with("\neverything reads back as it was stored\n")) << ran.out;
    // One line per stored file, each replacing the last, and the line
    // cleared at the end.
    EXPECT_TRUE(ran.err.starts_with("\r\x1b[Kreading ")) << ran.err;
    // The demo stores one file, so standard error holds one progress line: the prefix, a
    // 64-character hex name, and the final clear; a second line or any other text would change
    // this size.
    EXPECT_EQ(ran.err.size(), std::string("\r\x1b[Kreading ").size() + 64 + std::string("\r\x1b[K").size()) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("\r\x1b[K")) << ran.err;

    // Without a terminal nothing but the result is written.
    const auto piped = testing::run(MORVALET_CLI, {"check", fixture("Demo").string(), "--home", *with_home().home},
                                    environment);
    EXPECT_EQ(piped.err, "");
    // The report itself does not depend on whether a terminal is attached.
    EXPECT_EQ(piped.out, ran.out);
}

TEST_F(Check, ADamagedRecordingIsNamedAndLeftAsItIs) {
    const fs::path folder = copy();
    auto opened = open_project(with_home(), folder.string());
    ASSERT_TRUE(opened.has_value()) << opened.error();
    const auto recordings = feeder::recordings_in_use(opened->song);
    drop_project(*opened);
    // The rest of the test relies on the demo's history naming exactly one recording.
    ASSERT_EQ(recordings.size(), 1u);
    const std::string recording = units::content_hash_to_hex(recordings[0]);

    // The recording's first chunk, as its chunk list names it; b3sum agrees
    // that the file holds the bytes of that name.
    std::istringstream list(slurp(folder / "objects" / "chunk-lists" / recording.substr(0, 2) / recording));
    std::string line, chunk;
    while (std::getline(list, line))
        if (line.starts_with("chunk ")) {
            // A chunk line is "chunk " followed by the chunk's 64 hex characters, so six
            // characters are skipped.
            chunk = line.substr(6, 64);
            break;
        }
    ASSERT_EQ(chunk.size(), 64u);
    // Chunks and chunk lists sit in a subfolder named by the first two hex characters of their
    // name.
    const fs::path chunk_file = folder / "objects" / "chunks" / chunk.substr(0, 2) / chunk;
    ASSERT_EQ(command_output("b3sum --no-names '" + chunk_file.string() + "'"), chunk + "\n");
    {
        // The scope closes the stream so the changed byte is on disk before the check runs;
        // flipping the lowest bit of byte 1000 keeps the size but changes the content, so the
        // chunk no longer matches its name.
        std::fstream file(chunk_file, std::ios::binary | std::ios::in | std::ios::out);
        file.seekg(1000);
        const char byte = static_cast<char>(file.get() ^ 0x01);
        file.seekp(1000);
        file.put(byte);
    }

    // Taken after the damage, so the comparison shows the check neither repaired nor removed the
    // damaged chunk.
    const std::string before = listing(folder);
    const Answer checked = cli(folder.string());
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, "");
    EXPECT_NE(checked.err.find("\na recording or plugin state does not read: " + recording + ": "), std::string::npos)
        << checked.err;
    EXPECT_EQ(checked.err.find("everything reads back"), std::string::npos) << checked.err;
    // The failure text ends in its own line feed and answer adds one more, which leaves an empty
    // last line.
    EXPECT_TRUE(checked.err.ends_with("\n\n")) << checked.err;
    EXPECT_EQ(listing(folder), before);
}

TEST_F(Check, OnlyProjectFoldersAreChecked) {
    const auto record = document::read_project_record(fixture("Demo"));
    ASSERT_TRUE(record.has_value());
    const fs::path shortcut = work_.path() / "Demo.shortcut";
    // The test's home sits in its fresh folder and nothing puts a project there, so the shortcut's
    // project cannot be found.
    ASSERT_TRUE(document::write_shortcut(shortcut, record->identity, "Demo").has_value());
    EXPECT_EQ(cli(shortcut.string()),
              (Answer{"",
                      shortcut.string() +
                          " is a shortcut to the project Demo, not a project, and that project is not on this "
                          "computer; export it from Morvalet where it is\n",
                      1}));

    // A packed project is one file, not a folder; it is read as one and fails.
    const fs::path packed = fixture("Packed.morvalet");
    const auto as_folder = document::read_project_record(packed);
    ASSERT_FALSE(as_folder.has_value());
    // The expected text comes from the same describe call, so this fixes the path prefix and the
    // line feed, not the wording of the reason.
    EXPECT_EQ(cli(packed.string()), (Answer{"", packed.string() + ": " + document::describe(as_folder.error()) + "\n", 1}));
}

TEST(CheckReport, ListsWhatDoesNotReadAfterTheCounts) {
    units::ContentHash edit, recording;
    edit.bytes.fill(0xab);
    recording.bytes.fill(0x01);
    std::string edit_hex, recording_hex;
    // Each of the 32 bytes shows as two lowercase hex characters, giving the 64-character names
    // the report prints.
    for (int i = 0; i < 32; ++i) {
        edit_hex += "ab";
        recording_hex += "01";
    }
    // Twelve edits and three stored files were read; one edit and one recording failed, the
    // recording with a reason.
    const document::Verification verification{12, 3, {edit}, {{recording, "the chunk was changed"}}};
    // The counts come first, then failed edits, then failed recordings with their reasons, all as
    // one failure text without the extra line feed that answer adds.
    EXPECT_EQ(verification_text(verification),
              Outcome::failure("edits read: 12\n"
                               "recordings and plugin states: 3\n"
                               "an edit does not read: " + edit_hex + "\n"
                               "a recording or plugin state does not read: " + recording_hex +
                               ": the chunk was changed\n"));
}

}  // namespace
}  // namespace morvalet::cli
