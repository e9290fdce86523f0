/*
 * Tests the install-instrument command. It checks how the argument is read as an instrument number
 * or as a bundle path, and installing by number from a folder source or from a bundle file. It
 * also checks the failure texts for unknown, unpublished and unreadable instruments, and how a
 * silent or stalling web source ends the wait. Each fixture test writes a catalogue into a fresh
 * temporary folder and points the options' home and source there, so the library it fills is a
 * throwaway one.
 */
#include "cli/install_instrument.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "network/test_server_for_tests.hpp"
#include "playback/instrument_fixture_for_tests.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using namespace instruments::testing;

TEST(InstrumentNumber, DigitsWithOnePlusFromOneUp) {
    // Each pair is a text and the number expected, or none. "003" shows that leading zeros are
    // taken, "4294967296" is one past the 32-bit maximum, the twenty-digit text is beyond even
    // 2^64, and " 3" shows that no white space is skipped.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"3", 3},          {"+3", 3},           {"003", 3},          {"4294967295", 4294967295u},
        {"0", {}},         {"+0", {}},          {"-3", {}},          {"3.5", {}},
        {"word", {}},      {"", {}},            {"+", {}},           {"++3", {}},
        {" 3", {}},        {"4294967296", {}},  {"99999999999999999999", {}},
    };
    // Streaming the text on failure names the case that broke.
    for (auto [text, number] : cases) EXPECT_EQ(instrument_number(text), number) << text;
}

// A folder source with a catalogue of instrument 3 (a bundle) and 4 (none),
// and a home folder for the library.
class InstallInstrument : public ::testing::Test {
protected:
    void SetUp() override {
        // Instrument 3's entry carries a bundle built in the source folder and 4's carries none;
        // that is what gives the "not published as one file" failure below.
        write_file(source() / "catalog.json",
                   catalogue_text({{3, "organ", make_bundle("organ", source() / "organ.tar.zst")}, {4, "harp", {}}}));
        // With the home inside the temporary folder, instrument_source puts the library at
        // home/local/instruments, the path library() checks.
        options.home = (temporary / "home").string();
        options.instruments_source = source().string();
    }
    fs::path source() const { return temporary / "source"; }
    fs::path library() const { return temporary / "home/local/instruments"; }

    TemporaryFolder temporary;
    Options options;
};

TEST_F(InstallInstrument, ByNumberFromTheSourceThenAlreadyThere) {
    EXPECT_EQ(install_instrument(options, "+3"), Outcome::report("installed 3 N\n"));
    EXPECT_TRUE(fs::is_regular_file(library() / "organ/manifest.json"));
    EXPECT_TRUE(fs::is_regular_file(library() / "catalog.json"));

    // Installed: nothing more is fetched, so the bundle may be gone.
    fs::remove(source() / "organ.tar.zst");
    EXPECT_EQ(install_instrument(options, "003"), Outcome::report("installed 3 N\n"));

    // 9 is a well-formed number that is missing from the catalogue, which fails differently from a
    // text that is no number at all.
    EXPECT_EQ(install_instrument(options, "9"), Outcome::failure("9 is not an instrument of the library"));
    EXPECT_EQ(install_instrument(options, "4"), Outcome::failure("4 N was not installed: it is not published as one file"));
}

TEST_F(InstallInstrument, WhatIsNeitherAFileNorANumber) {
    for (const char* argument : {"0", "-3", "3.5", "word"})
        EXPECT_EQ(install_instrument(options, argument),
                  Outcome::failure(std::string(argument) + " is neither a bundle file nor an instrument's number"));

    // The program's own command line reaches it.
    const std::vector<std::string> line{"install-instrument", "word", "--home", *options.home, "--instruments-source",
                                        *options.instruments_source};
    // Through the whole command line, the expected Answer holds empty output, the failure text
    // with a newline, and status 1.
    EXPECT_EQ(answer(line), (Answer{"", "word is neither a bundle file nor an instrument's number\n", 1}));

    // A folder named 12 is no bundle: the text is read as the number 12.
    fs::create_directories(temporary / "here/12");
    const fs::path before = fs::current_path();
    // The working folder changes so that the relative text 12 names a real folder. It is restored
    // before the assertion so that a failing check does not leave later tests in the wrong folder.
    fs::current_path(temporary / "here");
    const Outcome twelve = install_instrument(options, "12");
    fs::current_path(before);
    EXPECT_EQ(twelve, Outcome::failure("12 is not an instrument of the library"));
}

TEST_F(InstallInstrument, FromABundleFile) {
    fs::create_directories(temporary / "downloads");
    // The copy's name has a space and parentheses and differs from the catalogue's file name, yet
    // it still installs as 3.
    fs::copy_file(source() / "organ.tar.zst", temporary / "downloads/organ (2).tar.zst");
    EXPECT_EQ(install_instrument(options, (temporary / "downloads/organ (2).tar.zst").string()),
              Outcome::report("installed 3 N\n"));
    EXPECT_TRUE(fs::is_regular_file(library() / "organ/manifest.json"));

    // A file with a bundle's suffix is taken as a bundle even when its bytes are not one, and the
    // failure names only its file name, not its full path.
    write_file(temporary / "downloads/piano.tar.zst", "x");
    EXPECT_EQ(install_instrument(options, (temporary / "downloads/piano.tar.zst").string()),
              Outcome::failure("piano.tar.zst is not an instrument this studio knows"));
}

TEST_F(InstallInstrument, ASourceThatNeverAnswers) {
    SilentServer silent;
    options.instruments_source = silent.address("/catalog.json");
    // With 300 ms of patience, a number waits on the silent source and fails as not answered in
    // time. A bundle file needs the catalogue to be identified, so it fails on the catalogue
    // instead.
    EXPECT_EQ(install_instrument(options, "3", std::chrono::milliseconds(300)),
              Outcome::failure("3 was not installed: the source did not answer in time"));
    write_file(temporary / "organ.tar.zst", "x");
    EXPECT_EQ(install_instrument(options, (temporary / "organ.tar.zst").string(), std::chrono::milliseconds(300)),
              Outcome::failure("the instrument catalogue did not arrive"));
}

// A catalogue server that sends its head and a few bytes, then nothing: the
// download ends once nothing came for half a minute, long before the
// command's own patience runs out.
TEST_F(InstallInstrument, ASourceThatStallsAfterItsHead) {
    network::testing::TestServer server;
    // The address makes the test server stall after its head. The expected text shows that the
    // download's 30-second idle limit ends the wait while the default 600-second patience is still
    // far off.
    options.instruments_source = server.address("/stallbody/600");
    const Outcome outcome = install_instrument(options, "3");
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.text.starts_with("3 was not installed: ")) << outcome.text;
    EXPECT_TRUE(outcome.text.ends_with("the server sent nothing for 30000 milliseconds")) << outcome.text;
}

}  // namespace
}  // namespace morvalet::cli
