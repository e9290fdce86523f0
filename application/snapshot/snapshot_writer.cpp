/*
 * Builds a studio over the demo song with services made for snapshots, puts it into the named
 * scene, draws it offscreen into an RGBA texture and reads the pixels back. SceneStudio::make
 * fills the services, opens the studio, checks and applies the theme, sizes the window in logical
 * units, builds the views and prepares the scene, in that order. render_snapshot then draws one
 * frame, gives the scene's input, draws a second frame and reads only that one back.
 * write_snapshots opens the GPU, writes the PNG from render_snapshot's callback and collects the
 * printed lines; with measure, the wait for the instruments comes after the picture is written.
 */
#include "application/snapshot/snapshot_writer.hpp"

#include <cmath>
#include <limits>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "application/graphics/graphics_state.hpp"
#include "application/graphics/start_measurement.hpp"
#include "application/home/import_services.hpp"
#include "application/home/studio_home.hpp"
#include "application/home/themes.hpp"
#include "application/key_bindings.hpp"
#include "application/shell/panel_view_state.hpp"
#include "application/shell/studio_views.hpp"
#include "application/snapshot/scene_input.hpp"
#include "application/snapshot/scenes.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/frame_painter.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/window/studio_window_services.hpp"
#include "importing/demo_song.hpp"
#include "document/project/project_history.hpp"
#include "platform/png/png_file.hpp"
#include "render/gpu/gles_device.hpp"
#include "render/gpu/renderer.hpp"

namespace morvalet::snapshot {
namespace snapshot_writer {

// The only theme names SceneStudio::make accepts; any other is refused with these joined by commas
// in its message.
constexpr std::string_view built_in_themes[] = {"morvalet", "catppuccin", "solarized", "gruvbox"};

// The services the snapshot studio calls, kept for as long as it lives.
struct SnapshotServices {
    home::StudioHome home;
    shell::StudioViews views;
    // Its address and those of home, views and import go into the studio's environment, so the
    // whole struct must outlive the interface.
    window::StudioWindowServices window;
    // The import of other programs' projects proposes the same sounds as in
    // the studio, so the import scenes show them.
    home::ImportedPartServices import;
    explicit SnapshotServices(home::HomeStart start) : home(std::move(start)) {}
};

std::uint64_t wall_now_ms() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The renderer draws into the view; the texture gives the frame's size and is what is read back.
struct OffscreenTarget {
    std::shared_ptr<graphics::Texture> texture;
    std::shared_ptr<graphics::TextureView> view;
};

// Brings the interface up to date, draws it with frame time 0 at the texture's size, then performs
// what the views asked for during the draw.
graphics::GpuResult<void> draw_offscreen_frame(render::Renderer& renderer, const OffscreenTarget& target,
                                               studio::StudioUi& ui, float scale) {
    ui.update();
    const auto& d = target.texture->descriptor;
    auto drawn = renderer.draw_frame(*target.view, d.width, d.height, scale, [&](render::Painter& painter) {
        studio::RenderFramePainter frame_painter(painter);
        ui.draw_frame(frame_painter, 0.0);
    });
    // Runs even when drawing failed, before that error is returned, so actions queued in the draw
    // are never left for a later pass.
    if (!ui.actions.empty()) ui.handle_view_actions();
    if (!drawn) return std::unexpected(drawn.error());
    return {};
}

// Idle when the studio has no instruments at all or they have nothing pending.
bool instruments_idle(const studio::Studio& studio) { return !studio.instruments || !studio.instruments->has_pending(); }

}  // namespace snapshot_writer

// For example 1600 × 2 gives 3200, and 0.25 × 2 gives 0.5, which rounds up to 1.
std::uint32_t texture_side(float logical, float scale) {
    double side = std::round(static_cast<double>(logical) * static_cast<double>(scale));
    // The negated comparison also catches NaN, which fails every comparison, so NaN, zero and
    // negative sides all give 0.
    if (!(side > 0)) return 0;
    // A double too large for a 32-bit side cannot be cast, so such sides are held to the largest
    // value.
    if (side >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(side);
}

std::expected<void, std::string> check_texture_size(const graphics::Device& device, std::uint32_t width,
                                                    std::uint32_t height) {
    // With a largest side of 8192, 3200 × 2000 passes while 10000 × 2000 is refused with both
    // sides and the limit in the text.
    const std::uint32_t largest = device.largest_texture_side();
    if (width <= largest && height <= largest) return {};
    return std::unexpected(fmt::format("a picture of {}\u00d7{} pixels is too large: this graphics device makes "
                                       "them at most {} pixels wide and high",
                                       width, height, largest));
}

struct SnapshotGpu {
    std::shared_ptr<graphics::Device> device;
    std::unique_ptr<render::Renderer> renderer;
};

// Defined here, where SnapshotGpu is complete, so the handle can be declared in the header over an
// incomplete type.
void SnapshotGpuDeleter::operator()(SnapshotGpu* gpu) const { delete gpu; }

// Opens a device with no window and a renderer for the same 8-bit RGBA format the snapshot texture
// uses; device errors arrive as text, renderer errors are described.
std::expected<SnapshotGpuHandle, std::string> open_snapshot_gpu(const std::string& language) {
    auto instance = graphics::make_gpu_instance();
    auto opened = graphics::open_device(*instance, nullptr, language);
    if (!opened) return std::unexpected(opened.error());
    auto renderer = render::Renderer::create(opened->device, graphics::TextureFormat::Rgba8Unorm);
    if (!renderer) return std::unexpected(graphics::describe(renderer.error()));
    SnapshotGpuHandle gpu(new SnapshotGpu{opened->device, std::move(*renderer)});
    return gpu;
}

struct SceneStudio::Held {
    std::unique_ptr<snapshot_writer::SnapshotServices> services;
    // The interface goes before the services it calls.
    std::unique_ptr<studio::StudioUi> ui;
    std::string scene;
    // Resetting in the body runs before any member is destroyed, so the interface goes first
    // whatever order the members are declared in.
    ~Held() { ui.reset(); }
};

SceneStudio::SceneStudio(std::unique_ptr<Held> held) : held_(std::move(held)) {}
SceneStudio::~SceneStudio() = default;
studio::StudioUi& SceneStudio::ui() { return *held_->ui; }
// Uses the scene name kept when the studio was made.
void SceneStudio::give_scene_input() { simulate_scene_input(*held_->ui, held_->scene); }

// The same pass as the offscreen frame, drawing into the caller's painter and returning no result.
void SceneStudio::draw(render::Painter& painter) {
    studio::StudioUi& ui = *held_->ui;
    ui.update();
    studio::RenderFramePainter frame_painter(painter);
    ui.draw_frame(frame_painter, 0.0);
    if (!ui.actions.empty()) ui.handle_view_actions();
}

std::expected<std::unique_ptr<SceneStudio>, std::string> SceneStudio::make(const SnapshotOptions& options,
                                                                          const OutsideServices& outside) {
    using namespace snapshot_writer;
    // Missing language falls back to "en" for the window, while the home start gets the optional
    // as given.
    const std::string language = options.system_language.value_or("en");
    home::HomeStart start_home;
    start_home.snapshot = true;
    start_home.instruments = options.instruments;
    start_home.system_language = options.system_language;
    auto services = std::make_unique<SnapshotServices>(std::move(start_home));
    // The same song the studio opens as its demo.
    services->home.build_demo = [](std::uint64_t replica, std::uint64_t now_ms)
        -> std::expected<std::unique_ptr<document::ProjectHistory>, std::string> {
        auto built = document::build_demo_project(replica, now_ms);
        if (!built) return std::unexpected(std::move(built.error()));
        return std::make_unique<document::VersionedHistory>(std::move(*built));
    };
    services->home.default_key_bindings = [] { return application::default_key_bindings(); };
    services->home.gather_view_state_with = [](const studio::StudioUi& ui, studio::ViewModel& model) {
        studio::gather_view_state(ui, model);
    };
    services->window.system_language = language;
    studio::StudioEnvironment environment;
    // The snapshot studio starts no file job that outlives it.
    environment.home = std::shared_ptr<studio::HomeServices>(std::shared_ptr<void>(), &services->home);
    environment.views = &services->views;
    environment.window = &services->window;
    environment.account = outside.account;
    environment.announcements = outside.announcements;
    environment.presence = outside.presence;
    environment.import = &services->import;
    // All three outside services must be present; the check comes before the studio is opened.
    if (!environment.account || !environment.announcements || !environment.presence)
        return std::unexpected(std::string("the snapshot studio lacks the account, announcement or presence services"));
    auto made = studio::Studio::open(studio::StudioOptions{}, environment);
    if (!made) return std::unexpected(made.error());
    std::unique_ptr<studio::Studio> studio = std::move(*made);

    bool built_in = false;
    // A straight search over the built-in names; a match with any one makes the theme accepted.
    for (auto id : built_in_themes) built_in = built_in || id == options.theme;
    if (!built_in)
        return std::unexpected(fmt::format("no theme `{}`; the built-in ones are {}", options.theme,
                                           fmt::join(built_in_themes, ", ")));
    studio->settings.theme = options.theme;
    // 2 stands for light and 1 for dark, following the light option.
    studio->settings.appearance = options.light ? 2 : 1;
    application::apply_theme(*studio, true);

    const float interface_scale = options.interface_scale;
    auto held = std::make_unique<Held>();
    held->scene = options.scene;
    held->ui = std::make_unique<studio::StudioUi>(std::move(studio), options.scale, interface_scale);
    studio::StudioUi& ui = *held->ui;
    ui.studio->window_scale = options.scale;
    // The window is logical, divided by the interface scale only: 1600 × 1000 at interface scale
    // 1.25 gives 1280 × 800, which at drawing scale 2 × 1.25 fills the 3200 × 2000 texture.
    ui.window = {0, 0, options.width / interface_scale, options.height / interface_scale};
    // Built before the scene is prepared, since the scene's clicks and tab choices act on the
    // views.
    services->window.build_views(ui);

    if (auto prepared = prepare_scene(ui, options.scene); !prepared) return std::unexpected(prepared.error());
    // Moved in only at the end; on an earlier failure the local held goes before the local
    // services, as it was declared later, so the interface still goes first.
    held->services = std::move(services);
    return std::unique_ptr<SceneStudio>(new SceneStudio(std::move(held)));
}

std::expected<Picture, std::string> render_snapshot(SnapshotGpu& gpu, const SnapshotOptions& options,
                                                    const OutsideServices& outside,
                                                    const std::function<bool(const Picture&)>& after_picture) {
    using namespace snapshot_writer;
    auto made = SceneStudio::make(options, outside);
    if (!made) return std::unexpected(made.error());
    SceneStudio& scene = **made;
    studio::StudioUi& ui = scene.ui();
    graphics::Device& device = *gpu.device;
    OffscreenTarget target;
    graphics::TextureDescriptor descriptor;
    descriptor.label = "studio snapshot";
    // Device pixels, without the interface scale: width 1600 at scale 2 gives 3200.
    descriptor.width = texture_side(options.width, options.scale);
    descriptor.height = texture_side(options.height, options.scale);
    descriptor.format = graphics::TextureFormat::Rgba8Unorm;
    // Drawn into as a render target and copied out for the read-back.
    descriptor.usage = graphics::usage::render_attachment | graphics::usage::copy_source;
    // Checked before the texture is made, so an oversized picture fails with its one line rather
    // than a device error.
    if (auto fits = check_texture_size(device, descriptor.width, descriptor.height); !fits)
        return std::unexpected(fits.error());
    auto texture = device.create_texture(descriptor);
    if (!texture) return std::unexpected(graphics::describe(texture.error()));
    target.texture = *texture;
    auto view = device.create_view(target.texture);
    if (!view) return std::unexpected(graphics::describe(view.error()));
    target.view = *view;

    // Device pixels per interface unit, e.g. 2 × 1.25 = 2.5; a NaN, infinite, zero or negative
    // product falls back to 1.
    float drawing_scale = options.scale * options.interface_scale;
    if (!std::isfinite(drawing_scale) || !(drawing_scale > 0)) drawing_scale = 1;
    if (auto first = draw_offscreen_frame(*gpu.renderer, target, ui, drawing_scale); !first)
        return std::unexpected(graphics::describe(first.error()));
    // The scene's input comes between the two frames; the second frame draws over the first, and
    // only it is read back.
    scene.give_scene_input();
    if (auto second = draw_offscreen_frame(*gpu.renderer, target, ui, drawing_scale); !second)
        return std::unexpected(graphics::describe(second.error()));
    auto pixels = graphics::read_back_texture(device, *target.texture);
    if (!pixels) return std::unexpected(graphics::describe(pixels.error()));
    Picture picture{descriptor.width, descriptor.height, std::move(*pixels)};
    // No callback counts as going on; false from it skips the wait but the picture is still
    // returned.
    const bool go_on = !after_picture || after_picture(picture);
    if (options.measure && go_on) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls every 20 ms, updating the interface each turn, until the instruments are idle or
        // 60 s have passed; running out of time is not an error.
        while (!instruments_idle(*ui.studio) && std::chrono::steady_clock::now() < give_up) {
            ui.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // One last update, so whatever finished during the final sleep is taken in.
        ui.update();
    }
    return picture;
}

std::expected<std::vector<std::string>, std::string> write_snapshots(const SnapshotOptions& options,
                                                                     std::chrono::steady_clock::time_point start,
                                                                     const OutsideServices& outside) {
    auto gpu = open_snapshot_gpu(options.system_language.value_or("en"));
    if (!gpu) return std::unexpected(gpu.error());
    std::vector<std::string> lines;
    std::optional<std::string> written_failure;
    // The first-frame line is measured before the PNG is written, so writing the file is not
    // counted in it.
    auto picture = render_snapshot(**gpu, options, outside, [&](const Picture& made) {
        std::optional<std::string> first_frame_line;
        if (options.measure) first_frame_line = graphics::measure_line("first frame, offscreen", start);
        if (auto written = png::write_png(options.snapshot, made.width, made.height, made.rgba); !written) {
            written_failure = written.error();
            // Returning false skips the instrument wait; the write failure is kept for after
            // render_snapshot returns.
            return false;
        }
        lines.push_back(fmt::format("wrote {} ({}\u00d7{})", options.snapshot.string(), made.width, made.height));
        if (first_frame_line) lines.push_back(*first_frame_line);
        return true;
    });
    if (!picture) return std::unexpected(picture.error());
    // Checked after the picture, since render_snapshot still succeeds when the callback refuses.
    if (written_failure) return std::unexpected(*written_failure);
    // Measured after the wait, so it counts the time until the instruments were idle or given up
    // on.
    if (options.measure) lines.push_back(graphics::measure_line("idle, the demo and its instruments loaded", start));
    return lines;
}

}  // namespace morvalet::snapshot
