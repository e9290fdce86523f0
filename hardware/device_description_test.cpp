/*
 * Tests the order and content of device_changes for arrivals and departures, and for empty or
 * equal lists.
 */
#include "hardware/device_description.hpp"

#include <gtest/gtest.h>

namespace morvalet::hardware {
namespace {

TEST(DeviceChanges, ReportsArrivalsThenDepartures) {
    const std::vector<DeviceDescription> remembered = {
        {"default", "Default Audio Device"}, {"hw:1,0", "USB Interface"}, {"hw:2,0", "Dock"}};
    const std::vector<DeviceDescription> current = {
        {"hw:3,0", "Headset"}, {"default", "Default Audio Device"}, {"hw:4,0", "Mixer"}};
    // Only default is in both lists. hw:3,0 and hw:4,0 arrive in current order, then hw:1,0 and
    // hw:2,0 leave in remembered order.
    const std::vector<DeviceChange> expected = {{true, "hw:3,0", "Headset"},
                                                {true, "hw:4,0", "Mixer"},
                                                {false, "hw:1,0", "USB Interface"},
                                                {false, "hw:2,0", "Dock"}};
    EXPECT_EQ(device_changes(current, remembered), expected);

    // Against an empty remembered list, every current device is an arrival.
    EXPECT_EQ(device_changes(current, {}).size(), 3u);
    for (const auto& change : device_changes(current, {})) EXPECT_TRUE(change.present);
    const std::vector<DeviceChange> gone = {{false, "default", "Default Audio Device"},
                                            {false, "hw:1,0", "USB Interface"},
                                            {false, "hw:2,0", "Dock"}};
    EXPECT_EQ(device_changes({}, remembered), gone);
    // Equal lists give no changes.
    EXPECT_TRUE(device_changes(current, current).empty());
}

}  // namespace
}  // namespace morvalet::hardware
