/*
 * Presents frames to a window through a Vulkan swap chain behind the Surface interface.
 * make_vulkan_surface takes over a VkSurfaceKHR, checks that the device draws with Vulkan, and
 * makes the presenting fence through prepare. configure then builds or rebuilds the swap chain and
 * wraps each of its images as a texture with a view. Each frame calls acquire, which picks an
 * image and records its index in current_, then present, which hands that index to the display.
 * Shared pointers keep the instance and device alive until the surface is destroyed.
 */
#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <vulkan/vulkan.h>

#include "application/graphics/graphics_state.hpp"
#include "render/gpu/damage.hpp"
#include "render/gpu/vulkan_device.hpp"

namespace morvalet::graphics {
namespace vulkan_surface {

// Device and surface loss both map to DeviceLost, either memory error maps to OutOfMemory and
// anything else to Failed; the text carries the raw result number.
GpuError surface_error(VkResult result, const char* what) {
    GpuError::Kind kind = result == VK_ERROR_DEVICE_LOST || result == VK_ERROR_SURFACE_LOST_KHR
                              ? GpuError::Kind::DeviceLost
                          : result == VK_ERROR_OUT_OF_HOST_MEMORY || result == VK_ERROR_OUT_OF_DEVICE_MEMORY
                              ? GpuError::Kind::OutOfMemory
                              : GpuError::Kind::Failed;
    return {kind, fmt::format("{} failed (Vulkan result {})", what, static_cast<int>(result))};
}

class SwapChainSurface final : public Surface {
public:
    SwapChainSurface(std::shared_ptr<VulkanInstance> instance, std::shared_ptr<Device> device, VulkanHandles handles,
                     VkSurfaceKHR surface)
        : instance_(std::move(instance)), device_(std::move(device)), handles_(handles), surface_(surface) {}

    ~SwapChainSurface() override {
        // Waits for all device work so that nothing is destroyed while still in use; the wrapped
        // images go before the swap chain that owns them, and the surface goes after its swap
        // chain.
        vkDeviceWaitIdle(handles_.device);
        images_.clear();
        if (swap_chain_) vkDestroySwapchainKHR(handles_.device, swap_chain_, nullptr);
        if (fence_) vkDestroyFence(handles_.device, fence_, nullptr);
        vkDestroySurfaceKHR(instance_->handle(), surface_, nullptr);
    }

    GpuResult<void> prepare() {
        VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
        // The fence starts unsignalled; acquire resets it before each use anyway.
        if (auto r = vkCreateFence(handles_.device, &fence, nullptr, &fence_); r != VK_SUCCESS)
            return std::unexpected(surface_error(r, "creating the presenting fence"));
        return {};
    }

    std::vector<TextureFormat> formats() const override {
        std::uint32_t count = 0;
        if (vkGetPhysicalDeviceSurfaceFormatsKHR(handles_.physical_device, surface_, &count, nullptr) != VK_SUCCESS)
            return {};
        std::vector<VkSurfaceFormatKHR> listed(count);
        // Only a negative result fails here: VK_INCOMPLETE is positive and still fills the entries
        // written, and the list is trimmed to count below.
        if (vkGetPhysicalDeviceSurfaceFormatsKHR(handles_.physical_device, surface_, &count, listed.data()) < 0)
            return {};
        listed.resize(count);
        // Only the formats the drawing pipeline can target are offered, in
        // the surface's order; sRGB forms are left out, since the theme's
        // colours go to the surface as they are.
        std::vector<TextureFormat> offered;
        for (const auto& format : listed) {
            // Only the nonlinear sRGB colour space is matched, the one configure asks for.
            if (format.colorSpace != VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) continue;
            if (format.format == VK_FORMAT_B8G8R8A8_UNORM) offered.push_back(TextureFormat::Bgra8Unorm);
            if (format.format == VK_FORMAT_R8G8B8A8_UNORM) offered.push_back(TextureFormat::Rgba8Unorm);
        }
        return offered;
    }

    GpuResult<void> configure(const SurfaceConfiguration& configuration) override {
        VkSurfaceCapabilitiesKHR caps{};
        if (auto r = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(handles_.physical_device, surface_, &caps);
            r != VK_SUCCESS)
            return std::unexpected(surface_error(r, "asking the surface what it can do"));
        VkExtent2D extent{configuration.width, configuration.height};
        // Under Vulkan a current width of 0xFFFFFFFF lets the swap chain choose its size, so the
        // requested size stands; otherwise the surface's own size wins.
        if (caps.currentExtent.width != 0xFFFFFFFFu) extent = caps.currentExtent;
        // Both bounds are raised to at least 1, so neither side of the extent can come out zero.
        extent.width = std::clamp(extent.width, std::max(caps.minImageExtent.width, 1u),
                                  std::max(caps.maxImageExtent.width, 1u));
        extent.height = std::clamp(extent.height, std::max(caps.minImageExtent.height, 1u),
                                   std::max(caps.maxImageExtent.height, 1u));
        // Two frames may wait for the display at once.
        std::uint32_t images = std::max(caps.minImageCount, configuration.maximum_frame_latency + 1);
        // A maximum of zero means no upper limit, so the count is capped only when there is one;
        // with a minimum of 2 and a latency of 2, 3 images are asked for.
        if (caps.maxImageCount > 0) images = std::min(images, caps.maxImageCount);
        VkCompositeAlphaFlagBitsKHR alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
        // Modes are tried in this order, so opaque wins when supported; opaque is also kept when
        // none is reported.
        for (auto wanted : {VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR,
                            VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR, VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR})
            if (caps.supportedCompositeAlpha & wanted) {
                alpha = wanted;
                break;
            }
        VkSwapchainCreateInfoKHR info{VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
        info.surface = surface_;
        info.minImageCount = images;
        info.imageFormat = configuration.format == TextureFormat::Rgba8Unorm ? VK_FORMAT_R8G8B8A8_UNORM
                                                                            : VK_FORMAT_B8G8R8A8_UNORM;
        info.imageColorSpace = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
        info.imageExtent = extent;
        info.imageArrayLayers = 1;
        info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
        info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
        // Identity when the surface supports it, else the transform the surface currently has.
        info.preTransform = (caps.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR)
                                ? VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR
                                : caps.currentTransform;
        info.compositeAlpha = alpha;
        info.presentMode = VK_PRESENT_MODE_FIFO_KHR;  // vertical synchronisation, offered everywhere
        // The images keep every pixel, hidden or not: a frame redraws only
        // what changed since the image last showed a frame.
        info.clipped = VK_FALSE;
        // Passing the old chain lets the new one take over from it; the old chain is destroyed
        // just after, whether creation worked or not.
        info.oldSwapchain = swap_chain_;
        // The device is idled first, so no frame still uses the old images when they are released.
        vkDeviceWaitIdle(handles_.device);
        VkSwapchainKHR made = VK_NULL_HANDLE;
        VkResult result = vkCreateSwapchainKHR(handles_.device, &info, nullptr, &made);
        // The old image wrappers and the acquired index belong to the old chain, so both are
        // dropped before it goes.
        images_.clear();
        if (swap_chain_) vkDestroySwapchainKHR(handles_.device, swap_chain_, nullptr);
        swap_chain_ = VK_NULL_HANDLE;
        current_.reset();
        // On failure swap_chain_ stays null, so the next acquire reports Outdated and the caller
        // can configure again.
        if (result != VK_SUCCESS) return std::unexpected(surface_error(result, "making the swap chain"));
        swap_chain_ = made;
        std::uint32_t count = 0;
        vkGetSwapchainImagesKHR(handles_.device, swap_chain_, &count, nullptr);
        std::vector<VkImage> handles(count);
        vkGetSwapchainImagesKHR(handles_.device, swap_chain_, &count, handles.data());
        TextureDescriptor descriptor;
        descriptor.label = "surface";
        descriptor.width = extent.width;
        descriptor.height = extent.height;
        descriptor.format = configuration.format;
        descriptor.usage = usage::render_attachment | usage::present;
        for (VkImage image : handles) {
            auto texture = wrap_vulkan_image(*device_, image, descriptor);
            if (!texture) return std::unexpected(texture.error());
            auto view = device_->create_view(*texture);
            if (!view) return std::unexpected(view.error());
            // Each image starts as Optimal with its own KeptFrame; acquire replaces the status in
            // the copy it hands out.
            images_.push_back({SurfaceStatus::Optimal, std::move(*texture), std::move(*view),
                               std::make_shared<render::KeptFrame>()});
        }
        return {};
    }

    SurfaceTexture acquire() override {
        // Without a chain, Outdated asks the caller to configure first.
        if (!swap_chain_) return {SurfaceStatus::Outdated, {}, {}};
        // The previous acquire left the fence signalled, and it must be unsignalled before
        // vkAcquireNextImageKHR is given it again.
        vkResetFences(handles_.device, 1, &fence_);
        std::uint32_t index = 0;
        VkResult result =
            vkAcquireNextImageKHR(handles_.device, swap_chain_, 1'000'000'000, VK_NULL_HANDLE, fence_, &index);
        SurfaceStatus status = SurfaceStatus::Other;
        switch (result) {
        case VK_SUCCESS: status = SurfaceStatus::Optimal; break;
        case VK_SUBOPTIMAL_KHR: status = SurfaceStatus::Suboptimal; break;
        case VK_ERROR_OUT_OF_DATE_KHR: return {SurfaceStatus::Outdated, {}, {}};
        case VK_ERROR_SURFACE_LOST_KHR:
        case VK_ERROR_DEVICE_LOST: return {SurfaceStatus::Lost, {}, {}};
        case VK_TIMEOUT:
        case VK_NOT_READY: return {SurfaceStatus::Timeout, {}, {}};
        default: return {SurfaceStatus::Other, {}, {}};
        }
        // The image may still be read by the display: the frame waits here,
        // which paces it to the display's rate.
        if (vkWaitForFences(handles_.device, 1, &fence_, VK_TRUE, 1'000'000'000) != VK_SUCCESS || index >= images_.size())
            return {SurfaceStatus::Timeout, {}, {}};
        // current_ is set only once the fence has signalled and the index is one of the wrapped
        // images; a slow fence or an index past images_ gives Timeout instead.
        current_ = index;
        // A copy of the stored entry goes out with this acquire's status, so Suboptimal reaches
        // the caller while the stored status stays Optimal.
        SurfaceTexture acquired = images_[index];
        acquired.status = status;
        return acquired;
    }

    GpuResult<void> present() override {
        // Presenting without an acquired image does nothing and succeeds.
        if (!current_) return {};
        std::uint32_t index = *current_;
        // current_ is cleared before presenting, so even a failed present leaves no image marked
        // as acquired.
        current_.reset();
        // The frame's pass (or an earlier one, when nothing changed) left
        // the image in the display's layout; the pass was waited for.
        VkPresentInfoKHR present{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
        present.swapchainCount = 1;
        present.pSwapchains = &swap_chain_;
        present.pImageIndices = &index;
        VkResult result = vkQueuePresentKHR(handles_.queue, &present);
        // An outdated or suboptimal chain is made again at the next frame's
        // acquire.
        if (result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) return {};
        return std::unexpected(surface_error(result, "presenting the frame"));
    }

private:
    std::shared_ptr<VulkanInstance> instance_;
    std::shared_ptr<Device> device_;
    VulkanHandles handles_;
    VkSurfaceKHR surface_ = VK_NULL_HANDLE;
    // Null until configure succeeds, and again after a failed configure.
    VkSwapchainKHR swap_chain_ = VK_NULL_HANDLE;
    std::vector<SurfaceTexture> images_;
    // The index handed out by acquire and not yet presented.
    std::optional<std::uint32_t> current_;
    // Made by prepare; signalled by vkAcquireNextImageKHR when the acquired image is free.
    VkFence fence_ = VK_NULL_HANDLE;
};

}  // namespace vulkan_surface

std::expected<std::unique_ptr<Surface>, std::string> make_vulkan_surface(const GpuInstance& instance,
                                                                         std::shared_ptr<Device> device,
                                                                         VkSurfaceKHR surface) {
    // A null device, or one without Vulkan handles, gives no handles.
    auto handles = device ? vulkan_handles(*device) : std::nullopt;
    if (!instance.vulkan || !handles) {
        // The unusable surface is destroyed here; with no Vulkan instance it is left alone, as
        // there is no instance to destroy it with.
        if (instance.vulkan && surface != VK_NULL_HANDLE) vkDestroySurfaceKHR(instance.vulkan->handle(), surface, nullptr);
        return std::unexpected(std::string("the device does not draw with Vulkan"));
    }
    auto made = std::make_unique<vulkan_surface::SwapChainSurface>(instance.vulkan, std::move(device), *handles, surface);
    // If the fence cannot be made, made is dropped and its destructor destroys the surface, so on
    // this path too the surface is not handed back.
    if (auto prepared = made->prepare(); !prepared) return std::unexpected(describe(prepared.error()));
    return std::unique_ptr<Surface>(std::move(made));
}

}  // namespace morvalet::graphics
