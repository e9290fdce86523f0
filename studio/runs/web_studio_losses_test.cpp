// A web studio's file that lost seven things on the way in opens with all
// seven where the person looks: the import report opens by itself with a line
// for each of them, and the journal keeps them too. The report of a file
// that lost one thing is the yardstick: the report of seven shows at least
// six more lines of text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace web_studio_losses_test {

using morvalet::scripted::Image;
using morvalet::scripted::ScriptedStudio;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The dialog's column: the import report is 576 px wide, centred.
constexpr int inside_dialog = (1600 - 576) / 2 + 6;
constexpr int beside_dialog = (1600 - 576) / 2 - 12;

const std::string synth = R"({"kind":"synth","waveform":"saw","cutoff":99999,"resonance":0.2,
    "filterEnvelopeOctaves":2,"attackSeconds":0.01,"decaySeconds":0.3,"sustain":0.6,"releaseSeconds":0.4,
    "detuneCents":6,"presetId":null})";

// A web studio's file at `file`: its header, its project and the members
// named, zstd over tar, as the web studio writes it.
bool write_web_file(const fs::path& folder, const fs::path& file, const std::string& header, const std::string& project,
                    bool with_vocal) {
    std::ofstream(folder / "morvalet.json") << header;
    std::ofstream(folder / "project.json") << project;
    fs::create_directories(folder / "samples");
    std::ofstream(folder / "samples" / "vocal.wav") << "this is not a WAV file";
    const std::string members = with_vocal ? "'morvalet.json', 'project.json', 'samples/vocal.wav'"
                                           : "'morvalet.json', 'project.json'";
    const std::string command = "cd '" + folder.native() + "' && python3 -c \"import tarfile\nwith tarfile.open('bundle.tar', 'w') as t:\n    for m in [" +
                                members + "]: t.add(m)\" && zstd -q -f bundle.tar -o '" + file.native() + "'";
    return std::system(command.c_str()) == 0;
}

std::string project(double tempo, bool with_losses) {
    std::string tracks;
    if (with_losses)
        tracks = R"({"kind":"instrument","name":"Lead","color":"crimson","volumeDecibels":0,"pan":0,"muted":false,
            "soloed":false,"instrument":)" + synth + R"(,"clips":[{"name":"Intro","start":-960,"length":3840,"notes":[]},
            {"name":"Hook","start":0,"length":3840,"notes":[{"pitch":60,"start":0,"length":480,"velocity":100},
            {"pitch":300,"start":960,"length":480,"velocity":100},{"pitch":64,"start":1920,"length":480,"velocity":100}]}]},
            {"kind":"audio","name":"Voice","color":"ocean","volumeDecibels":0,"pan":0,"muted":false,"soloed":false,
            "clips":[{"name":"Chorus vocal","start":0,"length":3840,"sampleId":"s2","offsetSeconds":0,"gainDecibels":0}]})";
    return R"({"name":"Night Drive","tempo":)" + std::to_string(tempo) +
           R"(,"beatsPerBar":4,"loop":{"enabled":false,"start":0,"end":0},"metronome":false,
           "masterVolumeDecibels":0,"tracks":[)" + tracks + "]}";
}

// How many rows of the column at `x` differ from the column beside the
// dialog: the dialog's height.
int dialog_height(const Image& picture) {
    int rows = 0;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        if (picture.at(inside_dialog, y) != picture.at(beside_dialog, y)) ++rows;
    return rows;
}

// The lines of text in the dialog: runs of rows inside it that hold ink,
// anything other than the colour of its left margin.
int dialog_text_lines(const Image& picture) {
    int lines = 0;
    bool in_line = false;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const auto margin = picture.at(inside_dialog, y);
        bool ink = false;
        if (margin != picture.at(beside_dialog, y))
            for (std::uint32_t x = inside_dialog + 7; x < inside_dialog + 500 && !ink; ++x)
                ink = picture.at(x, y) != margin;
        if (ink && !in_line) ++lines;
        in_line = ink;
    }
    return lines;
}

struct Opened {
    std::optional<Image> picture;
    std::string journal;
    std::string kept;  // where the picture was written, for a failed check
};

Opened open_in_studio(const fs::path& file) {
    Opened opened;
    auto studio = ScriptedStudio::start({.project = false, .arguments = {file.native()}});
    EXPECT_TRUE(studio) << studio.error();
    if (!studio) return opened;
    // The report opens by itself once the project is there; then the
    // picture settles.
    EXPECT_TRUE((*studio)->wait_for_journal("import")) << (*studio)->journal();
    if (!(*studio)->wait_until([](const Image& shown) { return dialog_height(shown) > 150; }, 60s))
        ADD_FAILURE() << "no report opened; " << (*studio)->keep("web-studio-file-no-report");
    opened.picture = (*studio)->wait_for_quiet();
    opened.journal = (*studio)->journal();
    opened.kept = (*studio)->keep(file.stem().native());
    if (!opened.picture) ADD_FAILURE() << "the window kept changing; " << (*studio)->keep("web-studio-file");
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
    return opened;
}

}  // namespace web_studio_losses_test

TEST(WebStudioFile, EveryLossShowsInTheImportReportAndTheJournal) {
    using namespace web_studio_losses_test;
    morvalet::base::testing::TemporaryFolder folder;
    const std::string header_of_one = R"({"format":"morvalet-project","version":1,"samples":[]})";
    const std::string header_of_seven = R"({"format":"morvalet-project","version":1,"samples":[
        {"id":"s1","name":"Kick loop","file":"samples/kick.wav"},
        {"id":"s2","name":"Vocal take","file":"samples/vocal.wav"}]})";
    fs::create_directories(folder.path() / "one");
    fs::create_directories(folder.path() / "seven");
    const fs::path one = folder.path() / "Night Drive one.morvalet";
    const fs::path seven = folder.path() / "Night Drive.morvalet";
    ASSERT_TRUE(write_web_file(folder.path() / "one", one, header_of_one, project(999, false), false));
    ASSERT_TRUE(write_web_file(folder.path() / "seven", seven, header_of_seven, project(999, true), true));

    const Opened with_one = open_in_studio(one);
    const Opened with_seven = open_in_studio(seven);
    ASSERT_TRUE(with_one.picture && with_seven.picture);

    // The tempo, the cutoff, the missing and the unreadable sample, the two
    // clips and the one note: each is in the journal, in the report's words.
    for (const char* loss : {"A tempo of 999 BPM", "“Cutoff” of 99999", "Kick loop", "Vocal take", "Intro",
                             "Chorus vocal", "in the clip Hook, a note a project cannot hold is left out: pitch 300"})
        EXPECT_NE(with_seven.journal.find(loss), std::string::npos) << loss << " is not in the journal";
    // And each has a line of its own in the report that opened: six more
    // lines of text than in the report of one.
    const int one_line = dialog_text_lines(*with_one.picture);
    const int seven_lines = dialog_text_lines(*with_seven.picture);
    EXPECT_GE(one_line, 4) << "the report of one loss was not found; " << with_one.kept;
    EXPECT_GE(seven_lines - one_line, 6) << "the report of seven losses shows " << seven_lines << " lines of text, of one "
                                       << one_line << "; " << with_one.kept << "; " << with_seven.kept;
}
