#pragma once
// For tests: a window that only notes what it was asked, and the journal
// opened in a temporary folder.
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <vulkan/vulkan_core.h>

#include "application/graphics/graphics_state.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "diagnostics/journal.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::graphics::testing {

struct NotingWindow : window_shell::Window {
    window_shell::PhysicalSize size{320, 200};
    double scale = 1.0;
    std::vector<std::string> calls;

    window_shell::PhysicalSize inner_size() const override { return size; }
    double scale_factor() const override { return scale; }
    std::optional<window_shell::Monitor> current_monitor() const override { return std::nullopt; }
    window_shell::Theme theme() const override { return window_shell::Theme::Unknown; }
    bool is_maximized() const override { return false; }
    void set_visible(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
    void request_redraw() override { calls.push_back("redraw"); }
    void set_cursor(window_shell::CursorShape) override {}
    void drag_window() override {}
    void drag_resize_window(window_shell::ResizeEdge) override {}
    void set_minimized(bool) override {}
    void set_maximized(bool) override {}
    void focus_window() override {}
    void set_ime_allowed(bool) override {}
    void set_ime_cursor_area(double, double, double, double) override { calls.push_back("ime area"); }
    void pre_present_notify() override { calls.push_back("pre-present"); }
    std::vector<const char*> vulkan_instance_extensions() const override { return {}; }
    std::expected<VkSurfaceKHR, std::string> create_vulkan_surface(VkInstance) const override {
        return std::unexpected(std::string("this window has no surface"));
    }
    void* native_display() const override { return nullptr; }
    std::uintptr_t native_window() const override { return 0; }

    bool called(std::string_view call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
};

// A Vulkan instance kept until the program ends, so that the driver is not
// unloaded before the sanitiser looks for leaks: leaks inside an unloaded
// driver can no longer be told apart from the program's own.
inline void keep_vulkan_driver_loaded() {
    static auto* kept = new std::shared_ptr<GpuInstance>(make_gpu_instance(Backends{true, false}));
    (void)kept;
}

// The journal of this test in a folder of its own.
struct JournalFolder {
    base::testing::TemporaryFolder folder;
    JournalFolder() { (void)journal::open(folder.path(), 1 << 20, 2); }
    std::string text() const {
        std::ifstream in(folder.path() / "journal.log", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool holds(std::string_view line) const { return text().find(line) != std::string::npos; }
    std::size_t count(std::string_view line) const {
        std::string all = text();
        std::size_t n = 0;
        for (auto at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++n;
        return n;
    }
};

}  // namespace morvalet::graphics::testing
