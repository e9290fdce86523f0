/*
 * Chooses what an imported part should play. The part's lower-cased name is first matched against
 * a keyword table, which can propose a listed library instrument. Then the kind of sound the part
 * asks for decides. A General MIDI programme maps to a library instrument or to a synth preset for
 * its family. Drums and drum samples get the drum kit, and a plug-in goes through the caller's
 * finder. Anything else is guessed from the name. A preset that cannot be found always falls back
 * to a plain synth.
 */
#include "importing/song/instrument_for_part.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <utility>

#include "model/instrument_settings.hpp"

namespace morvalet::document {

namespace {

// Pairs a lower-case word sought in a part's name with the instrument text given to
// listed_library. Table order decides, not position in the name: "organ and piano" gives
// grand-piano because piano precedes organ in the table.
struct Keyword {
    std::string_view word;
    std::string_view instrument;
};

// Only the first keyword found in a name counts, so the order matters.
constexpr std::array<Keyword, 20> name_keywords{{
    {"flute", "flute"},
    {"piccolo", "flute"},
    {"oboe", "oboe"},
    {"clarinet", "clarinet"},
    {"bassoon", "bassoon"},
    {"french horn", "french-horn"},
    {"trumpet", "trumpet"},
    {"trombone", "trombone"},
    {"tuba", "tuba"},
    {"sax", "tenor-saxophone"},
    {"violin", "violins"},
    {"viola", "violas"},
    {"cello", "cellos"},
    {"harp", "harp"},
    {"timpani", "timpani"},
    {"marimba", "marimba"},
    {"vibraphone", "vibraphone"},
    {"glockenspiel", "glockenspiel"},
    {"piano", "grand-piano"},
    {"organ", "pipe-organ"},
}};

// Maps a programme to a library instrument text. Numbers it does not name, such as 24 or 80, give
// none, and the caller then uses programme_family.
std::optional<std::string_view> programme_instrument(std::uint8_t p) {
    if (p <= 2) return "grand-piano";
    if (p == 3) return "upright-piano";
    if (p <= 5) return "fm-piano";
    if (p <= 7) return "harpsichord";
    if (p <= 10 || p == 112) return "glockenspiel";
    if (p == 11) return "vibraphone";
    if (p == 12) return "marimba";
    if (p == 13) return "xylophone";
    if (p == 14) return "tubular-bells";
    if (p == 15 || p == 46 || p == 107) return "harp";
    if (p >= 16 && p <= 20) return "pipe-organ";
    if ((p >= 32 && p <= 35) || p == 43) return "upright-bass";
    if (p == 40 || p == 110) return "solo-violin";
    if (p == 41) return "violas";
    if (p == 42) return "cellos";
    if (p == 44) return "tremolo-strings";
    if (p == 45) return "pizzicato-strings";
    if (p == 47) return "timpani";
    if (p >= 48 && p <= 51) return "violins";
    if (p == 56 || p == 59 || p == 61) return "trumpet";
    if (p == 57) return "trombone";
    if (p == 58) return "tuba";
    if (p == 60) return "french-horn";
    if (p >= 64 && p <= 67) return "tenor-saxophone";
    if (p == 68 || p == 69 || p == 111) return "oboe";
    if (p == 70) return "bassoon";
    if (p == 71) return "clarinet";
    if (p >= 72 && p <= 79) return "flute";
    if (p == 108) return "kalimba";
    if (p == 113 || (p >= 115 && p <= 117)) return "hand-percussion";
    return std::nullopt;
}

// Ranges are tested in order, so each test only catches what earlier ones missed: 10 gives
// glass-bell, 105 pluck, 90 soft-pad, and anything left, such as 80 or 120, bright-lead.
std::string_view programme_family(std::uint8_t p) {
    if (p <= 7 || (p >= 16 && p <= 23)) return "electric-keys";
    if (p <= 15 || (p >= 112 && p <= 119)) return "glass-bell";
    if (p <= 31 || (p >= 104 && p <= 111)) return "pluck";
    if (p <= 39) return "warm-bass";
    if (p <= 55 || (p >= 88 && p <= 103)) return "soft-pad";
    if (p <= 63) return "brass-stab";
    return "bright-lead";
}

SoundChoice drum_kit() { return {SoundChoice::DrumKit{0.5f, 0.5f}}; }

// Gives a sampled instrument only when the text parses to an instrument number and the caller's
// callback says it is listed; an empty callback gives none.
std::optional<SoundChoice> listed_library(std::string_view name,
                                          const InstrumentListed& instruments) {
    const auto number = model::instrument_number_from_text(name);
    if (number && instruments && instruments(*number))
        return SoundChoice{SoundChoice::Sampled{*number}};
    return std::nullopt;
}

// A plain substring search: the caller lowers the name, and every word passed in is already lower
// case.
bool contains_any(std::string_view name, std::initializer_list<std::string_view> words) {
    for (const std::string_view word : words)
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}

// Lower-cases with ICU's root locale, so non-ASCII letters fold too before keyword matching.
std::string lower_case(std::string_view text) {
    std::string lower;
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(lower);
    return lower;
}

// An unknown or non-synth preset name still gives a default synth, so this always yields a sound.
SoundChoice preset_or_plain_synth(std::string_view name) {
    if (auto preset = synth_preset(name)) return std::move(*preset);
    return {SoundChoice::Synth{}};
}

}  // namespace

// Each lookup can fail: an unknown name, a preset with no record, or a record holding anything but
// synth settings gives none.
std::optional<SoundChoice> synth_preset(std::string_view name) {
    const model::SynthPreset* preset = model::synth_preset(name);
    if (!preset) return std::nullopt;
    const auto record = model::synth_preset_record(*preset);
    if (!record) return std::nullopt;
    const auto* synth = std::get_if<model::InstrumentSettings::Synth>(&record->value);
    if (!synth) return std::nullopt;
    return SoundChoice{SoundChoice::Synth{*synth}};
}

SoundChoice sound_for_name(const std::optional<SoundChoice>& tentative, std::string_view name) {
    if (tentative) return *tentative;
    // Groups are tried in order and the first hit decides. "sub" precedes "bass", so "sub bass"
    // gets sub-bass, and "808 kick" matches "808" before the drum words, so it gets warm-bass.
    if (contains_any(name, {"sub"})) return preset_or_plain_synth("sub-bass");
    if (contains_any(name, {"bass", "808"})) return preset_or_plain_synth("warm-bass");
    if (contains_any(name, {"drum", "kick", "snare", "hihat", "hi-hat", "perc", "clap"}))
        return drum_kit();
    if (contains_any(name, {"pad", "string", "choir", "atmos"}))
        return preset_or_plain_synth("soft-pad");
    if (contains_any(name, {"pluck", "arp", "guitar"})) return preset_or_plain_synth("pluck");
    if (contains_any(name, {"key", "piano", "rhodes", "organ"}))
        return preset_or_plain_synth("electric-keys");
    if (contains_any(name, {"bell"})) return preset_or_plain_synth("glass-bell");
    if (contains_any(name, {"brass", "horn", "stab"})) return preset_or_plain_synth("brass-stab");
    // A name that matches nothing gets the electric-keys preset.
    return preset_or_plain_synth("electric-keys");
}

SoundChoice instrument_for_program_name(const ImportedTrack& part,
                                        const InstrumentListed& instruments,
                                        const FindPlugin& plugins) {
    const std::string name = lower_case(part.name);
    std::optional<SoundChoice> tentative;
    // The loop stops at the first keyword found even if its instrument is not listed, so tentative
    // can stay empty though a later keyword might have matched.
    for (const Keyword& keyword : name_keywords) {
        if (name.find(keyword.word) == std::string::npos) continue;
        tentative = listed_library(keyword.instrument, instruments);
        break;
    }
    const auto& sound = part.sound.value;
    if (std::holds_alternative<ImportedSound::Unspecified>(sound)) {
        // A part with no sound and no notes, such as one holding only audio clips, gets nothing.
        if (note_count(part) == 0) return {SoundChoice::Nothing{}};
        return sound_for_name(tentative, name);
    }
    if (const auto* program = std::get_if<ImportedSound::GeneralMidiProgram>(&sound)) {
        // Programme 0 is the default, so a name keyword such as "violin" outranks it; any other
        // programme wins over the name.
        if (program->programme == 0 && tentative) return *tentative;
        if (const auto library = programme_instrument(program->programme))
            if (auto listed = listed_library(*library, instruments)) return std::move(*listed);
        return preset_or_plain_synth(programme_family(program->programme));
    }
    if (std::holds_alternative<ImportedSound::GeneralMidiDrums>(sound)) return drum_kit();
    if (const auto* sample = std::get_if<ImportedSound::Sample>(&sound)) {
        if (sample->drums) return drum_kit();
        return sound_for_name(tentative, name);
    }
    // Every other alternative has returned above, so the sound can only be a plug-in here.
    const auto& plugin = std::get<ImportedSound::Plugin>(sound);
    // Without a finder, or when it finds nothing, the name decides.
    if (plugins)
        if (auto found = plugins(plugin)) return SoundChoice{std::move(*found)};
    return sound_for_name(tentative, name);
}

}  // namespace morvalet::document
