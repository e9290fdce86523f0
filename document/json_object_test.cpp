/*
 * Checks that pretty_json_text rewrites numbers, both in an array and in a nested object, only
 * under NumberText::shortest.
 */
#include "document/json_object.hpp"

#include <gtest/gtest.h>

namespace morvalet::document {
namespace {

TEST(JsonObjectText, NumbersComeBackInTheirShortestFormOnlyWhenAsked) {
    struct Case {
        const char* written;
        const char* shortest;
    };
    // Each case pairs a written number with its shortest form; "1e2" has an exponent, so it goes
    // through the double path and comes out as "100.0".
    for (const Case& c : std::initializer_list<Case>{{"1", "1"},
                                                     {"-7", "-7"},
                                                     {"18446744073709551615", "18446744073709551615"},
                                                     {"1.50", "1.5"},
                                                     {"1e2", "100.0"},
                                                     {"2.5E-7", "2.5e-7"},
                                                     // Past 64 bits a whole number is a float.
                                                     {"100000000000000000000000", "1e23"}}) {
        auto parsed = parse_json_object(std::string("{\"n\": [") + c.written + "], \"m\": {\"k\": " + c.written + "}}");
        ASSERT_TRUE(parsed && *parsed) << c.written;
        EXPECT_EQ(pretty_json_text(**parsed, NumberText::shortest),
                  std::string("{\n  \"m\": {\n    \"k\": ") + c.shortest + "\n  },\n  \"n\": [\n    " + c.shortest +
                      "\n  ]\n}")
            << c.written;
        // The default form keeps the written text unchanged, e.g. "1.50" rather than "1.5".
        EXPECT_NE(pretty_json_text(**parsed).find(c.written), std::string::npos) << c.written;
    }
}

}  // namespace
}  // namespace morvalet::document
