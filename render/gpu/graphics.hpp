#pragma once
// A small GPU layer: a device with its queue, buffers, textures and their
// views, samplers, bind groups, pipelines, and one render pass per command
// encoder. Every object carries a label. Backends: Vulkan, OpenGL ES, and a
// recording one that logs every call for tests.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvalet::graphics {

struct GpuError {
    enum class Kind { NoAdapter, DeviceLost, OutOfMemory, Unsupported, Failed };
    Kind kind = Kind::Failed;
    std::string detail;  // what the GPU layer said
};

std::string describe(const GpuError& error);

template <class T>
using GpuResult = std::expected<T, GpuError>;

namespace usage {
inline constexpr std::uint32_t vertex = 1u << 0;
inline constexpr std::uint32_t uniform = 1u << 1;
inline constexpr std::uint32_t copy_destination = 1u << 2;
inline constexpr std::uint32_t copy_source = 1u << 3;
inline constexpr std::uint32_t texture_binding = 1u << 4;
inline constexpr std::uint32_t render_attachment = 1u << 5;
// A swap chain's image: a frame's pass leaves it ready for the display.
inline constexpr std::uint32_t present = 1u << 6;
}  // namespace usage

enum class TextureFormat { R8Unorm, Rgba8Unorm, Bgra8Unorm };
const char* format_name(TextureFormat format);

struct BufferDescriptor {
    std::string label;
    std::uint64_t size = 0;
    std::uint32_t usage = 0;
    bool mapped_at_creation = false;
};

struct TextureDescriptor {
    std::string label;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t layers = 1;
    std::uint32_t mip_levels = 1;
    std::uint32_t sample_count = 1;
    TextureFormat format = TextureFormat::Rgba8Unorm;
    std::uint32_t usage = 0;
};

enum class AddressMode { ClampToEdge, Repeat };
enum class Filter { Nearest, Linear };

struct SamplerDescriptor {
    std::string label;
    AddressMode address_u = AddressMode::ClampToEdge;
    AddressMode address_v = AddressMode::ClampToEdge;
    AddressMode address_w = AddressMode::ClampToEdge;
    Filter magnification = Filter::Linear;
    Filter minification = Filter::Linear;
    Filter mipmap = Filter::Nearest;
    float lod_min = 0;
    float lod_max = 32;
    bool compare = false;
    std::uint16_t anisotropy = 1;
};

namespace stage {
inline constexpr std::uint32_t vertex = 1;
inline constexpr std::uint32_t fragment = 2;
}  // namespace stage

enum class BindingKind { UniformBuffer, FilterableFloatTexture2D, FilteringSampler };

struct BindGroupLayoutEntry {
    std::uint32_t binding = 0;
    std::uint32_t visibility = 0;  // stage bits
    BindingKind kind = BindingKind::UniformBuffer;
};

struct BindGroupLayoutDescriptor {
    std::string label;
    std::vector<BindGroupLayoutEntry> entries;
};

class Buffer;
class Texture;
class TextureView;
class Sampler;
class BindGroupLayout;
class BindGroup;
class PipelineLayout;
class ShaderModule;
class RenderPipeline;

struct BindGroupEntry {
    std::uint32_t binding = 0;
    std::variant<const Buffer*, const TextureView*, const Sampler*> resource;  // a buffer is bound whole
};

struct BindGroupDescriptor {
    std::string label;
    const BindGroupLayout* layout = nullptr;
    std::vector<BindGroupEntry> entries;
};

struct PipelineLayoutDescriptor {
    std::string label;
    std::vector<const BindGroupLayout*> bind_group_layouts;  // group 0, 1, …
};

// The shader as SPIR-V for each stage, entry points named in the pipeline,
// and its GLSL ES 3.00 twin for the OpenGL ES backend, compiled when the
// module is made (each stage's entry point is its main).
struct ShaderModuleDescriptor {
    std::string label;
    std::span<const std::uint32_t> vertex_spirv;
    std::span<const std::uint32_t> fragment_spirv;
    std::string_view es_vertex_source;
    std::string_view es_fragment_source;
};

enum class VertexFormat { Float32, Float32x2, Float32x4 };
enum class StepMode { Vertex, Instance };

struct VertexAttribute {
    VertexFormat format = VertexFormat::Float32;
    std::uint64_t offset = 0;
    std::uint32_t location = 0;
};

struct VertexBufferLayout {
    std::uint64_t stride = 0;
    StepMode step = StepMode::Vertex;
    std::vector<VertexAttribute> attributes;
};

enum class BlendFactor { Zero, One, SourceAlpha, OneMinusSourceAlpha };
enum class BlendOperation { Add };

struct BlendComponent {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    BlendOperation operation = BlendOperation::Add;
    friend bool operator==(const BlendComponent&, const BlendComponent&) = default;
};

enum class Topology { TriangleList };
enum class FrontFace { CounterClockwise, Clockwise };
enum class CullMode { None, Front, Back };

struct RenderPipelineDescriptor {
    std::string label;
    const PipelineLayout* layout = nullptr;
    const ShaderModule* shader = nullptr;
    std::string vertex_entry;
    std::string fragment_entry;
    std::vector<VertexBufferLayout> buffers;
    Topology topology = Topology::TriangleList;
    FrontFace front_face = FrontFace::CounterClockwise;
    CullMode cull = CullMode::None;
    std::uint32_t sample_count = 1;
    std::uint32_t sample_mask = 0xFFFFFFFFu;
    bool alpha_to_coverage = false;
    TextureFormat target_format = TextureFormat::Rgba8Unorm;
    BlendComponent color_blend;
    BlendComponent alpha_blend;
    std::uint32_t write_mask = 0xF;  // red, green, blue, alpha
};

// A part of the target redrawn on its own: cleared to the frame's clear
// colour, then `instance_count` instances from `first_instance` drawn with
// the part as their scissor. Physical px, inside the target.
struct FrameRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t first_instance = 0;
    std::uint32_t instance_count = 0;
    friend bool operator==(const FrameRegion&, const FrameRegion&) = default;
};

// One command encoder holding one render pass: the whole target cleared
// and one draw, or, with `regions`, the target keeping what it holds
// outside them and one draw per region.
struct FrameCommands {
    std::string encoder_label;
    std::string pass_label;
    const TextureView* target = nullptr;
    float clear[4] = {0, 0, 0, 0};
    const RenderPipeline* pipeline = nullptr;
    const BindGroup* bind_group = nullptr;  // at index 0
    const Buffer* vertex_buffer = nullptr;  // at slot 0
    std::uint32_t vertex_count = 0;
    std::uint32_t instance_count = 0;
    std::vector<FrameRegion> regions;
};

class GpuObject {
public:
    explicit GpuObject(std::string label) : label_(std::move(label)) {}
    virtual ~GpuObject() = default;
    GpuObject(const GpuObject&) = delete;
    GpuObject& operator=(const GpuObject&) = delete;
    const std::string& label() const { return label_; }

private:
    std::string label_;
};

class Buffer : public GpuObject {
public:
    Buffer(const BufferDescriptor& d) : GpuObject(d.label), size(d.size), usage(d.usage) {}
    const std::uint64_t size;
    const std::uint32_t usage;
};

class Texture : public GpuObject {
public:
    Texture(const TextureDescriptor& d) : GpuObject(d.label), descriptor(d) {}
    const TextureDescriptor descriptor;
};

class TextureView : public GpuObject {
public:
    TextureView(std::string label, const Texture& t) : GpuObject(std::move(label)), texture(t) {}
    const Texture& texture;
};

class Sampler : public GpuObject {
    using GpuObject::GpuObject;
};
class BindGroupLayout : public GpuObject {
    using GpuObject::GpuObject;
};
class BindGroup : public GpuObject {
    using GpuObject::GpuObject;
};
class PipelineLayout : public GpuObject {
    using GpuObject::GpuObject;
};
class ShaderModule : public GpuObject {
    using GpuObject::GpuObject;
};
class RenderPipeline : public GpuObject {
public:
    RenderPipeline(std::string label, TextureFormat format) : GpuObject(std::move(label)), target_format(format) {}
    const TextureFormat target_format;
};

// A device with its one queue.
class Device {
public:
    virtual ~Device() = default;

    virtual GpuResult<std::shared_ptr<ShaderModule>> create_shader_module(const ShaderModuleDescriptor&) = 0;
    virtual GpuResult<std::shared_ptr<Buffer>> create_buffer(const BufferDescriptor&) = 0;
    virtual GpuResult<std::shared_ptr<Texture>> create_texture(const TextureDescriptor&) = 0;
    // The default view: the whole texture in its own format. It keeps its
    // texture alive.
    virtual GpuResult<std::shared_ptr<TextureView>> create_view(const std::shared_ptr<Texture>&) = 0;
    virtual GpuResult<std::shared_ptr<Sampler>> create_sampler(const SamplerDescriptor&) = 0;
    virtual GpuResult<std::shared_ptr<BindGroupLayout>> create_bind_group_layout(const BindGroupLayoutDescriptor&) = 0;
    virtual GpuResult<std::shared_ptr<BindGroup>> create_bind_group(const BindGroupDescriptor&) = 0;
    virtual GpuResult<std::shared_ptr<PipelineLayout>> create_pipeline_layout(const PipelineLayoutDescriptor&) = 0;
    virtual GpuResult<std::shared_ptr<RenderPipeline>> create_render_pipeline(const RenderPipelineDescriptor&) = 0;

    // Queue writes, ordered before later submissions.
    virtual GpuResult<void> write_buffer(const Buffer&, std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
    // A whole-texture write from `bytes`, `bytes_per_row` apart, at mip level 0.
    virtual GpuResult<void> write_texture(const Texture&, std::span<const std::uint8_t> bytes,
                                          std::uint32_t bytes_per_row, std::uint32_t rows_per_image) = 0;
    // Encodes the commands and submits them; returns once they are queued.
    virtual GpuResult<void> submit(const FrameCommands&) = 0;
    // Whether `submit` draws regions into a target that keeps what an
    // earlier frame drew (none but the whole-frame pass otherwise).
    virtual bool draws_regions() const { return false; }
    // Waits until the queue has finished everything submitted.
    virtual GpuResult<void> wait_idle() = 0;
    // The texture's texels, tightly packed rows, after all submitted work.
    virtual GpuResult<std::vector<std::uint8_t>> read_texture(const Texture&) = 0;
    // The widest or tallest 2D texture it makes: 8192, which every device
    // allows, unless it reports more.
    virtual std::uint32_t largest_texture_side() const { return least_largest_texture_side; }

    static constexpr std::uint32_t least_largest_texture_side = 8192;
};

// What every backend checks before it encodes a frame: a target made for
// drawing into, in the pipeline's format, and every object present.
GpuResult<void> check_frame(const FrameCommands& commands);

// Opens a device for offscreen drawing on the first adapter that draws.
GpuResult<std::shared_ptr<Device>> open_device();

// The texels of an RGBA8 or BGRA8 texture made with copy-source usage, as
// RGBA8 rows.
GpuResult<std::vector<std::uint8_t>> read_back_texture(Device& device, const Texture& texture);

}  // namespace morvalet::graphics
