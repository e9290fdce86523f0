/*
 * Checks the project reader on hand-written JSON. Members may come in any order, with a track's or
 * an instrument's "kind" anywhere among them, and instrument kinds may be names or whole numbers.
 * Each refusal must start with the text for the first fault. project() wraps track texts in a
 * complete document, and the last test reads the fuzz seed from the test data directory.
 */
#include "formats/webstudio/web_project.hpp"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace morvalet::web_studio {
namespace web_project_test {

// Its "kind" comes last, after the instrument and clips whose reading it decides. A null presetId,
// a negative clip start and a fractional velocity are all accepted.
const std::string synth_track = R"({"name":"Lead","color":"sky","volumeDecibels":-3,"pan":0.25,"muted":false,"soloed":true,
    "instrument":{"kind":"synth","waveform":"saw","cutoff":1200.5,"resonance":0.2,"filterEnvelopeOctaves":2,
      "attackSeconds":0.01,"decaySeconds":0.3,"sustain":0.7,"releaseSeconds":0.4,"detuneCents":7,"presetId":null},
    "clips":[{"name":"A","start":-960,"length":3840,"notes":[{"pitch":60,"start":0,"length":480,"velocity":100.5}]}],
    "kind":"instrument"})";
// Here the tag comes first. The instrument member, which an audio track does not have, lacks decay
// and tone, yet the document is not refused.
const std::string audio_track = R"({"kind":"audio","name":"Vox","color":"pink","volumeDecibels":0,"pan":0,"muted":true,
    "soloed":false,"instrument":{"kind":"drums"},
    "clips":[{"name":"take","start":0,"length":960,"sampleId":"s1","offsetSeconds":0.5,"gainDecibels":-6}]})";

// head defaults to a null schemaVersion, which reads as 1, and beatUnit is left out and reads as
// 4. An empty head drops schemaVersion altogether and the document still reads.
std::string project(std::string_view tracks, std::string_view head = R"("schemaVersion":null,)") {
    return "{" + std::string(head) + R"("name":"Song","tempo":120,"beatsPerBar":3,"loop":{"enabled":true,"start":0,"end":3840},
        "metronome":false,"masterVolumeDecibels":-1.5,"tracks":[)" + std::string(tracks) + "]}";
}

TEST(WebProject, ReadsEveryRecordWhateverTheOrderOfItsMembers) {
    auto read = read_web_project(project(synth_track + "," + audio_track));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->schema_version, 1u);
    EXPECT_EQ(read->beat_unit, 4u);
    EXPECT_EQ(read->tempo, 120.0);
    EXPECT_EQ(read->loop, (WebLoop{true, 0, 3840}));
    ASSERT_EQ(read->tracks.size(), 2u);
    const auto& lead = std::get<WebInstrumentTrack>(read->tracks[0]);
    EXPECT_TRUE(lead.soloed);
    EXPECT_EQ(std::get<WebSynth>(lead.instrument).cutoff, 1200.5);
    EXPECT_EQ(std::get<WebSynth>(lead.instrument).preset_id, std::nullopt);
    EXPECT_EQ(lead.clips.at(0).start, -960);
    EXPECT_EQ(lead.clips[0].notes, (std::vector<WebNote>{{60, 0, 480, 100.5}}));
    // The foreign "instrument" member of an audio track is passed over.
    const auto& vox = std::get<WebAudioTrack>(read->tracks[1]);
    EXPECT_EQ(vox.clips, (std::vector<WebAudioClip>{{"take", 0, 960, "s1", 0.5, -6}}));
}

TEST(WebProject, InstrumentKindsMayBeNumbered) {
    const auto instrument = [](std::string_view body) {
        auto read = read_web_project(project(R"({"kind":"instrument","name":"","color":"","volumeDecibels":0,"pan":0,
            "muted":false,"soloed":false,"clips":[],"instrument":)" + std::string(body) + "}"));
        // Any refusal of the whole document shows up only as nullopt, so the failing cases tell
        // that reading failed, not why.
        return read ? std::optional(std::get<WebInstrumentTrack>(read->tracks.at(0)).instrument) : std::nullopt;
    };
    EXPECT_EQ(instrument(R"({"kind":1,"decay":0.5,"tone":0.25})"), WebInstrument(WebDrums{0.5, 0.25}));
    EXPECT_EQ(instrument(R"({"kind":"sampled"})"), WebInstrument(WebSampled{}));
    EXPECT_EQ(instrument(R"({"instrumentNumber":null,"instrumentId":"violins","kind":2})"),
              WebInstrument(WebSampled{std::nullopt, "violins"}));
    // 1 reads as drums and 2 as sampled, but 3 is refused. So is 1.0: a number written with a
    // fraction point, even though its value is whole.
    EXPECT_EQ(instrument(R"({"kind":3})"), std::nullopt);
    EXPECT_EQ(instrument(R"({"kind":1.0,"decay":0,"tone":0})"), std::nullopt);
}

TEST(WebProject, RefusalsNameTheFirstFault) {
    struct Case {
        std::string text;
        std::string starts;
    };
    // Only kind and name are given, and the refusal names instrument rather than color or any
    // other absent member.
    const std::string bare_instrument = R"({"kind":"instrument","name":"x"})";
    // A duplicate is reported before any missing field. A track's kind must be a string, while
    // instrument kinds may be numbers. A tick written 960.0 is refused as the wrong type. A pitch
    // of 2147483648, one past the largest int32, is an invalid value. An empty head with no tracks
    // still reads.
    const Case cases[] = {
        {R"({"name":"a","name":"b"})", "duplicate field `name`"},
        {project("", ""), "read"},
        {R"({"tempo":1})", "missing field `name`"},
        {project(bare_instrument), "missing field `instrument`"},
        {project(R"({"kind":"audio"})"), "missing field `clips`"},
        {project(R"({"name":"x"})"), "missing field `kind`"},
        {project(R"({"kind":"midi"})"), "unknown variant `midi`, expected `instrument` or `audio`"},
        {project(R"({"kind":0})"), "invalid type"},
        {project(R"({"kind":"audio","kind":"audio","clips":[]})"), "duplicate field `kind`"},
        {project("", R"("beatUnit":null,"beatsPerBar":4,)"), "duplicate field `beatsPerBar`"},
        {project(R"({"kind":"audio","name":"","color":"","volumeDecibels":0,"pan":0,"muted":false,"soloed":false,
            "clips":[{"name":"c","start":960.0,"length":1,"sampleId":"s","offsetSeconds":0,"gainDecibels":0}]})"),
         "invalid type"},
        {project(R"({"kind":"instrument","name":"","color":"","volumeDecibels":0,"pan":0,"muted":false,"soloed":false,
            "instrument":{"kind":"drums","decay":0,"tone":0},
            "clips":[{"name":"c","start":0,"length":1,"notes":[{"pitch":2147483648,"start":0,"length":1,"velocity":1}]}]})"),
         "invalid value"},
        {project("") + " x", "trailing characters"},
        {R"({"name":"a","tempo":null})", "invalid type: null"},
    };
    for (const Case& c : cases) {
        auto read = read_web_project(c.text);
        const std::string got = read ? std::string("read") : read.error();
        // Only the start of the refusal is compared, because the text goes on to say where the
        // fault is.
        EXPECT_EQ(got.substr(0, c.starts.size()), c.starts) << c.text << "\n gave: " << got;
    }
}

TEST(WebProject, TheFuzzSeedIsAWholeProject) {
    // MORVALET_TESTDATA names the test data directory, and binary mode reads the file's bytes
    // unchanged.
    std::ifstream in(std::string(MORVALET_TESTDATA) + "/web_project_fuzz/project.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = read_web_project(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->tracks.size(), 4u);
}

}  // namespace web_project_test
}  // namespace morvalet::web_studio
