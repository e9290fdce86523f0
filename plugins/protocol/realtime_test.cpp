#include "plugins/protocol/realtime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace morvalet::bridge {
namespace {

TEST(RequestRealtime, RefusesNumbersNoThreadIsScheduledBy) {
    constexpr const char* text = "the block or the rate is not a number a thread can be scheduled by";
    EXPECT_EQ(request_realtime(0, 48000), text);
    EXPECT_EQ(request_realtime(128, 0.5), text);
    EXPECT_EQ(request_realtime(128, std::nan("")), text);
    EXPECT_EQ(request_realtime(128, std::numeric_limits<double>::infinity()), text);
}

TEST(RequestRealtime, TheSystemsAnswerIsReportedNotFatal) {
    // Containers usually refuse; either way the thread runs on.
    std::optional<std::string> answer;
    std::thread([&] { answer = request_realtime(128, 48000); }).join();
    if (answer) {
        EXPECT_FALSE(answer->empty());
    }
}

}  // namespace
}  // namespace morvalet::bridge
