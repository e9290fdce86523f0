#include "playback/render/render_project.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/temporary_folder_for_tests.hpp"
#include "model/device.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "storage/store.hpp"

namespace morvalet::render {
namespace {

namespace fs = std::filesystem;
using plan::testing::r;
using plan::testing::Song;

// Two seconds of a stereo 16-bit sine at 48000 Hz.
std::vector<std::uint8_t> sine_wav() {
    constexpr std::uint32_t rate = 48000, frames = 96000;
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF"), u32(36 + frames * 4), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(2), u32(rate), u32(rate * 4),
        u16(4), u16(16), tag("data"), u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(12000 * std::sin(i * 2 * 3.14159265358979 * 440 / rate));
        u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

class RenderProject : public ::testing::Test {
protected:
    // A song of one audio clip playing a recording kept in the store.
    void add_recording() {
        auto store = store::Store::open(store_folder());
        ASSERT_TRUE(store.has_value());
        model::AudioReferenceRecord audio;
        audio.recording = store->write_bytes(sine_wav()).value();
        song_.clip(song_.track(), model::ContentRecord{audio}, r(0), r(4));
    }
    fs::path store_folder() const { return folder_.path() / "objects"; }
    fs::path output() const { return folder_.path() / "Song.wav"; }

    Song song_;
    base::testing::TemporaryFolder folder_;
};

TEST_F(RenderProject, RendersTheRecordingsTheSongPlaysFromItsStore) {
    add_recording();
    auto prepared = prepare_song(song_.record, store_folder());
    ASSERT_TRUE(prepared.has_value()) << prepared.error();
    ASSERT_EQ(prepared->recordings.size(), 1u);
    EXPECT_EQ(prepared->recordings.begin()->second->frames, 96000u);

    auto report = render_project(song_.record, store_folder(), output(), {}, std::nullopt, nullptr);
    ASSERT_TRUE(report.has_value()) << describe(report.error());
    ASSERT_TRUE(report->loudness.has_value());
    EXPECT_TRUE(fs::exists(output()));
    EXPECT_FALSE(fs::exists(store_folder() / "analysis"));
}

TEST_F(RenderProject, WhatCannotBeMadeReadyStopsItBeforeAnythingIsWritten) {
    add_recording();
    fs::remove_all(store_folder());
    auto gone = render_project(song_.record, store_folder(), output(), {}, std::nullopt, nullptr);
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(describe(gone.error()), "a recording the song plays: the store: its folder is gone");
    EXPECT_FALSE(fs::exists(store_folder()));

    Song sampled;
    const auto track = sampled.track();
    const auto id = sampled.next();
    sampled.record.devices.emplace(
        id, device::new_with_settings(id, track, model::OrderKey::middle(),
                                      model::InstrumentSettings{model::InstrumentSettings::Sampled{42}}));
    sampled.notes(track, {{.pitch = 6000, .start = r(0), .length = r(1)}}, r(0), r(4));
    auto missing = render_project(sampled.record, store_folder(), output(), {}, std::nullopt, nullptr);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(describe(missing.error()), "the instrument 42: it is not in the instrument library");
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(RenderProject, ExportFailuresAreShownInTheirDebuggingForm) {
    // A song without clips has nothing to export.
    auto nothing = render_project(song_.record, store_folder(), output(), {}, std::nullopt, nullptr);
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(describe(nothing.error()), "Render(\"there is nothing to export: the project has no clips\")");
    EXPECT_EQ(describe(RenderError{exporting::ExportError::cancelled()}), "Cancelled");
    EXPECT_EQ(describe(RenderError{exporting::ExportError::write("a \"b\"\n")}), "Write(\"a \\\"b\\\"\\n\")");
}

}  // namespace
}  // namespace morvalet::render
