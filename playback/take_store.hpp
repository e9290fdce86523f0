#pragma once
// Moving a finished or recovered take into the song: its WAV file is copied
// into the project's content store, the take files are removed, and the
// edit that places it as a clip on its track is made, skipping what was
// recorded before the take's start.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "commands/edit_command.hpp"
#include "model/records.hpp"
#include "playback/take_file.hpp"
#include "storage/store.hpp"

namespace morvalet::takes {

struct FinishedTake;

// A take whose files wait in the takes folder to be stored.
struct TakeToStore {
    TakeFile file;  // its note: the writer's message
    double count_in_seconds = 0.0;       // of the file before the take's start
    std::optional<double> input_latency;  // seconds
    std::uint64_t frames_dropped = 0;
};

// What storing a just-finished take needs of it. A recovered take is a
// `TakeToStore` of its file alone: no count-in and no latency are known.
TakeToStore to_store(const FinishedTake& take);

struct StoredTake {
    command::edit::CreateAudioClip clip;  // the edit that places it
    std::optional<std::string> message;   // the writer's, passed on
    std::uint64_t frames_dropped = 0;
};

// Stores the take's WAV file whole, header included, in `store`, removes the
// take files and gives the edit naming the clip "Take {n}". `extra_delay`
// (seconds) is skipped as well as the count-in and the input latency. A
// take running past the end of the song's enabled loop ends there. Fails
// with the text a person sees; the take files stay wherever a later attempt
// could still store them.
std::expected<StoredTake, std::string> read_take_into_store(const TakeToStore& take, const store::Store& store,
                                                            const model::ProjectRecord& song,
                                                            std::optional<double> extra_delay);

}  // namespace morvalet::takes
