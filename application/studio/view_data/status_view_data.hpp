#pragma once
// The transport bar's data, the history texts and the plug-ins' states, as
// the views draw them every frame: copies, made without waiting.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/object_id.hpp"
#include "playback/feeder_state.hpp"
#include "units/rational.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio {

struct AudioStatus {
    struct Off {
        friend bool operator==(const Off&, const Off&) = default;
    };
    struct Open {
        std::string device;
        std::optional<std::uint32_t> buffer_frames;
        std::uint32_t sample_rate = 0;
        float load = 0.0f;  // share of a block's time budget the callback last took
        std::uint64_t dropouts = 0;
        friend bool operator==(const Open&, const Open&) = default;
    };
    struct Failed {
        std::string reason;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    std::variant<Off, Open, Failed> value;
    friend bool operator==(const AudioStatus&, const AudioStatus&) = default;
};

struct TransportViewData {
    std::optional<model::ObjectId> armed_track;
    std::optional<std::uint64_t> memory;  // bytes; filled in by the view state gathering
    std::optional<std::uint32_t> frames;  // drawn per second; likewise
    MidiInputs midi_inputs;
    std::string input_device;  // the chosen input's name, or empty
    AudioStatus audio;
    double position = 0.0;  // beats
    units::Rational cursor;
    bool playing = false;
    bool input_busy = false;  // an input is open or a note take runs
};

struct HistoryViewData {
    std::vector<std::string> last_changes;
    std::optional<std::string> undo_text;  // the edit undo would take back
    bool redo_available = false;
};

// How far the shown position may run on past the last snapshot.
inline constexpr double longest_position_run_seconds = 0.25;

}  // namespace morvalet::studio
