#pragma once
// For the request tests: a studio over a song made to measure (a "Keys"
// track of note clips and a "Voice" track of recordings), lookups by name,
// and the undo stack of the line of work in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/project_fixture_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "model/project.hpp"
#include "session/session.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio::request_testing {

using testing::StudioFixture;

// A recording clip on "Voice": its name, where it lies and its settings.
struct RecordingClip {
    std::string name;
    units::Rational start;
    units::Rational length;
    model::AudioReferenceRecord audio;
};

// A clip of notes on "Keys".
struct NotesClip {
    std::string name;
    units::Rational start;
    units::Rational length;
    std::vector<command::edit::NewNote> notes = {};
};

// A recording whose hash is `seed` in every byte, with the given settings.
inline model::AudioReferenceRecord recording(std::uint8_t seed, float gain = 0, std::int8_t transposition = 0,
                                             std::optional<double> tempo = std::nullopt, bool reversed = false) {
    model::AudioReferenceRecord audio;
    audio.recording.bytes.fill(seed);
    audio.gain = gain;
    audio.transposition = transposition;
    audio.tempo = tempo;
    audio.reversed = reversed;
    return audio;
}

inline versioning::History request_song(const std::vector<RecordingClip>& recordings,
                                        const std::vector<NotesClip>& notes, double tempo = 120) {
    namespace edit = command::edit;
    auto history = document::testing::empty_history();
    const auto track_named = [&](const std::string& name) {
        for (const auto& [id, record] : versioning::current_project(history).tracks)
            if (record.name == name) return id;
        std::abort();
    };
    if (tempo != 120) document::testing::perform(history, edit::SetTempo{tempo});
    document::testing::perform(history, edit::AddTrack{std::nullopt, command::Placement::last(), "Keys",
                                                       model::InstrumentSettings{model::InstrumentSettings::Synth{}}});
    document::testing::perform(history, edit::AddTrack{std::nullopt, command::Placement::last(), "Voice", std::nullopt});
    for (const auto& clip : notes)
        document::testing::perform(history,
                                   edit::CreateNotesClip{track_named("Keys"), clip.start, clip.length, clip.name, clip.notes});
    for (const auto& clip : recordings)
        document::testing::perform(
            history, edit::CreateAudioClip{track_named("Voice"), clip.start, clip.length, clip.name, clip.audio});
    return history;
}

// The studio of `fixture` with `history` as its open project.
inline std::unique_ptr<Studio> open_with_song(StudioFixture& fixture, versioning::History history) {
    auto studio = fixture.open();
    studio->project.open = document::OpenProject::create(std::make_unique<document::VersionedHistory>(std::move(history)),
                                                         fixture.folder / "song", studio->processes);
    return studio;
}

inline model::ObjectId clip_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, clip] : studio.song()->clips)
        if (clip.name == name) return id;
    ADD_FAILURE() << "no clip " << name;
    return {};
}

using testing::track_named;

// The recording a clip shows, as the song now holds it.
inline const model::AudioReferenceRecord& recording_of(const Studio& studio, const std::string& clip) {
    const auto& record = studio.song()->clips.at(clip_named(studio, clip));
    return *studio.song()->contents.at(record.content).audio();
}

inline std::size_t undo_steps(Studio& studio) {
    return versioning::line_in_use(*studio.history()).session.undo_stack.size();
}

}  // namespace morvalet::studio::request_testing
