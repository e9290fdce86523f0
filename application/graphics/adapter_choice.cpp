/*
 * Picks and opens the graphics device in two passes, hardware first and software second. In each
 * pass Vulkan is tried before OpenGL ES, and each only when the instance's backends allow it. The
 * first device opened is logged, recorded for crash reports and returned. Each pass that opens
 * nothing adds one reason, so a total failure reports both passes in one localized message. An
 * OpenGL ES context found to be software in the hardware pass is carried into the software pass
 * through kept_software instead of being opened twice.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <vulkan/vulkan.h>

#include "application/graphics/graphics_state.hpp"
#include "diagnostics/crash_hook.hpp"
#include "diagnostics/journal.hpp"
#include "localization/localizer.hpp"
#include "render/gpu/gles_device.hpp"
#include "render/gpu/vulkan_device.hpp"

namespace morvalet::graphics {
namespace adapter_choice {

// Names the adapter's type for the description, and any type not listed falls under "Other".
const char* device_type_name(VkPhysicalDeviceType type) {
    switch (type) {
    case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return "IntegratedGpu";
    case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return "DiscreteGpu";
    case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return "VirtualGpu";
    case VK_PHYSICAL_DEVICE_TYPE_CPU: return "Cpu";
    default: return "Other";
    }
}

// The physical devices of the instance that draw (and present to the
// surface, when there is one), software ones or not as asked.
std::vector<VkPhysicalDevice> drawing_adapters(VkInstance instance, VkSurfaceKHR surface, bool software) {
    // Uses the usual two-call enumeration, count first and then handles. The second call may
    // answer VK_INCOMPLETE, which is positive, with fewer handles, so only negative results fail
    // and the list is cut to the count returned.
    std::uint32_t count = 0;
    if (vkEnumeratePhysicalDevices(instance, &count, nullptr) != VK_SUCCESS) return {};
    std::vector<VkPhysicalDevice> all(count);
    if (vkEnumeratePhysicalDevices(instance, &count, all.data()) < 0) return {};
    all.resize(count);
    std::vector<VkPhysicalDevice> found;
    for (VkPhysicalDevice physical : all) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(physical, &properties);
        // CPU-type devices are kept only in the software pass, and every other type only in the
        // hardware pass.
        if ((properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) != software) continue;
        std::uint32_t families = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(physical, &families, nullptr);
        std::vector<VkQueueFamilyProperties> family_properties(families);
        vkGetPhysicalDeviceQueueFamilyProperties(physical, &families, family_properties.data());
        bool usable = false;
        // A device is usable once one family can draw and, with a surface, present to it. Without
        // a surface, presents stays VK_TRUE, so any graphics family is enough.
        for (std::uint32_t family = 0; family < families && !usable; ++family) {
            if (!(family_properties[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)) continue;
            VkBool32 presents = VK_TRUE;
            if (surface != VK_NULL_HANDLE) vkGetPhysicalDeviceSurfaceSupportKHR(physical, family, surface, &presents);
            usable = presents == VK_TRUE;
        }
        if (usable) found.push_back(physical);
    }
    return found;
}

// Each attempt below sets exactly one of the two fields.
struct Attempt {
    std::optional<OpenedDevice> opened;
    std::optional<std::string> reason;  // with its "no graphics adapter: " or "could not open …" start
};

// Checks that some adapter of the pass's kind can draw before opening, so a pass without one gets
// a precise reason. The device itself is then opened by the open_device that takes the Vulkan
// instance and the surface.
Attempt try_vulkan(const GpuInstance& instance, const WindowSurface* window, bool software) {
    if (!instance.vulkan) return {std::nullopt, fmt::format("Vulkan: {}", instance.vulkan_failure)};
    // A window that has no Vulkan surface cannot be drawn to with Vulkan.
    if (window && window->vulkan == VK_NULL_HANDLE)
        return {std::nullopt, fmt::format("Vulkan: {}", window->vulkan_refusal)};
    VkSurfaceKHR surface = window ? window->vulkan : VK_NULL_HANDLE;
    auto adapters = drawing_adapters(instance.vulkan->handle(), surface, software);
    if (adapters.empty())
        return {std::nullopt, software ? std::string("Vulkan: no software adapter can draw")
                                       : std::string("Vulkan: no hardware adapter can draw")};
    auto device = open_device(instance.vulkan, surface);
    // The leading "!" marks a device that could not be opened, as against a missing adapter.
    // open_device strips it and lets it replace the pass's list of missing backends.
    if (!device) return {std::nullopt, "!" + device.error().detail};
    auto handles = vulkan_handles(**device);
    VkPhysicalDeviceProperties properties{};
    // Without handles, properties stays zeroed: the name is empty and type 0 is named "Other".
    if (handles) vkGetPhysicalDeviceProperties(handles->physical_device, &properties);
    OpenedDevice opened;
    opened.device = std::move(*device);
    opened.software = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    opened.backend = Backend::Vulkan;
    // The parenthesis is left open on purpose, since open_device adds the fallback note before
    // closing it, as in "name (Vulkan, Cpu, the software fallback)".
    opened.description = fmt::format("{} (Vulkan, {}", properties.deviceName, device_type_name(properties.deviceType));
    return {std::move(opened), std::nullopt};
}

// Known software rasterizer names are matched as substrings, so any longer renderer string that
// contains one counts as software.
bool software_renderer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

// OpenGL ES has no list of adapters: the one context EGL gives is hardware
// or software. One found software in the first attempt is kept for the
// second rather than opened twice.
Attempt try_gles(const WindowSurface* window, bool software, std::optional<OpenedDevice>& kept_software) {
    // In the software pass, a context kept from the hardware pass is handed over and the slot
    // cleared, so it is returned only once.
    if (software && kept_software) {
        Attempt attempt{std::move(kept_software), std::nullopt};
        kept_software.reset();
        return attempt;
    }
    // A window without EGL details cannot get a window context. Without any window, a context of
    // its own is opened instead.
    if (window && !window->gl) return {std::nullopt, std::string("OpenGL ES: the window has no display for it")};
    auto device = window ? open_gles_window_device(window->gl->platform, window->gl->display, window->gl->window) : open_gles_device();
    if (!device) return {std::nullopt, fmt::format("OpenGL ES: {}", device.error().detail)};
    // The opening thread lets go of the context: the device is used on
    // whichever thread takes it next.
    release_gles_context(**device);
    std::string name = gles_renderer_name(**device).value_or("OpenGL ES");
    OpenedDevice opened;
    opened.device = std::move(*device);
    opened.software = software_renderer(name);
    opened.backend = Backend::Gl;
    // OpenGL ES reports no device type, so the description says "Cpu" for a software renderer and
    // "Other" for any other.
    opened.description = fmt::format("{} (Gl, {}", name, opened.software ? "Cpu" : "Other");
    // A renderer of the wrong kind for the pass is not returned. A software one found in the
    // hardware pass is kept for the next pass, while a hardware one found in the software pass is
    // dropped.
    if (opened.software != software) {
        if (opened.software) kept_software = std::move(opened);
        return {std::nullopt, software ? std::string("OpenGL ES: no software renderer")
                                       : std::string("OpenGL ES: only a software renderer")};
    }
    return {std::move(opened), std::nullopt};
}

}  // namespace adapter_choice

// Returns the first device opened. language only picks the bundle for the failure text.
std::expected<OpenedDevice, std::string> open_device(const GpuInstance& instance, const WindowSurface* window,
                                                     std::string_view language) {
    using adapter_choice::Attempt;
    std::vector<std::string> reasons;
    std::optional<OpenedDevice> kept_software;  // an OpenGL ES context found in the first attempt
    for (bool software : {false, true}) {
        std::vector<std::string> missing;
        std::optional<OpenedDevice> opened;
        std::optional<std::string> refused;
        // A Vulkan refusal is kept apart from the missing reasons. If OpenGL ES then opens nothing
        // either, the refusal alone becomes this pass's reason.
        if (instance.backends.vulkan) {
            Attempt vulkan = adapter_choice::try_vulkan(instance, window, software);
            if (vulkan.opened) opened = std::move(vulkan.opened);
            else if (vulkan.reason && vulkan.reason->starts_with("!")) refused = vulkan.reason->substr(1);
            else if (vulkan.reason) missing.push_back(*vulkan.reason);
        } else {
            missing.push_back("Vulkan: not among the backends allowed");
        }
        // OpenGL ES is tried only when Vulkan opened nothing in this pass.
        if (!opened && instance.backends.gl) {
            Attempt gles = adapter_choice::try_gles(window, software, kept_software);
            if (gles.opened) opened = std::move(gles.opened);
            else if (gles.reason) missing.push_back(*gles.reason);
        }
        if (opened) {
            if (software) opened->description += ", the software fallback";
            opened->description += ")";
            journal::write_line(journal::Level::Info, "graphics", opened->description);
            if (software)
                journal::write_line(journal::Level::Warning, "graphics",
                                    "no hardware adapter could be opened; drawing in software");
            crash::set_graphics(opened->description);
            return std::move(*opened);
        }
        if (refused)
            reasons.push_back(fmt::format("could not open the graphics device: {}", *refused));
        else
            reasons.push_back(fmt::format("no graphics adapter: {}", fmt::join(missing, ", ")));
    }
    // Each of the two passes has added one reason by now, so the text reads like "no graphics
    // adapter: …; could not open the graphics device: …".
    std::string joined = fmt::format("{}", fmt::join(reasons, "; "));
    journal::write_line(journal::Level::Error, "graphics", joined);
    // An empty language falls back to the "en" bundle, and the joined reasons fill the message's
    // reason slot.
    auto localizer = localization::bundles_for_language(language.empty() ? std::string_view("en") : language);
    return std::unexpected(localization::format_message(localizer, "graphics-none", {{"reason", joined}}));
}

}  // namespace morvalet::graphics
