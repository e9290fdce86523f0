// The native handles that EGL draws through: the Xlib display and the
// window, on Mesa's software renderer under the tests' X server.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <gtest/gtest.h>

#include "base/loaded_libraries_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_egl_surface_test {

TEST(X11EglSurface, IsMadeFromTheWindowsNativeHandles) {
    // The tests' own X server is used, so the loop below opens its display.
    ASSERT_TRUE(testing::use_private_display()) << "Xvfb cannot be started";
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << describe(loop.error());
    auto window = (*loop)->create_window(WindowAttributes{});
    ASSERT_TRUE(window.has_value()) << describe(window.error());

    // native_display gives the Xlib Display that EGL's X11 platform takes.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, (*window)->native_display(), nullptr);
    ASSERT_NE(display, EGL_NO_DISPLAY);
    EGLint major = 0;
    EGLint minor = 0;
    // An EGL that cannot initialise on X11 skips the test rather than failing it.
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) GTEST_SKIP() << "this EGL cannot draw on X11";
    base::testing::keep_loaded_libraries();
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // One 8-bit RGB window config that draws with OpenGL ES 2 is enough.
    ASSERT_EQ(eglChooseConfig(display, wanted, &config, 1, &count), EGL_TRUE);
    ASSERT_EQ(count, 1);
    // The X11 platform takes a pointer to the window's id.
    auto id = static_cast<unsigned long>((*window)->native_window());
    EGLSurface surface = eglCreatePlatformWindowSurface(display, config, &id, nullptr);
    EXPECT_NE(surface, EGL_NO_SURFACE) << std::hex << eglGetError();
    EGLint width = 0;
    if (surface != EGL_NO_SURFACE) {
        eglQuerySurface(display, surface, EGL_WIDTH, &width);
        eglDestroySurface(display, surface);
    }
    // width stays 0 when no surface was made, so that failure also shows here. 800 is the width a
    // window gets from default attributes.
    EXPECT_EQ(width, 800);
    eglTerminate(display);
}

}  // namespace x11_egl_surface_test
}  // namespace morvalet::window_shell
