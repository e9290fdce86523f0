/*
 * Implements the graphics Device interface on Vulkan. make_instance and make_device build an
 * instance and a device with one graphics queue, one reusable command buffer and one fence. Each
 * resource type holds its Vulkan handles beside a shared pointer to its device, so the device
 * outlives every object made from it. All GPU work goes through run_commands, which records,
 * submits and blocks until the fence signals, so CPU writes to mapped buffers and to the one
 * shared staging buffer never overlap GPU use. Textures keep a CPU-side record of their image
 * layout, which transition and submit update, and render passes are cached per PassKind.
 */
#include "render/gpu/vulkan_device.hpp"

#include <algorithm>
#include <cstring>
#include <map>

#include <fmt/format.h>

namespace morvalet::graphics {
namespace {

// Maps a result code to a GpuError kind; any code not tested here becomes Failed. The message
// carries the numeric code, so a lost device, for example, yields kind DeviceLost and "<what>
// failed (Vulkan result -4)".
GpuError vk_error(VkResult result, const char* what) {
    GpuError::Kind kind = GpuError::Kind::Failed;
    if (result == VK_ERROR_OUT_OF_HOST_MEMORY || result == VK_ERROR_OUT_OF_DEVICE_MEMORY)
        kind = GpuError::Kind::OutOfMemory;
    else if (result == VK_ERROR_DEVICE_LOST)
        kind = GpuError::Kind::DeviceLost;
    else if (result == VK_ERROR_FORMAT_NOT_SUPPORTED || result == VK_ERROR_FEATURE_NOT_PRESENT ||
             result == VK_ERROR_EXTENSION_NOT_PRESENT)
        kind = GpuError::Kind::Unsupported;
    return {kind, fmt::format("{} failed (Vulkan result {})", what, static_cast<int>(result))};
}

// Expands to a return from the enclosing function, so it works only where that function returns a
// std::expected-style result. The do/while(false) wrapper makes it one statement, which keeps it
// correct after an unbraced if.
#define MORVALET_VK(call, what)                                        \
    do {                                                               \
        VkResult morvalet_vk_result_ = (call);                         \
        if (morvalet_vk_result_ != VK_SUCCESS)                         \
            return std::unexpected(vk_error(morvalet_vk_result_, what)); \
    } while (false)

// An enum value not handled by the switch maps to VK_FORMAT_UNDEFINED.
VkFormat vk_format(TextureFormat format) {
    switch (format) {
    case TextureFormat::R8Unorm: return VK_FORMAT_R8_UNORM;
    case TextureFormat::Rgba8Unorm: return VK_FORMAT_R8G8B8A8_UNORM;
    case TextureFormat::Bgra8Unorm: return VK_FORMAT_B8G8R8A8_UNORM;
    }
    return VK_FORMAT_UNDEFINED;
}

// R8Unorm takes one byte per texel; the other two formats take four. A 100-texel Rgba8 row
// therefore takes 400 bytes.
std::uint32_t texel_bytes(TextureFormat format) { return format == TextureFormat::R8Unorm ? 1 : 4; }

// A value not handled by the switch falls back to One.
VkBlendFactor vk_blend(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero: return VK_BLEND_FACTOR_ZERO;
    case BlendFactor::One: return VK_BLEND_FACTOR_ONE;
    case BlendFactor::SourceAlpha: return VK_BLEND_FACTOR_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha: return VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    }
    return VK_BLEND_FACTOR_ONE;
}

VkFormat vk_vertex_format(VertexFormat format) {
    switch (format) {
    case VertexFormat::Float32: return VK_FORMAT_R32_SFLOAT;
    case VertexFormat::Float32x2: return VK_FORMAT_R32G32_SFLOAT;
    case VertexFormat::Float32x4: return VK_FORMAT_R32G32B32A32_SFLOAT;
    }
    return VK_FORMAT_UNDEFINED;
}

// Turns the stage bits into Vulkan stage flags; a visibility with neither bit set gives 0.
VkShaderStageFlags vk_stages(std::uint32_t visibility) {
    VkShaderStageFlags flags = 0;
    if (visibility & stage::vertex) flags |= VK_SHADER_STAGE_VERTEX_BIT;
    if (visibility & stage::fragment) flags |= VK_SHADER_STAGE_FRAGMENT_BIT;
    return flags;
}

// set_name stays null unless the debug-utils extension was found when the instance was made;
// name() tests for this before each call.
class Instance final : public VulkanInstance {
public:
    VkInstance instance = VK_NULL_HANDLE;
    PFN_vkSetDebugUtilsObjectNameEXT set_name = nullptr;
    ~Instance() override {
        if (instance) vkDestroyInstance(instance, nullptr);
    }
    VkInstance handle() const override { return instance; }
};

class VulkanDevice;

// Every Vulkan object keeps its device alive.
struct Owned {
    // The destructors below call device->device. This member is released only after the destructor
    // body has run, so the device handle is still valid while the object's handles are destroyed.
    std::shared_ptr<VulkanDevice> device;
};

struct VulkanBuffer final : Buffer, Owned {
    VulkanBuffer(const BufferDescriptor& d, std::shared_ptr<VulkanDevice> owner) : Buffer(d), Owned{std::move(owner)} {}
    ~VulkanBuffer() override;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    // The buffer stays mapped for its whole life; writes go straight through this pointer.
    void* mapped = nullptr;
};

struct VulkanTexture final : Texture, Owned {
    VulkanTexture(const TextureDescriptor& d, std::shared_ptr<VulkanDevice> owner)
        : Texture(d), Owned{std::move(owner)} {}
    ~VulkanTexture() override;
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    // The layout the image was last moved to by recorded commands. It stays UNDEFINED until the
    // first transition or render pass, and submit refuses to draw regions while it is UNDEFINED.
    VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
    bool borrowed = false;  // a swap chain's image: not destroyed here
};

struct VulkanView final : TextureView, Owned {
    VulkanView(std::shared_ptr<Texture> t, std::shared_ptr<VulkanDevice> owner)
        : TextureView(t->label(), *t), Owned{std::move(owner)}, keep(std::move(t)) {}
    ~VulkanView() override;
    // Holds the texture alive as long as the view; submit reaches the target image through this
    // pointer.
    std::shared_ptr<Texture> keep;
    VkImageView view = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;  // made at its first use as a target
};

struct VulkanSampler final : Sampler, Owned {
    using Sampler::Sampler;
    ~VulkanSampler() override;
    VkSampler sampler = VK_NULL_HANDLE;
};

struct VulkanBindGroupLayout final : BindGroupLayout, Owned {
    using BindGroupLayout::BindGroupLayout;
    ~VulkanBindGroupLayout() override;
    VkDescriptorSetLayout layout = VK_NULL_HANDLE;
    // A copy of the descriptor's entries, kept with the layout.
    std::vector<BindGroupLayoutEntry> entries;
};

struct VulkanBindGroup final : BindGroup, Owned {
    using BindGroup::BindGroup;
    ~VulkanBindGroup() override;
    // Each bind group has a pool of its own. Destroying the pool frees the set too, which is why
    // the destructor destroys only the pool.
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
};

struct VulkanPipelineLayout final : PipelineLayout, Owned {
    using PipelineLayout::PipelineLayout;
    ~VulkanPipelineLayout() override;
    VkPipelineLayout layout = VK_NULL_HANDLE;
};

struct VulkanShader final : ShaderModule, Owned {
    using ShaderModule::ShaderModule;
    ~VulkanShader() override;
    VkShaderModule vertex = VK_NULL_HANDLE;
    // One module per stage, both created from the same descriptor.
    VkShaderModule fragment = VK_NULL_HANDLE;
};

struct VulkanPipeline final : RenderPipeline, Owned {
    using RenderPipeline::RenderPipeline;
    ~VulkanPipeline() override;
    VkPipeline pipeline = VK_NULL_HANDLE;
    // Copied from the pipeline layout object and not destroyed by this pipeline, so that layout
    // object must outlive the pipeline.
    VkPipelineLayout layout = VK_NULL_HANDLE;
    // Recorded so that submit can choose a render pass of the matching format.
    VkFormat format = VK_FORMAT_UNDEFINED;
};

// A pass that clears the whole target (from nothing) or keeps what it
// holds (from `from`), leaving it in `to`.
struct PassKind {
    VkFormat format = VK_FORMAT_UNDEFINED;
    bool keep = false;
    VkImageLayout from = VK_IMAGE_LAYOUT_UNDEFINED;
    VkImageLayout to = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    // The defaulted three-way comparison gives the ordering std::map needs to use PassKind as a
    // key.
    auto operator<=>(const PassKind&) const = default;
};

class VulkanDevice final : public Device, public std::enable_shared_from_this<VulkanDevice> {
public:
    std::shared_ptr<Instance> instance;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t family = 0;
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer commands = VK_NULL_HANDLE;
    VkFence fence = VK_NULL_HANDLE;
    VkPhysicalDeviceMemoryProperties memory_properties{};
    // Starts at the guaranteed minimum; make_device raises it to the physical device's limit when
    // that is larger.
    std::uint32_t largest_image_side = least_largest_texture_side;
    // One render pass per distinct PassKind, created on first request and destroyed with the
    // device.
    std::map<PassKind, VkRenderPass> render_passes;
    // Uploads and read-backs reuse one staging buffer, grown as needed; the
    // device holds its handles itself (a buffer object would keep the device
    // alive).
    struct Staging {
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        void* mapped = nullptr;
        std::uint64_t size = 0;
    } staging;

    // Waits for the GPU before destroying anything, so no queued work still refers to these
    // objects. Children go first and the device handle last. The instance member is released after
    // this body, so the instance outlives the device.
    ~VulkanDevice() override {
        if (device) {
            vkDeviceWaitIdle(device);
            drop_staging();
            for (auto& [kind, pass] : render_passes) vkDestroyRenderPass(device, pass, nullptr);
            if (fence) vkDestroyFence(device, fence, nullptr);
            if (pool) vkDestroyCommandPool(device, pool, nullptr);
            vkDestroyDevice(device, nullptr);
        }
    }

    // Does nothing when the debug-utils function was not loaded or the label is empty.
    void name(VkObjectType type, std::uint64_t handle, const std::string& label) {
        if (instance->set_name == nullptr || label.empty()) return;
        VkDebugUtilsObjectNameInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_OBJECT_NAME_INFO_EXT};
        info.objectType = type;
        info.objectHandle = handle;
        info.pObjectName = label.c_str();
        instance->set_name(device, &info);
    }

    // Returns the first memory type index that is allowed by bits and has every flag in wanted; a
    // wanted of 0 matches any allowed type. With bits 0b0110, where type 1 lacks a wanted flag and
    // type 2 has them all, the result is 2.
    GpuResult<std::uint32_t> memory_type(std::uint32_t bits, VkMemoryPropertyFlags wanted) {
        for (std::uint32_t i = 0; i < memory_properties.memoryTypeCount; ++i)
            if ((bits & (1u << i)) && (memory_properties.memoryTypes[i].propertyFlags & wanted) == wanted) return i;
        return std::unexpected(GpuError{GpuError::Kind::Unsupported, "no suitable memory type"});
    }

    // Looks in the cache first. A keeping pass loads the existing pixels and declares them to be
    // in kind.from; a clearing pass starts from UNDEFINED, which lets the driver discard the old
    // contents before the clear.
    GpuResult<VkRenderPass> render_pass(const PassKind& kind) {
        if (auto found = render_passes.find(kind); found != render_passes.end()) return found->second;
        VkAttachmentDescription attachment{};
        attachment.format = kind.format;
        attachment.samples = VK_SAMPLE_COUNT_1_BIT;
        attachment.loadOp = kind.keep ? VK_ATTACHMENT_LOAD_OP_LOAD : VK_ATTACHMENT_LOAD_OP_CLEAR;
        attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
        attachment.initialLayout = kind.keep ? kind.from : VK_IMAGE_LAYOUT_UNDEFINED;
        attachment.finalLayout = kind.to;
        VkAttachmentReference reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
        VkSubpassDescription subpass{};
        subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
        subpass.colorAttachmentCount = 1;
        subpass.pColorAttachments = &reference;
        VkSubpassDependency dependency{};
        dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
        dependency.dstSubpass = 0;
        // The external dependency orders the pass after earlier transfer reads, such as a
        // read-back's copy out of the same image, and after earlier attachment writes, before this
        // pass reads or writes the attachment.
        dependency.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
        dependency.dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        dependency.srcAccessMask = VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        dependency.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
        info.attachmentCount = 1;
        info.pAttachments = &attachment;
        info.subpassCount = 1;
        info.pSubpasses = &subpass;
        info.dependencyCount = 1;
        info.pDependencies = &dependency;
        VkRenderPass pass = VK_NULL_HANDLE;
        MORVALET_VK(vkCreateRenderPass(device, &info, nullptr, &pass), "creating a render pass");
        render_passes.emplace(kind, pass);
        return pass;
    }

    // Records commands into the one command buffer, submits them and waits.
    template <class Record>
    GpuResult<void> run_commands(Record record) {
        MORVALET_VK(vkResetCommandBuffer(commands, 0), "resetting the command buffer");
        VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        MORVALET_VK(vkBeginCommandBuffer(commands, &begin), "starting commands");
        record(commands);
        MORVALET_VK(vkEndCommandBuffer(commands), "ending commands");
        VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &commands;
        // The fence is still signalled from the previous wait, so it has to be reset before it can
        // mark this submission.
        MORVALET_VK(vkResetFences(device, 1, &fence), "resetting a fence");
        MORVALET_VK(vkQueueSubmit(queue, 1, &submit, fence), "submitting commands");
        MORVALET_VK(vkWaitForFences(device, 1, &fence, VK_TRUE, UINT64_MAX), "waiting for the GPU");
        return {};
    }

    // Uses the recorded layout as the old layout and records the new one at recording time, not
    // when the GPU runs it. The barrier covers mip 0 and layer 0 of the colour aspect.
    static void transition(VkCommandBuffer cb, VulkanTexture& texture, VkImageLayout to, VkAccessFlags src_access,
                           VkAccessFlags dst_access, VkPipelineStageFlags src_stage, VkPipelineStageFlags dst_stage) {
        VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
        barrier.oldLayout = texture.layout;
        barrier.newLayout = to;
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = texture.image;
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        barrier.srcAccessMask = src_access;
        barrier.dstAccessMask = dst_access;
        vkCmdPipelineBarrier(cb, src_stage, dst_stage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
        texture.layout = to;
    }

    // Creates the buffer, then host-visible, coherent memory, and maps it persistently. If any
    // step fails, the shared object already holds the handles made so far, and its destructor
    // frees them.
    GpuResult<std::shared_ptr<VulkanBuffer>> make_buffer(const BufferDescriptor& d, VkBufferUsageFlags extra) {
        auto buffer = std::make_shared<VulkanBuffer>(d, shared_from_this());
        VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
        // Vulkan does not accept zero-sized buffers, so a requested size of 0 becomes 4 bytes.
        info.size = std::max<std::uint64_t>(d.size, 4);
        info.usage = extra;
        if (d.usage & usage::vertex) info.usage |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
        if (d.usage & usage::uniform) info.usage |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
        if (d.usage & usage::copy_destination) info.usage |= VK_BUFFER_USAGE_TRANSFER_DST_BIT;
        if (d.usage & usage::copy_source) info.usage |= VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        MORVALET_VK(vkCreateBuffer(device, &info, nullptr, &buffer->buffer), "creating a buffer");
        VkMemoryRequirements needs;
        vkGetBufferMemoryRequirements(device, buffer->buffer, &needs);
        // Buffers live in memory the CPU writes directly: every submission is
        // waited for, so a write never races the GPU reading it.
        auto type = memory_type(needs.memoryTypeBits,
                                VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        if (!type) return std::unexpected(type.error());
        VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
        allocate.allocationSize = needs.size;
        allocate.memoryTypeIndex = *type;
        MORVALET_VK(vkAllocateMemory(device, &allocate, nullptr, &buffer->memory), "allocating buffer memory");
        MORVALET_VK(vkBindBufferMemory(device, buffer->buffer, buffer->memory, 0), "binding buffer memory");
        MORVALET_VK(vkMapMemory(device, buffer->memory, 0, VK_WHOLE_SIZE, 0, &buffer->mapped), "mapping a buffer");
        // The zero fill covers info.size, the size actually asked for, so a new buffer never
        // exposes leftover memory contents.
        std::memset(buffer->mapped, 0, info.size);
        name(VK_OBJECT_TYPE_BUFFER, reinterpret_cast<std::uint64_t>(buffer->buffer), d.label);
        return buffer;
    }

    // Resets staging to empty, so the next staging_buffer call makes a new one. Freeing mapped
    // memory also unmaps it.
    void drop_staging() {
        if (staging.buffer) vkDestroyBuffer(device, staging.buffer, nullptr);
        if (staging.memory) vkFreeMemory(device, staging.memory, nullptr);
        staging = {};
    }

    // Grows and never shrinks. Holding 400 bytes, a request for 1000 remakes the buffer at 1000,
    // and a later request for 800 reuses it. If remaking fails, staging is left empty. The
    // returned pointer is the device's own member, and its contents are replaced by the next
    // upload or read-back.
    GpuResult<Staging*> staging_buffer(std::uint64_t size) {
        if (staging.size < size) {
            drop_staging();
            auto made = make_buffer({"staging", size, usage::copy_source | usage::copy_destination}, 0);
            if (!made) return std::unexpected(made.error());
            VulkanBuffer& b = **made;
            staging = {b.buffer, b.memory, b.mapped, size};
            // Nulling the temporary buffer's handles keeps its destructor from freeing what
            // staging now holds.
            b.buffer = VK_NULL_HANDLE;  // the device owns them now
            b.memory = VK_NULL_HANDLE;
        }
        return &staging;
    }

    // Device

    GpuResult<std::shared_ptr<ShaderModule>> create_shader_module(const ShaderModuleDescriptor& d) override {
        auto shader = std::make_shared<VulkanShader>(d.label);
        shader->device = shared_from_this();
        // Makes the vertex module and then the fragment module. If the second one fails, the
        // shader object's destructor frees the first.
        for (auto [code, out] : {std::pair{d.vertex_spirv, &shader->vertex}, std::pair{d.fragment_spirv, &shader->fragment}}) {
            VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
            info.codeSize = code.size_bytes();
            info.pCode = code.data();
            MORVALET_VK(vkCreateShaderModule(device, &info, nullptr, out), "creating a shader module");
            name(VK_OBJECT_TYPE_SHADER_MODULE, reinterpret_cast<std::uint64_t>(*out), d.label);
        }
        return shader;
    }

    GpuResult<std::shared_ptr<Buffer>> create_buffer(const BufferDescriptor& d) override {
        auto made = make_buffer(d, 0);
        if (!made) return std::unexpected(made.error());
        return std::shared_ptr<Buffer>(*made);
    }

    // Prefers device-local memory and falls back to any allowed type. The image starts in, and is
    // recorded as, UNDEFINED layout. Only the four usage bits tested below become image usage
    // flags.
    GpuResult<std::shared_ptr<Texture>> create_texture(const TextureDescriptor& d) override {
        auto texture = std::make_shared<VulkanTexture>(d, shared_from_this());
        VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
        info.imageType = VK_IMAGE_TYPE_2D;
        info.format = vk_format(d.format);
        info.extent = {d.width, d.height, 1};
        info.mipLevels = d.mip_levels;
        info.arrayLayers = d.layers;
        info.samples = VK_SAMPLE_COUNT_1_BIT;
        info.tiling = VK_IMAGE_TILING_OPTIMAL;
        if (d.usage & usage::copy_destination) info.usage |= VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        if (d.usage & usage::copy_source) info.usage |= VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
        if (d.usage & usage::texture_binding) info.usage |= VK_IMAGE_USAGE_SAMPLED_BIT;
        if (d.usage & usage::render_attachment) info.usage |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        MORVALET_VK(vkCreateImage(device, &info, nullptr, &texture->image), "creating a texture");
        VkMemoryRequirements needs;
        vkGetImageMemoryRequirements(device, texture->image, &needs);
        auto type = memory_type(needs.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        if (!type) type = memory_type(needs.memoryTypeBits, 0);
        if (!type) return std::unexpected(type.error());
        VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
        allocate.allocationSize = needs.size;
        allocate.memoryTypeIndex = *type;
        MORVALET_VK(vkAllocateMemory(device, &allocate, nullptr, &texture->memory), "allocating texture memory");
        MORVALET_VK(vkBindImageMemory(device, texture->image, texture->memory, 0), "binding texture memory");
        name(VK_OBJECT_TYPE_IMAGE, reinterpret_cast<std::uint64_t>(texture->image), d.label);
        return std::shared_ptr<Texture>(texture);
    }

    // The view covers mip 0 and layer 0 in the texture's own format, and is named with the
    // texture's label.
    GpuResult<std::shared_ptr<TextureView>> create_view(const std::shared_ptr<Texture>& texture) override {
        auto& vt = static_cast<VulkanTexture&>(*texture);
        auto view = std::make_shared<VulkanView>(texture, shared_from_this());
        VkImageViewCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
        info.image = vt.image;
        info.viewType = VK_IMAGE_VIEW_TYPE_2D;
        info.format = vk_format(texture->descriptor.format);
        info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        MORVALET_VK(vkCreateImageView(device, &info, nullptr, &view->view), "creating a texture view");
        name(VK_OBJECT_TYPE_IMAGE_VIEW, reinterpret_cast<std::uint64_t>(view->view), texture->label());
        return std::shared_ptr<TextureView>(view);
    }

    GpuResult<std::shared_ptr<Sampler>> create_sampler(const SamplerDescriptor& d) override {
        auto sampler = std::make_shared<VulkanSampler>(d.label);
        sampler->device = shared_from_this();
        auto address = [](AddressMode m) {
            return m == AddressMode::Repeat ? VK_SAMPLER_ADDRESS_MODE_REPEAT : VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        };
        auto filter = [](Filter f) { return f == Filter::Linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST; };
        VkSamplerCreateInfo info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
        info.magFilter = filter(d.magnification);
        info.minFilter = filter(d.minification);
        info.mipmapMode = d.mipmap == Filter::Linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
        info.addressModeU = address(d.address_u);
        info.addressModeV = address(d.address_v);
        info.addressModeW = address(d.address_w);
        info.minLod = d.lod_min;
        info.maxLod = d.lod_max;
        // Anisotropic filtering is turned on only for a value above 1.
        info.anisotropyEnable = d.anisotropy > 1 ? VK_TRUE : VK_FALSE;
        info.maxAnisotropy = d.anisotropy;
        info.compareEnable = d.compare ? VK_TRUE : VK_FALSE;
        MORVALET_VK(vkCreateSampler(device, &info, nullptr, &sampler->sampler), "creating a sampler");
        name(VK_OBJECT_TYPE_SAMPLER, reinterpret_cast<std::uint64_t>(sampler->sampler), d.label);
        return std::shared_ptr<Sampler>(sampler);
    }

    // UniformBuffer maps to a uniform buffer and FilterableFloatTexture2D to a sampled image; any
    // other kind becomes a sampler. Each binding holds a single descriptor.
    GpuResult<std::shared_ptr<BindGroupLayout>> create_bind_group_layout(const BindGroupLayoutDescriptor& d) override {
        auto layout = std::make_shared<VulkanBindGroupLayout>(d.label);
        layout->device = shared_from_this();
        layout->entries = d.entries;
        std::vector<VkDescriptorSetLayoutBinding> bindings;
        for (const auto& entry : d.entries) {
            VkDescriptorSetLayoutBinding b{};
            b.binding = entry.binding;
            b.descriptorCount = 1;
            b.stageFlags = vk_stages(entry.visibility);
            b.descriptorType = entry.kind == BindingKind::UniformBuffer ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER
                               : entry.kind == BindingKind::FilterableFloatTexture2D ? VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE
                                                                                     : VK_DESCRIPTOR_TYPE_SAMPLER;
            bindings.push_back(b);
        }
        VkDescriptorSetLayoutCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
        info.bindingCount = static_cast<std::uint32_t>(bindings.size());
        info.pBindings = bindings.data();
        MORVALET_VK(vkCreateDescriptorSetLayout(device, &info, nullptr, &layout->layout), "creating a bind group layout");
        name(VK_OBJECT_TYPE_DESCRIPTOR_SET_LAYOUT, reinterpret_cast<std::uint64_t>(layout->layout), d.label);
        return std::shared_ptr<BindGroupLayout>(layout);
    }

    GpuResult<std::shared_ptr<BindGroup>> create_bind_group(const BindGroupDescriptor& d) override {
        const auto& layout = static_cast<const VulkanBindGroupLayout&>(*d.layout);
        auto group = std::make_shared<VulkanBindGroup>(d.label);
        group->device = shared_from_this();
        // The pool has room for one set with up to four descriptors of each of the three types.
        VkDescriptorPoolSize sizes[] = {{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 4},
                                        {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, 4},
                                        {VK_DESCRIPTOR_TYPE_SAMPLER, 4}};
        VkDescriptorPoolCreateInfo pool_info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
        pool_info.maxSets = 1;
        pool_info.poolSizeCount = 3;
        pool_info.pPoolSizes = sizes;
        MORVALET_VK(vkCreateDescriptorPool(device, &pool_info, nullptr, &group->pool), "creating a descriptor pool");
        VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
        allocate.descriptorPool = group->pool;
        allocate.descriptorSetCount = 1;
        allocate.pSetLayouts = &layout.layout;
        MORVALET_VK(vkAllocateDescriptorSets(device, &allocate, &group->set), "allocating a bind group");
        // Both vectors are sized before the loop and never grow, so the pointers stored in each
        // write stay valid until vkUpdateDescriptorSets reads them. Entry i uses slot i of
        // whichever vector fits its kind.
        std::vector<VkDescriptorBufferInfo> buffers(d.entries.size());
        std::vector<VkDescriptorImageInfo> images(d.entries.size());
        std::vector<VkWriteDescriptorSet> writes;
        for (std::size_t i = 0; i < d.entries.size(); ++i) {
            const auto& entry = d.entries[i];
            VkWriteDescriptorSet w{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
            w.dstSet = group->set;
            w.dstBinding = entry.binding;
            w.descriptorCount = 1;
            // A buffer binds as a uniform buffer. A view binds as a sampled image in shader-read
            // layout, the layout write_texture leaves textures in. Anything else is taken to be a
            // sampler.
            if (auto* b = std::get_if<const Buffer*>(&entry.resource)) {
                buffers[i] = {static_cast<const VulkanBuffer*>(*b)->buffer, 0, VK_WHOLE_SIZE};
                w.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
                w.pBufferInfo = &buffers[i];
            } else if (auto* v = std::get_if<const TextureView*>(&entry.resource)) {
                images[i] = {VK_NULL_HANDLE, static_cast<const VulkanView*>(*v)->view,
                             VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
                w.descriptorType = VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
                w.pImageInfo = &images[i];
            } else {
                auto* s = std::get<const Sampler*>(entry.resource);
                images[i] = {static_cast<const VulkanSampler*>(s)->sampler, VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED};
                w.descriptorType = VK_DESCRIPTOR_TYPE_SAMPLER;
                w.pImageInfo = &images[i];
            }
            writes.push_back(w);
        }
        vkUpdateDescriptorSets(device, static_cast<std::uint32_t>(writes.size()), writes.data(), 0, nullptr);
        name(VK_OBJECT_TYPE_DESCRIPTOR_SET, reinterpret_cast<std::uint64_t>(group->set), d.label);
        return std::shared_ptr<BindGroup>(group);
    }

    GpuResult<std::shared_ptr<PipelineLayout>> create_pipeline_layout(const PipelineLayoutDescriptor& d) override {
        auto layout = std::make_shared<VulkanPipelineLayout>(d.label);
        layout->device = shared_from_this();
        // Each layout's set number is its position in bind_group_layouts.
        std::vector<VkDescriptorSetLayout> sets;
        for (const auto* group : d.bind_group_layouts)
            sets.push_back(static_cast<const VulkanBindGroupLayout*>(group)->layout);
        VkPipelineLayoutCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
        info.setLayoutCount = static_cast<std::uint32_t>(sets.size());
        info.pSetLayouts = sets.data();
        MORVALET_VK(vkCreatePipelineLayout(device, &info, nullptr, &layout->layout), "creating a pipeline layout");
        name(VK_OBJECT_TYPE_PIPELINE_LAYOUT, reinterpret_cast<std::uint64_t>(layout->layout), d.label);
        return std::shared_ptr<PipelineLayout>(layout);
    }

    GpuResult<std::shared_ptr<RenderPipeline>> create_render_pipeline(const RenderPipelineDescriptor& d) override {
        const auto& shader = static_cast<const VulkanShader&>(*d.shader);
        auto pipeline = std::make_shared<VulkanPipeline>(d.label, d.target_format);
        pipeline->device = shared_from_this();
        pipeline->layout = static_cast<const VulkanPipelineLayout*>(d.layout)->layout;
        pipeline->format = vk_format(d.target_format);
        // Any pass of the format will do: they are all compatible.
        auto pass = render_pass({pipeline->format});
        if (!pass) return std::unexpected(pass.error());

        VkPipelineShaderStageCreateInfo stages[2]{};
        stages[0] = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
        stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
        stages[0].module = shader.vertex;
        stages[0].pName = d.vertex_entry.c_str();
        stages[1] = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
        stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
        stages[1].module = shader.fragment;
        stages[1].pName = d.fragment_entry.c_str();

        std::vector<VkVertexInputBindingDescription> bindings;
        std::vector<VkVertexInputAttributeDescription> attributes;
        // Vertex buffer slot i becomes binding i, and each of its attributes is tied to that
        // binding.
        for (std::uint32_t slot = 0; slot < d.buffers.size(); ++slot) {
            const auto& layout = d.buffers[slot];
            bindings.push_back({slot, static_cast<std::uint32_t>(layout.stride),
                                layout.step == StepMode::Instance ? VK_VERTEX_INPUT_RATE_INSTANCE
                                                                  : VK_VERTEX_INPUT_RATE_VERTEX});
            for (const auto& a : layout.attributes)
                attributes.push_back({a.location, slot, vk_vertex_format(a.format), static_cast<std::uint32_t>(a.offset)});
        }
        VkPipelineVertexInputStateCreateInfo vertex_input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
        vertex_input.vertexBindingDescriptionCount = static_cast<std::uint32_t>(bindings.size());
        vertex_input.pVertexBindingDescriptions = bindings.data();
        vertex_input.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
        vertex_input.pVertexAttributeDescriptions = attributes.data();
        VkPipelineInputAssemblyStateCreateInfo assembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
        assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
        // Only the counts are fixed here; the viewport and scissor rectangles are dynamic state
        // that submit sets each frame.
        VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
        viewport.viewportCount = 1;
        viewport.scissorCount = 1;
        VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
        raster.polygonMode = VK_POLYGON_MODE_FILL;
        raster.cullMode = d.cull == CullMode::None    ? VK_CULL_MODE_NONE
                          : d.cull == CullMode::Front ? VK_CULL_MODE_FRONT_BIT
                                                      : VK_CULL_MODE_BACK_BIT;
        raster.frontFace =
            d.front_face == FrontFace::CounterClockwise ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
        raster.lineWidth = 1;
        VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
        multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
        // Copied into a local so the pointer stays valid until vkCreateGraphicsPipelines reads it.
        VkSampleMask mask = d.sample_mask;
        multisample.pSampleMask = &mask;
        multisample.alphaToCoverageEnable = d.alpha_to_coverage ? VK_TRUE : VK_FALSE;
        VkPipelineColorBlendAttachmentState blend{};
        // Blending is always on, with addition for both colour and alpha. SourceAlpha and
        // OneMinusSourceAlpha as the colour factors give ordinary alpha compositing.
        blend.blendEnable = VK_TRUE;
        blend.srcColorBlendFactor = vk_blend(d.color_blend.source);
        blend.dstColorBlendFactor = vk_blend(d.color_blend.destination);
        blend.colorBlendOp = VK_BLEND_OP_ADD;
        blend.srcAlphaBlendFactor = vk_blend(d.alpha_blend.source);
        blend.dstAlphaBlendFactor = vk_blend(d.alpha_blend.destination);
        blend.alphaBlendOp = VK_BLEND_OP_ADD;
        // Only the four RGBA bits of the write mask are passed through.
        blend.colorWriteMask = d.write_mask & 0xF;
        VkPipelineColorBlendStateCreateInfo blending{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
        blending.attachmentCount = 1;
        blending.pAttachments = &blend;
        VkDynamicState dynamic_states[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
        VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
        dynamic.dynamicStateCount = 2;
        dynamic.pDynamicStates = dynamic_states;

        VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
        info.stageCount = 2;
        info.pStages = stages;
        info.pVertexInputState = &vertex_input;
        info.pInputAssemblyState = &assembly;
        info.pViewportState = &viewport;
        info.pRasterizationState = &raster;
        info.pMultisampleState = &multisample;
        info.pColorBlendState = &blending;
        info.pDynamicState = &dynamic;
        info.layout = pipeline->layout;
        info.renderPass = *pass;
        MORVALET_VK(vkCreateGraphicsPipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline->pipeline),
                    "creating a render pipeline");
        name(VK_OBJECT_TYPE_PIPELINE, reinterpret_cast<std::uint64_t>(pipeline->pipeline), d.label);
        return std::shared_ptr<RenderPipeline>(pipeline);
    }

    // The offset is checked first, so size - offset cannot wrap. With a 100-byte buffer, 20 bytes
    // at offset 90 fail because 20 > 10, while an empty write at offset 100 passes. The copy goes
    // straight into coherent mapped memory with no GPU command.
    GpuResult<void> write_buffer(const Buffer& buffer, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        const auto& b = static_cast<const VulkanBuffer&>(buffer);
        if (offset > b.size || bytes.size() > b.size - offset)
            return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("a write past the end of \"{}\"", b.label())});
        if (!bytes.empty()) std::memcpy(static_cast<std::uint8_t*>(b.mapped) + offset, bytes.data(), bytes.size());
        return {};
    }

    // Needs copy-destination usage, a row pitch of at least width times texel size, at least
    // height rows per image, and at least bytes_per_row × height bytes. A 10-wide Rgba8 texture
    // has 40-byte rows, so with a 64-byte pitch and a height of 5 at least 320 bytes must be
    // given. The whole image is replaced.
    GpuResult<void> write_texture(const Texture& texture, std::span<const std::uint8_t> bytes,
                                  std::uint32_t bytes_per_row, std::uint32_t rows_per_image) override {
        auto& t = const_cast<VulkanTexture&>(static_cast<const VulkanTexture&>(texture));
        const auto& d = t.descriptor;
        if (!(d.usage & usage::copy_destination))
            return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("\"{}\" cannot be written", t.label())});
        std::uint32_t row = d.width * texel_bytes(d.format);
        if (bytes_per_row < row || rows_per_image < d.height || bytes.size() < std::uint64_t{bytes_per_row} * d.height)
            return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("a short write to \"{}\"", t.label())});
        auto staging = staging_buffer(bytes.size());
        if (!staging) return std::unexpected(staging.error());
        std::memcpy((*staging)->mapped, bytes.data(), bytes.size());
        return run_commands([&](VkCommandBuffer cb) {
            // Moving from the recorded layout, which is UNDEFINED on the first write, is enough
            // here because the copy overwrites every texel.
            transition(cb, t, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_TRANSFER_WRITE_BIT,
                       VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
            VkBufferImageCopy copy{};
            // Vulkan takes the row length in texels: a 64-byte pitch of Rgba8 gives 16.
            copy.bufferRowLength = bytes_per_row / texel_bytes(d.format);
            copy.bufferImageHeight = rows_per_image;
            copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            copy.imageExtent = {d.width, d.height, 1};
            vkCmdCopyBufferToImage(cb, (*staging)->buffer, t.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
            // Leaves the texture in shader-read layout, the layout that bind groups declare for
            // sampled images.
            transition(cb, t, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT,
                       VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
        });
    }

    bool draws_regions() const override { return true; }

    // With no regions, the pass clears the whole target and draws every instance. With regions, it
    // loads the existing pixels, then clears and redraws each region on its own. On success the
    // texture's recorded layout becomes the pass's final layout; on failure it becomes UNDEFINED,
    // so no later region draw relies on its contents.
    GpuResult<void> submit(const FrameCommands& c) override {
        if (auto checked = check_frame(c); !checked) return checked;
        auto* view = const_cast<VulkanView*>(static_cast<const VulkanView*>(c.target));
        auto& target = static_cast<VulkanTexture&>(*view->keep);
        const auto& pipeline = static_cast<const VulkanPipeline&>(*c.pipeline);
        const bool keep = !c.regions.empty();
        // Regions are drawn over what the target holds: it must hold a frame.
        if (keep && target.layout == VK_IMAGE_LAYOUT_UNDEFINED)
            return std::unexpected(GpuError{GpuError::Kind::Failed,
                                            fmt::format("\"{}\" holds no frame to draw regions over", target.label())});
        // A keeping pass starts from the layout the target was last left in. The final layout is
        // the present layout for textures with present usage, and the colour-attachment layout for
        // all others.
        PassKind kind{pipeline.format, keep, keep ? target.layout : VK_IMAGE_LAYOUT_UNDEFINED,
                      (target.descriptor.usage & usage::present) ? VK_IMAGE_LAYOUT_PRESENT_SRC_KHR
                                                                 : VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
        auto pass = render_pass(kind);
        if (!pass) return std::unexpected(pass.error());
        std::uint32_t width = target.descriptor.width, height = target.descriptor.height;
        // The framebuffer is made once per view at its first use as a target, and the view's
        // destructor destroys it.
        if (view->framebuffer == VK_NULL_HANDLE) {
            // Every pass of a format is compatible with the others, so one
            // framebuffer serves them all.
            VkFramebufferCreateInfo info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
            info.renderPass = *pass;
            info.attachmentCount = 1;
            info.pAttachments = &view->view;
            info.width = width;
            info.height = height;
            info.layers = 1;
            MORVALET_VK(vkCreateFramebuffer(device, &info, nullptr, &view->framebuffer), "creating a framebuffer");
        }
        auto done = run_commands([&](VkCommandBuffer cb) {
            VkClearValue clear{};
            std::memcpy(clear.color.float32, c.clear, sizeof c.clear);
            VkRenderPassBeginInfo begin{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
            begin.renderPass = *pass;
            begin.framebuffer = view->framebuffer;
            begin.renderArea = {{0, 0}, {width, height}};
            if (keep) {
                // The pass touches no pixel outside the regions.
                std::uint32_t left = width, top = height, right = 0, bottom = 0;
                for (const FrameRegion& r : c.regions) {
                    left = std::min(left, r.x);
                    top = std::min(top, r.y);
                    right = std::max(right, r.x + r.width);
                    bottom = std::max(bottom, r.y + r.height);
                }
                if (right > left && bottom > top)
                    begin.renderArea = {{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)},
                                        {right - left, bottom - top}};
            }
            begin.clearValueCount = 1;
            begin.pClearValues = &clear;
            vkCmdBeginRenderPass(cb, &begin, VK_SUBPASS_CONTENTS_INLINE);
            vkCmdBindPipeline(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.pipeline);
            // The shader maps pixels to a clip space whose y grows upwards;
            // Vulkan's grows downwards, so the viewport is flipped here, and
            // only here, by a negative height.
            VkViewport viewport{0, static_cast<float>(height), static_cast<float>(width), -static_cast<float>(height), 0, 1};
            vkCmdSetViewport(cb, 0, 1, &viewport);
            const auto* group = static_cast<const VulkanBindGroup*>(c.bind_group);
            vkCmdBindDescriptorSets(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.layout, 0, 1, &group->set, 0, nullptr);
            VkDeviceSize offset = 0;
            VkBuffer vertex = static_cast<const VulkanBuffer*>(c.vertex_buffer)->buffer;
            vkCmdBindVertexBuffers(cb, 0, 1, &vertex, &offset);
            if (!keep) {
                VkRect2D scissor{{0, 0}, {width, height}};
                vkCmdSetScissor(cb, 0, 1, &scissor);
                // The draw is skipped when there are no instances or no vertices.
                if (c.instance_count > 0 && c.vertex_count > 0) vkCmdDraw(cb, c.vertex_count, c.instance_count, 0, 0);
            }
            for (const FrameRegion& r : c.regions) {
                // Each non-empty region is cleared to the frame's clear colour and then drawn
                // under a scissor of that rectangle, with instances first_instance through
                // first_instance + instance_count − 1.
                if (r.width == 0 || r.height == 0) continue;
                VkRect2D scissor{{static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y)}, {r.width, r.height}};
                VkClearAttachment attachment{VK_IMAGE_ASPECT_COLOR_BIT, 0, clear};
                VkClearRect rect{scissor, 0, 1};
                vkCmdClearAttachments(cb, 1, &attachment, 1, &rect);
                vkCmdSetScissor(cb, 0, 1, &scissor);
                if (r.instance_count > 0 && c.vertex_count > 0)
                    vkCmdDraw(cb, c.vertex_count, r.instance_count, 0, r.first_instance);
            }
            vkCmdEndRenderPass(cb);
        });
        // A failed run leaves the pixels unknown, so recording UNDEFINED makes the next submit
        // with regions refuse to draw.
        target.layout = done ? kind.to : VK_IMAGE_LAYOUT_UNDEFINED;
        return done;
    }

    GpuResult<void> wait_idle() override {
        MORVALET_VK(vkQueueWaitIdle(queue), "waiting for the GPU");
        return {};
    }

    std::uint32_t largest_texture_side() const override { return largest_image_side; }

    // Reads mip 0 tightly packed: bufferRowLength 0 means rows follow each other with no padding,
    // so a 64×32 Rgba8 texture gives 8192 bytes. The texture is left in transfer-source layout and
    // recorded that way, so a later keeping pass starts from there. The bytes are copied out of
    // staging only after run_commands has waited.
    GpuResult<std::vector<std::uint8_t>> read_texture(const Texture& texture) override {
        auto& t = const_cast<VulkanTexture&>(static_cast<const VulkanTexture&>(texture));
        const auto& d = t.descriptor;
        std::uint64_t size = std::uint64_t{d.width} * d.height * texel_bytes(d.format);
        auto staging = staging_buffer(size);
        if (!staging) return std::unexpected(staging.error());
        auto done = run_commands([&](VkCommandBuffer cb) {
            transition(cb, t, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
                       VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                       VK_PIPELINE_STAGE_TRANSFER_BIT);
            VkBufferImageCopy copy{};
            copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            copy.imageExtent = {d.width, d.height, 1};
            vkCmdCopyImageToBuffer(cb, t.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, (*staging)->buffer, 1, &copy);
        });
        if (!done) return std::unexpected(done.error());
        const auto* bytes = static_cast<const std::uint8_t*>((*staging)->mapped);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }
};

// Each destructor frees only handles that were made. Handles are destroyed before memory is freed.
VulkanBuffer::~VulkanBuffer() {
    if (buffer) vkDestroyBuffer(device->device, buffer, nullptr);
    if (memory) vkFreeMemory(device->device, memory, nullptr);
}
VulkanTexture::~VulkanTexture() {
    // A borrowed swap-chain image is not destroyed here, and it has no memory of its own for the
    // next line to free.
    if (image && !borrowed) vkDestroyImage(device->device, image, nullptr);
    if (memory) vkFreeMemory(device->device, memory, nullptr);
}
VulkanView::~VulkanView() {
    if (framebuffer) vkDestroyFramebuffer(device->device, framebuffer, nullptr);
    if (view) vkDestroyImageView(device->device, view, nullptr);
}
VulkanSampler::~VulkanSampler() {
    if (sampler) vkDestroySampler(device->device, sampler, nullptr);
}
VulkanBindGroupLayout::~VulkanBindGroupLayout() {
    if (layout) vkDestroyDescriptorSetLayout(device->device, layout, nullptr);
}
// The descriptor set is freed along with its pool.
VulkanBindGroup::~VulkanBindGroup() {
    if (pool) vkDestroyDescriptorPool(device->device, pool, nullptr);
}
VulkanPipelineLayout::~VulkanPipelineLayout() {
    if (layout) vkDestroyPipelineLayout(device->device, layout, nullptr);
}
VulkanShader::~VulkanShader() {
    if (vertex) vkDestroyShaderModule(device->device, vertex, nullptr);
    if (fragment) vkDestroyShaderModule(device->device, fragment, nullptr);
}
VulkanPipeline::~VulkanPipeline() {
    if (pipeline) vkDestroyPipeline(device->device, pipeline, nullptr);
}

// Asks for the caller's extensions plus debug utils when the driver offers it, and loads the
// object-naming function only in that case. A missing driver is reported as NoAdapter, not Failed.
// If creation fails, the handle stays null and the Instance destructor skips it.
GpuResult<std::shared_ptr<Instance>> make_instance(std::span<const char* const> wanted) {
    std::uint32_t count = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> available(count);
    vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data());
    bool debug_names = std::any_of(available.begin(), available.end(), [](const VkExtensionProperties& e) {
        return std::strcmp(e.extensionName, VK_EXT_DEBUG_UTILS_EXTENSION_NAME) == 0;
    });
    std::vector<const char*> extensions(wanted.begin(), wanted.end());
    if (debug_names) extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.pApplicationName = "morvalet";
    app.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    info.pApplicationInfo = &app;
    info.enabledExtensionCount = static_cast<std::uint32_t>(extensions.size());
    info.ppEnabledExtensionNames = extensions.data();
    auto instance = std::make_shared<Instance>();
    VkResult result = vkCreateInstance(&info, nullptr, &instance->instance);
    if (result == VK_ERROR_INCOMPATIBLE_DRIVER)
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, "no Vulkan driver is installed"});
    MORVALET_VK(result, "creating the Vulkan instance");
    if (debug_names)
        instance->set_name = reinterpret_cast<PFN_vkSetDebugUtilsObjectNameEXT>(
            vkGetInstanceProcAddr(instance->instance, "vkSetDebugUtilsObjectNameEXT"));
    return instance;
}

GpuResult<std::shared_ptr<Device>> make_device(std::shared_ptr<Instance> instance, VkSurfaceKHR surface) {
    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(instance->instance, &count, nullptr);
    std::vector<VkPhysicalDevice> physicals(count);
    vkEnumeratePhysicalDevices(instance->instance, &count, physicals.data());
    // A real GPU before a software one.
    auto rank = [](VkPhysicalDevice p) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(p, &properties);
        switch (properties.deviceType) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU: return 0;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU: return 1;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU: return 2;
        case VK_PHYSICAL_DEVICE_TYPE_CPU: return 3;
        default: return 4;
        }
    };
    std::stable_sort(physicals.begin(), physicals.end(),
                     [&](VkPhysicalDevice a, VkPhysicalDevice b) { return rank(a) < rank(b); });
    for (VkPhysicalDevice physical : physicals) {
        std::uint32_t families = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(physical, &families, nullptr);
        std::vector<VkQueueFamilyProperties> properties(families);
        vkGetPhysicalDeviceQueueFamilyProperties(physical, &families, properties.data());
        // The first graphics-capable family of the best-ranked device wins; with a surface, that
        // family must also present to it. If creating the device fails, the error is returned at
        // once and no further device is tried.
        for (std::uint32_t family = 0; family < families; ++family) {
            if (!(properties[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)) continue;
            if (surface != VK_NULL_HANDLE) {
                VkBool32 presents = VK_FALSE;
                vkGetPhysicalDeviceSurfaceSupportKHR(physical, family, surface, &presents);
                if (!presents) continue;
            }
            auto device = std::make_shared<VulkanDevice>();
            device->instance = instance;
            device->physical = physical;
            device->family = family;
            float priority = 1;
            VkDeviceQueueCreateInfo queue{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
            queue.queueFamilyIndex = family;
            queue.queueCount = 1;
            queue.pQueuePriorities = &priority;
            const char* swapchain = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
            VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
            info.queueCreateInfoCount = 1;
            info.pQueueCreateInfos = &queue;
            // The swap-chain extension is enabled only when a surface is given.
            if (surface != VK_NULL_HANDLE) {
                info.enabledExtensionCount = 1;
                info.ppEnabledExtensionNames = &swapchain;
            }
            MORVALET_VK(vkCreateDevice(physical, &info, nullptr, &device->device), "opening the GPU device");
            vkGetDeviceQueue(device->device, family, 0, &device->queue);
            vkGetPhysicalDeviceMemoryProperties(physical, &device->memory_properties);
            VkPhysicalDeviceProperties limits;
            vkGetPhysicalDeviceProperties(physical, &limits);
            // Never reports less than the guaranteed minimum side.
            device->largest_image_side = std::max(Device::least_largest_texture_side, limits.limits.maxImageDimension2D);
            VkCommandPoolCreateInfo pool{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
            // This flag is what lets run_commands reset the single command buffer on its own.
            pool.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
            pool.queueFamilyIndex = family;
            MORVALET_VK(vkCreateCommandPool(device->device, &pool, nullptr, &device->pool), "creating a command pool");
            VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
            allocate.commandPool = device->pool;
            allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
            allocate.commandBufferCount = 1;
            MORVALET_VK(vkAllocateCommandBuffers(device->device, &allocate, &device->commands),
                        "allocating a command buffer");
            // The fence is created unsignalled; run_commands resets it before each submit anyway.
            VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
            MORVALET_VK(vkCreateFence(device->device, &fence, nullptr, &device->fence), "creating a fence");
            return std::shared_ptr<Device>(device);
        }
    }
    return std::unexpected(GpuError{GpuError::Kind::NoAdapter, "no GPU adapter can draw"});
}

}  // namespace

GpuResult<std::shared_ptr<VulkanInstance>> create_vulkan_instance(std::span<const char* const> extensions) {
    auto instance = make_instance(extensions);
    if (!instance) return std::unexpected(instance.error());
    return std::shared_ptr<VulkanInstance>(*instance);
}

GpuResult<std::shared_ptr<Device>> open_device(const std::shared_ptr<VulkanInstance>& instance, VkSurfaceKHR surface) {
    // Only instances that make_instance built here pass this cast.
    auto own = std::dynamic_pointer_cast<Instance>(instance);
    if (!own) return std::unexpected(GpuError{GpuError::Kind::Failed, "the instance was not made here"});
    return make_device(std::move(own), surface);
}

// Makes a new instance on each call and opens a device with no surface, so the swap-chain
// extension is not enabled.
GpuResult<std::shared_ptr<Device>> open_device() {
    auto instance = make_instance({});
    if (!instance) return std::unexpected(instance.error());
    return make_device(*instance, VK_NULL_HANDLE);
}

// Returns nullopt for devices of any other backend.
std::optional<VulkanHandles> vulkan_handles(const Device& device) {
    const auto* vk = dynamic_cast<const VulkanDevice*>(&device);
    if (vk == nullptr) return std::nullopt;
    return VulkanHandles{vk->physical, vk->device, vk->queue, vk->family};
}

// The wrapped texture has no memory of its own and is marked as borrowed, so its destructor leaves
// the image alone. Its layout starts UNDEFINED, so the first submit to it must clear the whole
// target, not draw regions.
GpuResult<std::shared_ptr<Texture>> wrap_vulkan_image(Device& device, VkImage image,
                                                      const TextureDescriptor& descriptor) {
    auto* vk = dynamic_cast<VulkanDevice*>(&device);
    if (vk == nullptr) return std::unexpected(GpuError{GpuError::Kind::Failed, "the device is not a Vulkan one"});
    auto texture = std::make_shared<VulkanTexture>(descriptor, vk->shared_from_this());
    texture->image = image;
    texture->borrowed = true;
    return std::shared_ptr<Texture>(texture);
}

}  // namespace morvalet::graphics
