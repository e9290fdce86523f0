/*
 * Turns the history's ids, timestamps, refusals, errors and divergences into one-line texts. Error
 * texts nest: each kind's name wraps the text of what it carries through wrapped, so a session
 * error holding a clock error reads "Clock(TooFarAhead)". Divergence texts instead name every
 * field, writing record values through their JSON writer and object ids with the whole replica, so
 * two divergences that differ anywhere give different texts.
 */
#include "versioning/debug_text.hpp"

#include <fmt/format.h>

#include <string_view>

#include "platform/json/writer.hpp"
#include "versioning/device_json.hpp"
#include "versioning/event_json.hpp"
#include "versioning/field_json.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning {

namespace {

// Puts the payload in parentheses after the name: wrapped("Missing", "0000002a.17") gives
// "Missing(0000002a.17)".
std::string wrapped(std::string_view name, const std::string& payload) {
    return fmt::format("{}({})", name, payload);
}

}  // namespace

std::string debug_text(model::ObjectId id) {
    // The cast keeps only the low 32 bits of the replica, so replicas 0x1111'0000'0000'002a and
    // 0x2222'0000'0000'002a with sequence 3 both read "0000002a.3"; the divergence texts use
    // full_id_text instead for that reason.
    return fmt::format("{:08x}.{}", static_cast<std::uint32_t>(id.replica), id.sequence);
}

std::string replica_debug_text(std::uint64_t replica) { return fmt::format("replica {:016x}", replica); }

std::string debug_text(IdeaId idea) { return wrapped("IdeaId", replica_debug_text(idea.value)); }

std::string debug_text(const commands::Timestamp& stamp) {
    // Doubled braces are fmt's escape for a literal brace, so the text comes out as "Timestamp {
    // physical: 70, logical: 1, replica: 7 }".
    return fmt::format("Timestamp {{ physical: {}, logical: {}, replica: {} }}", stamp.physical, stamp.logical,
                       stamp.replica);
}

std::string debug_text(const VersionId& version) { return wrapped("VersionId", debug_text(version.stamp)); }

std::string debug_text(const model::EditRefusal& refusal) {
    using Kind = model::EditRefusal::Kind;
    // Every listed kind returns from inside the switch; the line after it is reached only for a
    // kind value outside these enumerators.
    switch (refusal.kind) {
        case Kind::AlreadyExists: return wrapped("AlreadyExists", debug_text(refusal.id));
        case Kind::Missing: return wrapped("Missing", debug_text(refusal.id));
        case Kind::MasterIsFixed: return "MasterIsFixed";
        case Kind::WouldNestInItself: return "WouldNestInItself";
        case Kind::StillInUse: return wrapped("StillInUse", debug_text(refusal.id));
        case Kind::WouldFeedBack: return "WouldFeedBack";
        case Kind::NotAutomatable: return wrapped("NotAutomatable", debug_text(refusal.id));
        case Kind::SecondInstrument: return wrapped("SecondInstrument", debug_text(refusal.id));
    }
    return "EditRefusal";
}

std::string debug_text(const command::EditError& error) {
    using Kind = command::EditError::Kind;
    switch (error.kind) {
        case Kind::missing: return wrapped("Missing", debug_text(error.id));
        case Kind::no_such_parameter: return wrapped("NoSuchParameter", debug_text(error.id));
        case Kind::not_notes: return wrapped("NotNotes", debug_text(error.id));
        case Kind::not_audio: return wrapped("NotAudio", debug_text(error.id));
        case Kind::out_of_range: return "OutOfRange";
        case Kind::master_is_fixed: return "MasterIsFixed";
        // A structure error carries a refusal, whose own text is nested:
        // "Structure(Missing(0000002a.3))".
        case Kind::structure: return wrapped("Structure", debug_text(error.refusal));
        case Kind::identities_exhausted: return "IdentitiesExhausted";
        case Kind::overflow: return "Overflow";
    }
    return "EditError";
}

std::string debug_text(commands::ClockError error) {
    switch (error) {
        case commands::ClockError::TooFarAhead: return "TooFarAhead";
        case commands::ClockError::CounterExhausted: return "CounterExhausted";
    }
    return "ClockError";
}

std::string debug_text(const session::SessionError& error) {
    using Kind = session::SessionError::Kind;
    switch (error.kind) {
        case Kind::refused: return wrapped("Refused", debug_text(error.refusal));
        // The clock error's text is nested the same way, giving "Clock(CounterExhausted)".
        case Kind::clock: return wrapped("Clock", debug_text(error.clock));
        case Kind::gesture_open: return "GestureOpen";
    }
    return "SessionError";
}

std::string debug_text(const VersioningError& error) {
    // One overload per alternative of error.value; std::visit calls the one matching the
    // alternative held, and an alternative with no overload here would fail to compile.
    struct Text {
        std::string operator()(const VersioningError::Session& e) const {
            return wrapped("Session", debug_text(e.error));
        }
        std::string operator()(const VersioningError::NoSuchIdea& e) const {
            return wrapped("NoSuchIdea", debug_text(e.idea));
        }
        std::string operator()(const VersioningError::NotJoined& e) const {
            return wrapped("NotJoined", debug_text(e.idea));
        }
        std::string operator()(const VersioningError::AlreadyJoined& e) const {
            return wrapped("AlreadyJoined", debug_text(e.idea));
        }
        std::string operator()(const VersioningError::IdentityTaken& e) const {
            return wrapped("IdentityTaken", replica_debug_text(e.replica));
        }
        std::string operator()(const VersioningError::NoSuchVersion& e) const {
            return wrapped("NoSuchVersion", debug_text(e.version));
        }
    };
    return std::visit(Text{}, error.value);
}

namespace debug_text_divergence {

// Writes the value through write_json into an empty string and returns it, so field values,
// records and deleted objects appear in the same JSON form the JSON writer gives them.
template <class Value>
std::string stored_form(const Value& value) {
    std::string out;
    write_json(value, out);
    return out;
}

// All 64 bits of the replica: the short form people read would let two
// objects of different computers give one text.
std::string full_id_text(model::ObjectId id) { return fmt::format("{:016x}.{}", id.replica, id.sequence); }

// Brackets the comma-separated stamp texts: no stamps give "[]", one stamp of physical 70 gives
// "[Timestamp { physical: 70, logical: 1, replica: 7 }]".
std::string stamps_text(const std::vector<Timestamp>& stamps) {
    std::string out = "[";
    for (std::size_t n = 0; n < stamps.size(); ++n) {
        if (n > 0) out += ", ";
        out += debug_text(stamps[n]);
    }
    return out + "]";
}

}  // namespace debug_text_divergence

// Each kind's text starts with its name and lists every field as "name: text"; stamps use the
// Timestamp text, ids the full 64-bit form.
std::string debug_text(const Divergence& divergence) {
    using debug_text_divergence::stored_form;
    struct Text {
        std::string operator()(const Divergence::Value& d) const {
            return fmt::format("Value {{ field: {}, kept: {}, other: {}, kept_stamp: {}, other_stamp: {} }}",
                               stored_form(d.field), stored_form(d.kept), stored_form(d.other),
                               debug_text(d.kept_stamp), debug_text(d.other_stamp));
        }
        std::string operator()(const Divergence::Deletion& d) const {
            return fmt::format("Deletion {{ object: {}, deleted_by: {}, changed_by: {} }}", stored_form(d.object),
                               debug_text(d.deleted_by), debug_text(d.changed_by));
        }
        std::string operator()(const Divergence::Instrument& d) const {
            return fmt::format(
                "Instrument {{ other: {}, track: {}, kept_device: {}, kept_stamp: {}, other_stamp: {} }}",
                stored_form(d.other), debug_text_divergence::full_id_text(d.track),
                debug_text_divergence::full_id_text(d.kept_device), debug_text(d.kept_stamp),
                debug_text(d.other_stamp));
        }
        std::string operator()(const Divergence::Idea& d) const {
            // append_string quotes and escapes the name, so quotes inside it cannot be mistaken
            // for the text's own delimiters: Chorus "B" becomes "Chorus \"B\"".
            std::string name;
            platform::json::append_string(name, d.name);
            // fmt writes the bool kept as true or false.
            return fmt::format("Idea {{ name: {}, later_edits: {}, idea: {}, kept: {} }}", name,
                               debug_text_divergence::stamps_text(d.later_edits), debug_text(d.idea), d.kept);
        }
    };
    return std::visit(Text{}, divergence.item);
}

}  // namespace morvalet::versioning
