// Exporting the mix as a person does, through the export dialog and a file
// chooser: a song whose sampled instrument cannot be had is written all
// the same, and the studio says what the file lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "application/dialogs/fake_file_chooser_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "platform/process/private_bus_for_tests.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace export_test {

using morvalet::scripted::Box;
using morvalet::scripted::Image;

// The export dialog in the 1600 × 1000 window at scale 1, grown for the
// remark.
constexpr Box dialog_box{577, 80, 445, 680};

// Pixels of the warning's warm colour in `box`: the rest of the dialog is
// grey, white and the accent's green.
long warm_pixels(const Image& image, Box box) {
    long count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const auto pixel = image.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            if (pixel[0] > pixel[2] + 80 && pixel[0] > pixel[1] + 30) ++count;
        }
    return count;
}

// Runs a command through the command palette, by its name.
void run_from_palette(morvalet::scripted::ScriptedStudio& studio, std::string_view name) {
    studio.key("ctrl+k");
    studio.type(name);
    studio.key("Return");
}

}  // namespace export_test

TEST(Export, ASongWithAnInstrumentThatCannotBeHadSaysWhatTheFileLacks) {
    using namespace export_test;
    morvalet::base::testing::TemporaryFolder folder;
    const auto file = folder / "demo.wav";
    morvalet::system_appearance::testing::PrivateBus bus;
    morvalet::dialogs::testing::FakeFileChooser chooser(bus.address(), 0, {"file://" + file.native()});
    morvalet::scripted::StartOptions options;
    // The song's piano is a sampled instrument; its recordings are to come
    // from a folder that is not there.
    options.project_maker_arguments = {"--sampled", "9"};
    options.arguments = {"--instruments-source", (folder / "nowhere").native()};
    options.environment = {"DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "PATH=/nonexistent"};
    options.paced_output = true;
    auto studio = morvalet::scripted::ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto shown = (*studio)->wait_for_quiet();
    ASSERT_TRUE(shown) << "the first frames did not settle";

    run_from_palette(**studio, "Export mix");
    const auto dialog = (*studio)->wait_for_change(*shown);
    ASSERT_TRUE(dialog) << "no export dialog; " << (*studio)->keep("export-dialog", &*shown);
    EXPECT_EQ(warm_pixels(*dialog, dialog_box), 0) << (*studio)->keep("export-dialog", &*shown);
    (*studio)->key("Return");

    // The file is written, and the result names what is silent in it and
    // why: in the status messages and under the dialog's saved line.
    // The instrument is named by the track that plays it: the catalogue
    // that would name it cannot be reached either.
    ASSERT_TRUE((*studio)->wait_for_journal("Piano is silent in the file: it is not on this computer."))
        << (*studio)->journal();
    EXPECT_NE((*studio)->journal().find("studio: Exported demo.wav"), std::string::npos) << (*studio)->journal();
    EXPECT_TRUE(std::filesystem::exists(file));
    const auto done = (*studio)->wait_until([&](const Image& now) { return warm_pixels(now, dialog_box) > 100; });
    EXPECT_TRUE(done) << "no remark in the dialog; " << (*studio)->keep("exported", &*dialog);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
}
