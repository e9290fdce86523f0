#pragma once
// The Vulkan backend's window form: the window code makes its surface from
// this instance (through its window library) and opens the device on it.
#include <optional>
#include <span>

#include <vulkan/vulkan_core.h>

#include "render/gpu/graphics.hpp"

namespace morvalet::graphics {

class VulkanInstance {
public:
    virtual ~VulkanInstance() = default;
    virtual VkInstance handle() const = 0;
};

// An instance with the extensions the window library asks for.
GpuResult<std::shared_ptr<VulkanInstance>> create_vulkan_instance(std::span<const char* const> extensions);

// A device whose queue draws and presents to `surface`; the swap chain stays
// with the window code, which also chooses the surface format.
GpuResult<std::shared_ptr<Device>> open_device(const std::shared_ptr<VulkanInstance>& instance, VkSurfaceKHR surface);

// The Vulkan handles behind a device, for the window code's swap chain.
struct VulkanHandles {
    VkPhysicalDevice physical_device = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
};
std::optional<VulkanHandles> vulkan_handles(const Device& device);

// A texture over an image the device does not own (one of a swap chain's),
// to draw into through the device; the image is left to its owner when the
// texture goes. Its contents count as undefined at each use as a target.
GpuResult<std::shared_ptr<Texture>> wrap_vulkan_image(Device& device, VkImage image,
                                                      const TextureDescriptor& descriptor);

}  // namespace morvalet::graphics
