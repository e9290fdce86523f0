/*
 * Builds the demo song's history in memory: a fresh project gets a history owned by `replica`,
 * then a rename, five tracks and four note clips are performed as edit commands, stamped one
 * millisecond apart from `now_ms`. Clips find their track by name only after every track exists,
 * and `demo_notes` fills each clip with a repeating pattern. The first refused step returns its
 * text, and the partial history is dropped.
 */
#include "application/snapshot/demo_song.hpp"

#include <vector>

#include "commands/edit_command.hpp"
#include "document/project_history.hpp"
#include "model/object_id.hpp"
#include "model/project.hpp"
#include "units/rational.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::snapshot {
namespace demo_song {

using command::edit::AddTrack;
using command::edit::CreateNotesClip;

// Returns the id of the first track named `name` in the map's iteration order, or a
// default-constructed id when none matches.
model::ObjectId demo_track_named(const versioning::History& history, const std::string& name) {
    for (const auto& [id, record] : versioning::current_project(history).tracks)
        if (record.name == name) return id;
    return {};
}

std::vector<command::edit::NewNote> demo_notes(std::uint32_t root, int beats, int step_quarters) {
    std::vector<command::edit::NewNote> notes;
    // Positions count in quarters of a beat, so the loop makes ceil(beats*4/step_quarters) notes:
    // Keys (16, 4) gives 16 one-beat notes at 0 to 15, and Pad (8, 8) gives 4 two-beat notes.
    for (int i = 0; i * step_quarters < beats * 4; ++i) {
        command::edit::NewNote note;
        note.start = rational::exact(i * step_quarters, 4);
        note.length = rational::exact(step_quarters, 4);
        // Pitch cycles through root+0, +300, +600 and +900, and velocity cycles through 80, 95 and
        // 110; note 5 gets root+300 at velocity 110.
        note.pitch = root + static_cast<std::uint32_t>((i % 4) * 300);
        note.velocity = static_cast<std::uint8_t>(80 + (i % 3) * 15);
        notes.push_back(note);
    }
    return notes;
}

}  // namespace demo_song

std::expected<std::unique_ptr<document::ProjectHistory>, std::string> build_demo_song(std::uint64_t replica,
                                                                                     std::uint64_t now_ms) {
    using namespace demo_song;
    model::IdAllocator ids{replica, 1};
    auto song = model::new_project(ids);
    if (!song) return std::unexpected(std::string("no ids were left for the song"));
    auto assembled = versioning::assemble_history(versioning::StoredPart{*song, replica, std::nullopt, {}}, replica,
                                                  {}, {}, {}, {});
    if (!assembled) return std::unexpected(std::string("its history could not be made"));
    versioning::History history = std::move(*assembled);
    std::uint64_t now = now_ms;
    // Each edit takes the current stamp and then advances it, so no two edits share a stamp.
    auto perform = [&](const command::EditCommand& edit) -> std::expected<void, std::string> {
        auto performed = versioning::perform_command(history, edit, now++);
        if (!performed) return std::unexpected(std::string("an edit of the demo was refused"));
        return {};
    };
    const model::InstrumentSettings synth{model::InstrumentSettings::Synth{}};
    const model::InstrumentSettings drums{model::InstrumentSettings::Drums{}};
    const std::vector<command::EditCommand> edits = {
        command::edit::RenameProject{"Demo"},
        AddTrack{std::nullopt, command::Placement::last(), "Keys", synth},
        AddTrack{std::nullopt, command::Placement::last(), "Drums", drums},
        AddTrack{std::nullopt, command::Placement::last(), "Bass", synth},
        AddTrack{std::nullopt, command::Placement::last(), "Pad", synth},
        AddTrack{std::nullopt, command::Placement::last(), "Voice", std::nullopt},
    };
    for (const auto& edit : edits)
        if (auto done = perform(edit); !done) return std::unexpected(done.error());
    struct Clip {
        const char* track;
        const char* name;
        int start;
        int beats;
        std::uint32_t root;
        int step;
    };
    // Must follow the track edits, since `demo_track_named` reads the current project; start and
    // length are whole numbers, so Bass starts at 4 and lasts 12.
    for (const Clip& clip : {Clip{"Keys", "Chords", 0, 16, 6000, 4}, Clip{"Drums", "Beat", 0, 16, 3600, 2},
                             Clip{"Bass", "Walk", 4, 12, 3600, 2}, Clip{"Pad", "Swell", 8, 8, 5500, 8}}) {
        CreateNotesClip create{demo_track_named(history, clip.track), rational::exact(clip.start, 1),
                               rational::exact(clip.beats, 1), clip.name,
                               demo_notes(clip.root, clip.beats, clip.step)};
        if (auto done = perform(create); !done) return std::unexpected(done.error());
    }
    return std::unique_ptr<document::ProjectHistory>(std::make_unique<document::VersionedHistory>(std::move(history)));
}

}  // namespace morvalet::snapshot
