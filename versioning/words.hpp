#pragma once
// English words for what was changed in two places and for any field value:
// "volume of track “Bass”", "-3.5 dB". The studio puts them as arguments into
// its localised messages; they are plain lower-case phrases, not message ids.
// Everything here is a pure function of its arguments and never fails: an
// object the song no longer holds is named by a fallback phrase.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "commands/field.hpp"
#include "commands/field_value.hpp"
#include "model/object_id.hpp"
#include "model/records.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"

namespace morvalet::versioning {

struct Divergence;

// The words of one divergence, one variant per kind of divergence.
struct DivergenceWords {
    struct Value {
        std::string subject;  // what was set in two places
        std::string kept;     // the value the song holds
        std::string other;    // the value set elsewhere
        friend bool operator==(const Value&, const Value&) = default;
    };
    struct Deletion {
        std::string subject;  // what was deleted on one side and changed on the other
        friend bool operator==(const Deletion&, const Deletion&) = default;
    };
    struct Instrument {
        std::string track;  // the track whose instrument was replaced differently
        std::string kept;   // the instrument the song holds, or "none"
        std::string other;  // the other version's instrument
        friend bool operator==(const Instrument&, const Instrument&) = default;
    };
    struct Idea {
        std::string name;
        bool kept = false;        // taken into the song on one computer (true) or let go (false)
        std::uint64_t count = 0;  // edits made to the idea elsewhere afterwards
        friend bool operator==(const Idea&, const Idea&) = default;
    };

    std::variant<Value, Deletion, Instrument, Idea> words;
    friend bool operator==(const DivergenceWords&, const DivergenceWords&) = default;
};

// The kinds of object a contested deletion names, numbered as the stored
// variants of a deleted object.
enum class DeletedKind : std::uint8_t { track, clip, content, note, send, marker, tempo_change, device, point };

// The words of a divergence of the line in use; `state` is that line's song.
DivergenceWords divergence_words(const model::ProjectRecord& state, const Divergence& divergence);

// The words of each kind of divergence, from the parts that a divergence
// holds. `state` is the song of the line of work in use.
DivergenceWords value_divergence_words(const model::ProjectRecord& state, const command::Field& field,
                                       const command::FieldValue& kept, const command::FieldValue& other);
// `named` is the object the words name: the track, the clip, the marker, the
// tempo change or the device; for a point, its member "device" (a device, or
// a track for the track's own curves). A content and a note name nothing.
DivergenceWords deletion_divergence_words(const model::ProjectRecord& state, DeletedKind kind,
                                          model::ObjectId named);
DivergenceWords instrument_divergence_words(const model::ProjectRecord& state, const model::DeviceRecord& other,
                                            model::ObjectId track, model::ObjectId kept_device);
DivergenceWords idea_divergence_words(std::string name, std::uint64_t later_edit_count, bool kept);

// What a field is, in the song's terms: "name of track “Bass”".
std::string field_subject(const model::ProjectRecord& state, const command::Field& field);

// The words of one value; positions are told in the state's time signature
// and tracks by their names in the state.
std::string value_words(const model::ProjectRecord& state, const command::FieldValue& value);

// "track “{name}”", or "a deleted track".
std::string track_words(const std::map<model::ObjectId, model::TrackRecord>& tracks, model::ObjectId track);
// "{kind words} on {track words}", or "a removed device".
std::string device_words(const model::ProjectRecord& state, model::ObjectId device);
// "the reverb", "instrument 12", "“{plug-in name}”", …
std::string device_kind_words(const model::DeviceRecord& device);
// "bar 2" or "bar 2, beat 2"; "an unreachable position" when no bar can be
// counted.
std::string position_words(units::NoteValue beat_unit, std::uint8_t beats_per_bar, units::Rational position);
// At most two decimals, trailing zeros dropped: 120, 87.5, -3.46, 0.
std::string number_words(double value);

}  // namespace morvalet::versioning
