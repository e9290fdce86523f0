/*
 * Checks device_name_from against a table of sources and expected names. The table covers the
 * fallback order, blank sources, control-character removal and the 40-character cut.
 */
#include "application/studio/record/device_name.hpp"

#include <gtest/gtest.h>

namespace morvalet::studio {
namespace device_name_test {

TEST(DeviceName, ComesFromTheFirstSourceThatIsThereTidiedAndCutShort) {
    const std::string forty(40, 'a');
    struct Case {
        DeviceNameSources sources;
        std::string name;
    };
    const Case cases[] = {
        {{"studio-pc", "host", "file"}, "Morvalet on studio-pc"},
        {{std::nullopt, "  host\n", "file"}, "Morvalet on host"},
        {{std::nullopt, std::nullopt, "box\n"}, "Morvalet on box"},
        {{}, "Morvalet on Linux"},
        // Blank is present: the next source is not asked.
        {{std::nullopt, " \t ", "file"}, "Morvalet on Linux"},
        {{"a\x01" "b\x7f" "c\xC2\x85" "d"}, "Morvalet on abcd"},
        {{forty + "b"}, "Morvalet on " + forty},
        // Characters, not bytes, are counted.
        {{std::string("\xC3\xA9") + std::string(39, 'e') + "x"},
         "Morvalet on \xC3\xA9" + std::string(39, 'e')},
    };
    for (const Case& c : cases) EXPECT_EQ(device_name_from(c.sources), c.name);
}

}  // namespace device_name_test
}  // namespace morvalet::studio
