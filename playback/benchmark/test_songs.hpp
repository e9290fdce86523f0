#pragma once
// The songs the benchmark plays when it is given no project, built in
// memory through the same edits the studio makes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "commands/edit_command.hpp"
#include "model/instrument_settings.hpp"
#include "playback/benchmark/records.hpp"
#include "versioning/history.hpp"

namespace morvalet::benchmark {

// A history of its own with the edit counter that stamps its edits.
struct SongHistory {
    versioning::History history;
    std::uint64_t next_stamp = 2;
};

struct BuiltSong {
    std::string label;
    SongHistory song;
};

// The label of a test song: "{n} tracks", then what sets it apart.
std::string test_song_label(const TestSong& test);

base::Result<SongHistory, std::string> new_song(std::string_view name);
// Applies one edit, stamped with the song's next number; a refusal gives
// its text.
base::Status<std::string> perform(SongHistory& song, const command::EditCommand& edit);
base::Result<model::ObjectId, std::string> add_track(SongHistory& song, std::string_view name,
                                                     const model::InstrumentSettings& instrument);
base::Status<std::string> add_part(SongHistory& song, model::ObjectId track, std::vector<command::edit::NewNote> notes);

// The chord progression over 64 beats, `transposition` semitones away.
std::vector<command::edit::NewNote> chord_notes(std::int32_t transposition);
std::vector<command::edit::NewNote> drum_pattern();

model::InstrumentSettings test_synth();

base::Result<BuiltSong, std::string> build_test_song(const TestSong& test);
// "One device": the synth playing the chords, with one effect of `kind`.
base::Result<SongHistory, std::string> one_device_song(std::optional<model::DeviceKind> kind);

}  // namespace morvalet::benchmark
