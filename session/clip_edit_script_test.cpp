// Random scripts of clip, note and recording edits over a small song. After
// every edit the operations apply, the song passes the stored-form check and
// holds only readable values, and undoing the edit gives the song back; the
// session records the same song, and undoing the whole script in the session
// gives the starting song.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "commands/apply_command.hpp"
#include "commands/clipboard.hpp"
#include "commands/edit_rules_fixture.hpp"
#include "commands/song_fixture.hpp"
#include "model/project.hpp"
#include "session/session.hpp"

namespace morvalet::session {
namespace {

using namespace command::testing;
namespace edit = command::edit;
namespace rec = edit::recording;
using command::EditCommand;
using command::EditKind;

// Draws one edit command at a time from a seeded generator, aiming each at ids taken from the song
// it is given.
class Script {
public:
    explicit Script(std::uint64_t seed) : rng_(seed) {}

    // Every case reads the song only through the helpers below, so a given seed and sequence of
    // songs always yields the same commands.
    EditCommand next(const model::ProjectRecord& song) {
        // pick(24) gives 0–23, and 23 falls to the default, so recording-setting edits come up
        // twice as often as any other case.
        switch (pick(24)) {
            case 0:
                return edit::CreateNotesClip{track(song), time(), length(), name(), new_notes()};
            case 1: {
                model::AudioReferenceRecord recording;
                // Whole gains from -6 to 6.
                recording.gain = static_cast<float>(pick(13)) - 6;
                recording.following = static_cast<model::AudioFollowing>(pick(3));
                // Half the time a tempo of 60, 90, 120 or 150.
                if (chance(2)) recording.tempo = 60.0 + 30 * static_cast<double>(pick(4));
                return edit::CreateAudioClip{track(song), time(), length(), name(), recording};
            }
            case 2:
                // Moves 0–3 clips, possibly repeated, and in half the cases also onto a drawn
                // track.
                return edit::MoveClip{clips(song), offset(),
                                      chance(2) ? std::optional(track(song)) : std::nullopt};
            case 3:
                return edit::TrimClipLength{clip(song), length()};
            case 4:
                return edit::TrimClipStart{clip(song), time()};
            case 5:
                return edit::SplitClip{clips(song), time()};
            case 6:
                return edit::ConsolidateClips{clips(song)};
            case 7:
                return edit::DuplicateClip{clips(song), chance(2)};
            case 8:
                return edit::DeleteClip{clips(song)};
            case 9:
                return edit::RenameClip{clip(song), name()};
            case 10:
                return edit::SetRecordingSetting{takes(song), setting()};
            case 11:
                return edit::FadeClip{clip(song),
                                      chance(2) ? std::optional(offset()) : std::nullopt,
                                      chance(2) ? std::optional(offset()) : std::nullopt};
            case 12:
                return edit::AddNotes{content(song), new_notes()};
            case 13:
                return edit::AddNoteToClip{clip(song), new_note()};
            case 14: {
                auto const c = content(song);
                return edit::DeleteNotes{c, note_ids(song, c)};
            }
            case 15: {
                auto const c = content(song);
                std::vector<edit::NoteMove> moves;
                for (auto const n : note_ids(song, c)) moves.push_back({n, time(), pitch()});
                return edit::MoveNotes{c, moves};
            }
            case 16: {
                auto const c = content(song);
                std::vector<edit::NoteLength> lengths;
                for (auto const n : note_ids(song, c)) lengths.push_back({n, length()});
                return edit::ResizeNotes{c, lengths};
            }
            case 17: {
                auto const c = content(song);
                std::vector<edit::NoteVelocity> velocities;
                for (auto const n : note_ids(song, c)) velocities.push_back({n, velocity()});
                return edit::SetVelocity{c, velocities};
            }
            case 18: {
                auto const c = content(song);
                return edit::TransposeNotes{c, note_ids(song, c),
                                            static_cast<std::int32_t>(pick(4801)) - 2400};
            }
            case 19: {
                auto const c = content(song);
                return edit::HumanizeNotes{c, note_ids(song, c),
                                           static_cast<std::uint32_t>(pick(400))};
            }
            case 20: {
                auto const c = clip(song);
                auto const* shown = model::find_clip(song, c);
                // When the drawn clip is absent the note list is empty; otherwise the notes come
                // from the clip's own content.
                auto const notes = shown ? note_ids(song, shown->content) : edit::Ids{};
                return edit::QuantizeNotes{c, notes,
                                           beats(static_cast<std::int64_t>(pick(3)), 1 + pick(8)),
                                           static_cast<std::uint32_t>(pick(260))};
            }
            case 21: {
                // A failed copy becomes an empty paste instead of skipping the step.
                auto const copies = command::copy_clips(song, clips(song));
                return edit::PasteClips{copies.value_or(std::vector<command::CopiedClip>{}), time(),
                                        chance(2) ? std::optional(track(song)) : std::nullopt};
            }
            case 22: {
                auto const from = content(song);
                auto const copies = command::copy_notes(song, from, note_ids(song, from));
                // The target content is drawn again, so notes may be pasted into the content they
                // came from or into another one.
                return edit::PasteNotes{content(song),
                                        copies.value_or(std::vector<command::CopiedNote>{}),
                                        chance(2) ? std::optional(time()) : std::nullopt};
            }
            default:
                return edit::SetRecordingSetting{takes(song), setting()};
        }
    }

private:
    std::uint64_t pick(std::uint64_t count) {
        // Uniform over 0..count-1; callers pass a count of at least 1, since any_of checks for an
        // empty map first.
        return std::uniform_int_distribution<std::uint64_t>(0, count - 1)(rng_);
    }
    bool chance(std::uint64_t one_in) { return pick(one_in) == 0; }

    template <class Map>
    ObjectId any_of(const Map& map) {
        // An empty map or a 1-in-12 draw gives id(999), which the starting song lacks.
        if (map.empty() || chance(12)) return id(999);  // now and then an id the song lacks
        auto at = map.begin();
        // Advancing a map iterator is linear in the offset, which is fine for the song's few
        // entries.
        std::advance(at, static_cast<std::ptrdiff_t>(pick(map.size())));
        return at->first;
    }

    ObjectId track(const model::ProjectRecord& song) { return any_of(song.tracks); }
    ObjectId clip(const model::ProjectRecord& song) { return any_of(song.clips); }
    ObjectId content(const model::ProjectRecord& song) { return any_of(song.contents); }
    edit::Ids clips(const model::ProjectRecord& song) {
        edit::Ids ids;
        // 0–3 ids, possibly repeated, possibly none.
        for (auto n = pick(4); n > 0; --n) ids.push_back(clip(song));
        return ids;
    }
    // Mostly clips that show recordings, now and then any clip.
    edit::Ids takes(const model::ProjectRecord& song) {
        // A map used as a set of the clips that show audio, so that any_of can draw from it; when
        // no such clip exists any_of gives id(999).
        std::map<ObjectId, int> shown;
        for (auto const& [clip_id, c] : song.clips)
            if (auto const* content = model::find_content(song, c.content);
                content && content->audio())
                shown.emplace(clip_id, 0);
        edit::Ids ids;
        // One or two ids, each a 1-in-10 chance of any clip at all.
        for (auto n = 1 + pick(2); n > 0; --n)
            ids.push_back(chance(10) ? clip(song) : any_of(shown));
        return ids;
    }
    edit::Ids note_ids(const model::ProjectRecord& song, ObjectId content) {
        edit::Ids ids;
        auto const* record = model::find_content(song, content);
        auto const* notes = record ? record->notes() : nullptr;
        // Contents that are missing or hold no notes give an empty list.
        if (!notes) return ids;
        for (auto n = pick(4); n > 0; --n) ids.push_back(any_of(*notes));
        return ids;
    }

    // Numerators -2 to 39 over denominators 1 to 4, so times can fall before zero.
    Rational time() { return beats(static_cast<std::int64_t>(pick(42)) - 2, 1 + pick(4)); }
    // Offsets from -8/d to 8/d beats, both ways.
    Rational offset() { return beats(static_cast<std::int64_t>(pick(17)) - 8, 1 + pick(4)); }
    // Lengths from -1/d to 15/d beats, so zero and negative lengths come up.
    Rational length() { return beats(static_cast<std::int64_t>(pick(17)) - 1, 1 + pick(4)); }
    // One draw in 20 gives 12701, one past the largest value the other draws reach.
    std::uint32_t pitch() { return chance(20) ? 12701 : static_cast<std::uint32_t>(pick(12701)); }
    std::uint8_t velocity() {
        // One draw in ten is any byte 0–255, zero and values above 127 included; otherwise 1–127.
        return static_cast<std::uint8_t>(chance(10) ? pick(256) : 1 + pick(127));
    }
    std::string name() {
        // Includes padded, empty and whitespace-only names.
        static const char* const names[] = {"Verse", "  Hook  ", "", " \t", "Bridge"};
        return names[pick(5)];
    }
    edit::NewNote new_note() { return {time(), length(), pitch(), velocity()}; }
    std::vector<edit::NewNote> new_notes() {
        std::vector<edit::NewNote> notes;
        for (auto n = pick(4); n > 0; --n) notes.push_back(new_note());
        return notes;
    }
    edit::RecordingSetting setting() {
        switch (pick(5)) {
            case 0:
                // One level in eight is infinite.
                return rec::Level{chance(8) ? std::numeric_limits<float>::infinity()
                                            : static_cast<float>(pick(13)) - 6};
            case 1:
                // Values 0–3, one more than the 0–2 range given to new audio clips.
                return rec::Following{static_cast<std::uint8_t>(pick(4))};
            case 2:
                // One in three clears the tempo; otherwise 10, 50 and so on up to 410.
                return rec::Tempo{chance(3)
                                      ? std::nullopt
                                      : std::optional(10.0 + 40 * static_cast<double>(pick(11)))};
            case 3:
                return rec::Transposition{
                    static_cast<std::int8_t>(static_cast<int>(pick(53)) - 26)};
            default:
                return rec::Reversed{chance(2)};
        }
    }

    // Seeded once per script, so a failing seed can be replayed.
    std::mt19937_64 rng_;
};

// The song of the commands' tests with a second notes clip on track E and a
// second take of the recording on track B.
model::ProjectRecord starting_song() {
    // Adds clip 30 on track E showing the unused notes content for 8 beats, and clip 31 on track B
    // showing the audio at beat 10 for 4 beats.
    auto project = song();
    project.clips.emplace(id(30), clip(id(30), track_e, unused_notes, beats(0), beats(8)));
    project.clips.emplace(id(31), clip(id(31), track_b, audio, beats(10), beats(4)));
    // Adds note 32 at beat 3/2 with pitch 7000, which relies on unused_notes being a notes
    // content.
    project.contents.at(unused_notes).notes()->emplace(id(32), note(id(32), beats(3, 2), 7000));
    return project;
}

TEST(ClipEditScripts, EveryEditAppliesKeepsTheSongStorableAndUndoes) {
    std::set<EditKind> recorded_kinds;
    // 40 seeds, each running 50 steps from a new session over the same starting song.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        auto const start = starting_song();
        auto session = make_session(start, model::IdAllocator{1, 100});
        Script script(seed);
        std::size_t recorded = 0;
        for (int step = 0; step < 50; ++step) {
            auto const before = session.state;
            auto const command = script.next(before);
            // A copy of the allocator, so the rule-level apply draws the same ids as the session
            // without advancing it.
            auto ids = session.ids;
            command::EditContext context{before, ids, {}};
            auto const ruled = command::apply_command(context, command);
            auto const stamped =
                apply_command(session, command, 1000 + static_cast<std::uint64_t>(step));
            // The session must accept exactly the commands the rules accept.
            ASSERT_EQ(bool(ruled), bool(stamped)) << "seed " << seed << " step " << step;
            // Refused commands and commands with no operations must leave the session's song
            // untouched, and they are not counted for undo.
            if (!ruled || context.operations.empty()) {
                EXPECT_EQ(session.state, before);
                continue;
            }
            // Returns the song after applying the operations and checks the stored form and the
            // round trip through their undo.
            auto const after = expect_applies_and_undoes(before, context.operations);
            // Stops at the first failure, naming the seed, step and kind.
            ASSERT_FALSE(::testing::Test::HasFailure())
                << "seed " << seed << " step " << step << " kind "
                << command::kind_name(command::kind_of(command));
            // The session must reach the same song as the bare operations.
            EXPECT_EQ(session.state, after);
            recorded_kinds.insert(command::kind_of(command));
            ++recorded;
        }
        // One undo per recorded edit; each must succeed.
        for (; recorded > 0; --recorded) ASSERT_TRUE(undo(session, 5000));
        // Undoing the whole script must give back the starting song.
        EXPECT_EQ(session.state, start) << "seed " << seed;
    }
    // The scripts reach every kind of these edits at least once.
    for (auto const kind : {EditKind::create_clip,
                            EditKind::move_clip,
                            EditKind::trim_clip,
                            EditKind::split_clip,
                            EditKind::consolidate_clips,
                            EditKind::duplicate_clip,
                            EditKind::delete_clip,
                            EditKind::rename_clip,
                            EditKind::set_clip_level,
                            EditKind::follow_tempo,
                            EditKind::set_clip_tempo,
                            EditKind::transpose_clip,
                            EditKind::reverse_clip,
                            EditKind::fade_clip,
                            EditKind::add_note,
                            EditKind::delete_notes,
                            EditKind::move_notes,
                            EditKind::resize_notes,
                            EditKind::set_velocity,
                            EditKind::transpose_notes,
                            EditKind::humanize_notes,
                            EditKind::quantize_notes,
                            EditKind::paste})
        EXPECT_TRUE(recorded_kinds.contains(kind)) << command::kind_name(kind);
}

}  // namespace
}  // namespace morvalet::session
