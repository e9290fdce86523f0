/*
 * Checks the scale against a table of resource texts. A well-formed "Xft.dpi:" line gives its dpi
 * over 96, and a later line beats an earlier one. Empty text, zero, negative, unparsable or
 * oversized values, and lines where the name does not start the line all give 1.0.
 */
#include "platform/window/x11_resources.hpp"

#include <gtest/gtest.h>

namespace morvalet::window_shell {
namespace x11_resources_test {

TEST(ScaleFactorOfResources, IsTheDpiOver96) {
    const std::pair<const char*, double> cases[] = {
        {"Xft.dpi:\t192\n", 2.0},
        {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.antialias:\t1\n", 1.5},
        {"Xft.dpi: 120", 1.25},
        {"Xft.dpi:\t96.0\n", 1.0},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 2.0},  // the later line counts
        {"", 1.0},
        {"Xft.dpi:\t0\n", 1.0},
        {"Xft.dpi:\t-96\n", 1.0},
        {"Xft.dpi:\tmany\n", 1.0},
        {"Xft.dpi:\t1e308\n", 1.0},
        {"!Xft.dpi:\t192\n", 1.0},
        {"MyXft.dpi:\t192\n", 1.0},
    };
    for (const auto& [resources, scale] : cases) EXPECT_DOUBLE_EQ(scale_factor_of_resources(resources), scale) << resources;
}

}  // namespace x11_resources_test
}  // namespace morvalet::window_shell
