/*
 * Implements the graphics Device on OpenGL ES 3.0 through EGL, either offscreen (Mesa's
 * surfaceless platform, or a 1 × 1 pbuffer) or into an X11 or Wayland window. One shared
 * GlesContext holds the display, context, surface and the optional debug and reset entry points.
 * Every GPU object keeps a shared pointer to it, so the context outlives them all, and each object
 * makes it current before it touches GL. Pipelines keep the fixed-function state that submit sets
 * before each draw, and bind groups keep the GL names that submit binds. Failures come back as
 * GpuError kinds, with GL errors drained and sorted by gl_check.
 */
#include "render/gpu/gles_device.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/result.hpp"

namespace morvalet::graphics {
namespace {

// Builders for the two error kinds that most checks here return.
GpuError failed(std::string detail) { return {GpuError::Kind::Failed, std::move(detail)}; }
GpuError unsupported(std::string detail) { return {GpuError::Kind::Unsupported, std::move(detail)}; }

// eglGetError reports the calling thread's last EGL error and then resets it, so this must follow
// the failing call with no EGL call in between.
std::string egl_error_text(const char* what) { return fmt::format("{} failed (EGL error 0x{:x})", what, eglGetError()); }

// Matches whole space-separated names only, so "GL_KHR_debug" is not found in
// "GL_KHR_debug_output"; a null list has no extensions.
bool has_extension(const char* list, std::string_view name) {
    if (!list) return false;
    std::string_view all(list);
    // Each pass takes the text up to the next space, and the last name ends at the end of the
    // list.
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find(' ', at);
        if (end == std::string_view::npos) end = all.size();
        if (all.substr(at, end - at) == name) return true;
        at = end + 1;
    }
    return false;
}

// The EGL display and context that every object of one device is made in.
// Objects hold it, so it is destroyed after the last of them.
class GlesContext {
public:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // A 1 × 1 pbuffer where surfaceless contexts are not offered, or the
    // window's surface.
    EGLSurface surface = EGL_NO_SURFACE;
    // Set by load_extensions. object_label is kept only when get_object_label was found too, and
    // push_debug_group only when pop_debug_group was.
    PFNGLOBJECTLABELKHRPROC object_label = nullptr;  // with KHR_debug
    PFNGLGETOBJECTLABELKHRPROC get_object_label = nullptr;
    PFNGLPUSHDEBUGGROUPKHRPROC push_debug_group = nullptr;
    PFNGLPOPDEBUGGROUPKHRPROC pop_debug_group = nullptr;
    // Set only on a robust context whose driver offers EXT_robustness; gles_present asks it before
    // each swap.
    PFNGLGETGRAPHICSRESETSTATUSEXTPROC reset_status = nullptr;  // with a robust context
    bool robust = false;  // a GPU reset loses the context and says so
    bool window = false;  // `surface` is a window's, presented by swapping

    GlesContext() = default;
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    // Releases the context from this thread before destroying it, then destroys the surface; each
    // handle is destroyed only if it was made.
    ~GlesContext() {
        if (display == EGL_NO_DISPLAY) return;
        if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        // The display is left initialised: other devices of this process may share it.
    }

    // GL calls go to the calling thread's current context; the device is
    // used by one thread at a time, which need not be the one that opened it.
    bool make_current() const {
        // Skips eglMakeCurrent when this context is already current on the thread, which saves an
        // EGL call on every GL operation; only the context is compared.
        if (eglGetCurrentContext() == context) return true;
        return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
    }

    void label(GLenum kind, GLuint name, const std::string& text) const {
        // Name 0 stands for no GL object, and without KHR_debug labels are dropped.
        if (object_label && name != 0) object_label(kind, name, static_cast<GLsizei>(text.size()), text.data());
    }
};

using Context = std::shared_ptr<const GlesContext>;

// Every GL error raised since the last check, as the first one's error value.
GpuResult<void> gl_check(const char* what) {
    // GL can hold several error flags at once; reading until GL_NO_ERROR clears them all, so the
    // next check reports only new errors, while the first one decides the kind.
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return {};
    while (glGetError() != GL_NO_ERROR) {
    }
    // A lost context becomes DeviceLost and running out of memory becomes OutOfMemory; any other
    // error value is a plain failure carrying its number.
    if (first == GL_CONTEXT_LOST_KHR)
        return std::unexpected(GpuError{GpuError::Kind::DeviceLost, fmt::format("{}: the GL context was lost", what)});
    if (first == GL_OUT_OF_MEMORY)
        return std::unexpected(GpuError{GpuError::Kind::OutOfMemory, fmt::format("{} ran out of memory", what)});
    return std::unexpected(failed(fmt::format("{} failed (GL error 0x{:x})", what, first)));
}

#define MORVALET_CHECK_GL(what) MORVALET_CHECK(gl_check(what))

// Usable only in functions that return a GpuResult: when the context cannot be made current on
// this thread, the function returns DeviceLost. The do/while makes the macro a single statement.
#define MORVALET_GL_CURRENT(context)                                                       \
    do {                                                                                   \
        if (!(context)->make_current())                                                    \
            return std::unexpected(GpuError{GpuError::Kind::DeviceLost,                    \
                                            egl_error_text("making the GL context current")}); \
    } while (false)

// Buffer storage held under a GL buffer name that create_buffer generates.
class GlesBuffer final : public Buffer {
public:
    GlesBuffer(const BufferDescriptor& d, Context c) : Buffer(d), context(std::move(c)) {}
    // GL names belong to the context, so they are deleted only once it is current; a name of 0 was
    // never generated and is not deleted.
    ~GlesBuffer() override {
        if (name && context->make_current()) glDeleteBuffers(1, &name);
    }
    Context context;
    GLuint name = 0;
};

class GlesTexture final : public Texture {
public:
    GlesTexture(const TextureDescriptor& d, Context c) : Texture(d), context(std::move(c)) {}
    // A window texture has name and framebuffer 0, so nothing is deleted for it.
    ~GlesTexture() override {
        if (!context->make_current()) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (name) glDeleteTextures(1, &name);
    }
    Context context;
    GLuint name = 0;
    GLuint framebuffer = 0;  // colour targets: drawn into and read back through it
};

class GlesView final : public TextureView {
public:
    // Holds a shared pointer to its texture, so the texture lives as long as any view of it does.
    GlesView(const std::shared_ptr<Texture>& t) : TextureView(t->label(), *t), keep(t) {}
    std::shared_ptr<Texture> keep;
};

class GlesSampler final : public Sampler {
public:
    GlesSampler(std::string label, Context c) : Sampler(std::move(label)), context(std::move(c)) {}
    ~GlesSampler() override {
        if (name && context->make_current()) glDeleteSamplers(1, &name);
    }
    Context context;
    GLuint name = 0;
};

// Keeps the layout's entries; no GL object is made.
class GlesBindGroupLayout final : public BindGroupLayout {
public:
    using BindGroupLayout::BindGroupLayout;
    std::vector<BindGroupLayoutEntry> entries;
};

// What one bind group binds: uniform buffers at their binding numbers, and
// the one texture with its sampler on texture unit 0.
class GlesBindGroup final : public BindGroup {
public:
    using BindGroup::BindGroup;
    // The group holds GL names only, not the Buffer, Texture or Sampler objects, so it does not
    // keep them alive.
    std::vector<std::pair<GLuint, GLuint>> uniform_buffers;  // binding, buffer
    GLuint texture = 0;
    GLuint sampler = 0;
};

class GlesPipelineLayout final : public PipelineLayout {
    using PipelineLayout::PipelineLayout;
};

// Holds the compiled vertex and fragment stages; create_render_pipeline links them into a program.
class GlesShader final : public ShaderModule {
public:
    GlesShader(std::string label, Context c) : ShaderModule(std::move(label)), context(std::move(c)) {}
    ~GlesShader() override {
        if (!context->make_current()) return;
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
    }
    Context context;
    GLuint vertex = 0;
    GLuint fragment = 0;
};

// The linked program and vertex array, plus the blend, colour-mask, winding and cull state that GL
// keeps in the context rather than the program, so submit sets it again before every draw.
class GlesPipeline final : public RenderPipeline {
public:
    GlesPipeline(std::string label, TextureFormat format, Context c)
        : RenderPipeline(std::move(label), format), context(std::move(c)) {}
    ~GlesPipeline() override {
        if (!context->make_current()) return;
        if (vertex_array) glDeleteVertexArrays(1, &vertex_array);
        if (program) glDeleteProgram(program);
    }
    Context context;
    GLuint program = 0;
    GLuint vertex_array = 0;
    GLint target_height = -1;  // the uniform the fragment stage turns gl_FragCoord with
    VertexBufferLayout buffer;
    BlendComponent color_blend;
    BlendComponent alpha_blend;
    // Bit 1 is red, 2 green, 4 blue and 8 alpha, as submit reads it; 0xF writes all four.
    std::uint32_t write_mask = 0xF;
    FrontFace front_face = FrontFace::CounterClockwise;
    CullMode cull = CullMode::None;
    bool alpha_to_coverage = false;
};

// The return after the switch covers values outside the enum's named ones.
GLenum gl_blend(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Floats per attribute, passed to glVertexAttribPointer; Float32x4 gives 4.
GLint components(VertexFormat format) {
    switch (format) {
    case VertexFormat::Float32: return 1;
    case VertexFormat::Float32x2: return 2;
    case VertexFormat::Float32x4: return 4;
    }
    return 1;
}

// GL's log length counts the terminating NUL, so a buffer of that length is read and then trailing
// NULs and newlines are stripped; "error\n" plus its NUL has length 7 and comes back as "error".
std::string info_log(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0) {
        if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
        else glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

class GlesDevice final : public Device {
public:
    explicit GlesDevice(Context c) : context(std::move(c)) {}

    Context context;
    std::string renderer_name;  // what the driver calls itself (GL_RENDERER)

    // Both stages need OpenGL ES source text; a descriptor without it is reported as unsupported
    // rather than failed.
    GpuResult<std::shared_ptr<ShaderModule>> create_shader_module(const ShaderModuleDescriptor& d) override {
        if (d.es_vertex_source.empty() || d.es_fragment_source.empty())
            return std::unexpected(unsupported(fmt::format("\"{}\" has no OpenGL ES form", d.label)));
        MORVALET_GL_CURRENT(context);
        auto shader = std::make_shared<GlesShader>(d.label, context);
        // Each tuple points `out` into the shader object, so a stage that fails returns early and
        // the shader's destructor deletes whichever stages were already created.
        for (auto [source, type, out, stage_name] :
             {std::tuple{d.es_vertex_source, GLenum{GL_VERTEX_SHADER}, &shader->vertex, "vertex"},
              std::tuple{d.es_fragment_source, GLenum{GL_FRAGMENT_SHADER}, &shader->fragment, "fragment"}}) {
            *out = glCreateShader(type);
            if (*out == 0) return std::unexpected(failed("creating a shader failed"));
            const char* text = source.data();
            GLint length = static_cast<GLint>(source.size());
            glShaderSource(*out, 1, &text, &length);
            glCompileShader(*out);
            GLint compiled = GL_FALSE;
            glGetShaderiv(*out, GL_COMPILE_STATUS, &compiled);
            if (compiled != GL_TRUE)
                return std::unexpected(
                    failed(fmt::format("the {} stage of \"{}\" did not compile: {}", stage_name, d.label,
                                       info_log(*out, false))));
            context->label(GL_SHADER_KHR, *out, d.label);
        }
        MORVALET_CHECK_GL("creating a shader module");
        return std::shared_ptr<ShaderModule>(shader);
    }

    GpuResult<std::shared_ptr<Buffer>> create_buffer(const BufferDescriptor& d) override {
        MORVALET_GL_CURRENT(context);
        auto buffer = std::make_shared<GlesBuffer>(d, context);
        // glGenBuffers only reserves a name; the first bind below creates the buffer object behind
        // it.
        glGenBuffers(1, &buffer->name);
        // Any target serves for storage; copy-write leaves the others' bindings alone.
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
        // Null data reserves d.size bytes with undefined contents, which write_buffer fills later.
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(d.size), nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        context->label(GL_BUFFER_KHR, buffer->name, d.label);
        MORVALET_CHECK_GL("creating a buffer");
        return std::shared_ptr<Buffer>(buffer);
    }

    GpuResult<std::shared_ptr<Texture>> create_texture(const TextureDescriptor& d) override {
        // Only single-layer, single-level, single-sample 2D textures are made, and BGRA is
        // refused, so storage is R8 or RGBA8.
        if (d.layers != 1 || d.mip_levels != 1 || d.sample_count != 1)
            return std::unexpected(unsupported(fmt::format("\"{}\" is not a plain two-dimensional texture", d.label)));
        if (d.format == TextureFormat::Bgra8Unorm)
            return std::unexpected(unsupported(fmt::format("\"{}\" is bgra8unorm, which OpenGL ES does not draw", d.label)));
        // A zero side is a failure of the request, not a missing feature.
        if (d.width == 0 || d.height == 0)
            return std::unexpected(failed(fmt::format("\"{}\" has no texels", d.label)));
        MORVALET_GL_CURRENT(context);
        auto texture = std::make_shared<GlesTexture>(d, context);
        glGenTextures(1, &texture->name);
        glBindTexture(GL_TEXTURE_2D, texture->name);
        // glTexStorage2D makes immutable storage of one level: GL_R8 for R8Unorm and GL_RGBA8 for
        // every other accepted format.
        glTexStorage2D(GL_TEXTURE_2D, 1, d.format == TextureFormat::R8Unorm ? GL_R8 : GL_RGBA8,
                       static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height));
        glBindTexture(GL_TEXTURE_2D, 0);
        MORVALET_CHECK_GL("creating a texture");
        context->label(GL_TEXTURE, texture->name, d.label);
        // Only colour textures that are drawn into or read back get a framebuffer; R8 textures
        // never do, so they can be neither targets nor read back.
        if (d.format != TextureFormat::R8Unorm && (d.usage & (usage::render_attachment | usage::copy_source))) {
            glGenFramebuffers(1, &texture->framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, texture->framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name, 0);
            GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // An incomplete attachment is reported as unsupported; the texture, with its name and
            // framebuffer, is freed when its shared pointer goes out of scope.
            if (status != GL_FRAMEBUFFER_COMPLETE)
                return std::unexpected(
                    unsupported(fmt::format("\"{}\" cannot be drawn into (framebuffer status 0x{:x})", d.label, status)));
            context->label(GL_FRAMEBUFFER, texture->framebuffer, d.label);
        }
        MORVALET_CHECK_GL("creating a texture");
        return std::shared_ptr<Texture>(texture);
    }

    GpuResult<std::shared_ptr<TextureView>> create_view(const std::shared_ptr<Texture>& texture) override {
        // No GL object is made, since a view uses its texture's own name.
        return std::shared_ptr<TextureView>(std::make_shared<GlesView>(texture));
    }

    GpuResult<std::shared_ptr<Sampler>> create_sampler(const SamplerDescriptor& d) override {
        if (d.compare) return std::unexpected(unsupported(fmt::format("\"{}\" compares, which nothing here samples", d.label)));
        MORVALET_GL_CURRENT(context);
        auto sampler = std::make_shared<GlesSampler>(d.label, context);
        glGenSamplers(1, &sampler->name);
        // Repeat maps to GL_REPEAT, and every other address mode clamps to the edge.
        auto address = [](AddressMode m) { return m == AddressMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
        bool linear = d.minification == Filter::Linear, linear_mip = d.mipmap == Filter::Linear;
        // Minification always names a mipmap filter: linear minification with nearest mipmaps
        // gives GL_LINEAR_MIPMAP_NEAREST, and nearest with linear mipmaps gives
        // GL_NEAREST_MIPMAP_LINEAR.
        GLint minification = linear ? (linear_mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                    : (linear_mip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        glSamplerParameteri(sampler->name, GL_TEXTURE_MIN_FILTER, minification);
        glSamplerParameteri(sampler->name, GL_TEXTURE_MAG_FILTER, d.magnification == Filter::Linear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_S, address(d.address_u));
        glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_T, address(d.address_v));
        glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_R, address(d.address_w));
        glSamplerParameterf(sampler->name, GL_TEXTURE_MIN_LOD, d.lod_min);
        glSamplerParameterf(sampler->name, GL_TEXTURE_MAX_LOD, d.lod_max);
        context->label(GL_SAMPLER_KHR, sampler->name, d.label);
        MORVALET_CHECK_GL("creating a sampler");
        return std::shared_ptr<Sampler>(sampler);
    }

    GpuResult<std::shared_ptr<BindGroupLayout>> create_bind_group_layout(const BindGroupLayoutDescriptor& d) override {
        auto layout = std::make_shared<GlesBindGroupLayout>(d.label);
        layout->entries = d.entries;
        return std::shared_ptr<BindGroupLayout>(layout);
    }

    // Sorts each entry by the resource it holds: buffers are kept with their binding numbers, and
    // a texture view or any other entry, taken as a sampler, is kept once, with a second one
    // refused.
    GpuResult<std::shared_ptr<BindGroup>> create_bind_group(const BindGroupDescriptor& d) override {
        auto group = std::make_shared<GlesBindGroup>(d.label);
        for (const BindGroupEntry& entry : d.entries) {
            if (auto* b = std::get_if<const Buffer*>(&entry.resource)) {
                group->uniform_buffers.emplace_back(entry.binding, static_cast<const GlesBuffer*>(*b)->name);
            } else if (auto* v = std::get_if<const TextureView*>(&entry.resource)) {
                if (group->texture)
                    return std::unexpected(unsupported(fmt::format("\"{}\" binds more than one texture", d.label)));
                // The view has no GL name of its own, so its texture's name is bound.
                group->texture = static_cast<const GlesTexture&>((*v)->texture).name;
            } else {
                if (group->sampler)
                    return std::unexpected(unsupported(fmt::format("\"{}\" binds more than one sampler", d.label)));
                group->sampler = static_cast<const GlesSampler*>(std::get<const Sampler*>(entry.resource))->name;
            }
        }
        return std::shared_ptr<BindGroup>(group);
    }

    GpuResult<std::shared_ptr<PipelineLayout>> create_pipeline_layout(const PipelineLayoutDescriptor& d) override {
        return std::shared_ptr<PipelineLayout>(std::make_shared<GlesPipelineLayout>(d.label));
    }

    GpuResult<std::shared_ptr<RenderPipeline>> create_render_pipeline(const RenderPipelineDescriptor& d) override {
        // Exactly one vertex buffer is accepted, because submit points attributes only at
        // buffers[0].
        if (d.shader == nullptr || d.buffers.size() != 1)
            return std::unexpected(failed(fmt::format("\"{}\" needs a shader and one vertex buffer", d.label)));
        if (d.sample_count != 1) return std::unexpected(unsupported(fmt::format("\"{}\" is multisampled", d.label)));
        // BGRA and R8 targets are refused; create_texture gives neither a framebuffer that could
        // be drawn into.
        if (d.target_format == TextureFormat::Bgra8Unorm || d.target_format == TextureFormat::R8Unorm)
            return std::unexpected(unsupported(fmt::format("\"{}\" draws {}, which this backend does not",
                                                           d.label, format_name(d.target_format))));
        // The cast is unchecked, so the shader must come from a GLES device.
        const auto& shader = static_cast<const GlesShader&>(*d.shader);
        MORVALET_GL_CURRENT(context);
        auto pipeline = std::make_shared<GlesPipeline>(d.label, d.target_format, context);
        pipeline->program = glCreateProgram();
        glAttachShader(pipeline->program, shader.vertex);
        glAttachShader(pipeline->program, shader.fragment);
        glLinkProgram(pipeline->program);
        GLint linked = GL_FALSE;
        glGetProgramiv(pipeline->program, GL_LINK_STATUS, &linked);
        // On a failed link the pipeline goes out of scope, and its destructor deletes the program.
        if (linked != GL_TRUE)
            return std::unexpected(failed(fmt::format("\"{}\" did not link: {}", d.label, info_log(pipeline->program, true))));
        // A linked program keeps its code, so detaching lets the shader module be deleted
        // independently of the pipeline.
        glDetachShader(pipeline->program, shader.vertex);
        glDetachShader(pipeline->program, shader.fragment);
        context->label(GL_PROGRAM_KHR, pipeline->program, d.label);

        // The shader's bindings in GL's terms: the viewport block at uniform
        // buffer binding 0, the atlas on texture unit 0.
        GLuint viewport = glGetUniformBlockIndex(pipeline->program, "Viewport");
        // A shader without the Viewport block gets GL_INVALID_INDEX and is left as it is.
        if (viewport != GL_INVALID_INDEX) glUniformBlockBinding(pipeline->program, viewport, 0);
        // glUniform1i sets a uniform of the program in use, so the program is bound just for this
        // and unbound again.
        glUseProgram(pipeline->program);
        GLint atlas = glGetUniformLocation(pipeline->program, "glyph_atlas");
        if (atlas >= 0) glUniform1i(atlas, 0);
        glUseProgram(0);
        // This is -1 when the shader has no such uniform, and submit then skips setting it.
        pipeline->target_height = glGetUniformLocation(pipeline->program, "target_height");

        // The vertex array records now which attributes are enabled and their divisors; their
        // pointers into the buffer are set in submit.
        glGenVertexArrays(1, &pipeline->vertex_array);
        glBindVertexArray(pipeline->vertex_array);
        for (const VertexAttribute& attribute : d.buffers[0].attributes) {
            glEnableVertexAttribArray(attribute.location);
            // Divisor 1 advances an attribute once per instance, and 0 once per vertex.
            glVertexAttribDivisor(attribute.location, d.buffers[0].step == StepMode::Instance ? 1 : 0);
        }
        glBindVertexArray(0);
        context->label(GL_VERTEX_ARRAY_KHR, pipeline->vertex_array, d.label);

        // Copies the fixed-function state that submit sets for each frame.
        pipeline->buffer = d.buffers[0];
        pipeline->color_blend = d.color_blend;
        pipeline->alpha_blend = d.alpha_blend;
        pipeline->write_mask = d.write_mask;
        pipeline->front_face = d.front_face;
        pipeline->cull = d.cull;
        pipeline->alpha_to_coverage = d.alpha_to_coverage;
        MORVALET_CHECK_GL("creating a render pipeline");
        return std::shared_ptr<RenderPipeline>(pipeline);
    }

    GpuResult<void> write_buffer(const Buffer& buffer, std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        const auto& b = static_cast<const GlesBuffer&>(buffer);
        // Written as two tests so that offset + size cannot overflow: with a 64-byte buffer,
        // offset 60 and 8 bytes fail because 8 > 64 − 60.
        if (offset > b.size || bytes.size() > b.size - offset)
            return std::unexpected(failed(fmt::format("a write past the end of \"{}\"", b.label())));
        // An empty write needs no current context and makes no GL call.
        if (bytes.empty()) return {};
        MORVALET_GL_CURRENT(context);
        glBindBuffer(GL_COPY_WRITE_BUFFER, b.name);
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                        bytes.data());
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
        return gl_check("writing a buffer");
    }

    GpuResult<void> write_texture(const Texture& texture, std::span<const std::uint8_t> bytes,
                                  std::uint32_t bytes_per_row, std::uint32_t rows_per_image) override {
        const auto& t = static_cast<const GlesTexture&>(texture);
        const auto& d = t.descriptor;
        if (!(d.usage & usage::copy_destination))
            return std::unexpected(failed(fmt::format("\"{}\" cannot be written", t.label())));
        // R8 textures have one byte per texel, and every other accepted format has four.
        std::uint32_t texel = d.format == TextureFormat::R8Unorm ? 1 : 4;
        std::uint64_t row = std::uint64_t{d.width} * texel;
        // The whole texture is always replaced; rows may be padded, but only by whole texels. For
        // example, a 100-texel-wide RGBA texture needs bytes_per_row ≥ 400, and 512 is accepted
        // and passed to GL as a row length of 128 texels.
        if (bytes_per_row < row || bytes_per_row % texel != 0 || rows_per_image < d.height ||
            bytes.size() < std::uint64_t{bytes_per_row} * d.height)
            return std::unexpected(failed(fmt::format("a short write to \"{}\"", t.label())));
        MORVALET_GL_CURRENT(context);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // Rows are tightly packed bytes: no four-byte row alignment.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL counts the row length in texels, not bytes.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(bytes_per_row / texel));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height),
                        d.format == TextureFormat::R8Unorm ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        // Reset to 0 so later uploads on this context read rows as tightly packed.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        return gl_check("writing a texture");
    }

    GpuResult<void> submit(const FrameCommands& c) override {
        MORVALET_CHECK(check_frame(c));
        // The window's buffers are not kept between frames here: every frame is drawn whole.
        if (!c.regions.empty())
            return std::unexpected(GpuError{GpuError::Kind::Unsupported, "drawing only parts of a frame"});
        // The casts are unchecked, so every object in the frame must come from this backend.
        const auto& target = static_cast<const GlesTexture&>(c.target->texture);
        const auto& pipeline = static_cast<const GlesPipeline&>(*c.pipeline);
        const auto& group = static_cast<const GlesBindGroup&>(*c.bind_group);
        const auto& instances = static_cast<const GlesBuffer&>(*c.vertex_buffer);
        MORVALET_GL_CURRENT(context);
        // The pass shows under its label in GPU debuggers.
        if (context->push_debug_group)
            context->push_debug_group(GL_DEBUG_SOURCE_APPLICATION_KHR, 0, -1, c.pass_label.c_str());

        // A window texture's framebuffer is 0, the window surface's own.
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, static_cast<GLsizei>(target.descriptor.width), static_cast<GLsizei>(target.descriptor.height));
        // Scissor, depth and stencil are disabled and every channel enabled before clearing, since
        // glClear obeys the scissor box and the colour mask left from earlier calls.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(c.clear[0], c.clear[1], c.clear[2], c.clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);

        // Blending always adds, with colour and alpha each taking their own factors from the
        // pipeline.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(gl_blend(pipeline.color_blend.source), gl_blend(pipeline.color_blend.destination),
                            gl_blend(pipeline.alpha_blend.source), gl_blend(pipeline.alpha_blend.destination));
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // The pipeline's mask is applied only after the clear, so the clear still reaches every
        // channel.
        std::uint32_t m = pipeline.write_mask;
        glColorMask(m & 1 ? GL_TRUE : GL_FALSE, m & 2 ? GL_TRUE : GL_FALSE, m & 4 ? GL_TRUE : GL_FALSE,
                    m & 8 ? GL_TRUE : GL_FALSE);
        glFrontFace(pipeline.front_face == FrontFace::CounterClockwise ? GL_CCW : GL_CW);
        if (pipeline.cull == CullMode::None) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(pipeline.cull == CullMode::Front ? GL_FRONT : GL_BACK);
        }
        if (pipeline.alpha_to_coverage) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        else glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);

        glUseProgram(pipeline.program);
        // Set on every frame from this target's height, since one pipeline may draw into targets
        // of different heights.
        if (pipeline.target_height >= 0)
            glUniform1f(pipeline.target_height, static_cast<float>(target.descriptor.height));
        // Each uniform buffer goes to its own binding; pipeline creation tied the Viewport block
        // to binding 0.
        for (auto [binding, buffer] : group.uniform_buffers) glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffer);
        // Unit 0 is the unit glyph_atlas was set to when the pipeline was linked.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, group.texture);
        glBindSampler(0, group.sampler);

        glBindVertexArray(pipeline.vertex_array);
        // The instance buffer is replaced as it grows, so its attributes are
        // pointed at it on every frame.
        glBindBuffer(GL_ARRAY_BUFFER, instances.name);
        // With a GL_ARRAY_BUFFER bound, the pointer argument is a byte offset into that buffer,
        // hence the integer cast.
        for (const VertexAttribute& a : pipeline.buffer.attributes)
            glVertexAttribPointer(a.location, components(a.format), GL_FLOAT, GL_FALSE,
                                  static_cast<GLsizei>(pipeline.buffer.stride),
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset)));
        // A frame with no instances or no vertices is still cleared; only the draw is skipped.
        if (c.instance_count > 0 && c.vertex_count > 0)
            glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(c.vertex_count),
                                  static_cast<GLsizei>(c.instance_count));
        // Bindings are reset after the draw, so the next frame or object creation starts from
        // unbound state.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Pop is called only alongside push, and load_extensions clears push_debug_group unless
        // both were found.
        if (context->push_debug_group) context->pop_debug_group();
        // glFlush sends the commands to the GPU without waiting for them to finish; wait_idle is
        // what waits.
        glFlush();
        // Any GL error raised anywhere in this frame's calls is reported here.
        return gl_check("drawing a frame");
    }

    GpuResult<void> wait_idle() override {
        MORVALET_GL_CURRENT(context);
        // glFinish blocks until every earlier GL command on this context is done.
        glFinish();
        return gl_check("waiting for the GPU");
    }

    GpuResult<std::vector<std::uint8_t>> read_texture(const Texture& texture) override {
        const auto& t = static_cast<const GlesTexture&>(texture);
        const auto& d = t.descriptor;
        // Only textures with a framebuffer and copy_source usage can be read; R8 and window
        // textures have no framebuffer name.
        if (t.framebuffer == 0 || !(d.usage & usage::copy_source))
            return std::unexpected(unsupported(fmt::format("\"{}\" cannot be read back", t.label())));
        MORVALET_GL_CURRENT(context);
        // Four bytes a texel always, since only non-R8 textures get framebuffers.
        std::size_t row = std::size_t{d.width} * 4;
        std::vector<std::uint8_t> texels(row * d.height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        // Pack alignment 1 keeps rows tightly packed at width × 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height), GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        MORVALET_CHECK(gl_check("reading a texture back"));
        // GL gives the bottom row first; the layer's rows run top down.
        std::vector<std::uint8_t> swap(row);
        // Swaps row pairs from the outside in: for height 3, rows 0 and 2 swap and row 1 stays,
        // and a height of 0 or 1 swaps nothing.
        for (std::size_t top = 0, bottom = d.height ? d.height - 1 : 0; top < bottom; ++top, --bottom) {
            std::memcpy(swap.data(), &texels[top * row], row);
            std::memcpy(&texels[top * row], &texels[bottom * row], row);
            std::memcpy(&texels[bottom * row], swap.data(), row);
        }
        return texels;
    }
};

}  // namespace

namespace {

// The debug-label and reset-status entry points, where the driver offers them.
void load_extensions(GlesContext& context) {
    // Needs the context current; finish_opening calls this only after make_current succeeds.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (has_extension(extensions, "GL_KHR_debug")) {
        context.object_label = reinterpret_cast<PFNGLOBJECTLABELKHRPROC>(eglGetProcAddress("glObjectLabelKHR"));
        context.get_object_label =
            reinterpret_cast<PFNGLGETOBJECTLABELKHRPROC>(eglGetProcAddress("glGetObjectLabelKHR"));
        // Labels are kept only if they can also be read back, which gles_object_label relies on.
        if (!context.get_object_label) context.object_label = nullptr;
        context.push_debug_group =
            reinterpret_cast<PFNGLPUSHDEBUGGROUPKHRPROC>(eglGetProcAddress("glPushDebugGroupKHR"));
        context.pop_debug_group = reinterpret_cast<PFNGLPOPDEBUGGROUPKHRPROC>(eglGetProcAddress("glPopDebugGroupKHR"));
        // pop_debug_group may remain set, but submit tests only push_debug_group before calling
        // either.
        if (!context.push_debug_group || !context.pop_debug_group) context.push_debug_group = nullptr;
    }
    // Reset status is loaded only for a context made with lose-on-reset notification.
    if (context.robust && has_extension(extensions, "GL_EXT_robustness"))
        context.reset_status =
            reinterpret_cast<PFNGLGETGRAPHICSRESETSTATUSEXTPROC>(eglGetProcAddress("glGetGraphicsResetStatusEXT"));
}

// An OpenGL ES 3.0 context on the initialised display. Where EGL offers it,
// the context reports a GPU reset instead of going on with lost contents, so
// that a reset shows as a lost device.
bool make_context(GlesContext& context, EGLConfig config) {
    // The robust form is tried first, so that a GPU reset loses the context and says so instead of
    // going on silently.
    if (has_extension(eglQueryString(context.display, EGL_EXTENSIONS), "EGL_EXT_create_context_robustness")) {
        const EGLint robust[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY_EXT, EGL_LOSE_CONTEXT_ON_RESET_EXT,
                                 EGL_NONE};
        context.context = eglCreateContext(context.display, config, EGL_NO_CONTEXT, robust);
        // A failed robust attempt leaves EGL_NO_CONTEXT, and the plain 3.0 context below is tried
        // instead.
        context.robust = context.context != EGL_NO_CONTEXT;
    }
    if (context.context == EGL_NO_CONTEXT) {
        const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context.context = eglCreateContext(context.display, config, EGL_NO_CONTEXT, version);
    }
    return context.context != EGL_NO_CONTEXT;
}

GpuResult<void> initialise(GlesContext& context) {
    if (context.display == EGL_NO_DISPLAY)
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, "EGL offers no display"});
    EGLint major = 0, minor = 0;
    if (!eglInitialize(context.display, &major, &minor)) {
        auto error = GpuError{GpuError::Kind::NoAdapter, egl_error_text("initialising EGL")};
        // Cleared so that the destructor, which returns at once for EGL_NO_DISPLAY, does nothing
        // with a display that never initialised.
        context.display = EGL_NO_DISPLAY;
        return std::unexpected(error);
    }
    // EGL makes OpenGL ES contexts only once ES is chosen as the calling thread's API.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, egl_error_text("choosing OpenGL ES")});
    return {};
}

GpuResult<std::shared_ptr<Device>> finish_opening(std::shared_ptr<GlesContext> context) {
    // glGetString and the extension queries need a current context, so this comes first.
    if (!context->make_current())
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, egl_error_text("making the GL context current")});
    load_extensions(*context);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    auto device = std::make_shared<GlesDevice>(context);
    // The driver may give no name, in which case "OpenGL ES" stands for it.
    device->renderer_name = renderer ? renderer : "OpenGL ES";
    return std::shared_ptr<Device>(device);
}

}  // namespace

GpuResult<std::shared_ptr<Device>> open_gles_device() {
    auto context = std::make_shared<GlesContext>();
    // An offscreen context needs no window system: Mesa's surfaceless
    // platform where offered, else the default display.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The Mesa platform is found among the client extensions, which EGL reports for
    // EGL_NO_DISPLAY.
    if (has_extension(client, "EGL_MESA_platform_surfaceless")) {
        auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get_display) context->display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    if (context->display == EGL_NO_DISPLAY) context->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    MORVALET_CHECK(initialise(*context));

    // Asks for a configuration that can make pbuffers and has eight bits for each of red, green,
    // blue and alpha; the first match is taken.
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(context->display, wanted, &config, 1, &configs) || configs < 1)
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, "EGL offers no OpenGL ES 3 configuration"});
    if (!make_context(*context, config))
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, egl_error_text("making an OpenGL ES 3.0 context")});
    // Without surfaceless contexts a context must be current with some surface, so a 1 × 1 pbuffer
    // is made; otherwise `surface` stays EGL_NO_SURFACE and make_current binds none.
    if (!has_extension(eglQueryString(context->display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        const EGLint one_pixel[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        context->surface = eglCreatePbufferSurface(context->display, config, one_pixel);
        if (context->surface == EGL_NO_SURFACE)
            return std::unexpected(GpuError{GpuError::Kind::NoAdapter, egl_error_text("making a pbuffer")});
    }
    return finish_opening(std::move(context));
}

GpuResult<std::shared_ptr<Device>> open_gles_window_device(EglPlatform platform, void* display, std::uintptr_t window) {
    auto context = std::make_shared<GlesContext>();
    context->display = eglGetPlatformDisplay(platform == EglPlatform::Wayland ? EGL_PLATFORM_WAYLAND_KHR
                                                                              : EGL_PLATFORM_X11_KHR,
                                             display, nullptr);
    MORVALET_CHECK(initialise(*context));
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // The first call only counts the matches and the second fills them; the count may shrink, so
    // the list is cut to what was returned.
    if (!eglChooseConfig(context->display, wanted, nullptr, 0, &count) || count < 1)
        return std::unexpected(
            GpuError{GpuError::Kind::NoAdapter, "EGL offers no OpenGL ES 3 configuration for a window"});
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglChooseConfig(context->display, wanted, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(std::max(count, 0)));
    // EGL lists the configurations with more bits first. On X11 only one of
    // the window's own visual makes a surface for it; on Wayland any does,
    // and the compositor then takes the buffer's alpha, or its ten-bit
    // colours, as they are. So plain eight-bit colours without alpha, the
    // usual form of a window, are tried first.
    auto plain = [&](EGLConfig config) {
        EGLint red = 0, green = 0, blue = 0, alpha = 0;
        eglGetConfigAttrib(context->display, config, EGL_RED_SIZE, &red);
        eglGetConfigAttrib(context->display, config, EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(context->display, config, EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(context->display, config, EGL_ALPHA_SIZE, &alpha);
        return std::pair{red == 8 && green == 8 && blue == 8, alpha == 0};
    };
    // The pairs compare the eight-bit test first and the no-alpha test second: 8/8/8/0 ranks
    // before 8/8/8/8, which ranks before 10/10/10/2. stable_sort keeps EGL's order among equals.
    std::stable_sort(configs.begin(), configs.end(), [&](EGLConfig a, EGLConfig b) { return plain(a) > plain(b); });
    // The X11 platform takes a pointer to the window's id, the Wayland one
    // the wl_egl_window itself.
    auto x11_window = static_cast<unsigned long>(window);
    // x11_window stays in scope until every surface attempt is made, so the pointer remains valid.
    void* native = platform == EglPlatform::Wayland ? reinterpret_cast<void*>(window) : &x11_window;
    EGLConfig chosen = nullptr;
    // The first configuration that yields a surface is taken, and the context is then made with
    // that same configuration.
    for (EGLConfig config : configs) {
        context->surface = eglCreatePlatformWindowSurface(context->display, config, native, nullptr);
        if (context->surface != EGL_NO_SURFACE) {
            chosen = config;
            break;
        }
    }
    if (context->surface == EGL_NO_SURFACE)
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, egl_error_text("making the window's EGL surface")});
    // Lets window_device accept this device for presenting, swap intervals and the window texture.
    context->window = true;
    if (!make_context(*context, chosen))
        return std::unexpected(GpuError{GpuError::Kind::NoAdapter, egl_error_text("making an OpenGL ES 3.0 context")});
    return finish_opening(std::move(context));
}

namespace {

GlesDevice* window_device(Device& device) {
    auto* gles = dynamic_cast<GlesDevice*>(&device);
    // Returns null for devices of other backends and for offscreen GLES devices.
    return gles != nullptr && gles->context->window ? gles : nullptr;
}

GpuError not_a_window() { return failed("the device does not draw into a window"); }

}  // namespace

GpuResult<std::shared_ptr<Texture>> gles_window_texture(Device& device, std::uint32_t width, std::uint32_t height) {
    auto* gles = window_device(device);
    if (gles == nullptr) return std::unexpected(not_a_window());
    TextureDescriptor descriptor;
    descriptor.label = "surface";
    // A zero size is raised to 1 so the descriptor always has texels.
    descriptor.width = std::max(width, 1u);
    descriptor.height = std::max(height, 1u);
    descriptor.format = TextureFormat::Rgba8Unorm;
    descriptor.usage = usage::render_attachment;
    // Framebuffer 0 is the window's own, drawn into through the context's
    // window surface; no texture name stands behind it.
    return std::shared_ptr<Texture>(std::make_shared<GlesTexture>(descriptor, gles->context));
}

GpuResult<void> gles_set_swap_interval(Device& device, int frames) {
    auto* gles = window_device(device);
    if (gles == nullptr) return std::unexpected(not_a_window());
    // eglSwapInterval acts on the surface of the context that is current on this thread, so the
    // context is made current first.
    MORVALET_GL_CURRENT(gles->context);
    if (!eglSwapInterval(gles->context->display, frames))
        return std::unexpected(failed(egl_error_text("setting the swap interval")));
    return {};
}

GpuResult<void> gles_present(Device& device) {
    auto* gles = window_device(device);
    if (gles == nullptr) return std::unexpected(not_a_window());
    const GlesContext& context = *gles->context;
    MORVALET_GL_CURRENT(gles->context);
    // A GPU reset is checked before swapping and reported as a lost device.
    if (context.reset_status && context.reset_status() != GL_NO_ERROR)
        return std::unexpected(GpuError{GpuError::Kind::DeviceLost, "the GPU was reset"});
    if (eglSwapBuffers(context.display, context.surface)) return {};
    EGLint error = eglGetError();
    // A lost context, or a window surface EGL no longer draws to: either way
    // only a new device draws again.
    if (error == EGL_CONTEXT_LOST || error == EGL_BAD_SURFACE || error == EGL_BAD_NATIVE_WINDOW)
        return std::unexpected(
            GpuError{GpuError::Kind::DeviceLost, fmt::format("presenting the frame failed (EGL error 0x{:x})", error)});
    // Any other swap error stays a plain failure rather than a lost device.
    return std::unexpected(failed(fmt::format("presenting the frame failed (EGL error 0x{:x})", error)));
}

std::optional<std::string> gles_renderer_name(const Device& device) {
    const auto* gles = dynamic_cast<const GlesDevice*>(&device);
    // Devices of other backends have no GL renderer name.
    if (gles == nullptr) return std::nullopt;
    return gles->renderer_name;
}

void release_gles_context(Device& device) {
    auto* gles = dynamic_cast<GlesDevice*>(&device);
    if (!gles) return;
    const GlesContext& context = *gles->context;
    // An EGL context can be current on only one thread at a time, so the using thread releases it
    // here before another thread makes it current; other threads' bindings are left alone.
    if (eglGetCurrentContext() == context.context)
        eglMakeCurrent(context.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::optional<std::string> gles_object_label(const GpuObject& object) {
    const GlesContext* context = nullptr;
    GLenum kind = 0;
    GLuint name = 0;
    // Finds the object's context, GL kind and name by trying each labelled type in turn; any other
    // object yields nullopt.
    if (auto* b = dynamic_cast<const GlesBuffer*>(&object)) context = b->context.get(), kind = GL_BUFFER_KHR, name = b->name;
    else if (auto* t = dynamic_cast<const GlesTexture*>(&object)) context = t->context.get(), kind = GL_TEXTURE, name = t->name;
    else if (auto* s = dynamic_cast<const GlesSampler*>(&object)) context = s->context.get(), kind = GL_SAMPLER_KHR, name = s->name;
    else if (auto* p = dynamic_cast<const GlesPipeline*>(&object)) context = p->context.get(), kind = GL_PROGRAM_KHR, name = p->program;
    if (!context || !context->get_object_label || !context->make_current()) return std::nullopt;
    // Labels of up to 255 characters come back, and the returned length excludes the terminating
    // NUL.
    char text[256] = {};
    GLsizei length = 0;
    context->get_object_label(kind, name, sizeof text, &length, text);
    // A negative length is clamped to 0, which gives an empty string.
    return std::string(text, static_cast<std::size_t>(std::max<GLsizei>(length, 0)));
}

}  // namespace morvalet::graphics
