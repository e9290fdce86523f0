/*
 * Tests performing import edits on a fresh history: a refused edit must leave one edit_refused
 * remark and no journal entry, and later edits must still go through. The fixture builds a history
 * from a new project made on replica `here` and gives every edit the time 1000. The demo helpers
 * are checked for how far they get with out-of-range volume, pan, name, colour and clip length,
 * and for which clip's content they report when two clips share a start.
 */
#include "document/imports/import_edits.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "model/project.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {
namespace {

namespace edit = command::edit;
constexpr std::uint64_t here = 5;

class ImportEdits : public ::testing::Test {
protected:
    ImportEdits() : building_{new_history(), 1'000, {}} {}

    static versioning::History new_history() {
        model::IdAllocator ids{here, 1};
        auto history = versioning::assemble_history(
            versioning::StoredPart{*model::new_project(ids), here, std::nullopt, {}}, here, {}, {}, {}, {});
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions can only be used
        // in functions that return void.
        EXPECT_TRUE(history);
        return std::move(*history);
    }

    const model::ProjectRecord& song() const { return versioning::current_project(building_.history); }
    // Counts journal entries, so a refused or skipped edit shows here as no change.
    std::size_t edits() const { return building_.history.stored.journal.size(); }

    BuildingHistory building_;
};

TEST_F(ImportEdits, ARefusedClipEditBecomesOneRemarkAndMakesNothing) {
    // An id on the fixture's replica that no track has, so the clip edit is refused for lacking
    // its track.
    const model::ObjectId nowhere{here, 999};
    const auto clip = perform_create_clip(
        building_, edit::CreateNotesClip{nowhere, units::Rational(), units::Rational::whole(4), "Verse", {}});
    EXPECT_FALSE(clip);
    ASSERT_EQ(building_.remarks.size(), 1u);
    EXPECT_EQ(building_.remarks[0].kind, ImportRemarkKind::edit_refused);
    EXPECT_EQ(building_.remarks[0].name, "create-clip");
    // The reason in words, naming what the edit lacked.
    EXPECT_TRUE(building_.remarks[0].reason.ends_with(" is not in the song")) << building_.remarks[0].reason;
    EXPECT_EQ(edits(), 0u);
    EXPECT_TRUE(song().clips.empty());

    // perform_import_edit gives only success or refusal, so the new track's id is found as the one
    // id in `after` that `before` lacks.
    const auto before = track_ids(building_.history);
    ASSERT_TRUE(perform_import_edit(building_, edit::AddTrack{std::nullopt, {}, "Keys", std::nullopt}));
    const auto after = track_ids(building_.history);
    ASSERT_EQ(after.size(), before.size() + 1);
    model::ObjectId track{};
    for (const auto id : after)
        if (!before.contains(id)) track = id;
    const auto made = perform_create_clip(
        building_, edit::CreateNotesClip{track, units::Rational(), units::Rational::whole(4), "Verse", {}});
    ASSERT_TRUE(made);
    EXPECT_EQ(song().clips.at(*made).name, "Verse");
    // Still the single remark from the refused edit: the successful edits added none.
    EXPECT_EQ(building_.remarks.size(), 1u);
}

TEST_F(ImportEdits, DemoTracksTakeTheirColourVolumeAndPanWhenTheyFit) {
    // What the step leaves: volume and pan set, or stopped after the colour
    // (default volume and pan) or after the volume (default pan).
    const struct {
        float volume;
        float pan;
        bool given;
        std::optional<float> volume_after;  // none: a new track's own
        float pan_after;
    } cases[] = {
        {-3, 0, true, -3, 0},
        {-3, 0.5f, true, -3, 0.5f},
        {-3, -1, true, -3, -1},
        {-3, 1.5f, false, -3, 0},
        {-60, 0, true, -60, 0},
        {12, 0, true, 12, 0},
        {-60.5f, 0.5f, false, std::nullopt, 0},
        {12.5f, 0.5f, false, std::nullopt, 0},
        {NAN, 0.5f, false, std::nullopt, 0},
        {-3, NAN, false, -3, 0},
    };
    ASSERT_TRUE(perform_import_edit(building_, edit::AddTrack{std::nullopt, {}, "Plain", std::nullopt}));
    const model::Mixer fresh = model::tracks_in_order(song()).back()->mixer;
    // The plain track's volume must differ from -3 and its pan be 0, or a case that falls back to
    // defaults could not be told from one that set them.
    ASSERT_NE(fresh.volume, -3.0f);
    ASSERT_EQ(fresh.pan, 0.0f);
    // Each case adds a track even when none is given back, so the last track in order is the one
    // just made. Volume outside -60..12 or NaN stops after the colour; pan outside -1..1 or NaN
    // stops after the volume, so {-3, 1.5} keeps -3 with pan 0. The padded name is trimmed to
    // "Bass" every time.
    for (const auto& c : cases) {
        const auto track = demo_song_add_track(building_, "  Bass ", std::nullopt, 3, c.volume, c.pan);
        ASSERT_TRUE(track) << c.volume << " " << c.pan;
        EXPECT_EQ(track->has_value(), c.given) << c.volume << " " << c.pan;
        const auto& added = *model::tracks_in_order(song()).back();
        if (c.given) {
            EXPECT_EQ(added.id, **track);
        }
        EXPECT_EQ(added.name, "Bass");
        EXPECT_EQ(added.color, static_cast<model::TrackColor>(3));
        EXPECT_EQ(added.mixer.volume, c.volume_after.value_or(fresh.volume)) << c.volume << " " << c.pan;
        EXPECT_EQ(added.mixer.pan, c.pan_after) << c.volume << " " << c.pan;
    }

    const std::size_t before = edits();
    const auto blank = demo_song_add_track(building_, " \t ", std::nullopt, 1, 0, 0);
    ASSERT_TRUE(blank);
    EXPECT_FALSE(*blank);
    EXPECT_EQ(edits(), before) << "a blank name performs no edit";

    const auto refused = demo_song_add_track(building_, "Lead", std::nullopt, 200, 0, 0);
    EXPECT_FALSE(refused) << "a colour outside the list is the edit's refusal, passed on";
}

TEST_F(ImportEdits, DemoClipsGiveTheContentOfTheFirstClipAtTheirStart) {
    const auto track = demo_song_add_track(building_, "Keys", std::nullopt, 0, 0, 0);
    ASSERT_TRUE(track && *track);
    // At 960 ticks per beat, 7680 ticks is beat 8 and 480 ticks is half a beat, as the start and
    // length checks below expect.
    const auto content = demo_song_add_clip(building_, **track, 7680, 480, "Verse");
    ASSERT_TRUE(content && *content);
    const model::ClipRecord* clip = model::clips_on_track(song(), **track).front();
    EXPECT_EQ(clip->content, **content);
    EXPECT_EQ(clip->start, units::Rational::whole(8));
    EXPECT_EQ(clip->length, rational::exact(1, 2));
    ASSERT_NE(song().contents.at(**content).notes(), nullptr);

    // A second clip at the same start: the first one there in the track's
    // order, which may be the older one.
    const auto again = demo_song_add_clip(building_, **track, 7680, 960, "Chorus");
    ASSERT_TRUE(again && *again);
    // The content given is whichever clip comes first on the track at that start, not necessarily
    // the one just made; both clips still exist.
    EXPECT_EQ(**again, model::clips_on_track(song(), **track).front()->content);
    EXPECT_EQ(song().clips.size(), 2u);

    // A blank name gives no content but no error, unlike a zero length, which the edit refuses and
    // the helper passes on as an error.
    const auto blank = demo_song_add_clip(building_, **track, 0, 960, "  ");
    ASSERT_TRUE(blank);
    EXPECT_FALSE(*blank);
    EXPECT_FALSE(demo_song_add_clip(building_, **track, 0, 0, "Empty")) << "a zero length is refused";
}

}  // namespace
}  // namespace morvalet::document
