// A sound device that hangs in its opening, as one behind a sound server
// that does not answer: the studio goes on drawing and answering while it
// waits, and once it gives up the status bar says that sound is off and why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "studio/testing/scripted_studio.hpp"

namespace audio_device_test {

using morvalet::scripted::Box;
using morvalet::scripted::Point;
using morvalet::scripted::ScriptedStudio;

// Places in the 1600 × 1000 window at scale 1.
constexpr Point metronome{189, 17};
constexpr Box metronome_box{177, 6, 24, 24};
constexpr Box status_bar{0, 980, 1600, 20};
constexpr Box audio_status{1440, 980, 160, 20};

}  // namespace audio_device_test

TEST(AudioDevice, OneThatHangsInItsOpeningLeavesTheWindowAnswering) {
    using namespace audio_device_test;
    // ALSA's file device writing into a pipe that nobody reads: opening it
    // waits for a reader that never comes.
    morvalet::base::testing::TemporaryFolder folder;
    const auto pipe = folder.path() / "nobody-reads";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto configuration = folder.path() / "asound.conf";
    std::ofstream(configuration) << "pcm.!default { type file slave.pcm { type null } file \"" << pipe.native()
                                 << "\" format raw }\n";
    morvalet::scripted::StartOptions options;
    options.environment = {"ALSA_CONFIG_PATH=" + configuration.native()};
    auto studio = ScriptedStudio::start(options);
    ASSERT_TRUE(studio) << studio.error();
    const auto before = (*studio)->wait_for_quiet();
    ASSERT_TRUE(before) << "the first frames did not settle";

    // Play asks for the device; the window still takes a click meanwhile.
    (*studio)->key("space");
    (*studio)->click(metronome);
    const auto answered = (*studio)->wait_for_change(*before, metronome_box, 20);
    ASSERT_TRUE(answered) << "the window did not answer while the device opened; "
                          << (*studio)->keep("answering", &*before);
    // It answered while the device still held the opening: sound is still
    // only "off", as before Play.
    EXPECT_EQ(morvalet::scripted::changed_pixels(*answered, *before, audio_status), 0)
        << (*studio)->keep("answering-late", &*before);

    // The device is given up, and the status bar says so.
    const auto told = (*studio)->wait_until([&](const morvalet::scripted::Image& now) {
        return morvalet::scripted::changed_pixels(now, *answered, status_bar) > 200;
    });
    EXPECT_TRUE(told) << "the status bar did not tell; " << (*studio)->keep("given-up", &*answered);

    // A reader lets the opening that was given up end before the studio does.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ((*studio)->stop(), 0) << (*studio)->errors();
    if (reader >= 0) ::close(reader);
}
