// Keys under other keyboard layouts, switched on the tests' X server with
// setxkbmap while the loop runs: dead keys composed, and letters of another
// script keeping the name of their place.
#include <gtest/gtest.h>

#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_keyboard_layout_test {

constexpr std::uint8_t key_quote = 40 + 8;
constexpr std::uint8_t key_e = 18 + 8;
constexpr std::uint8_t key_a = 30 + 8;

bool set_layout(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"-display", testing::PrivateXServer::display()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    auto child = process::Child::start({"/usr/bin/setxkbmap", all, process::Input::null_device, false, false});
    if (!child) return false;
    auto ended = child->wait();
    return ended && ended->success();
}

// Puts the server's layout back for the other tests, and the compose locale.
struct LayoutRestored {
    ~LayoutRestored() {
        set_layout({"-layout", "us"});
        if (saved_lc_all)
            ::setenv("LC_ALL", saved_lc_all->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    std::optional<std::string> saved_lc_all =
        ::getenv("LC_ALL") != nullptr ? std::optional<std::string>(::getenv("LC_ALL")) : std::nullopt;
};

TEST(X11KeyboardLayouts, ComposeDeadKeysAndKeepPlacesOfOtherScripts) {
    ASSERT_TRUE(testing::use_private_display()) << "Xvfb cannot be started";
    LayoutRestored restored;
    // Dead keys compose by the locale's table.
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << describe(loop.error());
    WindowAttributes attributes;
    auto window = (*loop)->create_window(attributes);
    ASSERT_TRUE(window.has_value());
    const auto id = static_cast<xcb_window_t>((*window)->native_window());
    testing::TestClient client;
    ASSERT_TRUE(client.wait_until_viewable(id));
    client.focus(id);

    // The layout changes while the loop holds the old keymap.
    ASSERT_TRUE(set_layout({"-layout", "us", "-variant", "intl"}));
    client.key(key_quote, true);
    client.key(key_quote, false);
    client.key(key_e, true);
    client.key(key_e, false);
    testing::LoopRecorder recorder;
    auto keys_at_least = [](std::size_t n) {
        return [n](const std::vector<WindowEvent>& events) {
            std::size_t keys = 0;
            for (const auto& event : events) keys += std::holds_alternative<KeyboardInput>(event) ? 1 : 0;
            return keys >= n;
        };
    };
    ASSERT_TRUE(recorder.run_until(**loop, keys_at_least(4)));
    auto keys = recorder.all<KeyboardInput>();
    EXPECT_EQ(keys[0].logical, "Dead");
    EXPECT_EQ(keys[0].physical, "Quote");
    EXPECT_FALSE(keys[0].text.has_value());
    EXPECT_EQ(keys[2].physical, "KeyE");
    EXPECT_EQ(keys[2].text, "\xC3\xA9");  // é
    EXPECT_EQ(keys[2].logical, "\xC3\xA9");

    ASSERT_TRUE(set_layout({"-layout", "ru"}));
    client.key(key_a, true);
    client.key(key_a, false);
    ASSERT_TRUE(recorder.run_until(**loop, keys_at_least(6)));
    keys = recorder.all<KeyboardInput>();
    EXPECT_EQ(keys[4].logical, "\xD1\x84");  // ф
    EXPECT_TRUE(keys[4].logical_is_character);
    EXPECT_EQ(keys[4].physical, "KeyA");
    EXPECT_EQ(keys[4].text, "\xD1\x84");
}

}  // namespace x11_keyboard_layout_test
}  // namespace morvalet::window_shell
