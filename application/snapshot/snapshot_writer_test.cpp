// Snapshots drawn on software Vulkan and written as PNG files, judged by
// python3's own reading of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "application/snapshot/snapshot_writer.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"

namespace morvalet::snapshot {
namespace snapshot_writer_test {

// What python3 reads in the PNG file: "<width> <height> <bit depth>
// <colour type> <distinct colours> <rgba of the pixel at x, y>", after
// checking every chunk's CRC and undoing the row filters.
std::string png_facts(const std::filesystem::path& path, int x, int y) {
    // The script walks the chunks from byte 8 on, each being a 4-byte length n, a 4-byte type, n
    // bytes of body and a 4-byte CRC (12 + n bytes in all). It joins every IDAT body and inflates
    // the result. It assumes four bytes per pixel, so a 400-pixel row is 1600 bytes behind one
    // filter byte, 1601 in all. Any failed assert prints nothing to standard output.
    const std::string script = R"PY(
import sys, struct, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, ihdr = 8, b'', None
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    assert zlib.crc32(kind + body) == struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])[0]
    if kind == b'IHDR': ihdr = struct.unpack('>IIBBBBB', body)
    if kind == b'IDAT': idat += body
    pos += 12 + n
w, h, depth, colour = ihdr[0], ihdr[1], ihdr[2], ihdr[3]
raw = zlib.decompress(idat)
stride = w * 4
rows, prev = [], bytearray(stride)
for r in range(h):
    f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
colours = set()
for line in rows:
    for i in range(0, stride, 4): colours.add(bytes(line[i:i + 4]))
x, y = int(sys.argv[2]), int(sys.argv[3])
print(w, h, depth, colour, len(colours), ','.join(str(v) for v in rows[y][x * 4:x * 4 + 4]))
)PY";
    // The script is written beside the PNG file, so every call in the same folder rewrites the one
    // read_png.py there.
    const std::filesystem::path script_file = path.parent_path() / "read_png.py";
    std::FILE* out = std::fopen(script_file.c_str(), "w");
    std::fputs(script.c_str(), out);
    std::fclose(out);
    // Both paths go inside single quotes so that a folder path with spaces stays one shell
    // argument. x and y become argv[2] and argv[3], the pixel whose RGBA ends the printed line.
    const std::string command =
        "python3 '" + script_file.string() + "' '" + path.string() + "' " + std::to_string(x) + " " + std::to_string(y);
    // pclose as the deleter waits for python to finish when the pipe leaves scope. Only standard
    // output is read: on a failed assertion the returned text is empty, and the caller's sscanf
    // then matches fewer than nine fields.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    // Drops the newline that print adds, so the caller gets the facts alone.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The account, announcement and presence services of the studio tests.
struct Outside {
    studio::testing::FakeAccount account;
    studio::testing::FakeAnnouncements announcements;
    studio::testing::FakePresence presence;
    Outside() {
        // One ServiceLog is shared by the three fakes, so their calls land in a single log.
        auto log = std::make_shared<studio::testing::ServiceLog>();
        account.log = announcements.log = presence.log = log;
    }
    // The services point at this object's members, so the Outside must outlive every use of what
    // this returns.
    OutsideServices services() { return {&account, &announcements, &presence}; }
};

// One GPU for the tests of this program, kept until it ends.
SnapshotGpu& shared_gpu() {
    // Never dropped, so that the driver is never unloaded before the
    // sanitiser looks for leaks.
    static auto* gpu = new std::expected<SnapshotGpuHandle, std::string>(open_snapshot_gpu("en"));
    // No snapshot test can draw without a device, so the opening error is reported and the whole
    // test program stops rather than failing test after test.
    if (!*gpu) {
        ADD_FAILURE() << gpu->error();
        std::abort();
    }
    // Unwraps the heap pointer, then the expected, then the handle, to reach the device itself.
    return ***gpu;
}

// 400×300 logical pixels at scale 1 gives a texture of 400×300. Tests change the size, scale,
// theme and output path as they need.
SnapshotOptions small(std::string scene) {
    SnapshotOptions options;
    options.width = 400;
    options.height = 300;
    options.scale = 1;
    options.scene = std::move(scene);
    return options;
}

}  // namespace snapshot_writer_test

TEST(SnapshotWriter, TextureSidesRoundHalvesAwayAndSaturate) {
    struct Case {
        float logical;
        float scale;
        std::uint32_t side;
    };
    // Traced: 1600×2 is 3200. 1066.6667×3 is just above 3200 and rounds to 3200. 0.25×2 is 0.5,
    // which rounds away from zero to 1. A negative side becomes 0. 3e9×4 passes the 32-bit range
    // and saturates at 4294967295. NaN gives 0.
    for (auto c : {Case{1600, 2, 3200}, Case{1066.6667f, 3, 3200}, Case{0.25f, 2, 1}, Case{-5, 2, 0},
                   Case{3e9f, 4, 4'294'967'295u}, Case{std::nanf(""), 1, 0}})
        EXPECT_EQ(texture_side(c.logical, c.scale), c.side) << c.logical << " × " << c.scale;
}

TEST(SnapshotWriter, WritesTheStudioAsAnRgbaPngOfTheTextureSize) {
    // The program's own device keeps the driver loaded: one unloaded at
    // exit leaves leaks the sanitiser can no longer name.
    (void)snapshot_writer_test::shared_gpu();
    base::testing::TemporaryFolder folder;
    SnapshotOptions options = snapshot_writer_test::small("studio");
    options.interface_scale = 1.25f;
    options.snapshot = folder / "studio.png";
    snapshot_writer_test::Outside outside;
    // The result is either the report lines or a single error text. A plain snapshot reports one
    // line.
    auto lines = write_snapshots(options, std::chrono::steady_clock::now(), outside.services());
    ASSERT_TRUE(lines) << lines.error();
    ASSERT_EQ(lines->size(), 1u);
    // With interface_scale 1.25 the reported size is still 400×300, the width and height times
    // scale, so the interface scale does not change the picture's size.
    EXPECT_EQ((*lines)[0], "wrote " + options.snapshot.string() + " (400\u00d7300)");
    std::string facts = snapshot_writer_test::png_facts(options.snapshot, 200, 150);
    unsigned w = 0, h = 0, depth = 0, colour = 0, colours = 0, r = 0, g = 0, b = 0, a = 0;
    // All nine fields must match. When python printed nothing or something else, the count falls
    // short and the raw facts are shown.
    ASSERT_EQ(std::sscanf(facts.c_str(), "%u %u %u %u %u %u,%u,%u,%u", &w, &h, &depth, &colour, &colours, &r, &g, &b,
                          &a),
              9)
        << facts;
    EXPECT_EQ(w, 400u);
    EXPECT_EQ(h, 300u);
    EXPECT_EQ(depth, 8u);
    // Colour type 6 is PNG's RGBA with alpha, at 8 bits per channel.
    EXPECT_EQ(colour, 6u);
    // The centre pixel at 200, 150 is fully opaque.
    EXPECT_EQ(a, 255u);
    // Bars, panes and their texts: far more than a few flat colours.
    EXPECT_GT(colours, 30u) << facts;
}

TEST(SnapshotWriter, AMeasuredSnapshotAddsItsFirstFrameAndIdleLines) {
    (void)snapshot_writer_test::shared_gpu();
    base::testing::TemporaryFolder folder;
    SnapshotOptions options = snapshot_writer_test::small("studio");
    options.light = true;
    options.measure = true;
    options.snapshot = folder / "measured.png";
    snapshot_writer_test::Outside outside;
    auto lines = write_snapshots(options, std::chrono::steady_clock::now(), outside.services());
    ASSERT_TRUE(lines) << lines.error();
    // Measuring adds two lines after the "wrote" line: the first offscreen frame, then the idle
    // state with its time and resident memory.
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_TRUE((*lines)[0].starts_with("wrote ")) << (*lines)[0];
    EXPECT_TRUE((*lines)[1].starts_with("first frame, offscreen: ")) << (*lines)[1];
    EXPECT_TRUE((*lines)[2].starts_with("idle, the demo and its instruments loaded: ")) << (*lines)[2];
    EXPECT_NE((*lines)[2].find(" ms after start, resident memory "), std::string::npos) << (*lines)[2];
}

TEST(SnapshotWriter, RefusedThemesScenesAndPathsSayWhy) {
    base::testing::TemporaryFolder folder;
    auto& gpu = snapshot_writer_test::shared_gpu();
    snapshot_writer_test::Outside outside;
    SnapshotOptions themed = snapshot_writer_test::small("studio");
    themed.theme = "my-own";
    // render_snapshot only draws, so a refused theme comes back as an error with no file involved.
    auto theme = render_snapshot(gpu, themed, outside.services());
    ASSERT_FALSE(theme);
    EXPECT_EQ(theme.error(), "no theme `my-own`; the built-in ones are morvalet, catppuccin, solarized, gruvbox");

    // A name starting with "account-" is looked up among the sign-in scenes only, and the error
    // says so.
    auto sign_in = render_snapshot(gpu, snapshot_writer_test::small("account-nothing"), outside.services());
    ASSERT_FALSE(sign_in);
    EXPECT_EQ(sign_in.error(), "no scene `account-nothing` among the sign-in ones");
    SnapshotOptions unknown = snapshot_writer_test::small("accounts");
    unknown.snapshot = folder / "never.png";
    // Through write_snapshots an unknown scene is refused with the full list of scene names. The
    // import forms with a file appear at its end.
    auto listed = write_snapshots(unknown, std::chrono::steady_clock::now(), outside.services());
    ASSERT_FALSE(listed);
    EXPECT_TRUE(listed.error().starts_with("no scene `accounts`: studio, inspector, synth,")) << listed.error();
    EXPECT_TRUE(listed.error().ends_with(", import-refused, import:<file>, imported:<file>")) << listed.error();
    // The refusal comes before any file is made.
    EXPECT_FALSE(std::filesystem::exists(unknown.snapshot));
}

// Every named scene is drawn at the default logical size; a scene whose
// picture equals another's does not show what it is named for. Only the
// plain demo and the scenes that do no more than select a track may look
// alike, and "keyboard", whose note keyboard the editor pane's own view
// draws.
TEST(SnapshotScenes, EveryNamedSceneDrawsAPictureOfItsOwn) {
    auto& gpu = snapshot_writer_test::shared_gpu();
    const std::set<std::string> may_look_alike = {"studio", "inspector", "synth", "drums",
                                                  "steps",  "audio",     "keyboard"};
    const std::vector<std::string> scenes = {
        "studio", "inspector", "synth", "drums", "steps", "audio", "chain", "take", "mixer", "keyboard", "menu",
        "add-track", "instruments", "palette", "settings", "shortcuts", "export", "open", "divergences",
        "crash-report", "crash-report-text", "devices", "storage", "divergences-bar", "tooltip", "focus", "start",
        "start-account", "start-empty", "import", "import-sounds", "import-many", "import-report", "import-refused",
        "carry", "effects", "readings", "discord-offer", "account-address", "account-address-refused",
        "account-offline", "account-too-many-requests", "account-sending", "account-code", "account-wrong-code",
        "account-expired", "account-too-many-tries", "account-just-sent", "account-checking",
        "account-device-limit"};
    // Pictures are keyed by their whole RGBA bytes. try_emplace keeps the first scene that drew a
    // given picture and hands back that entry on a repeat.
    std::map<std::vector<std::uint8_t>, std::string> drawn;
    for (const std::string& scene : scenes) {
        snapshot_writer_test::Outside outside;
        SnapshotOptions options = snapshot_writer_test::small(scene);
        // 1600×1000 logical at scale 0.5 gives 800×500 pixels, which is 1,600,000 bytes of RGBA,
        // as the next check requires.
        options.width = 1600;
        options.height = 1000;
        options.scale = 0.5f;
        auto picture = render_snapshot(gpu, options, outside.services());
        ASSERT_TRUE(picture) << scene << ": " << picture.error();
        ASSERT_EQ(picture->rgba.size(), 800u * 500u * 4u) << scene;
        auto [kept, first] = drawn.try_emplace(std::move(picture->rgba), scene);
        // A repeat fails unless both scenes are in the allowed set. For example, "steps" matching
        // "studio" passes, while "menu" matching "studio" fails.
        if (!first && !(may_look_alike.contains(scene) && may_look_alike.contains(kept->second)))
            ADD_FAILURE() << "\"" << scene << "\" draws the very picture of \"" << kept->second << "\"";
    }
}

// The account scenes show a saved project that is open: the Account page
// offers to keep it in sync instead of asking for a project to be opened.
TEST(SnapshotScenes, AccountScenesOfferToKeepTheOpenProjectInSync) {
    // Records every text laid out in one draw. Icons and shortened texts are ignored.
    struct Texts final : render::TextWatch {
        std::vector<std::string> drawn;
        void laid_out(std::string_view text, render::Rect, render::Rect, float) override { drawn.emplace_back(text); }
        void shortened(std::string_view, std::string_view, float) override {}
        void icon_drawn(render::Rect, render::Rect) override {}
        bool holds(std::string_view text) const { return std::ranges::find(drawn, text) != drawn.end(); }
        // A wrapped text is laid out line by line.
        bool begins(std::string_view start) const {
            return std::ranges::any_of(drawn, [&](const std::string& text) { return text.starts_with(start); });
        }
    };
    for (const char* scene : {"account-address", "account-offline", "account-sending", "account-code",
                              "account-wrong-code", "account-checking", "account-device-limit"}) {
        SCOPED_TRACE(scene);
        snapshot_writer_test::Outside outside;
        SnapshotOptions options = snapshot_writer_test::small(scene);
        options.width = 1600;
        options.height = 1000;
        auto made = SceneStudio::make(options, outside.services());
        ASSERT_TRUE(made) << made.error();
        std::vector<render::Instance> instances;
        // The painter covers the whole 1600×1000 frame at scale 1 and collects its instances in
        // the vector.
        render::Painter painter{{0, 0, 1600, 1000}, instances, render::testing::shared_text_system(), 1};
        (*made)->draw(painter);
        (*made)->give_scene_input();
        // The first draw has come before the scene input was given. Only the second draw, after
        // clearing the instances and setting the clip back to the full frame, is watched.
        Texts texts;
        instances.clear();
        painter.clip = {0, 0, 1600, 1000};
        painter.text_watch = &texts;
        (*made)->draw(painter);
        EXPECT_TRUE(texts.holds("Keep this project in sync"));
        EXPECT_FALSE(texts.begins("Open a project to choose"));
    }
}

TEST(SnapshotScenes, ImportScenesReadTheFileAsTheStudioDoes) {
    auto& gpu = snapshot_writer_test::shared_gpu();
    snapshot_writer_test::Outside outside;
    // Nothing to read: the reader's own text, which main reports with
    // status 1.
    for (std::string scene : {"import:", "imported:", "import:/no/such/file.mid"}) {
        auto unread = render_snapshot(gpu, snapshot_writer_test::small(scene), outside.services());
        ASSERT_FALSE(unread) << scene;
        // Searching for "ould not be read" matches the message whether it begins "Could" or
        // "could".
        EXPECT_NE(unread.error().find("ould not be read"), std::string::npos) << scene << ": " << unread.error();
        // An empty path has no name to begin with, and no blank either.
        EXPECT_NE(unread.error().front(), ' ') << scene << ": " << unread.error();
    }
    // The macro and the literal join at compile time into one absolute path to a MIDI file with
    // two tracks.
    const std::string file = MORVALET_SOURCE_DIR "/importing/testdata/import_other_project_fuzz/two_tracks.mid";
    for (std::string scene : {"import:" + file, "imported:" + file}) {
        auto picture = render_snapshot(gpu, snapshot_writer_test::small(scene), outside.services());
        EXPECT_TRUE(picture) << scene << ": " << picture.error();
    }
}

// The import scenes offer each part the sound the studio itself proposes,
// not silence for all of them.
TEST(SnapshotScenes, ImportScenesOfferTheSoundsTheStudioProposes) {
    const std::string file = MORVALET_SOURCE_DIR "/importing/testdata/import_other_project_fuzz/two_tracks.mid";
    for (std::string scene : {std::string("import"), std::string("import-many"), "import:" + file}) {
        snapshot_writer_test::Outside outside;
        auto made = SceneStudio::make(snapshot_writer_test::small(scene), outside.services());
        ASSERT_TRUE(made) << scene << ": " << made.error();
        // The import state the scene leaves open in the studio. Each part has a sound choice.
        const auto& import = (*made)->ui().studio->import;
        ASSERT_TRUE(import) << scene;
        ASSERT_FALSE(import->choices.empty()) << scene;
        // Counts the parts whose proposed sound is Nothing, that is, silence.
        const auto silent = std::ranges::count_if(import->choices, [](const document::SoundChoice& choice) {
            return std::holds_alternative<document::SoundChoice::Nothing>(choice.value);
        });
        // At least one part must be offered a real sound.
        EXPECT_LT(silent, std::ssize(import->choices)) << scene;
    }
}

TEST(SnapshotWriter, RefusesAPictureLargerThanTheDevicesTexturesBeforeMakingAFile) {
    (void)snapshot_writer_test::shared_gpu();
    base::testing::TemporaryFolder folder;
    snapshot_writer_test::Outside outside;
    SnapshotOptions options = snapshot_writer_test::small("studio");
    // 8000 wide at scale 4 asks for 32000×1200 pixels (300×4 tall), beyond the device's largest
    // texture side.
    options.width = 8000;
    options.scale = 4;
    options.snapshot = folder / "huge.png";
    auto refused = write_snapshots(options, std::chrono::steady_clock::now(), outside.services());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("a picture of 32000\u00d71200 pixels is too large: this graphics device "
                                            "makes them at most "))
        << refused.error();
    // The size is checked before the file is created, so nothing is left on disk.
    EXPECT_FALSE(std::filesystem::exists(options.snapshot));
}

}  // namespace morvalet::snapshot
