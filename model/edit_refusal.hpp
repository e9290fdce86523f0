#pragma once
// Why a checked insert or an operation would break the song's structure.
#include <cstdint>

#include "model/object_id.hpp"

namespace morvalet::model {

struct EditRefusal {
    enum class Kind : std::uint8_t {
        AlreadyExists,  // id
        Missing,  // id
        MasterIsFixed,
        WouldNestInItself,
        StillInUse,  // id
        WouldFeedBack,
        NotAutomatable,  // id
        SecondInstrument,  // id
    };
    Kind kind = Kind::AlreadyExists;
    ObjectId id{};  // the object named, for the kinds that name one

    static EditRefusal already_exists(ObjectId id) { return {Kind::AlreadyExists, id}; }
    static EditRefusal missing(ObjectId id) { return {Kind::Missing, id}; }
    static EditRefusal master_is_fixed() { return {Kind::MasterIsFixed, {}}; }
    static EditRefusal would_nest_in_itself() { return {Kind::WouldNestInItself, {}}; }
    static EditRefusal still_in_use(ObjectId id) { return {Kind::StillInUse, id}; }
    static EditRefusal would_feed_back() { return {Kind::WouldFeedBack, {}}; }
    static EditRefusal not_automatable(ObjectId id) { return {Kind::NotAutomatable, id}; }
    static EditRefusal second_instrument(ObjectId id) { return {Kind::SecondInstrument, id}; }

    friend bool operator==(const EditRefusal&, const EditRefusal&) = default;
};

}  // namespace morvalet::model
