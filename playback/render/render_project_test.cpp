/*
 * Tests the command-line render end to end on songs built with the plan fixture. Preparation
 * decodes recordings from a store and loads sampled instruments through a library. render_project
 * then either writes WAV files or returns an error whose describe() text is checked word for word.
 * RenderProject supplies a temporary folder holding the store and the output path.
 * RenderInstruments adds an instrument library fed from a local source folder, with one process
 * list shared by every library it opens. Failing cases also check that nothing was left on disk.
 */
#include "playback/render/render_project.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "model/device.hpp"
#include "playback/instrument_fixture_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "storage/store.hpp"

namespace morvalet::render {
namespace {

namespace fs = std::filesystem;
using plan::testing::r;
using plan::testing::Song;

// Two seconds of a stereo 16-bit sine at 48000 Hz.
std::vector<std::uint8_t> sine_wav() {
    // The 96000 frames at 48000 Hz are the two seconds; each frame is four bytes, one 16-bit
    // sample per channel.
    constexpr std::uint32_t rate = 48000, frames = 96000;
    std::vector<std::uint8_t> out;
    // Little-endian as WAV requires: u16 writes the low byte first, and u32 writes its low half
    // first the same way.
    auto u16 = [&](std::uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // Byte by byte: g++ 12 misreads a range insert here as an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // A 44-byte header with a RIFF size of 36 plus the data bytes (384000 here). The 16-byte fmt
    // chunk gives PCM (format 1), 2 channels and 48000 Hz, then 192000 bytes a second, 4-byte
    // frames and 16 bits a sample.
    tag("RIFF"), u32(36 + frames * 4), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(2), u32(rate), u32(rate * 4),
        u16(4), u16(16), tag("data"), u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A 440 Hz sine of amplitude 12000, about 0.37 of full scale, so the recording sits well
        // below clipping.
        const auto v = static_cast<std::int16_t>(12000 * std::sin(i * 2 * 3.14159265358979 * 440 / rate));
        // Both channels get the same sample; the cast to unsigned keeps the two's-complement bits
        // that u16 writes.
        u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

class RenderProject : public ::testing::Test {
protected:
    // A song of one audio clip playing a recording kept in the store.
    void add_recording() {
        // The store lives inside the temporary folder, so each test starts from an empty one.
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

// Preparation alone decodes the one recording to its full 96000 frames; the full render with
// default settings, no plugins and no progress then writes the mix and reports its loudness.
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
    // Rendering must not add analysis data to the store it reads from.
    EXPECT_FALSE(fs::exists(store_folder() / "analysis"));
}

TEST_F(RenderProject, WhatCannotBeMadeReadyStopsItBeforeAnythingIsWritten) {
    add_recording();
    // The clip still names the recording, but the whole store folder is gone, so preparation
    // cannot decode it.
    fs::remove_all(store_folder());
    auto gone = render_project(song_.record, store_folder(), output(), {}, std::nullopt, nullptr);
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(describe(gone.error()), "a recording the song plays: the store: its folder is gone");
    // The failed preparation did not recreate the store folder.
    EXPECT_FALSE(fs::exists(store_folder()));

    // A song whose track plays sampled instrument 42, rendered without a library, fails during
    // preparation, so the output file is never created.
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

// An export failure reads as its sentence, quotation marks and all, never
// in a debugging form.
TEST_F(RenderProject, ExportFailuresAreShownAsTheirSentences) {
    // A song without clips has nothing to export.
    auto nothing = render_project(song_.record, store_folder(), output(), {}, std::nullopt, nullptr);
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(describe(nothing.error()), "there is nothing to export: the project has no clips");
    // Errors built directly show that describe passes an export error's own text through
    // unchanged, with no quoting or escaping added.
    EXPECT_EQ(describe(RenderError{exporting::ExportError::cancelled()}), "the render was cancelled");
    EXPECT_EQ(describe(RenderError{exporting::ExportError::write("the file \u201ca\u201d: \"b\"")}),
              "the file \u201ca\u201d: \"b\"");
}

// A song whose one track plays the sampled instrument `number`.
Song sampled_song(std::uint32_t number) {
    Song song;
    const auto track = song.track();
    const auto id = song.next();
    song.record.devices.emplace(
        id, device::new_with_settings(id, track, model::OrderKey::middle(),
                                      model::InstrumentSettings{model::InstrumentSettings::Sampled{number}}));
    // One note, so the song has a clip and preparation must supply the instrument.
    song.notes(track, {{.pitch = 4000, .start = r(0), .length = r(1)}}, r(0), r(4));
    return song;
}

class RenderInstruments : public RenderProject {
protected:
    fs::path source() const { return folder_.path() / "source"; }
    fs::path instruments() const { return folder_.path() / "instruments"; }
    // Each call opens a library over the same instruments folder; the source tells it where to
    // fetch what the catalogue lists.
    instruments::Library open_library(std::optional<instruments::InstrumentSource> source) {
        return instruments::Library::open(instruments(), std::move(source), processes_);
    }
    std::shared_ptr<processes::ProcessList> processes_ = std::make_shared<processes::ProcessList>();
};

// The source folder's catalogue offers instrument 3 from a bundle file. Preparation must install
// it into the library, load its three zones, and supply the sample that each zone names.
TEST_F(RenderInstruments, AnInstrumentIsInstalledLoadedAndPlayed) {
    using namespace instruments::testing;
    write_file(source() / "catalog.json",
               catalogue_text({{3, "organ", make_bundle("organ", source() / "organ.tar.zst", 3)}}));
    auto library = open_library(instruments::InstrumentSource{instruments::InstrumentSource::Folder{source().string()}});
    const Song song = sampled_song(3);
    auto prepared = prepare_song(song.record, store_folder(), &library, std::chrono::seconds(30));
    ASSERT_TRUE(prepared.has_value()) << prepared.error();
    ASSERT_EQ(prepared->instruments.size(), 1u);
    const auto& zones = prepared->instruments.at(3)->zones;
    ASSERT_EQ(zones.size(), 3u);
    EXPECT_EQ(prepared->samples.size(), 3u);
    for (const auto& zone : zones) EXPECT_TRUE(prepared->samples.contains(zone.sample));
    EXPECT_TRUE(library.is_installed(3));

    // Installed now: the render loads it again and writes the mix.
    auto report = render_project(song.record, store_folder(), output(), {}, std::nullopt, nullptr, &library,
                                 std::chrono::seconds(30));
    ASSERT_TRUE(report.has_value()) << describe(report.error());
    EXPECT_TRUE(fs::exists(output()));
}

// The note plays its recording (a square wave at -8.7 dBFS, played at its
// own pitch) about as loud as it was recorded, give or take the velocity's
// few decibels and the interpolation's overshoot: the mix is measured by
// ffmpeg, not by the render's own report.
TEST_F(RenderInstruments, TheMixHoldsTheInstrumentsRecordingAtItsOwnLevel) {
    using namespace instruments::testing;
    write_file(source() / "catalog.json",
               catalogue_text({{3, "organ", make_bundle("organ", source() / "organ.tar.zst", 3)}}));
    auto library = open_library(instruments::InstrumentSource{instruments::InstrumentSource::Folder{source().string()}});
    auto report = render_project(sampled_song(3).record, store_folder(), output(), {}, std::nullopt, nullptr,
                                 &library, std::chrono::seconds(30));
    ASSERT_TRUE(report.has_value()) << describe(report.error());

    // The ebur128 filter prints running values and then a summary; rfind takes the last Summary,
    // so the numbers parsed are the whole file's integrated loudness and true peak.
    const std::string out = base::testing::command_output("ffmpeg -hide_banner -nostats -i '" + output().string() +
                                                          "' -af ebur128=peak=true -f null - 2>&1");
    const auto summary = out.rfind("Summary:");
    ASSERT_NE(summary, std::string::npos) << out;
    // Starting at NAN makes any value sscanf could not read fail every comparison below.
    double loudness = NAN, peak = NAN;
    std::sscanf(out.c_str() + out.find("I:", summary), "I: %lf", &loudness);
    std::sscanf(out.c_str() + out.find("Peak:", summary), "Peak: %lf", &peak);
    // A peak between -10 and -3 dBFS brackets the recording's level with the allowed deviation;
    // the loudness bound rejects a mix that is nearly silent.
    EXPECT_GT(peak, -10.0) << out;
    EXPECT_LT(peak, -3.0) << out;
    EXPECT_GT(loudness, -16.0) << out;
}

TEST_F(RenderInstruments, WhatTheLibraryCannotGiveStopsThePreparation) {
    using namespace instruments::testing;
    // Instrument 3 has a bundle, instrument 5 is listed with none, and 42 is not listed at all.
    write_file(source() / "catalog.json",
               catalogue_text({{3, "organ", make_bundle("organ", source() / "organ.tar.zst")}, {5, "harp", std::nullopt}}));
    const instruments::InstrumentSource folder{instruments::InstrumentSource::Folder{source().string()}};
    struct Case {
        std::uint32_t number;
        std::string failure;
    };
    const Case cases[] = {
        {42, "the instrument 42: it is not in the instrument library"},
        {5, "the instrument N: it is not published as one file"},
    };
    for (const Case& c : cases) {
        // A fresh library for each case, so one case's install attempt does not carry over into
        // the next.
        auto library = open_library(folder);
        auto prepared = prepare_song(sampled_song(c.number).record, store_folder(), &library, std::chrono::seconds(30));
        ASSERT_FALSE(prepared.has_value());
        EXPECT_EQ(prepared.error(), c.failure);
    }

    // A source that never answers: the wait ends at its deadline.
    instruments::testing::SilentServer silent;
    // The library gets its own empty folder, so nothing is installed already and preparation must
    // wait on the web source until the 300 ms patience runs out.
    auto library = instruments::Library::open(
        folder_.path() / "empty", instruments::InstrumentSource{instruments::InstrumentSource::Web{silent.address("/catalog.json")}},
        processes_);
    auto prepared = prepare_song(sampled_song(3).record, store_folder(), &library, std::chrono::milliseconds(300));
    ASSERT_FALSE(prepared.has_value());
    EXPECT_EQ(prepared.error(), "the instruments did not finish loading");
}

}  // namespace
}  // namespace morvalet::render
