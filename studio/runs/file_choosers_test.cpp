// Asking for files as a person does: without a file chooser the studio
// says why and the export dialog does not wait for ever; with a chooser,
// loaded audio goes where audio can go.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "application/dialogs/fake_file_chooser_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "platform/process/private_bus_for_tests.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace file_choosers_test {

using morvalet::scripted::Box;
using morvalet::scripted::Point;

// In the 1600 × 1000 window at scale 1: the export dialog's Export button
// once an export was asked for (below two details that wrap onto a second
// line in English), the Chords track's header, the row a fourth track takes
// and the Chords track's lane.
constexpr Point export_button{978, 738};
constexpr Point chords_header{245, 85};
constexpr Box fourth_track{210, 265, 170, 60};
constexpr Box chords_lane{386, 75, 700, 55};

// How often the journal holds `text`.
std::size_t count_in(const std::string& journal, std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = journal.find(text); at != std::string::npos; at = journal.find(text, at + 1)) ++count;
    return count;
}

// Runs a command through the command palette, by its name.
void run_from_palette(morvalet::scripted::ScriptedStudio& studio, std::string_view name) {
    studio.key("ctrl+k");
    studio.type(name);
    studio.key("Return");
}

// Half a second of a quiet 440 Hz tone, 48 kHz mono 16-bit.
void write_tone(const std::filesystem::path& file) {
    constexpr std::uint32_t rate = 48000, frames = rate / 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / rate))));
}

}  // namespace file_choosers_test

TEST(FileChoosers, WithoutASessionBusExportSaysWhyAndItsButtonWorksAgain) {
    using namespace file_choosers_test;
    morvalet::scripted::StartOptions options;
    // No bus, and no dialog program to fall back on.
    options.environment = {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus", "PATH=/nonexistent"};
    auto studio = morvalet::scripted::ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    run_from_palette(**studio, "Export mix");
    ASSERT_TRUE((*studio)->wait_for_change(*shown)) << (*studio)->keep("no export dialog", &*shown);
    (*studio)->key("Return");
    const std::string failure = "No file chooser could be opened: no session bus is running";
    ASSERT_TRUE((*studio)->wait_for_journal(failure)) << (*studio)->journal();
    // The dialog no longer waits: its Export button asks again.
    const auto failed = (*studio)->wait_for_quiet();
    ASSERT_TRUE(failed);
    (*studio)->click(export_button);
    const bool asked_again = morvalet::base::testing::eventually(
        [&] { return count_in((*studio)->journal(), failure) >= 2; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(asked_again) << (*studio)->keep("export after a failed chooser") << (*studio)->journal();
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}

TEST(FileChoosers, AudioLoadedWithASynthTrackSelectedGoesOnANewAudioTrack) {
    using namespace file_choosers_test;
    morvalet::base::testing::TemporaryFolder folder;
    write_tone(folder / "tone.wav");
    morvalet::system_appearance::testing::PrivateBus bus;
    morvalet::dialogs::testing::FakeFileChooser chooser(bus.address(), 0, {"file://" + (folder / "tone.wav").native()});
    morvalet::scripted::StartOptions options;
    options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "PATH=/nonexistent"};
    auto studio = morvalet::scripted::ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";
    (*studio)->click(chords_header);
    const auto selected = (*studio)->wait_for_quiet();
    ASSERT_TRUE(selected);

    run_from_palette(**studio, "Load audio");
    const auto loaded = (*studio)->wait_for_change(*selected, fourth_track, 500);
    EXPECT_TRUE(loaded) << "no new track; " << (*studio)->keep("loaded audio", &*selected);
    if (loaded) {
        EXPECT_GT(morvalet::scripted::changed_pixels(*selected, *loaded, fourth_track), 500)
            << "no new track; " << (*studio)->keep("loaded audio", &*selected);
        EXPECT_LT(morvalet::scripted::changed_pixels(*selected, *loaded, chords_lane), 50)
            << "the synth track's lane changed; " << (*studio)->keep("loaded audio", &*selected);
    }
    const auto asked = chooser.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].method, "OpenFile");
    EXPECT_EQ(asked[0].title, "Import audio");
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
