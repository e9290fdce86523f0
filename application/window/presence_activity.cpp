/*
 * Decides, pass by pass, what presence to hand over: either an activity with its start (plus name,
 * tempo and key text when the project may show) or a clear. PresenceState keeps the last sending
 * and the activity's start. A pass returns none when what the chat client shows would not change.
 */
#include "application/window/presence_activity.hpp"

#include <array>
#include <string_view>

namespace morvalet::window {

namespace presence_activity {

// Major keys spell black-key tonics as flats except F♯. Minor keys use C♯ and G♯ but keep E♭ and
// B♭. The tonic is taken modulo 12, so {8, minor} reads "G♯ minor" while {8, major} reads "A♭
// major".
constexpr std::array<std::string_view, 12> major_tonics{"C", "D♭", "D", "E♭", "E", "F",
                                                         "F♯", "G", "A♭", "A", "B♭", "B"};
constexpr std::array<std::string_view, 12> minor_tonics{"C", "C♯", "D", "E♭", "E", "F",
                                                         "F♯", "G", "G♯", "A", "B♭", "B"};

bool same_shown_project(const PresenceSent& sent, const studio::PresenceInputs& inputs) {
    return sent.name == inputs.name && sent.tempo == inputs.tempo && sent.key == inputs.key;
}

}  // namespace presence_activity

std::string presence_key_text(units::KeyRecord key) {
    const bool minor = key.mode == units::KeyMode::minor;
    const auto& names = minor ? presence_activity::minor_tonics : presence_activity::major_tonics;
    std::string text(names[key.tonic % 12]);
    text += minor ? " minor" : " major";
    return text;
}

std::optional<PresenceSending> presence_step(PresenceState& state, const studio::PresenceInputs& inputs,
                                             WallInstant now) {
    if (inputs.project_open) {
        // The start is set on the first pass with a project open, even while the activity is
        // hidden, and kept until the project closes. Tempo changes, and turning the activity off
        // and on, therefore keep the same start.
        if (!state.activity_start) state.activity_start = now;
    } else {
        state.activity_start.reset();
    }
    const bool wanted = inputs.project_open && inputs.show_activity;
    if (wanted) {
        // When the last sending was the same kind of activity, a hidden project sends nothing
        // more, and a shown one sends only when its name, tempo or key changed.
        if (state.last && state.last->activity && state.last->shows_project == inputs.show_project) {
            if (!inputs.show_project) return std::nullopt;
            if (presence_activity::same_shown_project(*state.last, inputs)) return std::nullopt;
        }
        PresenceSent sent;
        sent.activity = true;
        sent.shows_project = inputs.show_project;
        PresenceSending sending;
        sending.start = state.activity_start;
        if (inputs.show_project) {
            sent.name = std::string(inputs.name);
            sent.tempo = inputs.tempo;
            sent.key = inputs.key;
            sending.name = sent.name;
            sending.tempo = inputs.tempo;
            if (inputs.key) sending.key_text = presence_key_text(*inputs.key);
        }
        state.last = std::move(sent);
        return sending;
    }
    // Only one clear goes out in a row. With nothing sent yet, the state is empty, so the very
    // first pass clears.
    if (state.last && !state.last->activity) return std::nullopt;
    state.last = PresenceSent{};
    return PresenceSending{.clear = true};
}

}  // namespace morvalet::window
