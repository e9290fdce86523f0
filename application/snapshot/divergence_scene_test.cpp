/*
 * Tests the divergence scene against small in-memory songs opened in a studio fixture. `song_of`
 * builds a history with an audio track first and sampled instrument tracks after it. `SceneStudio`
 * opens that history as the studio's project. The tests check which contests the scene leaves,
 * that a second run fails without journalling anything, that missing tracks or clips stop it
 * before any edit, and where `check_level` draws its bounds.
 */
#include "application/snapshot/divergence_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "model/project.hpp"
#include "versioning/contests.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/history.hpp"
#include "versioning/ideas.hpp"

namespace morvalet::snapshot {
namespace divergence_scene_test {

namespace edit = command::edit;

// Records a non-fatal test failure and still returns a default id, so the test goes on and reports
// every missing name.
model::ObjectId track_named(const versioning::History& history, const std::string& name) {
    for (const auto& [id, record] : versioning::current_project(history).tracks)
        if (record.name == name) return id;
    ADD_FAILURE() << "no track " << name;
    return {};
}

// An audio track first, then `instruments` tracks playing a sampled
// instrument ("Keys 1", "Keys 2", …); a clip on each track named in `clips`.
// Not the default synth: the scene's other computer gives the third track
// that very synth, which would change nothing on a track that has it.
versioning::History song_of(int instruments, const std::vector<std::string>& clips) {
    auto history = document::testing::empty_history();
    // The audio track has no instrument, so the scene skips it and its first four played tracks
    // are "Keys 1" to "Keys 4".
    document::testing::perform(history, edit::AddTrack{std::nullopt, command::Placement::last(), "Voice", std::nullopt});
    for (int i = 1; i <= instruments; ++i)
        document::testing::perform(
            history, edit::AddTrack{std::nullopt, command::Placement::last(), "Keys " + std::to_string(i),
                                    model::InstrumentSettings{model::InstrumentSettings::Sampled{}}});
    // Each clip spans beats 0 to 4 with no notes, enough for the scene to move it.
    for (const std::string& name : clips)
        document::testing::perform(history, edit::CreateNotesClip{track_named(history, name), rational::exact(0, 1),
                                                                  rational::exact(4, 1), "Riff", {}});
    return history;
}

// The fixture is told to open no project of its own, and its `make` hook opens `history` instead;
// the hook holds `this`, so the object must not be copied or moved while the studio may call it.
struct SceneStudio {
    studio::testing::StudioFixture fixture;
    std::unique_ptr<studio::Studio> studio;
    explicit SceneStudio(versioning::History history) {
        fixture.with_project = false;
        // The shared pointer lets the copyable hook own the history and move it out when the
        // project is opened.
        auto shared = std::make_shared<versioning::History>(std::move(history));
        fixture.home_services.make = [this, shared] {
            studio::HomePrepared made = fixture.prepared();
            made.project.open = document::OpenProject::create(
                std::make_unique<document::VersionedHistory>(std::move(*shared)), fixture.folder / "song",
                made.processes);
            return made;
        };
        studio = fixture.open();
    }
};

TEST(DivergenceScene, LeavesContestsOverTheSecondTracksVolumeTheClipTheDeletedTrackAndTheInstrument) {
    // Four instrument tracks, with clips on the first and second: played[1] is "Keys 2", whose
    // clip is moved, played[2] is "Keys 3", whose instrument is changed, and played[3] is "Keys
    // 4", deleted on one side and panned on the other.
    SceneStudio scene(song_of(4, {"Keys 1", "Keys 2"}));
    versioning::History& here = *scene.studio->history();
    const model::ObjectId second = track_named(here, "Keys 2");
    const model::ObjectId third = track_named(here, "Keys 3");
    const model::ObjectId fourth = track_named(here, "Keys 4");
    // Set to true first, so the later check shows that the scene itself cleared it.
    scene.studio->redo_available = true;
    // Taken before the scene, to show that the other computer's tempo change inside the idea never
    // reaches the song.
    const double tempo = versioning::current_project(here).tempo_map.tempo;

    ASSERT_EQ(build_divergence_scene(*scene.studio), (std::expected<void, std::string>{}));
    // The other computer's tempo was set inside the idea only.
    EXPECT_EQ(versioning::current_project(here).tempo_map.tempo, tempo);
    EXPECT_EQ(scene.studio->song()->tempo_map.tempo, tempo);
    bool volume = false, clip_place = false, deleted_track = false, instrument = false, idea = false;
    for (const versioning::Divergence& divergence : versioning::list_contests(here)) {
        SCOPED_TRACE(versioning::debug_text(divergence));
        if (const auto* value = std::get_if<versioning::Divergence::Value>(&divergence.item)) {
            if (value->field.kind == command::FieldKind::track_volume && value->field.object == second) volume = true;
            if (value->field.kind == command::FieldKind::clip_start) clip_place = true;
        } else if (const auto* deletion = std::get_if<versioning::Divergence::Deletion>(&divergence.item)) {
            if (const auto* track = std::get_if<versioning::deleted::Track>(&deletion->object))
                deleted_track = track->id == fourth;
        } else if (const auto* replaced = std::get_if<versioning::Divergence::Instrument>(&divergence.item)) {
            instrument = replaced->track == third;
        } else if (std::holds_alternative<versioning::Divergence::Idea>(divergence.item)) {
            idea = true;
        }
    }
    EXPECT_TRUE(volume) << "the second instrument track's volume, not the audio track's";
    EXPECT_TRUE(clip_place);
    EXPECT_TRUE(deleted_track);
    EXPECT_TRUE(instrument);
    EXPECT_TRUE(idea) << "the idea let go here was edited elsewhere";
    // Let go here, so it is no open idea, but its events stay.
    EXPECT_FALSE(here.ideas.contains(versioning::IdeaId{1960449}));
    EXPECT_TRUE(versioning::idea_states(here.idea_events).contains(versioning::IdeaId{1960449}));
    EXPECT_FALSE(scene.studio->redo_available);
    EXPECT_TRUE(scene.studio->project.last_edit.has_value());

    // Again: the idea is there already, so the scene stops at its fourth step
    // with the history's text and leaves the first run's work as it is.
    const std::size_t journalled = here.stored.journal.size();
    // The second run fails before any edit, so the journal size and the first run's contests stay.
    const auto again = build_divergence_scene(*scene.studio);
    ASSERT_FALSE(again.has_value());
    EXPECT_FALSE(again.error().empty());
    EXPECT_EQ(here.stored.journal.size(), journalled);
    EXPECT_FALSE(versioning::list_contests(here).empty());
}

TEST(DivergenceScene, NeedsFourInstrumentTracksAndAClipOnTheSecond) {
    struct Case {
        int instruments;
        std::vector<std::string> clips;
        const char* text;
    };
    const std::vector<Case> cases{
        {3, {"Keys 2"}, "the scene needs four tracks with an instrument"},
        {4, {"Keys 1", "Keys 3"}, "the scene needs a clip on the second track"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SceneStudio scene(song_of(c.instruments, c.clips));
        const std::size_t journalled = scene.studio->history()->stored.journal.size();
        const auto built = build_divergence_scene(*scene.studio);
        ASSERT_FALSE(built.has_value());
        EXPECT_EQ(built.error(), c.text);
        // Both checks fail before the scene edits or starts an idea, so the journal stays the same
        // size and no idea is open.
        EXPECT_EQ(scene.studio->history()->stored.journal.size(), journalled);
        EXPECT_TRUE(scene.studio->history()->ideas.empty());
    }
}

TEST(DivergenceScene, ChecksLevelsFromMinus60To12Decibels) {
    // Both ends are inclusive: -60 and 12 pass, -60.5 and 12.5 fail, and infinities and NaN fail
    // the finiteness check.
    for (const float level : {-60.0F, 12.0F, -9.0F, 0.0F}) EXPECT_EQ(check_level(level), level);
    for (const float level : {-60.5F, 12.5F, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(level);
        const auto checked = check_level(level);
        ASSERT_FALSE(checked.has_value());
        EXPECT_EQ(checked.error(), "a level");
    }
}

}  // namespace divergence_scene_test
}  // namespace morvalet::snapshot
