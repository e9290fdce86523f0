/*
 * Tests the browser list helpers against small_song from the testing helpers, adding tracks, clips
 * and contents straight into the record's maps. The checks cover tree order and depth, filtering
 * by track or clip name, case-insensitive matching, counting sample uses, and clamping the scroll.
 * Table cases print their inputs when they fail.
 */
#include "views/browser_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/project.hpp"
#include "views/testing/song.hpp"

namespace morvalet::views {
namespace {

using namespace testing;

// A whole number of beats as an exact rational.
units::Rational beats(std::int64_t n) { return rational::exact(n, 1); }

// Inserts a clip one beat long starting at `start` beats, under the id made from `clip`.
void add_clip(model::ProjectRecord& song, std::uint64_t clip, const char* name, ObjectId track, ObjectId content,
              std::int64_t start) {
    song.clips.emplace(id(clip), *model::clip_new(name, id(clip), track, content, beats(start), beats(1)));
}

// A hash that differs from the song's own recording(), for a second sample row.
model::ContentHash other_recording() {
    model::ContentHash hash;
    hash.bytes.fill(0xAB);
    return hash;
}

// A new project holds only the master, which neither list shows.
TEST(BrowserList, OnlyTheMasterGivesNoRows) {
    model::IdAllocator allocator{1, 1};
    model::ProjectRecord song = *model::new_project(allocator);
    EXPECT_TRUE(browser::project_rows("", song).empty());
    EXPECT_TRUE(browser::song_samples(song).empty());
}

// The added track and its clips check depth past one level; the clip with missing content still
// lists, as audio.
TEST(BrowserList, ProjectRowsNestTracksAndClips) {
    model::ProjectRecord song = small_song();
    // A grandchild: Low lies in Bass, which lies in the Band group.
    song.tracks.emplace(id(7), model::TrackRecord{id(7), bass, *model::OrderKey::from_bytes({0x80}), "Low",
                                                  model::TrackColor::sky, {}});
    add_clip(song, 33, "Rumble", id(7), take_audio, 0);
    add_clip(song, 34, "Lost", id(7), id(99), 2);  // its content is missing

    // Low sits at depth 2 under Bass (1) in Band (0), and its clips at 3.
    std::vector<ProjectRow> want = {
        {RowKind::Track, false, keys, {}, 0},   {RowKind::Clip, true, chords, keys, 1},
        {RowKind::Track, false, drums, {}, 0},  {RowKind::Clip, true, beat, drums, 1},
        {RowKind::Track, false, vocal, {}, 0},  {RowKind::Clip, false, take, vocal, 1},
        {RowKind::Track, false, band, {}, 0},   {RowKind::Track, false, bass, {}, 1},
        {RowKind::Track, false, id(7), {}, 2},  {RowKind::Clip, false, id(33), id(7), 3},
        {RowKind::Clip, false, id(34), id(7), 3},
    };
    EXPECT_EQ(browser::project_rows("", song), want);
    // A whitespace-only query gives the same rows as an empty one.
    EXPECT_EQ(browser::project_rows(" \t ", song), want);
}

TEST(BrowserList, FilterKeepsTrackWithClipsOrClipAlone) {
    model::ProjectRecord song = small_song();
    // A track's name brings its clips along.
    EXPECT_EQ(browser::project_rows("  keys ", song),
              (std::vector<ProjectRow>{{RowKind::Track, false, keys, {}, 0}, {RowKind::Clip, true, chords, keys, 1}}));
    // A clip's name shows the clip alone; "Take 1" is on Vocal.
    EXPECT_EQ(browser::project_rows("TAKE", song),
              (std::vector<ProjectRow>{{RowKind::Clip, false, take, vocal, 1}}));
    EXPECT_TRUE(browser::project_rows("nothing like it", song).empty());
}

TEST(BrowserList, NameMatches) {
    struct Case {
        const char* name;
        const char* query;
        bool matches;
    };
    // " s l " trims to "s l", which is found across the space in "bass line".
    const Case cases[] = {
        {"ÉCLAIR", "écl", true},   {"éclair", "ÉCL", true},  {"Bass line", "  ", true},
        {"Bass line", " s l ", true}, {"Bass line", "lines", false}, {"", "", true},
        {"", "a", false},           {"Straße", "STRASSE", false},  // plain lower case, no folding
        {"İstanbul", "i̇stan", true},
    };
    for (const Case& c : cases) EXPECT_EQ(browser::name_matches(c.name, c.query), c.matches) << c.name << " / " << c.query;
}

// The clip added on Keys is met before Vocal's, so the first row takes its name, and the
// missing-content clip adds no row.
TEST(BrowserList, SamplesCountUsesAndTakeTheFirstClipsName) {
    model::ProjectRecord song = small_song();
    song.contents.at(take_audio).audio()->tempo = 92;
    model::AudioReferenceRecord other;
    other.recording = other_recording();
    song.contents.emplace(id(43), model::ContentRecord{other});
    add_clip(song, 35, "Loop", bass, id(43), 0);
    add_clip(song, 36, "Take 1 again", keys, take_audio, 8);   // Keys comes before Vocal
    add_clip(song, 37, "Lost", keys, id(99), 9);               // missing content: skipped

    std::vector<SampleRow> rows = browser::song_samples(song);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].hash, recording());
    EXPECT_EQ(rows[0].name, "Take 1 again");
    EXPECT_EQ(rows[0].uses, 2u);
    EXPECT_EQ(rows[0].tempo, 92);
    EXPECT_EQ(rows[1].hash, other_recording());
    EXPECT_EQ(rows[1].name, "Loop");
    EXPECT_EQ(rows[1].uses, 1u);
    EXPECT_FALSE(rows[1].tempo);

    // The master's clips come first, though the tree walk leaves it out.
    add_clip(song, 38, "On the master", master, id(43), 12);
    rows = browser::song_samples(song);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "On the master");
    EXPECT_EQ(rows[0].uses, 2u);
}

TEST(BrowserList, ClampScrollToTheShownList) {
    // Eight project rows make 192: height 100 caps a wish of 500 at 92. One sample row makes 24:
    // height 10 caps at 14.
    model::ProjectRecord song = small_song();  // 8 project rows, 1 sample row
    // Fields in order: tab, search, offset; the offset of 30 is what a wish that is not finite
    // keeps.
    BrowserState project{BrowserTab::Project, {}, 30};
    BrowserState samples{BrowserTab::Samples, {}, 30};
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const BrowserState* state;
        float height;
        float wanted;
        float scroll;
    };
    const Case cases[] = {
        {&project, 100, 50, 50},   {&project, 100, 500, 92},  {&project, 100, -5, 0},
        {&project, 500, 50, 0},    {&project, 100, nan, 30},  {&project, 100, inf, 30},
        {&samples, 10, 50, 14},    {&project, nan, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(browser::clamp_scroll(*c.state, song, c.height, c.wanted), c.scroll) << c.height << " " << c.wanted;

    // No sample matches, so the limit is 0.
    BrowserState searched{BrowserTab::Samples, {"no such take"}, 30};
    EXPECT_EQ(browser::clamp_scroll(searched, song, 10, 50), 0);
    searched.tab = BrowserTab::Project;
    searched.search.text = "drums";  // Drums and its clip
    // Drums and its clip make 48; less 10 gives 38.
    EXPECT_EQ(browser::clamp_scroll(searched, song, 10, 50), 38);
}

}  // namespace
}  // namespace morvalet::views
