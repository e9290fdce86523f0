// Opening the window's graphics in the background, choosing the adapter,
// drawing and presenting frames, and opening again after a lost device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "application/graphics/graphics_for_tests.hpp"
#include "application/graphics/graphics_state.hpp"
#include "application/graphics/start_measurement.hpp"
#include "application/studio/window_pass/studio_ui_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/loaded_libraries_for_tests.hpp"
#include "platform/window/x11_server_for_tests.hpp"
#include "render/gpu/recording_device.hpp"
#include "render/gpu/renderer.hpp"
#include "render/icons.hpp"
#include "render/painter.hpp"
#include "render/testing/image.hpp"

namespace morvalet::graphics {
namespace graphics_state_test {

// Polls until the opening leaves `step`, or the hang deadline passes.
PollOutcome poll_past(GraphicsState& state, window_shell::Window& window, const SurfaceMaker& maker) {
    // The deadline comes from the shared hang helper, so a stuck opening ends the loop instead of
    // blocking the test run.
    auto deadline = base::testing::hang_deadline_from_now();
    PollOutcome outcome;
    // The step at entry is the baseline: advancing one step counts as progress even when the poll
    // itself reports Nothing.
    OpeningStep from = state.step();
    while (Clock::now() < deadline) {
        // Each call uses the same window and maker, so the opening is always offered the same
        // surface source.
        outcome = state.poll(window, maker);
        // Returns on the first poll that either reports something (Installed, Failed and so on) or
        // moves the opening to another step.
        if (outcome.kind != PollOutcome::Kind::Nothing || state.step() != from) return outcome;
        // A short pause between polls gives the background opening time to advance without
        // spinning the test thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    // When the deadline passes, the last polled outcome is returned unchanged; the caller's checks
    // on kind and step then fail.
    return outcome;
}

// A surface that gives what the test says and notes what it was asked.
struct StandInSurface : Surface {
    // The device the fixed texture and view are made on; recorded_graphics passes the same device
    // the renderer draws with.
    std::shared_ptr<Device> device;
    std::vector<SurfaceStatus> statuses;  // given in turn; Optimal once they run out
    // Points at the test's own vector, which must outlive the surface; configure and present
    // append their notes to it.
    std::vector<std::string>* calls = nullptr;
    // Made once in the constructor and handed out by every Optimal or Suboptimal acquire, so each
    // frame draws into the same texture.
    std::shared_ptr<Texture> texture;
    std::shared_ptr<TextureView> view;

    // Builds a 64x32 Bgra8Unorm render attachment, the size and format recorded_graphics
    // configures, so frames fit the texture.
    StandInSurface(std::shared_ptr<Device> device_, std::vector<std::string>* calls_)
        : device(std::move(device_)), calls(calls_) {
        TextureDescriptor d;
        d.label = "surface";
        d.width = 64;
        d.height = 32;
        d.format = TextureFormat::Bgra8Unorm;
        d.usage = usage::render_attachment;
        texture = *device->create_texture(d);
        view = *device->create_view(texture);
    }
    // Offers only Bgra8Unorm, so any format choice over this surface lands on it.
    std::vector<TextureFormat> formats() const override { return {TextureFormat::Bgra8Unorm}; }
    // Notes each reconfiguration with its size, e.g. "configure 64x32", so a test can tell whether
    // an Outdated status led to a new configure.
    GpuResult<void> configure(const SurfaceConfiguration& c) override {
        calls->push_back(fmt::format("configure {}x{}", c.width, c.height));
        return {};
    }
    // Statuses are consumed from the front: {Outdated, Timeout, Optimal, Lost} gives those four on
    // the first four acquires, then Optimal for every later one.
    SurfaceTexture acquire() override {
        SurfaceStatus status = SurfaceStatus::Optimal;
        if (!statuses.empty()) {
            status = statuses.front();
            statuses.erase(statuses.begin());
        }
        // Only the two usable statuses carry the texture and view; every other status returns
        // empty handles, as a real surface gives nothing to draw into.
        if (status == SurfaceStatus::Optimal || status == SurfaceStatus::Suboptimal) return {status, texture, view};
        return {status, {}, {}};
    }
    // Records the present so a test can check that a frame reached the surface, e.g. calls.back()
    // == "present".
    GpuResult<void> present() override {
        calls->push_back("present");
        return {};
    }
};

// Graphics over the recording backend with a stand-in surface.
Graphics recorded_graphics(std::vector<std::string>* calls, std::vector<SurfaceStatus> statuses) {
    auto device = std::make_shared<RecordingDevice>();
    Graphics graphics;
    graphics.adapter.device = device;
    // The surface is set up through its own type before being moved into the Graphics, since
    // statuses is not part of the Surface interface.
    auto surface = std::make_unique<StandInSurface>(device, calls);
    surface->statuses = std::move(statuses);
    graphics.surface = std::move(surface);
    graphics.format = TextureFormat::Bgra8Unorm;
    graphics.configuration = surface_configuration(graphics.format, 64, 32);
    graphics.renderer = std::move(*render::Renderer::create(device, TextureFormat::Bgra8Unorm));
    // A fresh watch with no errors, so the graphics start healthy and a test can report a loss
    // into it.
    graphics.watch = std::make_shared<DeviceWatch>();
    return graphics;
}

struct ScopedEnvironment {
    std::string name;
    // Holds the earlier value; left empty when the variable was unset, so the destructor removes
    // it rather than setting it to an empty string.
    std::optional<std::string> before;
    ScopedEnvironment(std::string name_, const char* value) : name(std::move(name_)) {
        // The old value is copied into a string before setenv, because the pointer getenv returns
        // may not survive a later change to the environment.
        if (const char* old = std::getenv(name.c_str())) before = old;
        ::setenv(name.c_str(), value, 1);
    }
    // Puts the environment back as found, so later tests see the variable as it was before this
    // scope.
    ~ScopedEnvironment() {
        if (before)
            ::setenv(name.c_str(), before->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

// A start screen that paints a fixed scene of everything the renderer
// draws: square and rounded rectangles, clipped ones, glyphs of both faces
// and an icon.
struct PaintedStartScreen : studio::StartScreen {
    void draw(const views::ViewModel&, render::Painter& p, render::Rect rect) override {
        // Dark background over the whole rectangle, square-cornered (radius 0).
        p.fill_rect(rect, {0.08f, 0.08f, 0.1f, 1}, 0);
        // Twelve tiles in two rows of six, 50 apart across and 40 down; e.g. i = 7 gives x = 58, y
        // = 48.
        for (int i = 0; i < 12; ++i) {
            float x = 8 + static_cast<float>(i % 6) * 50, y = 8 + static_cast<float>(i / 6) * 40;
            // The painter's clip is saved so the narrowed clip below holds for this tile only.
            render::Rect saved = p.clip;
            // Every third tile (i = 0, 3, 6, 9) is clipped to a 20.5-wide strip starting 5 in, so
            // its right clip edge falls on a fractional position; intersecting with the saved clip
            // never widens it.
            if (i % 3 == 0) p.clip = render::Rect::intersection({x + 5, y, 20.5f, 30}, saved);
            // Odd tiles get an 8-unit corner radius and even ones none; red rises 0.05 per tile
            // and alpha 0.6 makes each tile blend over the background.
            p.fill_rect({x, y, 42, 30}, {0.2f + 0.05f * static_cast<float>(i), 0.4f, 0.7f, 0.6f}, i % 2 ? 8.0f : 0.0f);
            p.clip = saved;
        }
        // The Ui face at size 15, with digits and mixed case in one line.
        p.draw_text("Tracks 1 2 3 ~ ReadyAV", {10, 96, 300, 24}, render::TextStyle::Ui, {0.95f, 0.95f, 0.95f, 1}, 15);
        // The Mono face at size 13 in a time-code style.
        p.draw_text("00:01:02.345", {10, 126, 300, 20}, render::TextStyle::Mono, {0.3f, 0.8f, 0.4f, 1}, 13);
        p.draw_icon(render::icons::check, {10, 156, 32, 32}, {1, 0.8f, 0.2f, 1});
    }
    // Input is ignored; the screen exists only to be drawn and compared.
    void pointer(const views::ViewModel&, const views::PointerEvent&, render::Rect, views::Actions&) override {}
    void replace_recent(std::vector<studio::RecentProjectRow>) override {}
};

// A window of the tests' X server, hidden until its first frame.
std::shared_ptr<window_shell::Window> hidden_window(window_shell::EventLoop& loop) {
    // 320x200 logical, the same rectangle the studio tests give the interface.
    window_shell::WindowAttributes attributes;
    attributes.logical_width = 320;
    attributes.logical_height = 200;
    // Created hidden, so the window first shows when the graphics draw its first frame.
    attributes.visible = false;
    auto made = loop.create_window(attributes);
    // EXPECT rather than ASSERT because the helper returns a value; callers ASSERT on the null it
    // returns when creation fails.
    EXPECT_TRUE(made) << window_shell::describe(made.error());
    return made ? std::move(*made) : nullptr;
}

// Opens the window's graphics over the backends MORVALET_GRAPHICS_BACKENDS
// names, polling as the window handler does; none, with the test failed,
// when the opening fails.
bool open_graphics(GraphicsState& state, window_shell::Window& window, const char* backends) {
    // The backend choice holds only while the opening starts; it is restored when the helper
    // returns.
    ScopedEnvironment chosen("MORVALET_GRAPHICS_BACKENDS", backends);
    // Replaces whatever the state held with a fresh opening in English.
    state = GraphicsState::start_opening("en");
    // Records the window's making time, from which the state judges whether the window is late to
    // show.
    state.window_made(Clock::now());
    // The first poll is expected to advance the opening a step without installing anything.
    auto first = poll_past(state, window, {});
    EXPECT_EQ(first.kind, PollOutcome::Kind::Nothing) << first.failure;
    auto second = poll_past(state, window, {});
    // The second poll is expected to install the graphics; a failure's text is printed with the
    // expectation.
    EXPECT_EQ(second.kind, PollOutcome::Kind::Installed) << second.failure;
    // Returning whether graphics exist lets the caller ASSERT and stop before dereferencing them.
    return state.graphics() != nullptr;
}

// What the X server shows of the window, as RGBA (the window's visual is
// 24-bit true colour, read as 32-bit BGRX words).
render::testing::Image window_pixels(const window_shell::testing::TestClient& client,
                                     const window_shell::Window& window) {
    // The native handle is the X window id the server knows.
    auto id = static_cast<xcb_window_t>(window.native_window());
    auto size = window.inner_size();
    render::testing::Image image(size.width, size.height);
    // Reads the window's whole inner area as a Z-pixmap with every plane (mask ~0).
    auto* reply = xcb_get_image_reply(client.xcb(),
                                      xcb_get_image(client.xcb(), XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0,
                                                    static_cast<std::uint16_t>(size.width),
                                                    static_cast<std::uint16_t>(size.height), ~0u),
                                      nullptr);
    // With no reply the result is an empty image, which a later size check or comparison rejects.
    if (reply == nullptr) return {};
    const std::uint8_t* bgrx = xcb_get_image_data(reply);
    // Converts only when the server sent at least as many bytes as the image holds; otherwise the
    // image keeps its initial pixels.
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply)) >= image.pixels.size())
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            // Source bytes run B, G, R, X per pixel, so red and blue swap places; e.g. bytes 10,
            // 20, 30, 0 become 30, 20, 10, 255.
            image.pixels[i] = bgrx[i + 2];
            image.pixels[i + 1] = bgrx[i + 1];
            image.pixels[i + 2] = bgrx[i];
            // The fourth source byte is padding, so alpha is set opaque.
            image.pixels[i + 3] = 255;
        }
    // xcb replies are allocated with malloc and freed by the caller.
    std::free(reply);
    return image;
}

// The window's pixels once a frame shows on the server. The first frame
// is drawn before the window is mapped, and the server keeps nothing of an
// unmapped window, so a frame is drawn again once it shows; presenting
// hands the frame over, the server puts it on the window soon after.
render::testing::Image shown_frame(const window_shell::testing::TestClient& client, GraphicsState& state,
                                   studio::StudioUi& ui, window_shell::Window& window) {
    // Mapping is asynchronous; a frame drawn before the window is viewable is lost.
    EXPECT_TRUE(client.wait_until_viewable(static_cast<xcb_window_t>(window.native_window())));
    // Draws again now that the window shows, so the server has content to keep.
    EXPECT_EQ(render_frame(state, ui, window, 0.5, Clock::now()), FrameOutcome::Presented);
    render::testing::Image last = window_pixels(client, window);
    // Reads every 20 ms until the hang deadline.
    for (const auto give_up = base::testing::hang_deadline_from_now(); Clock::now() < give_up;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        render::testing::Image now = window_pixels(client, window);
        // A byte that is neither 0 nor 255 means some colour has arrived; an all-black window (0,
        // 0, 0, 255 per pixel) counts as not yet drawn.
        bool drawn =
            std::any_of(now.pixels.begin(), now.pixels.end(), [](std::uint8_t c) { return c != 0 && c != 255; });
        // Two equal consecutive reads mean the server has finished putting the frame up, so a
        // half-copied frame is not returned.
        if (drawn && now.pixels == last.pixels) return now;
        last = std::move(now);
    }
    ADD_FAILURE() << "no frame showed on the window";
    return last;
}

}  // namespace graphics_state_test

TEST(SurfaceChoice, FormatAndSize) {
    using F = TextureFormat;
    struct Case {
        std::vector<F> offered;
        std::optional<F> chosen;
    };
    // Bgra8Unorm wins over Rgba8Unorm, Rgba8Unorm over R8Unorm, a lone format is taken whatever it
    // is, and an empty list gives no format.
    for (const auto& c : {Case{{F::Rgba8Unorm, F::Bgra8Unorm}, F::Bgra8Unorm}, Case{{F::R8Unorm, F::Rgba8Unorm}, F::Rgba8Unorm},
                          Case{{F::R8Unorm}, F::R8Unorm}, Case{{}, std::nullopt}})
        EXPECT_EQ(choose_surface_format(c.offered), c.chosen);
    // A zero dimension becomes 1 while the other is kept: 0x700 gives 1x700, and 640x0 gives
    // height 1.
    auto zero_wide = surface_configuration(F::Bgra8Unorm, 0, 700);
    EXPECT_EQ(zero_wide.width, 1u);
    EXPECT_EQ(zero_wide.height, 700u);
    EXPECT_EQ(surface_configuration(F::Bgra8Unorm, 640, 0).height, 1u);
    // The configuration asks for at most two frames in flight.
    EXPECT_EQ(zero_wide.maximum_frame_latency, 2u);
}

TEST(AdapterChoice, OnlySoftwareVulkanRunsWithTheFallbackNamedAndAWarning) {
    testing::keep_vulkan_driver_loaded();
    testing::JournalFolder journal;
    GpuInstance instance = *make_gpu_instance(Backends{true, false});
    // The test needs a working Vulkan instance; its failure text explains a skip-worthy setup
    // problem.
    ASSERT_TRUE(instance.vulkan) << instance.vulkan_failure;
    auto opened = open_device(instance, nullptr, "en");
    ASSERT_TRUE(opened) << opened.error();
    // With only a software adapter available, the opened device is marked software and its
    // description ends with the fallback wording.
    EXPECT_TRUE(opened->software);
    EXPECT_TRUE(opened->description.ends_with("(Vulkan, Cpu, the software fallback)")) << opened->description;
    // The description is journalled as info, followed by a separate warning that drawing is in
    // software.
    EXPECT_TRUE(journal.holds(" I graphics: " + opened->description + "\n")) << journal.text();
    EXPECT_TRUE(journal.holds(" W graphics: no hardware adapter could be opened; drawing in software\n"));
}

TEST(AdapterChoice, NoAdapterGivesTheTranslatedTextWithBothReasons) {
    testing::JournalFolder journal;
    // A hand-built instance with no Vulkan instance, only the failure text, so no adapter can be
    // opened.
    GpuInstance instance;
    instance.backends = {true, false};
    instance.vulkan_failure = "no Vulkan driver is installed";
    const std::string reason = "no graphics adapter: Vulkan: no Vulkan driver is installed";
    // The expected text holds the same reason twice, joined by "; ".
    const std::string reasons = reason + "; " + reason;
    // An empty language gives the English text, with the joined reasons in parentheses at its end.
    auto english = open_device(instance, nullptr, "");
    ASSERT_FALSE(english);
    EXPECT_EQ(english.error(),
              "Morvalet could not find a graphics adapter to draw with. The graphics driver may be missing or too "
              "old: install the latest one for your computer's graphics, then start Morvalet again. (" +
                  reasons + ")");
    // The journal keeps only the reasons as an error line, without the user-facing sentence.
    EXPECT_TRUE(journal.holds(" E graphics: " + reasons + "\n")) << journal.text();
    auto german = open_device(instance, nullptr, "de");
    ASSERT_FALSE(german);
    // "de" gives the German text for the same failure.
    EXPECT_TRUE(german.error().starts_with("Morvalet hat keinen Grafikadapter")) << german.error();
}

TEST(AdapterChoice, AnEmptyDriverListLeavesNoVulkanInstance) {
    // Pointing the driver list at a missing file leaves the Vulkan loader with no driver.
    graphics_state_test::ScopedEnvironment icd("VK_ICD_FILENAMES", "/nonexistent/no_icd.json");
    auto instance = make_gpu_instance(Backends{true, false});
    // The instance is still returned; only its Vulkan part is absent, with a non-empty failure
    // explaining why.
    EXPECT_FALSE(instance->vulkan);
    EXPECT_FALSE(instance->vulkan_failure.empty());
    graphics_state_test::ScopedEnvironment backends("MORVALET_GRAPHICS_BACKENDS", "gl");
    // "gl" in the variable allows OpenGL ES alone.
    auto chosen = backends_from_environment();
    EXPECT_FALSE(chosen.vulkan);
    EXPECT_TRUE(chosen.gl);
}

TEST(GraphicsOpening, OpensOnAWindowAndPresentsTheFirstFrameWhichShowsIt) {
    testing::keep_vulkan_driver_loaded();
    using graphics_state_test::poll_past;
    testing::JournalFolder journal;
    ASSERT_TRUE(window_shell::testing::use_private_display()) << "Xvfb cannot be started";
    auto loop = window_shell::EventLoop::create();
    ASSERT_TRUE(loop) << window_shell::describe(loop.error());
    window_shell::WindowAttributes attributes;
    attributes.logical_width = 320;
    attributes.logical_height = 200;
    attributes.visible = false;
    auto made = (*loop)->create_window(attributes);
    ASSERT_TRUE(made) << window_shell::describe(made.error());
    window_shell::Window& window = **made;

    // Taken before the opening starts, so the measured start time covers opening plus first frame.
    auto start = Clock::now();
    GraphicsState state = GraphicsState::start_opening("en");
    EXPECT_TRUE(state.opening_under_way());
    state.window_made(Clock::now());
    auto first = poll_past(state, window, {});
    ASSERT_EQ(first.kind, PollOutcome::Kind::Nothing) << first.failure;
    // After the first poll the opening has moved on to opening the device.
    ASSERT_EQ(state.step(), OpeningStep::OpeningDevice);
    auto second = poll_past(state, window, {});
    ASSERT_EQ(second.kind, PollOutcome::Kind::Installed) << second.failure;
    EXPECT_FALSE(state.opening_under_way());
    ASSERT_NE(state.graphics(), nullptr);
    // The swap chain width follows the window's inner width.
    EXPECT_EQ(state.graphics()->configuration.width, window.inner_size().width);
    EXPECT_EQ(state.graphics()->format, TextureFormat::Bgra8Unorm);
    // Each start phase is journalled as an info line with its own mark.
    for (std::string_view mark : {"instance made: ", "device opened: ", "drawing pipeline made: "})
        EXPECT_TRUE(journal.holds(std::string(" I start: ") + std::string(mark))) << mark;

    studio::testing::InterfaceFixture interface;
    // The hidden window stays unshown until a frame is presented.
    EXPECT_FALSE(state.window_shown());
    StartMeasurement measurement;
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0.5, start, &measurement), FrameOutcome::Presented);
    EXPECT_TRUE(state.window_shown());
    // The measurement's flag is set by the first presented frame.
    EXPECT_TRUE(measurement.first_frame_flag->load());
    EXPECT_TRUE(journal.holds(" I start: first frame drawn: "));
    EXPECT_TRUE(journal.holds(" I start: from the start to the first frame: "));
    // A resize makes the swap chain again and frames go on.
    state.resized(200, 0);
    EXPECT_EQ(state.graphics()->configuration.height, 1u);
    auto again = render_frame(state, *interface.ui, window, 0.6, start, &measurement);
    // After a resize the next frame may present at once or first report that it reconfigured.
    EXPECT_TRUE(again == FrameOutcome::Presented || again == FrameOutcome::Reconfigured);
    // No error line may appear across opening, drawing and resizing.
    EXPECT_FALSE(journal.holds(" E graphics: ")) << journal.text();
}

TEST(GraphicsOpening, OpenGlEsDrawsTheStudiosFirstFrameAsVulkanDoes) {
    using namespace graphics_state_test;
    testing::keep_vulkan_driver_loaded();
    testing::JournalFolder journal;
    auto loop = window_shell::testing::open_private_loop();
    ASSERT_TRUE(loop);
    window_shell::testing::TestClient client;
    ASSERT_TRUE(client.ok());
    studio::testing::InterfaceFixture interface;
    // The interface draws into the same 320x200 rectangle as the windows.
    interface.ui->window = {0, 0, 320, 200};
    // The fixed scene replaces the usual start screen so both backends draw the same, richer
    // content.
    interface.ui->start_screen = std::make_unique<PaintedStartScreen>();
    auto start = Clock::now();

    auto vulkan_window = hidden_window(*loop);
    ASSERT_TRUE(vulkan_window);
    GraphicsState vulkan;
    // Vulkan is opened first and its shown frame kept as the reference.
    ASSERT_TRUE(open_graphics(vulkan, *vulkan_window, "vulkan"));
    EXPECT_EQ(vulkan.graphics()->adapter.backend, Backend::Vulkan);
    ASSERT_EQ(render_frame(vulkan, *interface.ui, *vulkan_window, 0.5, start), FrameOutcome::Presented);
    auto vulkan_frame = shown_frame(client, vulkan, *interface.ui, *vulkan_window);

    auto gl_window = hidden_window(*loop);
    ASSERT_TRUE(gl_window);
    GraphicsState gl;
    ASSERT_TRUE(open_graphics(gl, *gl_window, "gl"));
    base::testing::keep_loaded_libraries();
    const OpenedDevice& adapter = gl.graphics()->adapter;
    EXPECT_EQ(adapter.backend, Backend::Gl);
    // The OpenGL ES surface settles on Rgba8Unorm rather than Bgra8Unorm.
    EXPECT_EQ(gl.graphics()->format, TextureFormat::Rgba8Unorm);
    // Under OpenGL ES the adapter is the software fallback too, and its description is journalled
    // like Vulkan's.
    EXPECT_TRUE(adapter.description.ends_with("(Gl, Cpu, the software fallback)")) << adapter.description;
    EXPECT_TRUE(journal.holds(" I graphics: " + adapter.description + "\n")) << journal.text();
    EXPECT_FALSE(gl.window_shown());
    // Presenting the first OpenGL ES frame is what shows its window.
    ASSERT_EQ(render_frame(gl, *interface.ui, *gl_window, 0.5, start), FrameOutcome::Presented);
    EXPECT_TRUE(gl.window_shown());
    auto gl_frame = shown_frame(client, gl, *interface.ui, *gl_window);

    // Both windows have the same size, so their pixels can be compared one for one.
    ASSERT_EQ(gl_frame.width, vulkan_frame.width);
    // The two backends may differ by at most 2 in any channel of any pixel.
    EXPECT_LE(render::testing::largest_difference(gl_frame, vulkan_frame), 2);
    // The frame is the studio's, not an evenly filled window.
    EXPECT_TRUE(std::any_of(gl_frame.pixels.begin(), gl_frame.pixels.end(),
                            [&](std::uint8_t c) { return c != gl_frame.pixels[0]; }));
    // A resize draws at the new size.
    gl.resized(200, 100);
    // After the resize the next frame still presents.
    EXPECT_EQ(render_frame(gl, *interface.ui, *gl_window, 0.6, start), FrameOutcome::Presented);
    EXPECT_FALSE(journal.holds(" E graphics: ")) << journal.text();
}

TEST(FrameRecovery, ALostOpenGlEsDeviceIsOpenedAgainAndDrawingGoesOn) {
    using namespace graphics_state_test;
    testing::JournalFolder journal;
    auto loop = window_shell::testing::open_private_loop();
    ASSERT_TRUE(loop);
    auto window = hidden_window(*loop);
    ASSERT_TRUE(window);
    studio::testing::InterfaceFixture interface;
    GraphicsState state;
    ASSERT_TRUE(open_graphics(state, *window, "gl"));
    base::testing::keep_loaded_libraries();
    // One frame is presented before the loss, so the window is already shown when the device goes.
    ASSERT_EQ(render_frame(state, *interface.ui, *window, 0, Clock::now()), FrameOutcome::Presented);

    {
        // Chosen before the loss: the opening may read it as soon as the
        // frame starts making the graphics again.
        ScopedEnvironment chosen("MORVALET_GRAPHICS_BACKENDS", "gl");
        // A reported loss marks the device lost; the next frame acts on it.
        state.graphics()->watch->report({GpuError::Kind::DeviceLost, "the GPU was reset"});
        // The frame drops the graphics and starts opening them again instead of drawing.
        EXPECT_EQ(render_frame(state, *interface.ui, *window, 0, Clock::now()), FrameOutcome::Rebuilding);
        EXPECT_TRUE(journal.holds(" W graphics: making the graphics again\n"));
        // A rebuild does not hide a window that was already shown.
        EXPECT_TRUE(state.window_shown());
        // The reopening goes through the same two polls as the first opening: one step, then
        // installation.
        ASSERT_EQ(poll_past(state, *window, {}).kind, PollOutcome::Kind::Nothing);
        auto installed = poll_past(state, *window, {});
        ASSERT_EQ(installed.kind, PollOutcome::Kind::Installed) << installed.failure;
    }
    ASSERT_NE(state.graphics(), nullptr);
    EXPECT_EQ(state.graphics()->adapter.backend, Backend::Gl);
    // The adapter description is journalled once per opening, so twice in all.
    EXPECT_EQ(journal.count(" I graphics: " + state.graphics()->adapter.description + "\n"), 2u);
    // Drawing goes on with the new graphics.
    EXPECT_EQ(render_frame(state, *interface.ui, *window, 0.1, Clock::now()), FrameOutcome::Presented);
}

TEST(GraphicsOpening, FailuresAreKeptAsTheStartUpFailure) {
    testing::NotingWindow window;
    {
        graphics_state_test::ScopedEnvironment backends("MORVALET_GRAPHICS_BACKENDS", "gl");
        // No language and no window_made call: only the opening's failure path is exercised.
        GraphicsState state = GraphicsState::start_opening();
        auto outcome = graphics_state_test::poll_past(state, window, {});
        // The failure joins both reasons: Vulkan not allowed, and no display for OpenGL ES.
        EXPECT_EQ(outcome.kind, PollOutcome::Kind::Failed);
        EXPECT_EQ(outcome.failure,
                  "no surface: Vulkan is not among the backends allowed; the window has no display for OpenGL ES");
        // The failure is kept on the state after the poll and the opening is no longer under way.
        EXPECT_EQ(state.failure(), outcome.failure);
        EXPECT_FALSE(state.opening_under_way());
    }
    graphics_state_test::ScopedEnvironment backends("MORVALET_GRAPHICS_BACKENDS", "vulkan");
    GraphicsState state = GraphicsState::start_opening();
    auto refused = graphics_state_test::poll_past(state, window, {});  // the window's own maker refuses
    EXPECT_EQ(refused.kind, PollOutcome::Kind::Failed);
    // With Vulkan allowed, the surface maker's refusal becomes the failure text.
    EXPECT_EQ(refused.failure, "no surface: this window has no surface");
}

TEST(GraphicsOpening, TheWindowShowsItselfTenSecondsAfterItsMakingWithoutAFrame) {
    testing::JournalFolder journal;
    testing::NotingWindow window;
    GraphicsState state;
    auto made = Clock::now();
    state.window_made(made);
    // 9999 ms after its making the window is still not late.
    state.show_window_if_late(window, made + std::chrono::milliseconds(9999));
    EXPECT_FALSE(state.window_shown());
    // At exactly 10 s the state shows the window itself.
    state.show_window_if_late(window, made + std::chrono::seconds(10));
    EXPECT_TRUE(state.window_shown());
    // Showing is the only call made on the window, and it happens once.
    EXPECT_EQ(window.calls, std::vector<std::string>{"show"});
    EXPECT_TRUE(journal.holds(" W start: the window is shown before its first frame\n"));
}

TEST(FrameRecovery, OutdatedSurfaceIsConfiguredAgainAndLostOneOpensTheGraphicsAgain) {
    using graphics_state_test::recorded_graphics;
    testing::JournalFolder journal;
    testing::NotingWindow window;
    studio::testing::InterfaceFixture interface;
    std::vector<std::string> calls;
    GraphicsState state;
    // Statuses for four frames in turn: Outdated, Timeout, Optimal, then Lost.
    state.install(recorded_graphics(&calls, {SurfaceStatus::Outdated, SurfaceStatus::Timeout, SurfaceStatus::Optimal,
                                             SurfaceStatus::Lost}));
    // Outdated: the surface is configured again at 64x32 and a redraw is asked for, instead of
    // drawing.
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0, Clock::now()), FrameOutcome::Reconfigured);
    EXPECT_EQ(calls, std::vector<std::string>{"configure 64x32"});
    EXPECT_TRUE(window.called("redraw"));
    // Timeout: the frame is skipped and the window stays hidden.
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0, Clock::now()), FrameOutcome::Skipped);
    EXPECT_FALSE(state.window_shown());
    // Optimal: the frame is drawn and presented, which shows the window.
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0, Clock::now()), FrameOutcome::Presented);
    EXPECT_EQ(calls.back(), "present");
    EXPECT_TRUE(state.window_shown());
    auto* recording = static_cast<RecordingDevice*>(state.graphics()->adapter.device.get());
    // Exactly one frame reached the recording device, the presented one, in a pass labelled
    // "frame" with six vertices.
    ASSERT_EQ(recording->frames.size(), 1u);
    EXPECT_EQ(recording->frames[0].pass_label, "frame");
    EXPECT_EQ(recording->frames[0].vertex_count, 6u);

    // Lost: the graphics are dropped and opening starts again from its first step, with a warning
    // journalled.
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0, Clock::now()), FrameOutcome::Rebuilding);
    EXPECT_EQ(state.graphics(), nullptr);
    EXPECT_TRUE(state.opening_under_way());
    EXPECT_EQ(state.step(), OpeningStep::WaitingForInstance);
    EXPECT_TRUE(state.window_shown());
    EXPECT_TRUE(journal.holds(" W graphics: making the graphics again\n"));
    // While the reopening is under way, frames are skipped.
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0, Clock::now()), FrameOutcome::Skipped);
}

TEST(FrameRecovery, ALostDeviceReportedByTheGpuRebuildsAtTheNextFrame) {
    testing::JournalFolder journal;
    testing::NotingWindow window;
    studio::testing::InterfaceFixture interface;
    std::vector<std::string> calls;
    GraphicsState state;
    state.install(graphics_state_test::recorded_graphics(&calls, {}));
    state.graphics()->watch->report({GpuError::Kind::DeviceLost, "the driver reset"});
    // Reporting a loss journals it as an error at once, before any frame runs.
    EXPECT_TRUE(journal.holds(" E graphics: the graphics device was lost (Unknown): the driver reset\n"));
    EXPECT_EQ(render_frame(state, *interface.ui, window, 0, Clock::now()), FrameOutcome::Rebuilding);
    // The frame rebuilds without configuring or presenting the surface.
    EXPECT_TRUE(calls.empty());
}

TEST(DeviceWatch, JournalsTheFirstTwentyErrorsOnly) {
    testing::JournalFolder journal;
    DeviceWatch watch;
    // Twenty-five equal errors, of which only the first twenty are journalled.
    for (int i = 0; i < 25; ++i) watch.report({GpuError::Kind::Failed, "a bad binding"});
    // Reported after the limit is reached, so it is not journalled either, even with a different
    // kind.
    watch.report({GpuError::Kind::OutOfMemory, "no room"});
    EXPECT_EQ(journal.count("a bad binding"), 20u);
    EXPECT_FALSE(journal.holds("Out of Memory"));
    // Neither failed calls nor running out of memory mark the device lost.
    EXPECT_FALSE(watch.lost());
    DeviceWatch fresh;
    fresh.report({GpuError::Kind::OutOfMemory, "no room"});
    // A fresh watch has its own count, so the same out-of-memory report is journalled there.
    EXPECT_TRUE(journal.holds(" E graphics: Out of Memory\n"));
}

}  // namespace morvalet::graphics
