/*
 * Checks arming, input monitoring, stepping of the chosen input device and the record command
 * against a fake device list and a fake engine. Arming takes the first, smallest, selected track.
 * The engine's received messages show what is heard: a hear message for the monitored track, or
 * hear nothing. Devices builds a studio over four listed devices, one without input channels, so
 * stepping can be seen to skip it. The record command is checked from five starting states in one
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "application/studio/record/request_song_for_tests.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::studio {
namespace recording_inputs_test {

// The status lines as a vector, so they can be compared whole.
std::vector<std::string> statuses(const Studio& studio) { return {studio.status.begin(), studio.status.end()}; }

Selection tracks(std::initializer_list<model::ObjectId> ids) {
    Selection selection;
    selection.tracks = ids;
    return selection;
}

// The text the fake engine logs when a track's input is heard, with the track's engine key in hex.
std::string heard(model::ObjectId track) { return fmt::format("hear {:x}", plan::track_key(track)); }

TEST(Arming, TogglesTheSmallestSelectedTrackThatIsInTheSong) {
    using request_testing::track_named;
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const model::ObjectId keys = track_named(*studio, "Keys");
    const model::ObjectId drums = track_named(*studio, "Drums");
    const model::ObjectId voice = track_named(*studio, "Voice");
    ASSERT_LT(keys, drums);
    ASSERT_LT(drums, voice);

    // An empty selection only pushes the hint and arms nothing.
    studio->arm_selected_track({});
    EXPECT_EQ(statuses(*studio), (std::vector<std::string>{"Select the track to record on first."}));
    EXPECT_FALSE(studio->armed_track);

    struct Step {
        Selection selection;
        std::optional<model::ObjectId> armed;
    };
    // Each step works on the state the one before left: arming Voice again disarms it, and with
    // Voice and Drums selected the smaller id, Drums, is armed.
    const std::vector<Step> steps{
        {tracks({voice}), voice},
        {tracks({voice}), std::nullopt},
        {tracks({voice, drums}), drums},
        {tracks({voice}), voice},
        {tracks({model::ObjectId{99, 1}}), voice},  // not in the song: the arm stays
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        studio->arm_selected_track(steps[i].selection);
        EXPECT_EQ(studio->armed_track, steps[i].armed);
    }
    // Only the hint from the empty selection was pushed; none of the steps gave a status.
    EXPECT_EQ(studio->status.size(), 1u);
}

TEST(Arming, OnlyAMonitoredAudioTrackHoldsAnInputOpen) {
    using request_testing::track_named;
    testing::StudioWithOutput t;
    Studio& studio = *t.studio;
    const model::ObjectId voice = track_named(studio, "Voice");
    const model::ObjectId keys = track_named(studio, "Keys");
    auto& devices = *t.fixture.devices;

    // Monitoring off: nothing opens until a take needs the input.
    studio.arm_selected_track(tracks({voice}));
    EXPECT_TRUE(devices.input_requests.empty());
    // Even without monitoring, arming tells the engine to hear nothing.
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"hear nothing"}));
    studio.handle_transport_request({TransportRequest::Play{}});
    // Playing with an armed audio track starts an audio take, which makes the first input request.
    EXPECT_EQ(devices.input_requests.size(), 1u);
    ASSERT_TRUE(studio.audio_take);
    studio.handle_transport_request({TransportRequest::Stop{}});
    EXPECT_FALSE(studio.audio_take);
    EXPECT_FALSE(studio.output->input) << "the input handed back is closed again";
    EXPECT_EQ(devices.open_input_stream(), nullptr);
    (void)t.engine.taken();

    // Monitoring on: the armed audio track hears its input, an instrument
    // track does not.
    studio.settings.input_monitoring = true;
    // Turning monitoring on takes effect at the next refresh, which makes a second input request.
    studio.refresh_armed_input();
    EXPECT_EQ(devices.input_requests.size(), 2u);
    EXPECT_TRUE(studio.output->input);
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{heard(voice)}));
    studio.arm_selected_track(tracks({keys}));
    // Arming Keys moves the arm away from Voice; Keys is an instrument track, so the input closes
    // and nothing is heard.
    EXPECT_FALSE(studio.output->input);
    EXPECT_EQ(t.engine.taken(), (std::vector<std::string>{"hear nothing"}));

    // The audio layer's English texts are shown as they are.
    devices.input_rates = {44100};
    studio.arm_selected_track(tracks({voice}));
    EXPECT_EQ(statuses(studio).back(),
              "the input runs at another rate than the output and cannot be heard while armed");
}

// Four listed devices: the default with 2 channels, a 1-channel microphone, speakers with 0 input
// channels and a 4-channel line in, so the choices are none, default, hw:1 and hw:3.
struct Devices {
    Devices() {
        fixture.with_output = true;
        fixture.devices->devices = {
            {{"default", "Default Audio Device"}, 2, true},
            {{"hw:1", "Desk Microphone"}, 1, false},
            {{"hw:2", "Speakers"}, 0, false},
            {{"hw:3", "Line In"}, 4, false},
        };
        studio = fixture.open();
    }
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio;
};

TEST(InputChoice, StepsThroughTheDevicesWithInputsAndWrapsAtBothEnds) {
    struct Case {
        std::optional<std::string> setting;
        InputStep step;
        std::optional<std::string> chosen;
    };
    // With four choices, forward from hw:3 wraps to none ((3 + 1) % 4 = 0), and back from none
    // wraps to hw:3 ((0 + 4 - 1) % 4 = 3).
    const std::vector<Case> cases{
        {std::nullopt, InputStep::forward, "default"},
        {"default", InputStep::forward, "hw:1"},
        {"hw:1", InputStep::forward, "hw:3"},  // the device without inputs is not offered
        {"hw:3", InputStep::forward, std::nullopt},
        {std::nullopt, InputStep::back, "hw:3"},
        {"hw:1", InputStep::back, "default"},
        {"hw:9", InputStep::forward, "default"},  // no longer listed: counts as none
        {"hw:9", InputStep::none, std::nullopt},
        {"hw:1", InputStep::none, "hw:1"},
    };
    Devices d;
    // Every case starts from its own setting on the same studio, and each refresh saves the
    // settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.setting.value_or("none"), static_cast<int>(c.step)));
        d.studio->settings.input_device.reset();
        if (c.setting) d.studio->settings.input_device = InputDevice{*c.setting, "Remembered"};
        d.studio->refresh_input_devices(c.step);
        const auto& chosen = d.studio->settings.input_device;
        EXPECT_EQ(chosen ? std::optional(chosen->identifier) : std::nullopt, c.chosen);
        ASSERT_FALSE(d.fixture.home_services.saved_settings.empty());
        EXPECT_EQ(d.fixture.home_services.saved_settings.back().input_device, chosen);
    }
    // The last case, hw:1 with no step, left hw:1 with its listed display name in place of the
    // remembered one.
    EXPECT_EQ(d.studio->settings.input_device, (InputDevice{"hw:1", "Desk Microphone"}));
    EXPECT_TRUE(d.studio->status.empty());
}

TEST(InputChoice, AFailedListingKeepsTheChoice) {
    Devices d;
    // The listing fails, so the step returns before choosing or saving anything.
    d.fixture.devices->list_error = hardware::no_device();
    d.studio->settings.input_device = InputDevice{"hw:1", "Desk Microphone"};
    d.studio->refresh_input_devices(InputStep::forward);
    EXPECT_EQ(statuses(*d.studio), (std::vector<std::string>{"The inputs could not be listed: no device is connected"}));
    EXPECT_EQ(d.studio->settings.input_device, (InputDevice{"hw:1", "Desk Microphone"}));
    EXPECT_TRUE(d.fixture.home_services.saved_settings.empty());
}

TEST(InputChoice, TheMonitoredInputMovesToTheNewDeviceUnlessATakeRuns) {
    using request_testing::track_named;
    Devices d;
    Studio& studio = *d.studio;
    ASSERT_TRUE(audio::open_output(*studio.output));
    studio.settings.input_monitoring = true;
    studio.arm_selected_track(tracks({track_named(studio, "Voice")}));
    auto& requests = d.fixture.devices->input_requests;
    ASSERT_EQ(requests.size(), 1u);
    // The first monitored input opens on the system default, which is requested as no device.
    EXPECT_EQ(requests.back().device, std::nullopt);

    // Stepping back from none wraps to hw:3, and with no take running the input reopens on it.
    studio.refresh_input_devices(InputStep::back);
    EXPECT_EQ(requests.back().device, "hw:3");
    EXPECT_EQ(d.fixture.devices->open_input_stream()->request.device, "hw:3");

    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.audio_take);
    const std::size_t opened = requests.size();
    // During the take the choice still moves back to hw:1 and is saved, but no new input is
    // requested.
    studio.refresh_input_devices(InputStep::back);
    EXPECT_EQ(studio.settings.input_device->identifier, "hw:1");
    EXPECT_EQ(requests.size(), opened) << "the take keeps recording from its input";
    EXPECT_EQ(d.fixture.devices->open_input_stream()->request.device, "hw:3");
    (void)takes::finish_take(std::move(*studio.audio_take));
}

TEST(RecordCommand, StopsATakePlaysAnArmedTrackOrArmsTheSelection) {
    using request_testing::track_named;
    enum class Before { take_running, playing, armed, armed_track_deleted, nothing_armed };
    struct Case {
        const char* name;
        Before before;
        bool select_voice;
        std::vector<std::string> sent;  // besides what the input refresh sends
        bool take_after;
        std::vector<std::string> status;
    };
    // A running take is stopped, and the stop also locates to 0; while playing without a take
    // nothing happens, even with Voice selected.
    const std::vector<Case> cases{
        {"a take runs", Before::take_running, false, {"stop", "locate 0/1"}, false, {}},
        {"playing without a take", Before::playing, true, {}, false, {}},
        {"armed", Before::armed, false, {"play 0/1"}, true, {}},
        {"armed track deleted", Before::armed_track_deleted, true, {"play 0/1"}, true, {}},
        {"nothing armed", Before::nothing_armed, true, {"play 0/1"}, true, {}},
        {"nothing armed or selected", Before::nothing_armed, false, {}, false, {"Select the track to record on first."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StudioWithOutput t;
        Studio& studio = *t.studio;
        const model::ObjectId voice = track_named(studio, "Voice");
        if (c.before == Before::armed_track_deleted) {
            // The armed track is gone; "Voice" of the selection is armed
            // in its place.
            studio.armed_track = model::ObjectId{99, 1};
        }
        if (c.before == Before::armed || c.before == Before::take_running) studio.armed_track = voice;
        if (c.before == Before::take_running) studio.handle_transport_request({TransportRequest::Play{}});
        // Playing is set only in the meter snapshot, which is what record reads before refusing.
        if (c.before == Before::playing) studio.output->output->snapshot.playing = true;
        (void)t.engine.taken();
        studio.status.clear();

        studio.record(c.select_voice ? tracks({voice}) : Selection{});
        std::vector<std::string> sent;
        // The hear messages from the input refresh differ between cases, so only the other
        // messages are compared.
        for (std::string& message : t.engine.taken())
            if (!message.starts_with("hear")) sent.push_back(std::move(message));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(studio.audio_take.has_value(), c.take_after);
        if (c.take_after) {
            EXPECT_EQ(studio.audio_take->record.track, voice);
        }
        EXPECT_EQ(statuses(studio), c.status);
    }
}

}  // namespace recording_inputs_test
}  // namespace morvalet::studio
