/*
 * Keeps the home lists in step with the studio: the settings and the recent list are written
 * through the studio, the start screen's rows are built from the recent list, and the licence
 * notices are written to a file for the person to open. The rows compare each project's folder
 * with the projects folder and check on disk that each is still a project.
 */
#include "application/home/home_lists.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "application/studio/record/age_text.hpp"
#include "application/studio/record/studio.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_listing.hpp"
#include "document/home/recent_projects.hpp"
#include "document/whole_file.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::application {

void save_settings(studio::Studio& studio) {
    // Without home folders there is no settings file to write.
    if (!studio.home) return;
    studio.save_settings();
}

void remember_recent_project(studio::Studio& studio) {
    // Nothing to remember without an open project saved in a folder.
    if (!studio.project.open || !studio.project.open->save_folder()) return;
    const model::ProjectRecord* song = studio.song();
    document::note_recent_project(studio.recent_projects, *studio.project.open->save_folder(),
                                  song ? song->name : std::string(), studio.clocks.wall_milliseconds());
    studio.save_recent_projects();
}

std::vector<studio::RecentProjectRow> project_rows(const studio::Studio& studio,
                                                   const std::optional<std::filesystem::path>& person_home) {
    // Without home folders the projects folder is taken inside the scratch folder, so rows compare
    // against that.
    const std::filesystem::path projects = studio.home ? studio.home->projects : studio.scratch_folder / "projects";
    const studio::WallTime now = studio.clocks.wall();
    std::vector<studio::RecentProjectRow> rows;
    rows.reserve(studio.recent_projects.size());
    for (const studio::RecentProject& entry : studio.recent_projects) {
        studio::RecentProjectRow row;
        row.name = entry.name;
        row.path = entry.folder.string();
        const std::filesystem::path parent = entry.folder.parent_path();
        // A project right in the projects folder leaves location empty; the others show their
        // parent folder, with person_home written "~", so person/Music/b reads "~/Music".
        if (!paths::same_path(parent.native(), projects.native()))
            row.location = document::display_path(parent, person_home);
        // opened holds the wall milliseconds stamped by remember_recent_project, turned into a
        // WallTime to compare with now.
        const studio::WallTime then{std::chrono::milliseconds(static_cast<std::int64_t>(entry.opened))};
        row.age = age_text(studio.localizer, then, now);
        // Checked on disk for each row, so a moved or deleted folder is marked missing but stays
        // in the list.
        row.missing = !document::folder_holds_project(entry.folder);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::filesystem::path licences_path(const studio::Studio& studio) {
    if (studio.home) return studio.home->settings / "licences.txt";
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    // Falls back to /tmp when the system names no temporary folder.
    if (error) temporary = "/tmp";
    return temporary / "morvalet-licences.txt";
}

std::expected<std::filesystem::path, std::string> write_licences_file(const studio::Studio& studio) {
    const std::filesystem::path path = licences_path(studio);
    // Written through write_file_atomically; an IO error becomes the system's text for the caller.
    if (auto written = document::write_file_atomically(path, licences_text()); !written)
        return std::unexpected(document::describe_io_error(written.error()));
    return path;
}

std::string_view licences_text() {
    return R"(Open source licences

Morvalet is built with the following open-source software. Each is used
under its own licence, named here; the full texts come with each package
and at the addresses given.

{fmt} (MIT License) https://github.com/fmtlib/fmt
ICU, International Components for Unicode (Unicode License) https://icu.unicode.org
zstd (BSD License) https://github.com/facebook/zstd
zlib (zlib License) https://zlib.net
pugixml (MIT License) https://pugixml.org
FFTW 3 (GNU General Public License 2 or later) https://fftw.org
alsa-lib (GNU Lesser General Public License 2.1) https://www.alsa-project.org
FFmpeg libraries (GNU Lesser General Public License 2.1 or later) https://ffmpeg.org
libopus and libogg (BSD License) https://opus-codec.org
HarfBuzz (MIT License) https://harfbuzz.github.io
FreeType (FreeType License) https://freetype.org
Fontconfig (MIT License) https://www.freedesktop.org/wiki/Software/fontconfig
libcurl (curl License) https://curl.se
liburing (MIT License or GNU Lesser General Public License 2.1) https://github.com/axboe/liburing
OpenSSL (Apache License 2.0) https://www.openssl.org
libpng (PNG Reference Library License) http://www.libpng.org
libX11 (MIT License) https://www.x.org
libxcb, xcb-util and libxkbcommon (MIT License) https://xcb.freedesktop.org
sdbus-c++ (GNU Lesser General Public License 2.1) https://github.com/Kistler-Group/sdbus-cpp
libsystemd (GNU Lesser General Public License 2.1 or later) https://systemd.io
Vulkan loader (Apache License 2.0) https://github.com/KhronosGroup/Vulkan-Loader
libglvnd, EGL and OpenGL ES (MIT-style licences) https://gitlab.freedesktop.org/glvnd/libglvnd
Inter and JetBrains Mono fonts (SIL Open Font License 1.1)
)";
}

}  // namespace morvalet::application
