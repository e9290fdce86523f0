#include "versioning/debug_text.hpp"

#include <fmt/format.h>

#include <string_view>

namespace morvalet::versioning {

namespace {

std::string wrapped(std::string_view name, const std::string& payload) {
    return fmt::format("{}({})", name, payload);
}

}  // namespace

std::string debug_text(model::ObjectId id) {
    return fmt::format("{:08x}.{}", static_cast<std::uint32_t>(id.replica), id.sequence);
}

std::string replica_debug_text(std::uint64_t replica) { return fmt::format("replica {:016x}", replica); }

std::string debug_text(IdeaId idea) { return wrapped("IdeaId", replica_debug_text(idea.value)); }

std::string debug_text(const commands::Timestamp& stamp) {
    return fmt::format("Timestamp {{ physical: {}, logical: {}, replica: {} }}", stamp.physical, stamp.logical,
                       stamp.replica);
}

std::string debug_text(const VersionId& version) { return wrapped("VersionId", debug_text(version.stamp)); }

std::string debug_text(const model::EditRefusal& refusal) {
    using Kind = model::EditRefusal::Kind;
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
        case Kind::clock: return wrapped("Clock", debug_text(error.clock));
        case Kind::gesture_open: return "GestureOpen";
    }
    return "SessionError";
}

std::string debug_text(const VersioningError& error) {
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

}  // namespace morvalet::versioning
