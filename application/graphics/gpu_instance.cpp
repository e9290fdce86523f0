/*
 * Reads which GPU backends are allowed from the environment and makes the GpuInstance that the
 * opening job uses. backends_from_environment parses MORVALET_GRAPHICS_BACKENDS. make_gpu_instance
 * either notes that Vulkan is not allowed, or creates a Vulkan instance with the surface
 * extensions the loader reports and keeps the failure text when creation fails.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <vulkan/vulkan.h>

#include "application/graphics/graphics_state.hpp"
#include "render/gpu/vulkan_device.hpp"

namespace morvalet::graphics {

Backends backends_from_environment() {
    const char* value = std::getenv("MORVALET_GRAPHICS_BACKENDS");
    // An unset or empty variable keeps the default, which allows both backends.
    if (value == nullptr || *value == '\0') return {};
    // Once the variable has text, only the names it lists are allowed: "vulkan, gl" allows both,
    // "gl" allows only OpenGL ES, and text with no known name allows neither.
    Backends chosen{false, false};
    std::string_view rest(value);
    while (!rest.empty()) {
        auto comma = rest.find(',');
        // substr with npos takes the rest of the text for the last name; spaces around a name are
        // trimmed, and unknown names are ignored.
        std::string_view name = rest.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name == "vulkan") chosen.vulkan = true;
        if (name == "gl") chosen.gl = true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return chosen;
}

std::shared_ptr<GpuInstance> make_gpu_instance(Backends backends) {
    auto instance = std::make_shared<GpuInstance>();
    instance->backends = backends;
    if (!backends.vulkan) {
        instance->vulkan_failure = "Vulkan is not among the backends allowed";
        return instance;
    }
    // The window does not exist yet, so every surface kind the loader
    // offers is enabled: whichever the window turns out to need is there.
    static constexpr const char* surface_extensions[] = {
        VK_KHR_SURFACE_EXTENSION_NAME, "VK_KHR_xcb_surface", "VK_KHR_xlib_surface", "VK_KHR_wayland_surface",
        "VK_EXT_headless_surface"};
    // The list is read in two calls, first the count and then the properties; any result other
    // than VK_SUCCESS on the second call leaves the list empty.
    std::uint32_t count = 0;
    std::vector<VkExtensionProperties> available;
    if (vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr) == VK_SUCCESS) {
        available.resize(count);
        if (vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data()) != VK_SUCCESS) count = 0;
        available.resize(count);
    }
    // The names keep the array's order, so the base surface extension comes first whenever the
    // loader has it.
    std::vector<const char*> wanted;
    for (const char* name : surface_extensions)
        if (std::any_of(available.begin(), available.end(),
                        [&](const VkExtensionProperties& e) { return std::strcmp(e.extensionName, name) == 0; }))
            wanted.push_back(name);
    // Surface extensions without the base one cannot be enabled.
    if (!wanted.empty() && std::strcmp(wanted.front(), VK_KHR_SURFACE_EXTENSION_NAME) != 0) wanted.clear();
    // An empty list still makes an instance. On failure the error detail becomes vulkan_failure,
    // and the instance is returned either way with the allowed backends.
    auto made = create_vulkan_instance(wanted);
    if (made)
        instance->vulkan = std::move(*made);
    else
        instance->vulkan_failure = made.error().detail;
    return instance;
}

}  // namespace morvalet::graphics
