#pragma once
// The record every view operation reads, rebuilt by the studio once per
// frame. Views never change it; the song, localizer and queries are the
// studio's, lent for the frame.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dsp/peak_reduction.hpp"
#include "model/content_hash.hpp"
#include "model/object_id.hpp"
#include "render/theme.hpp"
#include "units/rational.hpp"
#include "views/view_model/export_asks.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::model {
struct ProjectRecord;
}
namespace morvalet::localization {
struct Localizer;
}
namespace morvalet::command {
struct Field;
}

namespace morvalet::studio {

struct Playback {
    double position = 0;  // beats
    bool playing = false;
    bool recording = false;
    std::optional<model::ObjectId> armed_track;  // also the preferred target of live notes
};

enum class Animations : std::uint8_t { On, Reduced, Off };

// The settings the views read.
struct ViewSettings {
    Animations animations = Animations::On;
};

struct Panels {
    bool technical_details = false;
    bool musical_typing = false;
    bool browser_open = true;
    bool inspector_open = true;
};

// Who draws the window's frame, as the window handler last saw it: the
// bars that span the window draw the window buttons in mode 2 (the studio's
// own frame), keep `left_inset` clear in mode 1 (a client-side title bar)
// and leave the frame to the window system in mode 0.
struct WindowFrame {
    std::uint32_t buttons_mode = 0;
    float left_inset = 0;  // logical px
    bool maximized = false;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

// What the transport bar reads besides the song and the playhead.
struct TransportReadings {
    std::optional<std::string> undo_label;  // localised name of the edit undo would take back
    bool redo_available = false;
    std::uint8_t count_in_bars = 0;  // 0: no count-in
    bool audio_open = false;
    float load = 0;                       // share of the last audio block's time budget
    std::optional<std::uint64_t> memory;  // bytes the studio holds
    std::optional<std::uint32_t> frames;  // drawn in the last second
    bool keep_in_sync = false;
};

struct AudioState {
    struct Off {};
    struct Running {
        std::uint32_t sample_rate = 48000;
        std::optional<std::uint32_t> buffer_frames;
        std::uint64_t dropouts = 0;  // since the device opened
    };
    struct Failed {
        std::string text;  // localised
    };
    std::variant<Off, Running, Failed> state;
};

struct MidiInputs {
    bool listed = false;
    std::vector<std::string> names;
    std::optional<std::string> failure;  // why listing the inputs failed
};

struct ProcessLine {
    struct Running {};
    struct Done {
        std::string remark;  // localised; what the finished work left undone
    };
    struct Cancelled {};
    struct Failed {
        std::string reason;
    };
    std::string label;  // localised
    std::variant<Running, Done, Cancelled, Failed> state;
    std::optional<float> progress;  // 0 to 1; none when not known
    std::uint64_t id = 0;           // the argument of "process.cancel"
    bool cancellable = false;
};

struct AnnouncementLine {
    std::string text;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> manual_anchor;
    std::uint8_t level = 0;  // 0 information, 1 warning
    bool clickable = false;
};

// The lowest and highest sample of a run of samples, in −1 … 1, each taken
// with 0.
using Peak = dsp::PeakPair;

// What the views draw of one decoded recording. The peaks are lent: the
// studio keeps them as the decoder delivered them, once, however many frames
// and clips show them.
struct AudioOverview {
    std::optional<double> tempo;  // beats per minute
    std::optional<std::string> name;
    std::span<const Peak> peaks;
    double peaks_per_second = 0;
    double sample_rate = 0;
};

// The studio keeps one overview per decoded recording between frames and
// lends the whole map to each view model; a recording without an overview
// yet is absent.
using AudioOverviews = std::map<model::ContentHash, AudioOverview>;

struct RecordingTake {
    model::ObjectId track;
    units::Rational start;
    std::span<const Peak> peaks;  // lent, growing while recording goes on
    double peaks_per_second = 0;
    double peaks_offset_seconds = 0;  // of the peaks before `start`
};

struct LibraryInstrument {
    std::uint32_t number = 0;
    std::string name;
    std::string category;  // "keys", "drums" … or any other kebab-case word
    std::optional<std::string> description;
};

// The key caps of the shortcut bound to a command now (empty when unbound).
class ShortcutLabels {
public:
    virtual ~ShortcutLabels() = default;
    virtual std::vector<std::string> keys_for(std::string_view command_id) const = 0;
    // The command that the physical key with these modifiers runs now; none
    // when it runs none.
    virtual std::optional<std::string_view> command_for_key(std::string_view code, bool shift, bool alt,
                                                            bool primary) const = 0;
};

struct EarlierValue;
struct KeyBindings;
class KnobTextCache;
class StudioReadings;

class HistoryQueries {
public:
    virtual ~HistoryQueries() = default;
    // "history-last-change" for those objects, or none.
    virtual std::optional<std::string> last_change(const std::vector<model::ObjectId>& objects) const = 0;
    // In the order the pop-up lists them.
    virtual std::vector<EarlierValue> earlier_values(const command::Field& field) const = 0;
};

struct ViewModel {
    const model::ProjectRecord* project = nullptr;
    Selection selection;
    Playback playback;
    render::Theme theme;
    const localization::Localizer* localizer = nullptr;
    ViewSettings settings;
    double clock = 0;  // seconds, steadily increasing
    Panels panels;
    AudioState audio;
    TransportReadings transport;
    WindowFrame window_frame;
    MidiInputs midi_inputs;
    std::optional<std::string> last_edit;
    std::vector<ProcessLine> processes;
    std::uint64_t divergence_count = 0;
    ExportAsks export_asks;
    std::optional<AnnouncementLine> announcement;
    std::map<model::ObjectId, std::pair<float, float>> track_levels;  // linear peaks (left, right)
    std::pair<float, float> master_levels{0, 0};
    std::vector<float> spectrum;  // dB, 96 bands low to high
    std::optional<float> loudness_song;  // LUFS
    std::optional<float> loudness_now;
    std::optional<float> true_peak;  // dB
    std::uint64_t overs = 0;
    bool mono = false;
    const AudioOverviews* audio_overviews = nullptr;  // the studio's, lent for the frame
    std::optional<RecordingTake> recording_take;
    std::vector<LibraryInstrument> instruments;
    const ShortcutLabels* shortcut_labels = nullptr;
    const HistoryQueries* history = nullptr;
    // The studio's own, lent for the frame: the key bindings, the knob texts
    // known (views note there the ones they want) and what the views read of
    // the studio beyond this record.
    const KeyBindings* key_bindings = nullptr;
    KnobTextCache* knob_texts = nullptr;
    const StudioReadings* studio = nullptr;

    // The recording's overview; null while it has none.
    const AudioOverview* audio_overview(const model::ContentHash& recording) const {
        if (!audio_overviews) return nullptr;
        const auto found = audio_overviews->find(recording);
        return found == audio_overviews->end() ? nullptr : &found->second;
    }
};

}  // namespace morvalet::studio
