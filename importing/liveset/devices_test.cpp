/*
 * Checks device naming, sound choice and plug-in reading on small XML texts built below and parsed
 * by the fixture; each parsed holder must outlive the elements taken from it.
 */
#include "importing/liveset/devices.hpp"

#include <gtest/gtest.h>

#include "importing/liveset/live_set_fixture_for_tests.hpp"

namespace morvalet::live_set {
namespace devices_test {

using document::ImportedDevice;
using document::ImportedPlugin;
using document::ImportedSound;
using testing::parse;

// Wraps devices in the DeviceChain/DeviceChain/Devices path that read_devices walks; the tag only
// names the root, since whether the track is MIDI is passed separately.
std::string track_with(std::string_view tag, std::string_view devices) {
    return "<" + std::string(tag) + "><DeviceChain><DeviceChain><Devices>" + std::string(devices) +
           "</Devices></DeviceChain></DeviceChain></" + std::string(tag) + ">";
}

// Uid fields are inserted raw, so a test can leave out or spoil any of them.
std::string vst3(std::string_view name, std::string_view fields) {
    return "<PluginDevice><PluginDesc><Vst3PluginInfo><Name Value=\"" + std::string(name) + "\"/><Uid>" +
           std::string(fields) + "</Uid></Vst3PluginInfo></PluginDesc></PluginDevice>";
}

ImportedDevice built_in(std::string name) { return {ImportedDevice::BuiltIn{std::move(name)}}; }

TEST(LiveSetDevices, DisplayNamesComeFromTheTableOrSplitTheTag) {
    EXPECT_EQ(device_display_name("Eq8"), "EQ Eight");
    EXPECT_EQ(device_display_name("ProxyAudioEffectGroupDevice"), "Audio Effect Rack");
    EXPECT_EQ(device_display_name("AutoFilter"), "Auto Filter");
    EXPECT_EQ(device_display_name("Operator"), "Operator");
    EXPECT_EQ(device_display_name("PluginDevice"), "Plugin Device");
    EXPECT_EQ(device_display_name("ÉchoÜber"), "Écho Über");  // upper case beyond ASCII
    EXPECT_EQ(device_display_name(""), "");
}

TEST(LiveSetDevices, TheFirstInstrumentOfAMidiTrackIsItsSound) {
    // MidiArpeggiator comes first but is not an instrument, so it is listed; Operator becomes the
    // sound, and Drift, arriving after it, is listed under its unchanged tag.
    auto track = parse(track_with("MidiTrack", "<MidiArpeggiator/><Operator/><Reverb/><Drift/>"));
    const TrackDevices chain = read_devices(track.root(), true);
    EXPECT_EQ(chain.sound, (ImportedSound{ImportedSound::Sample{"Operator", false, false}}));
    EXPECT_EQ(chain.devices, (std::vector{built_in("Midi Arpeggiator"), built_in("Reverb"), built_in("Drift")}));
}

TEST(LiveSetDevices, ARackAroundAPluginPlaysThePlugin) {
    // The plug-in sits under Branches and is found by the subtree search; fields 1, -2, 3, +4 read
    // as 00000001, FFFFFFFE, 00000003, 00000004. The rack itself is not listed.
    auto track = parse(track_with("MidiTrack", "<InstrumentGroupDevice><Branches>" +
                                                   vst3("Lead", "<Fields.0 Value=\"1\"/><Fields.1 Value=\"-2\"/>"
                                                                "<Fields.2 Value=\"3\"/><Fields.3 Value=\"+4\"/>") +
                                                   "</Branches></InstrumentGroupDevice>"));
    const TrackDevices chain = read_devices(track.root(), true);
    EXPECT_EQ(chain.sound, (ImportedSound{ImportedPlugin{"Lead", "00000001FFFFFFFE0000000300000004", ImportedPlugin::Format::Vst3}}));
    EXPECT_TRUE(chain.devices.empty());
}

TEST(LiveSetDevices, DrumRacksProposeDrumsOnMidiTracksAndAreListedElsewhere) {
    const std::string rack = "<DrumGroupDevice><Pads><OriginalSimpler/><OriginalSimpler/></Pads></DrumGroupDevice>";
    auto midi = parse(track_with("MidiTrack", rack));
    // On a MIDI track the rack is a drum sound that plays samples, because of the Simplers in its
    // pads.
    EXPECT_EQ(read_devices(midi.root(), true).sound, (ImportedSound{ImportedSound::Sample{"Drum Rack", true, true}}));
    auto audio = parse(track_with("AudioTrack", rack));
    // On a non-MIDI track nothing becomes the sound; the rack keeps only its display name.
    const TrackDevices chain = read_devices(audio.root(), false);
    EXPECT_EQ(chain.sound, ImportedSound{});
    EXPECT_EQ(chain.devices, std::vector{built_in("Drum Rack")});
}

TEST(LiveSetDevices, PluginsWithoutADescriptionLeaveNoTrace) {
    // The first three have no PluginDesc, an unknown kind and an empty name, so they are dropped;
    // Synth is the first readable one and becomes the sound, and Echo is listed.
    auto track = parse(track_with("MidiTrack",
                                  "<PluginDevice/>"
                                  "<PluginDevice><PluginDesc><Unknown/></PluginDesc></PluginDevice>"
                                  "<PluginDevice><PluginDesc><VstPluginInfo><PlugName Value=\"\"/></VstPluginInfo></PluginDesc></PluginDevice>"
                                  "<PluginDevice><PluginDesc><VstPluginInfo><PlugName Value=\"Synth\"/></VstPluginInfo></PluginDesc></PluginDevice>"
                                  "<AuPluginDevice><PluginDesc><AuPluginInfo><Name Value=\"Echo\"/></AuPluginInfo></PluginDesc></AuPluginDevice>"));
    const TrackDevices chain = read_devices(track.root(), true);
    EXPECT_EQ(chain.sound, (ImportedSound{ImportedPlugin{"Synth", std::nullopt, ImportedPlugin::Format::Vst}}));
    const std::vector<ImportedDevice> listed = {{ImportedPlugin{"Echo", std::nullopt, ImportedPlugin::Format::AudioUnit}}};
    EXPECT_EQ(chain.devices, listed);
    auto bare = parse("<PluginDevice/>");
    // With no readable plug-in, the name falls back to splitting the tag.
    EXPECT_EQ(next_device_name(bare.root()), "Plugin Device");
}

TEST(LiveSetDevices, Vst3IdsNeedFourSigned32BitFields) {
    // The extremes of the signed 32-bit range: -2147483648 gives 80000000, 2147483647 gives
    // 7FFFFFFF, -1 gives FFFFFFFF.
    const std::string good = "<Fields.0 Value=\"-2147483648\"/><Fields.1 Value=\"2147483647\"/><Fields.2 Value=\"0\"/><Fields.3 Value=\"-1\"/>";
    auto plugin = parse(vst3("P", good));
    EXPECT_EQ(read_plugin_desc(plugin.root())->id, "800000007FFFFFFF00000000FFFFFFFF");
    // Letters, one past the positive limit, an empty value, a point and a lone sign each spoil the
    // third field.
    for (const char* third : {"12x", "2147483648", "", "1.0", "-"}) {
        auto bad = parse(vst3("P", std::string("<Fields.0 Value=\"1\"/><Fields.1 Value=\"1\"/><Fields.2 Value=\"") + third +
                                       "\"/><Fields.3 Value=\"1\"/>"));
        const auto found = read_plugin_desc(bad.root());
        // The plug-in is still read with its name; only the id is missing.
        ASSERT_TRUE(found) << third;
        EXPECT_EQ(found->name, "P");
        EXPECT_EQ(found->id, std::nullopt) << third;
    }
}

}  // namespace devices_test
}  // namespace morvalet::live_set
