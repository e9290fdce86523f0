#pragma once
// Why a checked insert or an operation would break the song's structure.
#include <cstdint>

#include "model/object_id.hpp"

namespace morvalet::model {

struct EditRefusal {
    enum class Kind : std::uint8_t {
        already_exists,       // id
        missing,              // id
        master_is_fixed,
        would_nest_in_itself,
        still_in_use,         // id
        would_feed_back,
        not_automatable,      // id
        second_instrument,    // id
    };
    Kind kind = Kind::already_exists;
    ObjectId id{};  // the object named, for the kinds that name one

    static EditRefusal already_exists(ObjectId id) { return {Kind::already_exists, id}; }
    static EditRefusal missing(ObjectId id) { return {Kind::missing, id}; }
    static EditRefusal master_is_fixed() { return {Kind::master_is_fixed, {}}; }
    static EditRefusal would_nest_in_itself() { return {Kind::would_nest_in_itself, {}}; }
    static EditRefusal still_in_use(ObjectId id) { return {Kind::still_in_use, id}; }
    static EditRefusal would_feed_back() { return {Kind::would_feed_back, {}}; }
    static EditRefusal not_automatable(ObjectId id) { return {Kind::not_automatable, id}; }
    static EditRefusal second_instrument(ObjectId id) { return {Kind::second_instrument, id}; }

    friend bool operator==(const EditRefusal&, const EditRefusal&) = default;
};

}  // namespace morvalet::model
