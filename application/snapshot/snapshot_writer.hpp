#pragma once
// Snapshot mode: the studio drawn offscreen over the demo song in one
// scene, read back from the GPU and written as an 8-bit RGBA PNG file,
// with the lines the program prints.
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvalet::graphics {
class Device;
}

namespace morvalet::render {
struct Painter;
}

namespace morvalet::studio {
class StudioUi;
class AccountServices;
class AnnouncementServices;
class PresenceServices;
}  // namespace morvalet::studio

namespace morvalet::snapshot {

// The services of the parts above the snapshot writer that the studio
// needs besides its home, views and window (the program's null forms where
// those parts are not built); all must be given.
struct OutsideServices {
    studio::AccountServices* account = nullptr;
    studio::AnnouncementServices* announcements = nullptr;
    studio::PresenceServices* presence = nullptr;
};

struct SnapshotOptions {
    std::filesystem::path snapshot;  // the PNG file to write
    float width = 1600;              // logical px before the interface scale
    float height = 1000;
    float scale = 2.0f;              // device px per logical px
    float interface_scale = 1.0f;
    std::string scene = "studio";
    std::string theme = "morvalet";
    bool light = false;  // --appearance light; dark otherwise
    std::optional<std::filesystem::path> instruments;
    bool measure = false;
    std::optional<std::string> system_language;
};

// The GPU a snapshot draws with: a device opened without a window and the
// renderer for 8-bit RGBA targets.
struct SnapshotGpu;
struct SnapshotGpuDeleter {
    void operator()(SnapshotGpu* gpu) const;
};
using SnapshotGpuHandle = std::unique_ptr<SnapshotGpu, SnapshotGpuDeleter>;
std::expected<SnapshotGpuHandle, std::string> open_snapshot_gpu(const std::string& language);

// The snapshot studio over the demo song in its scene, before any frame is
// drawn: what a snapshot draws, for a painter of the caller's.
class SceneStudio {
public:
    static std::expected<std::unique_ptr<SceneStudio>, std::string> make(const SnapshotOptions& options,
                                                                         const OutsideServices& outside);
    ~SceneStudio();
    SceneStudio(const SceneStudio&) = delete;
    SceneStudio& operator=(const SceneStudio&) = delete;

    // One pass of the window: the studio brought up to date, the frame
    // drawn into `painter`, the views' actions performed.
    void draw(render::Painter& painter);
    // The input the scene gives between its first and second frame.
    void give_scene_input();
    studio::StudioUi& ui();

    struct Held;

private:
    explicit SceneStudio(std::unique_ptr<Held> held);
    std::unique_ptr<Held> held_;
};

// The second frame of the scene as RGBA rows, top to bottom.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};
// The snapshot studio made, put into the scene and drawn twice; with
// `measure`, waits (60 s at most) for the demo's instruments afterwards.
// `after_picture` runs between the read-back and the wait; false from it
// skips the wait.
std::expected<Picture, std::string> render_snapshot(SnapshotGpu& gpu, const SnapshotOptions& options,
                                                    const OutsideServices& outside,
                                                    const std::function<bool(const Picture&)>& after_picture = {});

// "wrote <path> (<w>×<h>)", then with `measure` the offscreen first-frame
// and idle lines; or the one-line text of the failure.
std::expected<std::vector<std::string>, std::string> write_snapshots(const SnapshotOptions& options,
                                                                     std::chrono::steady_clock::time_point start,
                                                                     const OutsideServices& outside);

// `logical` × `scale` rounded half away from zero, held to 0 … 2^32 − 1.
std::uint32_t texture_side(float logical, float scale);

// Refuses, with its one line, a picture wider or higher than the device's
// largest texture.
std::expected<void, std::string> check_texture_size(const graphics::Device& device, std::uint32_t width,
                                                    std::uint32_t height);

}  // namespace morvalet::snapshot
