// morvalet-draw-icon: writes the program's icon for the desktop's icon
// theme: the scalable picture and one PNG per size, as
// <folder>/hicolor/<size>x<size>/apps/<application id>.png and
// <folder>/hicolor/scalable/apps/<application id>.svg.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/application.hpp"
#include "platform/png/png_file.hpp"
#include "render/application_icon.hpp"

namespace {

constexpr std::string_view usage = "usage: morvalet-draw-icon <folder>\n";
// One PNG is drawn per entry, square, with that many pixels on a side.
constexpr unsigned sizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

int fail(const std::string& text) {
    std::fprintf(stderr, "morvalet-draw-icon: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace morvalet;
    // With no arguments `first` is empty, which falls to the usage error below.
    const std::string_view first = argc > 1 ? argv[1] : "";
    // Help is checked before the argument count, so `--help` answers even with more words after
    // it.
    if (first == "-h" || first == "--help") {
        std::fputs(usage.data(), stdout);
        return 0;
    }
    // Exactly one folder argument is taken; an empty one, or one that looks like an option, prints
    // usage to stderr and fails.
    if (argc != 2 || first.empty() || first.starts_with("-")) {
        std::fputs(usage.data(), stderr);
        return 1;
    }
    const std::filesystem::path theme = std::filesystem::path(first) / "hicolor";
    const std::string name(paths::application_identifier);
    std::error_code ec;
    for (unsigned size : sizes) {
        const std::string side = std::to_string(size);
        const auto folder = theme / (side + "x" + side) / "apps";
        // The error-code overload reports failure through `ec` instead of throwing; a folder that
        // already exists is not an error.
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail("cannot make " + folder.string() + ": " + ec.message());
        // Each size's pixels come from drawing the icon at that size; the first failing write
        // stops the program with its message.
        if (auto written = png::write_png(folder / (name + ".png"), size, size, render::draw_application_icon(size));
            !written)
            return fail(written.error());
    }
    const auto scalable = theme / "scalable" / "apps";
    std::filesystem::create_directories(scalable, ec);
    if (ec) return fail("cannot make " + scalable.string() + ": " + ec.message());
    const auto svg = scalable / (name + ".svg");
    // The SVG is written whole, given both its final path and its partial path; a failure is
    // described through files::describe.
    if (auto written = files::write_file_whole(svg, files::partial_path(svg), render::application_icon_svg()); !written)
        return fail("cannot write " + svg.string() + ": " + files::describe(written.error()));
    return 0;
}
