#pragma once
#include <cstdint>

#include "model/object_id.hpp"

namespace morvalet::command {

// Where a new or moved track or device goes among its siblings.
struct Placement {
    enum class Kind : std::uint8_t { first, after, last };
    Kind kind = Kind::last;
    model::ObjectId sibling{};  // for after

    static Placement first() { return {Kind::first, {}}; }
    static Placement after(model::ObjectId sibling) { return {Kind::after, sibling}; }
    static Placement last() { return {Kind::last, {}}; }

    friend bool operator==(const Placement& a, const Placement& b) {
        return a.kind == b.kind && (a.kind != Kind::after || a.sibling == b.sibling);
    }
};

}  // namespace morvalet::command
