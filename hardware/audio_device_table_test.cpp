/*
 * Tests the system table against ALSA's null device and the fake table against its script. The
 * first test needs a system where ALSA offers a "null" device. It checks that the list starts with
 * the default device, marks only that device as the default input, and reports at least two
 * channels each way for null. It then opens both directions and checks the reported rate,
 * channels, period, latency and device name. The second test drives FakeAudioDevices through
 * scripted rates, errors, refused channel counts, chunked rendering and stream lifetimes.
 */
#include "hardware/audio_device_table.hpp"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "base/temporary_folder_for_tests.hpp"
#include "hardware/fake_audio_devices.hpp"

namespace morvalet::hardware {
namespace {

TEST(SystemAudioDevices, ListsInputsAndReportsLatencyOnTheNullDevice) {
    auto devices = system_audio_devices();
    auto listed = devices->list();
    ASSERT_TRUE(listed) << describe(listed.error());
    ASSERT_FALSE(listed->empty());
    EXPECT_EQ(listed->front().description.name, "default");
    EXPECT_TRUE(listed->front().default_input);
    EXPECT_EQ(std::count_if(listed->begin(), listed->end(), [](auto& d) { return d.default_input; }), 1);
    auto null = std::find_if(listed->begin(), listed->end(), [](auto& d) { return d.description.name == "null"; });
    ASSERT_NE(null, listed->end());
    EXPECT_GE(null->input_channels, 2);
    EXPECT_GE(null->output_channels, 2);

    for (bool output : {true, false}) {
        // StreamRequest fields in order: device, frames per period, rate, channels; the null
        // device takes 480 frames as asked, so buffer_frames reports 480.
        const StreamRequest request{std::string("null"), 480, 48000, 2};
        // A null callback is accepted: the table's streams then play or discard silently instead
        // of calling nothing.
        auto stream = output ? devices->open_output(request, nullptr) : devices->open_input(request, nullptr);
        ASSERT_TRUE(stream) << describe(stream.error());
        EXPECT_EQ((*stream)->sample_rate(), 48000u);
        EXPECT_EQ((*stream)->channels(), 2);
        // 480 frames a period at 48 kHz: 10 ms, three periods buffered for output.
        EXPECT_EQ((*stream)->status()->latency_ns.load(), output ? 30'000'000u : 10'000'000u);
        EXPECT_EQ((*stream)->buffer_frames(), 480u);
        EXPECT_EQ((*stream)->device_name(), null->description.display_name);
    }
}

TEST(FakeAudioDevices, FollowsItsScript) {
    FakeAudioDevices fake;
    fake.devices = {{{"card", "Card"}, 4, true}};
    fake.refused_input_channels = {1, 2};
    fake.output_rates = {44100};
    // Errors are used one per open_output call: the first open succeeds, the second fails with
    // no_device, and the third, past the script, succeeds. The first stream runs at the scripted
    // 44100, while the third runs at the 48000 it asked for.
    fake.output_errors = {std::nullopt, no_device()};

    std::vector<std::size_t> rendered;
    auto first = fake.open_output({std::nullopt, std::nullopt, 48000, 2},
                                  [&](std::span<const std::span<float>> channels, std::size_t frames) {
                                      rendered.push_back(frames);
                                      for (auto& channel : channels) std::fill(channel.begin(), channel.end(), 0.5f);
                                  });
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)->sample_rate(), 44100u);
    EXPECT_EQ((*first)->device_name(), default_device().display_name);
    EXPECT_FALSE((*first)->buffer_frames());
    // The handle reads buffer_frames from the fake output each time, so setting it after opening
    // changes what the stream reports.
    fake.outputs.front()->buffer_frames = 256;
    EXPECT_EQ((*first)->buffer_frames(), 256u);
    auto second = fake.open_output({std::nullopt, std::nullopt, 48000, 2}, nullptr);
    ASSERT_FALSE(second);
    EXPECT_EQ(describe(second.error()), "no device is connected");
    auto third = fake.open_output({std::nullopt, std::nullopt, 48000, 2}, nullptr);
    ASSERT_TRUE(third);
    EXPECT_EQ((*third)->sample_rate(), 48000u);
    // The refused second open counts too: output_requests holds every request, successful or not.
    EXPECT_EQ(fake.output_requests.size(), 3u);

    // Asking for 5000 frames still makes one callback of chunk_frames frames, which is the most
    // the render path hands over at a time.
    auto channels = fake.outputs.front()->render_chunk(5000);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1].size(), chunk_frames);
    EXPECT_EQ(channels[1][0], 0.5f);
    EXPECT_EQ(rendered, std::vector<std::size_t>{chunk_frames});
    // open_output_stream gives the newest output still alive: the third while it lives, then the
    // first, then nullptr once both handles are dropped.
    EXPECT_EQ(fake.open_output_stream(), fake.outputs.back().get());
    third->reset();
    EXPECT_EQ(fake.open_output_stream(), fake.outputs.front().get());
    first->reset();
    EXPECT_EQ(fake.open_output_stream(), nullptr);
    EXPECT_FALSE(fake.outputs.front()->render) << "the callback goes with its stream";

    // With 1 and 2 refused, a 2-channel input on the card fails while 4 channels open; a name the
    // fake does not list fails as device_gone.
    auto refused = fake.open_input({std::string("card"), std::nullopt, 48000, 2}, nullptr);
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe(refused.error()), "the device cannot run this way: no 2-channel floating-point format");
    EXPECT_TRUE(fake.open_input({std::string("card"), std::nullopt, 48000, 4}, nullptr));
    auto gone = fake.open_input({std::string("old card"), std::nullopt, 48000, 4}, nullptr);
    ASSERT_FALSE(gone);
    EXPECT_EQ(describe(gone.error()), "the device old card is no longer connected");
}

}  // namespace
}  // namespace morvalet::hardware
