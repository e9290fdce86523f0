/*
 * Checks that render and benchmark both fetch a sampled instrument that a song needs from a folder
 * source's catalogue, install it under the home folder and play it. When instrument 42 is missing
 * from the catalogue or from a plain instruments folder, both fail with the library's message and
 * write nothing. Each test builds its own project and source in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/command_line.hpp"
#include "cli/program_for_tests.hpp"
#include "playback/instrument_fixture_for_tests.hpp"

namespace morvalet::cli {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;
using namespace instruments::testing;

// The maker's song of sampled instrument 42, rendered with a folder source.
TEST(RenderSampled, TheSongsInstrumentIsInstalledLoadedAndRendered) {
    TemporaryFolder temporary;
    // The project needs instrument 42, and the catalogue is what decides whether that instrument
    // can be fetched.
    testing::make_project(temporary / "Sampled", {"--sampled", "42"});
    const fs::path source = temporary / "source";
    const std::vector<std::string> arguments{"render",  (temporary / "Sampled").string(), (temporary / "Song.wav").string(),
                                             "--home", (temporary / "home").string(), "--instruments-source",
                                             source.string()};

    // The first catalogue offers only instrument 3, so the render must fail with no file written.
    write_file(source / "catalog.json", catalogue_text({{3, "organ", make_bundle("organ", source / "organ.tar.zst")}}));
    const Answer lacking = answer(arguments);
    EXPECT_EQ(lacking.err, "not rendered: the instrument 42: it is not in the instrument library\n");
    EXPECT_FALSE(fs::exists(temporary / "Song.wav"));

    // Rewriting the catalogue with instrument 42 lets the same arguments succeed on the second
    // run.
    write_file(source / "catalog.json",
               catalogue_text({{42, "piano", make_bundle("piano", source / "piano.tar.zst", 4)}}));
    const Answer rendered = answer(arguments);
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_TRUE(rendered.out.starts_with("wrote " + (temporary / "Song.wav").string() + "\n")) << rendered.out;
    // The instrument is installed into the home's library before it is loaded, under its bundle's
    // name.
    EXPECT_TRUE(fs::is_regular_file(temporary / "home/local/instruments/piano/manifest.json"));
    const std::string probed = base::testing::command_output(
        "ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 '" +
        (temporary / "Song.wav").string() + "'");
    EXPECT_TRUE(probed.starts_with("pcm_s24le,48000,2")) << probed;
}

// The benchmark plays what render renders: the same song's sampler shows in
// its breakdown.
TEST(BenchmarkSampled, TheSongsInstrumentIsLoadedAndPlayed) {
    TemporaryFolder temporary;
    testing::make_project(temporary / "Sampled", {"--sampled", "42"});
    const fs::path source = temporary / "source";
    write_file(source / "catalog.json",
               catalogue_text({{42, "piano", make_bundle("piano", source / "piano.tar.zst", 4)}}));
    // With --block 128, the breakdown header names 128 frames, and the sampler row must come after
    // that header.
    const Answer played = answer(std::vector<std::string>{"benchmark", (temporary / "Sampled").string(), "--seconds", "0.02", "--block", "128",
                                  "--home", (temporary / "home").string(), "--instruments-source", source.string()});
    ASSERT_EQ(played.status, 0) << played.err;
    const auto breakdown = played.out.find("\nWhere a block's time went, at 128 frames");
    ASSERT_NE(breakdown, std::string::npos) << played.out;
    EXPECT_NE(played.out.find("\n    sampler ", breakdown), std::string::npos) << played.out;

    // An empty instruments folder with no source gives status 1, says nothing on standard output,
    // and uses "not played" rather than "not rendered".
    const Answer lacking = answer(std::vector<std::string>{"benchmark", (temporary / "Sampled").string(), "--seconds", "0.02", "--home",
                                   (temporary / "home").string(), "--instruments", (temporary / "empty").string()});
    EXPECT_EQ(lacking.status, 1);
    EXPECT_EQ(lacking.out, "");
    EXPECT_EQ(lacking.err, "not played: the instrument 42: it is not in the instrument library\n");
}

}  // namespace
}  // namespace morvalet::cli
