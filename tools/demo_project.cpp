/*
 * Builds demo project folders by replaying edit commands through a versioning history, so the
 * saved project is what the studio's own edits would make. make_project checks the bar count,
 * opens the object store under folder/objects and starts a history holding a fresh project;
 * add_song then picks the dense path, the tone-track path or the default chords-and-drums song.
 * Every edit goes through Editor, which stamps it and turns any failure into one line of text.
 * Recordings and plug-in state are written to the store before the edits that refer to them. Last,
 * the MIDI file is exported if asked, the project folder is created with its lock dropped, and it
 * is packed if asked.
 */
#include "tools/demo_project.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

#include <fmt/format.h>

#include "commands/edit_command.hpp"
#include "commands/edit_kind.hpp"
#include "document/errors.hpp"
#include "document/project/opened_project.hpp"
#include "document/packed/pack_project.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "document/whole_file.hpp"
#include "model/device.hpp"
#include "model/instrument_settings.hpp"
#include "model/project.hpp"
#include "playback/plan/midi_export.hpp"
#include "session/session_error.hpp"
#include "storage/store.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::tools {

namespace fs = std::filesystem;
namespace edit = command::edit;

namespace {

// The same replica number is given to the id allocator, the stored part, history assembly and
// project creation, so all of them agree on who made the project.
constexpr std::uint64_t maker_replica = 1;

// An exact rational count of beats: beats(1, 2) is half a beat and beats(3) is three beats.
units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Little-endian, low byte first: 0x1234 is written as 0x34 then 0x12, and put_u32 writes its low
// half before its high half.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, static_cast<std::uint16_t>(v));
    put_u16(out, static_cast<std::uint16_t>(v >> 16));
}
// Only the four characters are written; the literal's closing null is left out.
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Edits one history in order, stamping each a millisecond after the last.
class Editor {
public:
    explicit Editor(versioning::History& history) : history_(history) {}

    // The stamp is incremented before use, so each edit is one millisecond after the last. A
    // performed result that holds false counts as "recorded nothing"; session refusals give their
    // reason, other session errors their description, and every other error kind gives a generic
    // refusal.
    base::Status<std::string> operator()(const command::EditCommand& command) {
        auto performed = versioning::perform_command(history_, command, ++now_);
        if (performed && *performed) return {};
        const std::string_view kind = command::kind_name(command::kind_of(command));
        if (!performed) {
            if (const auto* s = std::get_if<versioning::VersioningError::Session>(&performed.error().value)) {
                if (s->error.kind == session::SessionError::Kind::refused)
                    return base::fail(
                        fmt::format("the edit {} was refused: {}", kind, session::refusal_reason(s->error.refusal)));
                return base::fail(fmt::format("the edit {} failed: {}", kind, session::describe(s->error)));
            }
            return base::fail(fmt::format("the edit {} was refused: the history refused it", kind));
        }
        return base::fail(fmt::format("the edit {} recorded nothing", kind));
    }

    // The id of the first plug-in device, or of the first of that plug-in.
    model::ObjectId plugin_device(std::string_view plugin = {}) const {
        for (const auto& [id, record] : versioning::current_project(history_).devices)
            if (record.plugin && (plugin.empty() || record.plugin->id == plugin)) return id;
        return {};
    }

    // The id of the track named `name`.
    model::ObjectId track(std::string_view name) const {
        for (const auto& [id, record] : versioning::current_project(history_).tracks)
            if (record.name == name) return id;
        return {};
    }

private:
    versioning::History& history_;
    std::uint64_t now_ = 1'700'000'000'000;
};

// Three notes per bar, each starting at beat 4 × bar and lasting four beats at velocity 90; the
// progression repeats every four bars, so bar 5 plays progression[1].
std::vector<edit::NewNote> chords(std::uint32_t bars) {
    // C, A minor, F and G, one bar each, as three-note chords in cents.
    constexpr std::uint32_t progression[4][3] = {
        {6000, 6400, 6700}, {5700, 6000, 6400}, {5300, 5700, 6000}, {5500, 5900, 6200}};
    std::vector<edit::NewNote> notes;
    for (std::uint32_t bar = 0; bar < bars; ++bar)
        for (const std::uint32_t pitch : progression[bar % 4])
            notes.push_back({beats(4 * bar), beats(4), pitch, 90});
    return notes;
}

// Per bar, kicks fall on beats 0 and 2 and snares on beats 1 and 3, each lasting half a beat.
std::vector<edit::NewNote> drum_pattern(std::uint32_t bars) {
    constexpr std::uint32_t kick = 3600, snare = 3800, closed_hat = 4200;
    std::vector<edit::NewNote> notes;
    for (std::uint32_t bar = 0; bar < bars; ++bar) {
        const std::int64_t at = 4 * bar;
        notes.push_back({beats(at), beats(1, 2), kick, 110});
        notes.push_back({beats(at + 2), beats(1, 2), kick, 100});
        notes.push_back({beats(at + 1), beats(1, 2), snare, 100});
        notes.push_back({beats(at + 3), beats(1, 2), snare, 105});
        for (std::int64_t eighth = 0; eighth < 8; ++eighth)
            notes.push_back({beats(2 * at + eighth, 2), beats(1, 4), closed_hat, static_cast<std::uint8_t>(eighth % 2 ? 60 : 80)});
    }
    return notes;
}

// Ids are allocated from 1 for the maker's replica; the new project is the only stored part, and
// the history is assembled with no further parts.
base::Result<versioning::History, std::string> empty_history() {
    model::IdAllocator ids{maker_replica, 1};
    auto song = model::new_project(ids);
    if (!song) return base::fail(std::string("no identifiers are left for a new song"));
    auto assembled = versioning::assemble_history(versioning::StoredPart{*song, maker_replica, std::nullopt, {}},
                                                  maker_replica, {}, {}, {}, {});
    if (!assembled) return base::fail(std::string("a new history could not be made"));
    return std::move(*assembled);
}

// A bass line of eighths on the chord roots, an octave down.
std::vector<edit::NewNote> bass_line(std::uint32_t bars) {
    constexpr std::uint32_t roots[4] = {4800, 4500, 4100, 4300};
    std::vector<edit::NewNote> notes;
    for (std::uint32_t bar = 0; bar < bars; ++bar)
        for (std::int64_t eighth = 0; eighth < 8; ++eighth)
            notes.push_back({beats(8 * bar + eighth, 2), beats(1, 2), roots[bar % 4], 100});
    return notes;
}

// Sixteenths climbing the bar's chord over two octaves, `shift` cents up.
std::vector<edit::NewNote> figure(std::uint32_t bars, std::uint32_t shift) {
    // chords(4) gives twelve notes, three per bar in progression order, so index 3 × (bar % 4) + n
    // is tone n of that bar's chord.
    const auto chord = chords(4);
    std::vector<edit::NewNote> notes;
    for (std::uint32_t bar = 0; bar < bars; ++bar)
        for (std::int64_t sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const std::uint32_t step = static_cast<std::uint32_t>(sixteenth % 6);
            // Steps 3 to 5 repeat the three chord tones 1200 cents up; for bar 0, sixteenth 4
            // gives step 4, which is chord[1] at 6400 plus 1200, so 7600 before `shift`. The
            // six-step run restarts at sixteenth 6 and again at 12.
            const std::uint32_t pitch = chord[3 * (bar % 4) + step % 3].pitch + (step / 3) * 1200 + shift;
            notes.push_back({beats(16 * bar + sixteenth, 4), beats(1, 4), pitch, 85});
        }
    return notes;
}

base::Status<std::string> add_dense_tracks(Editor& perform, const SongRecipe& recipe) {
    const std::int64_t length = 4 * static_cast<std::int64_t>(recipe.bars);
    const auto presets = model::synth_presets();
    std::vector<model::ObjectId> tracks;
    // Every fourth track (Parts 4, 8, 12 and 16) is a drum kit; the others cycle through the synth
    // presets by index and play chords, a bass line or a figure.
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::string name = fmt::format("Part {}", i + 1);
        const bool drums = i % 4 == 3;
        std::optional<model::InstrumentSettings> instrument;
        if (drums) {
            instrument = model::InstrumentSettings{model::InstrumentSettings::Drums{}};
        } else {
            // A preset the model gives no record for stops the whole song with an error.
            instrument = model::synth_preset_record(presets[i % presets.size()]);
            if (!instrument) return base::fail(std::string("a synth preset is refused"));
        }
        MORVALET_CHECK(perform(edit::AddTrack{std::nullopt, command::Placement::last(), name, instrument}));
        const model::ObjectId track = perform.track(name);
        tracks.push_back(track);
        std::vector<edit::NewNote> notes;
        if (drums) notes = drum_pattern(recipe.bars);
        else if (i % 4 == 0) notes = chords(recipe.bars);
        else if (i % 4 == 1) notes = bass_line(recipe.bars);
        else notes = figure(recipe.bars, 1200 * (i % 3));
        MORVALET_CHECK(perform(edit::CreateNotesClip{track, beats(0), beats(length), name, std::move(notes)}));
    }
    // The shared reverb's result is the function's result, so a refusal there still fails the
    // song.
    return perform(edit::AddSharedReverb{tracks, "Reverb"});
}

// The test plug-ins of the plug-in host, as their scans describe them.
model::PluginIdentity test_gain(bool vst3) {
    model::PluginIdentity gain;
    gain.version = "1.0.0";
    if (vst3) {
        gain.format = model::PluginFormat::vst3;
        gain.name = "Test VST3 Gain";
        gain.id = "0A1B2C3D4E5F60718293A4B5C6D7E8F9";
        gain.knobs = {{"Gain", 0.0, 1.0, 1.0, false, 0}};
    } else {
        gain.format = model::PluginFormat::clap;
        gain.name = "Test Gain";
        gain.vendor = "Morvalet Tests";
        gain.id = "org.morvalet.test.gain";
        gain.knobs = {{"Gain", -60.0, 12.0, 0.0, false, 7}};
    }
    return gain;
}

base::Status<std::string> add_gain(Editor& perform, const SongRecipe::Gain& recipe, model::ObjectId track,
                                   const store::Store& store);

base::Status<std::string> add_tone_track(Editor& perform, const SongRecipe& recipe, const store::Store& store) {
    // The two-second tone at the default level is stored before any edit refers to it.
    auto recording = store.write_bytes(sine_wav(2.0));
    if (!recording) return base::fail("the recording could not be stored: " + store::describe(recording.error()));
    MORVALET_CHECK(perform(edit::AddTrack{std::nullopt, command::Placement::last(), "Tone", std::nullopt}));
    const model::ObjectId track = perform.track("Tone");
    model::AudioReferenceRecord audio;
    audio.recording = *recording;
    // A chain asking for zero repeats still plays the tone once; clip i starts at beat 4 × i and
    // lasts four beats.
    const std::uint32_t repeats = recipe.chain ? std::max<std::uint32_t>(recipe.chain->repeats, 1) : 1;
    for (std::uint32_t i = 0; i < repeats; ++i)
        MORVALET_CHECK(perform(edit::CreateAudioClip{track, beats(4 * i), beats(4), "Tone", audio}));
    if (recipe.chain) {
        for (std::uint32_t i = 0; i < recipe.chain->length; ++i) {
            // Bridged chains add the CLAP test gain, left at its 0 dB default; the others add
            // built-in utility devices.
            if (recipe.chain->bridged)
                MORVALET_CHECK(perform(edit::AddPlugin{track, command::Placement::last(), test_gain(false)}));
            else
                MORVALET_CHECK(perform(edit::AddDevice{track, command::Placement::last(),
                                                       static_cast<std::uint8_t>(model::DeviceKind::utility), {}}));
        }
    }
    // Placement is always last, so the order of steps fixes the chain: the chain devices first,
    // then the gain, then the effect.
    if (recipe.gain) MORVALET_CHECK(add_gain(perform, *recipe.gain, track, store));
    if (!recipe.effect) return {};
    model::PluginIdentity effect;
    effect.format = recipe.effect->vst3 ? model::PluginFormat::vst3 : model::PluginFormat::clap;
    effect.name = recipe.effect->name;
    effect.vendor = "Morvalet Tests";
    effect.version = "1.0.0";
    effect.id = recipe.effect->id;
    if (!recipe.effect->divisor_ramp) return perform(edit::AddPlugin{track, command::Placement::last(), effect});
    // Only the stepped effect gets a knob, id 9, so the automation below has a parameter to name;
    // its device is found by its plug-in id.
    effect.knobs = {{"Divisor", 1.0, 5.0, 1.0, true, 9, 4}};
    MORVALET_CHECK(perform(edit::AddPlugin{track, command::Placement::last(), effect}));
    return perform(edit::WriteAutomation{{perform.plugin_device(effect.id), device::plugin_parameter_name(9)},
                                         {{beats(0), 1.0}, {beats(4), 5.0}}});
}

base::Status<std::string> add_gain(Editor& perform, const SongRecipe::Gain& recipe, model::ObjectId track,
                                   const store::Store& store) {
    model::PluginIdentity gain = test_gain(recipe.vst3);
    // A knob's value is sent after the state is put back, so a gain kept as
    // state has none.
    if (recipe.as_state) gain.knobs.clear();
    MORVALET_CHECK(perform(edit::AddPlugin{track, command::Placement::last(), gain}));
    // No plug-in is named, so this is the first plug-in device in the history's order.
    const model::ObjectId device = perform.plugin_device();
    if (!recipe.as_state) {
        const model::PluginKnob& kept = gain.knobs.front();
        const model::ParameterName knob = device::plugin_parameter_name(kept.id);
        // Hold returns at once: the knob stays at its default and only the two automation points
        // carry the value.
        if (recipe.hold)
            return perform(edit::WriteAutomation{{device, knob}, {{beats(0), recipe.value}, {beats(4), recipe.value}}});
        // A value at the knob's default is there already.
        if (recipe.value != kept.default_value)
            MORVALET_CHECK(perform(edit::ChangeSetting{device, knob, model::ParameterValue::number(recipe.value)}));
        // A ramp runs from the knob's least value at beat 0 to the recipe value at beat 4, after
        // any setting has been changed above.
        if (!recipe.ramp) return {};
        return perform(edit::WriteAutomation{{device, knob}, {{beats(0), kept.minimum}, {beats(4), recipe.value}}});
    }
    // The CLAP gain's state is its decibels as one native double.
    std::vector<std::uint8_t> state(sizeof(double));
    // The double is copied in the machine's own byte order, as the plug-in reads it back.
    std::memcpy(state.data(), &recipe.value, sizeof(double));
    auto stored = store.write_bytes(state);
    if (!stored) return base::fail("the plug-in state could not be stored: " + store::describe(stored.error()));
    // The stored bytes are given to the device as its saved state.
    return perform(edit::ChangePlugin{device, {}, *stored});
}

base::Status<std::string> add_song(Editor& perform, const SongRecipe& recipe, const store::Store& store) {
    const std::int64_t length = 4 * static_cast<std::int64_t>(recipe.bars);
    MORVALET_CHECK(perform(edit::RenameProject{"Demo"}));
    // The rename comes first on every path. Dense wins over the tone options, and either one
    // leaves out the chords, drums and every other extra.
    if (recipe.dense) return add_dense_tracks(perform, recipe);
    if (recipe.tone_only || recipe.gain || recipe.effect || recipe.chain) return add_tone_track(perform, recipe, store);

    MORVALET_CHECK(perform(edit::AddTrack{std::nullopt, command::Placement::last(), "Chords",
                                          model::InstrumentSettings{model::InstrumentSettings::Synth{}}}));
    const model::ObjectId chords_track = perform.track("Chords");
    MORVALET_CHECK(perform(edit::CreateNotesClip{chords_track, beats(0), beats(length), "Chords", chords(recipe.bars)}));

    MORVALET_CHECK(perform(edit::AddTrack{std::nullopt, command::Placement::last(), "Drums",
                                          model::InstrumentSettings{model::InstrumentSettings::Drums{}}}));
    const model::ObjectId drums_track = perform.track("Drums");
    MORVALET_CHECK(perform(edit::CreateNotesClip{drums_track, beats(0), beats(length), "Beat", drum_pattern(recipe.bars)}));
    MORVALET_CHECK(perform(edit::AddSharedReverb{{chords_track, drums_track}, "Reverb"}));

    if (recipe.audio || recipe.silence) {
        MORVALET_CHECK(perform(edit::AddTrack{std::nullopt, command::Placement::last(), "Audio", std::nullopt}));
        // Two seconds each: four beats at 120 beats per minute.
        const std::pair<bool, double> wanted[] = {{recipe.audio, 0.5}, {recipe.silence, 0.0}};
        for (std::int64_t at = 0; const auto& [made, level] : wanted) {
            if (!made) continue;
            auto recording = store.write_bytes(sine_wav(2.0, level));
            if (!recording)
                return base::fail("the recording could not be stored: " + store::describe(recording.error()));
            model::AudioReferenceRecord audio;
            audio.recording = *recording;
            MORVALET_CHECK(perform(edit::CreateAudioClip{perform.track("Audio"), beats(at), beats(4),
                                                         level > 0 ? "Tone" : "Silence", audio}));
            at += 4;
        }
    }
    if (recipe.plugin) {
        model::PluginIdentity plugin;
        plugin.format = model::PluginFormat::clap;
        plugin.name = "Example Echo";
        plugin.vendor = "Example Audio";
        plugin.version = "1.0.0";
        plugin.id = "org.example.echo";
        MORVALET_CHECK(perform(edit::AddPlugin{chords_track, command::Placement::last(), plugin}));
    }
    if (recipe.sampled_instrument) {
        MORVALET_CHECK(perform(edit::AddTrack{
            std::nullopt, command::Placement::last(), "Piano",
            model::InstrumentSettings{model::InstrumentSettings::Sampled{*recipe.sampled_instrument}}}));
        // One note at 7200 cents, one beat long, is enough to make the sampled instrument sound.
        MORVALET_CHECK(perform(edit::CreateNotesClip{perform.track("Piano"), beats(0), beats(4), "Melody",
                                                     {{beats(0), beats(1), 7200, 100}}}));
    }
    return {};
}

}  // namespace

std::vector<std::uint8_t> sine_wav(double seconds, double full_level) {
    constexpr std::uint32_t rate = 48000;
    // The frame count is truncated: two seconds give 96000 frames, 384000 data bytes and a RIFF
    // size of 384036.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t data_bytes = frames * 4;
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    put_u32(out, 36 + data_bytes);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // integer samples
    // Two channels; the byte rate and block align below follow from 2 channels × 2 bytes, which is
    // 4 bytes per frame.
    put_u16(out, 2);
    put_u32(out, rate);
    put_u32(out, rate * 4);
    put_u16(out, 4);
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_bytes);
    // The last tenth fades linearly: with 96000 frames the fade starts at frame 86400 at full
    // level and ends at frame 95999, scaled by 1/9600.
    const std::uint32_t fade_from = frames - frames / 10;
    for (std::uint32_t i = 0; i < frames; ++i) {
        double level = full_level;
        if (i >= fade_from) level *= static_cast<double>(frames - i) / (frames - fade_from);
        const double v = level * std::sin(2 * std::numbers::pi * 440.0 * i / rate);
        const auto sample = static_cast<std::int16_t>(std::lround(v * 32767));
        // Each rounded sample is written twice, once for the left channel and once for the right,
        // so both channels are the same.
        put_u16(out, static_cast<std::uint16_t>(sample));
        put_u16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

base::Status<std::string> make_project(const SongRecipe& recipe, const fs::path& folder, const MadeFiles& files) {
    // Zero bars or more than 10000 are refused before anything is written.
    if (recipe.bars == 0 || recipe.bars > 10000) return base::fail(std::string("a song has 1 to 10000 bars"));
    // The store is opened before any edit, since recordings and plug-in state are written into it
    // while the song is built.
    auto store = store::Store::open(folder / "objects");
    if (!store) return base::fail(store::path_text(folder) + ": " + store::describe(store.error()));

    versioning::History history = MORVALET_TRY(empty_history());
    Editor perform(history);
    MORVALET_CHECK(add_song(perform, recipe, *store));
    if (files.midi) {
        // The MIDI is exported here because the history is moved into the project below.
        auto midi = plan::export_midi(versioning::current_project(history));
        if (!midi) return base::fail(store::path_text(*files.midi) + ": " + std::string(midi_file::describe(midi.error())));
        auto written = document::write_file_atomically(*files.midi, std::string(midi->begin(), midi->end()));
        if (!written) return base::fail(store::path_text(*files.midi) + ": " + document::describe_io_error(written.error()));
    }

    // The history is moved into the new project, so it must not be used after this call.
    auto created = document::create_project(std::make_unique<document::VersionedHistory>(std::move(history)),
                                            document::new_identity_text(), maker_replica, folder);
    if (!created) return base::fail(store::path_text(folder) + ": " + document::describe(created.error()));
    // The maker keeps no lock: the project is for others to open.
    created->lock.reset();

    if (files.packed) {
        // Packing reads the project folder that was just created, so it has to come after
        // creation.
        auto written = document::pack_project_folder(folder, *files.packed);
        if (!written) return base::fail(store::path_text(*files.packed) + ": " + written.error());
    }
    return {};
}

}  // namespace morvalet::tools
