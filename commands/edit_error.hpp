#pragma once
// Why an edit cannot be done. Nothing of a refused edit is recorded; how a
// refusal is worded for a person belongs to the studio.
#include <cstdint>

#include "model/edit_refusal.hpp"
#include "model/object_id.hpp"

namespace morvalet::command {

using model::EditRefusal;
using model::ObjectId;

struct EditError {
    enum class Kind : std::uint8_t {
        missing,            // id: an object the edit names does not exist
        no_such_parameter,  // id: the device or track has no parameter of that name
        not_notes,          // id: a notes content was expected, the content is a recording
        not_audio,          // id: a recording was expected, the clip shows notes or nothing
        out_of_range,       // a value or position outside what the kind allows
        master_is_fixed,    // the master cannot take part in this change
        structure,          // refusal: the change would break the song's structure
        identities_exhausted,
        overflow,           // exact time arithmetic overflowed
    };
    Kind kind = Kind::out_of_range;
    ObjectId id{};            // for the kinds that name an object
    EditRefusal refusal{};    // for structure

    static EditError missing(ObjectId id) { return {Kind::missing, id, {}}; }
    static EditError no_such_parameter(ObjectId id) { return {Kind::no_such_parameter, id, {}}; }
    static EditError not_notes(ObjectId id) { return {Kind::not_notes, id, {}}; }
    static EditError not_audio(ObjectId id) { return {Kind::not_audio, id, {}}; }
    static EditError out_of_range() { return {Kind::out_of_range, {}, {}}; }
    static EditError master_is_fixed() { return {Kind::master_is_fixed, {}, {}}; }
    static EditError structure(EditRefusal refusal) { return {Kind::structure, {}, refusal}; }
    static EditError identities_exhausted() { return {Kind::identities_exhausted, {}, {}}; }
    static EditError overflow() { return {Kind::overflow, {}, {}}; }

    // Only the data a kind carries takes part.
    friend bool operator==(const EditError& a, const EditError& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
            case Kind::missing:
            case Kind::no_such_parameter:
            case Kind::not_notes:
            case Kind::not_audio:
                return a.id == b.id;
            case Kind::structure:
                return a.refusal == b.refusal;
            default:
                return true;
        }
    }
};

}  // namespace morvalet::command
