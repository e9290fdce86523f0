#pragma once
// A live note event a view asks the studio to play: the on-screen keyboard,
// musical typing, the pedal and the note editor's previews.
#include <chrono>
#include <cstdint>
#include <optional>

#include "model/object_id.hpp"

namespace morvalet::studio {

struct NoteEvent {
    enum class Kind : std::uint8_t {
        Preview = 0,     // sounds for 0.3 s
        On = 1,
        Off = 2,
        Pedal = 3,       // `byte_value` 127 down, 0 up
        Controller = 4,  // `value`
        Nothing = 5,
    };
    Kind kind = Kind::Nothing;
    std::uint8_t byte_value = 0;
    std::uint32_t pitch = 0;  // cents (6000 is C4), kinds 0 to 2
    float value = 0;          // controller value, kind 4
    float velocity = 0;       // kinds 0 and 1
    model::ObjectId track{};
    std::optional<std::chrono::steady_clock::time_point> time;  // set when performed

    static NoteEvent preview(std::uint32_t pitch, float velocity, model::ObjectId track) {
        return {Kind::Preview, 0, pitch, 0, velocity, track, std::nullopt};
    }
    static NoteEvent on(std::uint32_t pitch, float velocity, model::ObjectId track) {
        return {Kind::On, 0, pitch, 0, velocity, track, std::nullopt};
    }
    static NoteEvent off(std::uint32_t pitch, model::ObjectId track) {
        return {Kind::Off, 0, pitch, 0, 0, track, std::nullopt};
    }
    static NoteEvent pedal(bool down, model::ObjectId track) {
        return {Kind::Pedal, static_cast<std::uint8_t>(down ? 127 : 0), 0, 0, 0, track, std::nullopt};
    }

    friend bool operator==(const NoteEvent&, const NoteEvent&) = default;
};

}  // namespace morvalet::studio
