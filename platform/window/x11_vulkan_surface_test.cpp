// A Vulkan surface on the shell's window, made on software Vulkan (the
// tests' environment points the loader at lavapipe).
#include <vulkan/vulkan_core.h>

#include <gtest/gtest.h>

#include "base/loaded_libraries_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_vulkan_surface_test {

TEST(X11VulkanSurface, IsMadeOnAnInstanceWithTheWindowsExtensions) {
    ASSERT_TRUE(testing::use_private_display()) << "Xvfb cannot be started";
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << describe(loop.error());
    auto window = (*loop)->create_window(WindowAttributes{});
    ASSERT_TRUE(window.has_value()) << describe(window.error());

    std::vector<const char*> extensions = (*window)->vulkan_instance_extensions();
    // The window asks for exactly two extensions, the generic surface one first and then the xcb
    // one, and the instance below is made with just these.
    ASSERT_EQ(extensions.size(), 2u);
    EXPECT_STREQ(extensions[0], "VK_KHR_surface");
    EXPECT_STREQ(extensions[1], "VK_KHR_xcb_surface");

    VkApplicationInfo application{};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &application;
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    VkInstance instance = VK_NULL_HANDLE;
    VkResult made = vkCreateInstance(&info, nullptr, &instance);
    // An instance cannot be made when the loader's drivers lack the xcb surface extension, so the
    // test is skipped rather than failed.
    if (made == VK_ERROR_EXTENSION_NOT_PRESENT) GTEST_SKIP() << "this Vulkan has no xcb surfaces";
    ASSERT_EQ(made, VK_SUCCESS);
    base::testing::keep_loaded_libraries();

    auto surface = (*window)->create_vulkan_surface(instance);
    ASSERT_TRUE(surface.has_value()) << surface.error();
    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(instance, &count, devices.data());
    ASSERT_FALSE(devices.empty());
    VkBool32 presents = VK_FALSE;
    // Asks whether queue family 0 of the first device can present to this window's surface.
    ASSERT_EQ(vkGetPhysicalDeviceSurfaceSupportKHR(devices[0], 0, *surface, &presents), VK_SUCCESS);
    EXPECT_EQ(presents, VK_TRUE);
    VkSurfaceCapabilitiesKHR capabilities{};
    ASSERT_EQ(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(devices[0], *surface, &capabilities), VK_SUCCESS);
    // The current extent is the window's size on the server, expected to be 800 by 600 for default
    // attributes on the private server.
    EXPECT_EQ(capabilities.currentExtent.width, 800u);
    EXPECT_EQ(capabilities.currentExtent.height, 600u);
    // The surface is destroyed before the instance it was made from, which Vulkan requires.
    vkDestroySurfaceKHR(instance, *surface, nullptr);

    // An instance made without the window's extensions gets a clear error.
    VkInstanceCreateInfo bare{};
    // Same application info but no extensions, so the xcb surface command is not enabled on this
    // instance.
    bare.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    bare.pApplicationInfo = &application;
    VkInstance plain = VK_NULL_HANDLE;
    ASSERT_EQ(vkCreateInstance(&bare, nullptr, &plain), VK_SUCCESS);
    // The window finds no vkCreateXcbSurfaceKHR on this instance and returns an error without
    // making a surface.
    EXPECT_FALSE((*window)->create_vulkan_surface(plain).has_value());
    vkDestroyInstance(plain, nullptr);
    vkDestroyInstance(instance, nullptr);
}

}  // namespace x11_vulkan_surface_test
}  // namespace morvalet::window_shell
