#pragma once
// Another program's song as its reader delivers it, before any project is
// made of it: the parts in the studio's own terms (exact beats, decibels,
// pitches in hundredths of a semitone) and the remarks on what could not come
// across. Every record owns its texts and lists, so a copy shares nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/unique_fd.hpp"
#include "document/errors.hpp"  // ImportError, the readers' one error
#include "document/imports/import_remark.hpp"
#include "model/records.hpp"
#include "units/rational.hpp"

namespace morvalet::document {

// The program the file came from; the text is what "project-import-newer"
// quotes (a Live Set's creator, an FL Studio project's version).
struct ImportSource {
    enum class Program : std::uint8_t { MidiFile, LiveSet, FlProject };
    Program program = Program::MidiFile;
    std::string text;  // empty for a MIDI file
    friend bool operator==(const ImportSource&, const ImportSource&) = default;
};

struct ImportedTempoChange {
    units::Rational position;  // beats from the start of the song
    double bpm = 120.0;
    friend bool operator==(const ImportedTempoChange&, const ImportedTempoChange&) = default;
};

struct ImportedMarker {
    std::string name;
    units::Rational position;
    friend bool operator==(const ImportedMarker&, const ImportedMarker&) = default;
};

struct ImportedLoop {
    units::Rational start;
    units::Rational end;
    bool enabled = false;
    friend bool operator==(const ImportedLoop&, const ImportedLoop&) = default;
};

// A plug-in as the other program names it. The id is the file's own (for
// VST3 the class id in 32 hexadecimal digits); the format is the other
// program's and plays no part in finding the plug-in here.
struct ImportedPlugin {
    enum class Format : std::uint8_t { Vst, Vst3, AudioUnit };
    std::string name;
    std::optional<std::string> id;
    Format format = Format::Vst3;
    friend bool operator==(const ImportedPlugin&, const ImportedPlugin&) = default;
};

// An effect or instrument that sat on a part.
struct ImportedDevice {
    struct BuiltIn {
        std::string name;  // the other program's name for it
        friend bool operator==(const BuiltIn&, const BuiltIn&) = default;
    };
    std::variant<BuiltIn, ImportedPlugin> value;
    friend bool operator==(const ImportedDevice&, const ImportedDevice&) = default;
};

// The sound a part asks for or had.
struct ImportedSound {
    struct Unspecified {
        friend bool operator==(const Unspecified&, const Unspecified&) = default;
    };
    struct GeneralMidiProgram {
        std::uint8_t programme = 0;  // 0 is Acoustic Grand Piano
        friend bool operator==(const GeneralMidiProgram&, const GeneralMidiProgram&) = default;
    };
    struct GeneralMidiDrums {
        friend bool operator==(const GeneralMidiDrums&, const GeneralMidiDrums&) = default;
    };
    // A sample of the other program: `drums` proposes the drum kit,
    // `samples` says the sounds it played stay behind.
    struct Sample {
        std::string name;
        bool drums = false;
        bool samples = false;
        friend bool operator==(const Sample&, const Sample&) = default;
    };
    using Plugin = ImportedPlugin;
    std::variant<Unspecified, GeneralMidiProgram, GeneralMidiDrums, Sample, Plugin> value;
    friend bool operator==(const ImportedSound&, const ImportedSound&) = default;
};

struct ImportedNote {
    units::Rational start;  // beats from the clip's start
    units::Rational length;
    std::int32_t pitch = 6000;  // hundredths of a semitone: MIDI key × 100
    std::uint8_t velocity = 100;
    friend bool operator==(const ImportedNote&, const ImportedNote&) = default;
};
using ImportedNotes = std::vector<ImportedNote>;

struct ImportedAudio {
    enum class Following : std::uint8_t { AsRecorded, KeepingPitch, Repitched };
    Following following = Following::AsRecorded;
    double own_tempo = 120.0;  // read only when following the tempo
    std::size_t recording = 0;  // into the song's recordings
    double offset = 0.0;        // seconds into the recording
    units::Rational fade_in;
    units::Rational fade_out;
    float gain = 0.0f;  // dB
    std::int8_t transposition = 0;
    friend bool operator==(const ImportedAudio&, const ImportedAudio&) = default;
};

struct ImportedClip {
    std::variant<ImportedNotes, ImportedAudio> content;
    std::string name;
    units::Rational start;
    units::Rational length;
    friend bool operator==(const ImportedClip&, const ImportedClip&) = default;
};

struct ImportedPoint {
    units::Rational position;
    double value = 0.0;
    friend bool operator==(const ImportedPoint&, const ImportedPoint&) = default;
};

struct ImportedCurve {
    enum class Target : std::uint8_t { Volume, Pan };
    std::vector<ImportedPoint> points;
    Target target = Target::Volume;
    friend bool operator==(const ImportedCurve&, const ImportedCurve&) = default;
};

// One part of the song.
struct ImportedTrack {
    std::optional<std::size_t> group;  // an earlier group part that holds this one
    std::string name;
    std::vector<ImportedDevice> devices;
    std::vector<ImportedClip> clips;
    std::vector<ImportedCurve> curves;
    ImportedSound sound;
    std::optional<float> volume;  // dB
    std::optional<float> pan;
    // For a part that played one drum sample: the drum kit's key its notes
    // belong on.
    std::optional<std::uint8_t> fixed_key;
    bool is_group = false;
    bool muted = false;
    bool soloed = false;
    friend bool operator==(const ImportedTrack&, const ImportedTrack&) = default;
};
using ImportedPart = ImportedTrack;

struct ImportedRecording {
    std::string name;                     // as the song gives it; remarks quote it
    std::vector<std::string> candidates;  // where it may be, in the order found
    friend bool operator==(const ImportedRecording&, const ImportedRecording&) = default;
};

struct ImportedSong {
    ImportSource source;
    std::vector<ImportedTempoChange> tempo_changes;
    std::vector<ImportedMarker> markers;
    std::vector<ImportedTrack> tracks;
    std::vector<ImportedRecording> recordings;
    std::vector<ImportRemark> remarks;
    std::optional<float> main_volume;  // dB
    std::optional<ImportedLoop> loop_range;
    double tempo = 120.0;  // at the start, beats per minute
    model::TimeSignatureRecord signature;
    friend bool operator==(const ImportedSong&, const ImportedSong&) = default;
};

// One recording the song refers to, as it was looked for on the disk; one
// that was not found (or cannot be brought in) is left out.
struct FoundRecording {
    bool found = false;
    std::filesystem::path path;
    std::uint32_t sample_rate = 0;
    // The file as it was probed, held open until the recording is stored, so
    // that what is stored is what was checked even if the path changes.
    std::shared_ptr<const base::UniqueFd> file;
    friend bool operator==(const FoundRecording& a, const FoundRecording& b) {
        return a.found == b.found && a.path == b.path && a.sample_rate == b.sample_rate;
    }
};
using RecordingCheck = FoundRecording;

// What reading another program's file hands the studio.
struct ImportedFile {
    ImportedSong song;
    std::filesystem::path path;
    std::vector<FoundRecording> found;  // one per entry of the song's recordings
    friend bool operator==(const ImportedFile&, const ImportedFile&) = default;
};
using ReadImport = ImportedFile;

// Every note of the part's note clips.
std::uint64_t note_count(const ImportedTrack& part);

}  // namespace morvalet::document
