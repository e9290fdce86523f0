#pragma once
// For tests: a small song that the views can show.
//
//   master (1,1)
//   ├── Keys (1,2): synth (1,20), clip "Chords" (1,30) at beat 0, 4 long
//   ├── Drums (1,3): drums (1,21), clip "Beat" (1,31) at beat 4, 4 long
//   ├── Vocal (1,4): audio clip "Take 1" (1,32) at beat 2, 2 long
//   └── Band (1,5), a group
//       └── Bass (1,6): synth (1,22)
//
// Notes content (1,40) with notes (1,50) C4 at 0 and (1,51) E4 at 1; drum
// content (1,41) with (1,52) at 0; audio content (1,42) playing `recording`.
#include "model/records.hpp"

namespace morvalet::views::testing {

using model::ObjectId;

inline ObjectId id(std::uint64_t sequence) { return {1, sequence}; }

inline const ObjectId master = id(1), keys = id(2), drums = id(3), vocal = id(4), band = id(5), bass = id(6);
inline const ObjectId keys_synth = id(20), drum_kit = id(21), bass_synth = id(22);
inline const ObjectId chords = id(30), beat = id(31), take = id(32);
inline const ObjectId chord_notes = id(40), drum_notes = id(41), take_audio = id(42);
inline const ObjectId note_c4 = id(50), note_e4 = id(51), kick = id(52);

// The hash of the recording the vocal clip plays: bytes 1, 2, 3 … 32.
model::ContentHash recording();

model::ProjectRecord small_song();

}  // namespace morvalet::views::testing
