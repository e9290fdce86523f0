/*
 * Tests the texts of the import dialog in English and in other languages. It covers how amounts
 * are written, how notes off the drum kit are counted, the line for each remark kind, the order of
 * report lines, each part's row, the dialog's title and summary at each stage, and the sentences
 * for failed imports. The helpers build parts from pitches given in hundredths of a key, and a
 * state whose off-kit counts come from off_kit_notes. They also supply lookups that label plug-in
 * choices by identifier and find plug-ins by name alone.
 */
#include "views/view_model/project_import.hpp"

#include <gtest/gtest.h>

#include <set>
#include <span>

#include "application/studio/imports/import_failure_texts.hpp"
#include "localization/language.hpp"

namespace morvalet::studio {

namespace project_import_test {

using document::ImportedPlugin;
using document::ImportedSound;
using document::ImportedTrack;
using document::ImportRemark;
using document::ImportRemarkKind;
using document::SoundChoice;

// Loaded once and kept for every test here; the tests of other languages build their own localizer
// for each case.
const localization::Localizer& english() {
    static const localization::Localizer localizer = localization::bundles_for_language("en");
    return localizer;
}

// A part with one note clip whose notes lie on these keys.
ImportedTrack part_on_keys(std::string name, std::initializer_list<std::int32_t> pitches) {
    document::ImportedNotes notes;
    // Each pitch becomes one note of length 1/4. Pitch is in hundredths of a key, so 3600 is key
    // 36.
    for (const std::int32_t pitch : pitches) notes.push_back({{}, rational::exact(1, 4), pitch, 100});
    ImportedTrack part;
    part.name = std::move(name);
    part.clips.push_back({std::move(notes), "clip", {}, rational::exact(4, 1)});
    return part;
}

// Choices labelled as the studio would; "Surge XT" and "Dexed" are
// installed, found by name.
project_import::ImportLookups lookups() {
    // Plug-in choices are labelled by identifier rather than name, so the report lines below show
    // "org.surge". Any choice other than the kit or a plug-in reads as Nothing. Plug-ins are found
    // by name only, so a part that says VST3 "Surge XT" still finds the clap entry.
    return {
        [](const SoundChoice& choice) -> std::string {
            if (std::holds_alternative<SoundChoice::DrumKit>(choice.value)) return "Synth Drums";
            if (const auto* plugin = std::get_if<SoundChoice::Plugin>(&choice.value)) return plugin->identifier;
            return "Nothing plays its notes";
        },
        [](const ImportedPlugin& plugin) -> std::optional<application::FoundPlugin> {
            if (plugin.name == "Surge XT") return application::FoundPlugin{model::PluginFormat::clap, "org.surge"};
            if (plugin.name == "Dexed") return application::FoundPlugin{model::PluginFormat::vst3, "DEXED"};
            return std::nullopt;
        },
    };
}

// Choices are taken as given and may be fewer than the parts, which the rows test relies on.
// Off-kit counts are worked out for every part.
ImportState state_of(std::vector<ImportedTrack> parts, std::vector<SoundChoice> choices) {
    ImportState state;
    state.read.song.tracks = std::move(parts);
    state.choices = std::move(choices);
    for (const ImportedTrack& part : state.read.song.tracks)
        state.off_kit_notes.push_back(project_import::off_kit_notes(part));
    return state;
}

// Every field a kind may read, the lists worded for the kind's message.
ImportRemark remark_with_every_field(ImportRemarkKind kind) {
    ImportRemark remark{.kind = kind,
                        .count = 3,
                        .notes = 10,
                        .numerator = 7,
                        .denominator = 8,
                        .tempo = 87.126,
                        .amount = 25,
                        .track = "Bass",
                        .clip = "Intro",
                        .name = "kick.wav",
                        .sound = "Synth Drums",
                        .version = "Live 12.1",
                        .names = {"Bass", "Keys"}};
    // Kinds that list effects or plug-ins get names of that sort; every other kind keeps Bass and
    // Keys.
    if (kind == ImportRemarkKind::effects) remark.names = {"Echo", "Glue"};
    if (kind == ImportRemarkKind::plugin_settings) remark.names = {"Dexed", "Surge XT"};
    remark.value = 2.5;
    remark.pitch = 300;
    remark.reason = "a value or a position lies outside what it allows";
    // Names are ids that the lines turn into words: "cutoff" shows as “Cutoff” and "set-tempo" as
    // “Set tempo”.
    if (kind == ImportRemarkKind::synth_setting) remark.name = "cutoff";
    if (kind == ImportRemarkKind::edit_refused) remark.name = "set-tempo";
    return remark;
}

}  // namespace project_import_test

TEST(ProjectImportAmount, RoundsToHundredthsAndDropsWholeDecimals) {
    // Values are rounded to hundredths and then trailing zeros are dropped. 120.004 becomes 120.00
    // and so "120", 0.005 rounds up to "0.01", and -0.001 rounds to zero and shows no sign.
    const std::pair<double, std::string_view> cases[] = {
        {120.004, "120"}, {99.5, "99.5"}, {133.333, "133.33"}, {87.126, "87.13"},
        {120.0, "120"},   {0.005, "0.01"}, {-0.001, "0"},      {60.1, "60.1"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(project_import::format_amount(value), text) << value;
}

TEST(ProjectImportOffKit, CountsNotesOnKeysWithoutADrum) {
    using project_import_test::part_on_keys;
    // With a fixed key of 38, even the notes on keys 50 and 60 count as on the kit.
    document::ImportedTrack fixed = part_on_keys("Snare", {5000, 6000, 3800});
    fixed.fixed_key = 38;
    EXPECT_EQ(project_import::off_kit_notes(fixed), 0u);
    // Keys 35, 36 and 47: of these only 36 has a drum, so two notes are off the kit.
    EXPECT_EQ(project_import::off_kit_notes(part_on_keys("Kit", {3500, 3600, 4700})), 2u);
    // Keys round down: -50 is key -1, and 3699 is still key 36.
    EXPECT_EQ(project_import::off_kit_notes(part_on_keys("Low", {-50, 3699})), 1u);
    document::ImportedTrack fixed_elsewhere = part_on_keys("Cowbell", {3600, 5600});
    fixed_elsewhere.fixed_key = 56;
    // With a fixed key of 56, unlike 38, one of the two notes still counts as off the kit.
    EXPECT_EQ(project_import::off_kit_notes(fixed_elsewhere), 1u);
}

TEST(ProjectImportLines, EachKindHasItsOwnEnglishLine) {
    using project_import_test::remark_with_every_field;
    // Kinds are given by number and cast to the enum, so this table follows the enum's order:
    // inserting a kind shifts every later number here. Each line shows which of the filled fields
    // that kind reads.
    const std::pair<int, std::string_view> expected[] = {
        {0, "The time signature changes 3 times in the song; a project has one, so the first one is used."},
        {1, "The song is in 7/8, which a project cannot hold, so it is in 4/4 here. The notes stay where they are."},
        {2, "A tempo of 87.13 BPM is outside a project's range, so the tempo before it carries on."},
        {3, "The sustain pedal stays behind, so held notes end sooner: Bass, Keys."},
        {4, "Pitch bends and pressure stay behind: Bass, Keys."},
        {5, "These parts change sound partway through; they keep their first sound: Bass, Keys."},
        {6, "The lyrics stay behind."},
        {7, "3 notes had no end in the file, so they end where their tracks end."},
        {8, "The file ends early. Everything up to that point is here."},
        {9, "Bass could not be made and was left out."},
        {10, "Bass: the clip Intro could not be placed and was left out."},
        {11, "Bass: the automation of a fader or pan could not be kept."},
        {12, "Bass: the fader was set beyond a track's range, so it is at its usual level."},
        {13, "Effects left out on Bass: Echo, Glue."},
        {14, "Return tracks stay behind, with their effects and the sends to them: Bass, Keys."},
        {15, "3 clips in Session View stay behind."},
        {16, "The song was in Session View, so its 3 clips are laid out scene after scene."},
        {17, "Automation of effects, sends and the main fader stays behind: Bass, Keys."},
        {18, "Automation drawn inside clips stays behind: Bass, Keys."},
        {19, "3 clips that were turned off stay behind."},
        {20, "The tempo glides in the song; here it changes step by step, on each beat."},
        {21, "3 clips change speed along their recordings; here each holds one speed."},
        {22, "3 clips are moved in pitch by more than two octaves or by cents; here that move is left out."},
        {23, "Bass: the clip Intro repeats too many times to write out in full, so it plays once."},
        {24, "kick.wav could not be found, so its 3 clips are left out."},
        {25, "kick.wav is in a format this studio cannot read, so its clips are left out."},
        {26, "kick.wav is too large to bring in, so its clips are left out."},
        {27, "kick.wav could not be copied into the project, so its clips are left out."},
        {28, "These plugins come across with their default settings; what was set inside them stays behind: Dexed, Surge XT."},
        {29, "The song was never placed in the playlist, so its 3 patterns are laid out one after the other."},
        {30, "3 clips were muted in the playlist; here they play."},
        {31, "3 automation clips stay behind."},
        {32, "3 more arrangements stay behind; the first one comes across."},
        {33, "3 notes are too high for a project and stay behind."},
        {34, "The mixer's levels, panning and routing stay behind, and so does what was set on each channel: level, pan, filter, delay, arpeggio, envelopes, stretching and time offset. Every track starts at its usual level."},
        {35, "3 clips were played to a groove; here they play straight, so their timing and accents change."},
        {36, "3 notes played by chance or with varying velocity; here they play every time, as written."},
        {37, "These tracks played ahead of the beat or behind it; here they sit on it: Bass, Keys."},
        {38, "The left and right of these tracks were panned apart; here each has one pan: Bass, Keys."},
        {39, "The crossfader stays behind, so these tracks play at full level: Bass, Keys."},
        {40, "These tracks were routed to something other than the main output; here they go directly to it: Bass, Keys."},
        {41, "Takes that were not chosen for the song stay behind: Bass, Keys."},
        {42, "Curved fader moves and fades become straight lines here: Bass, Keys."},
        {43, "The whole song was panned; here it sits in the middle."},
        {44, "3 scenes set their own tempo or time signature; here the song keeps one."},
        {45, "Modulation, expression and other controller moves stay behind, so these parts sound plainer: Bass, Keys."},
        {46, "3 messages meant for a particular synthesizer stay behind."},
        {47, "3 slide notes start on their own here instead of gliding from the note before."},
        {48, "What was set on 3 notes stays behind: pan, fine pitch or modulation."},
        {49, "These parts were tuned away from their notes; here they sound as written: Bass, Keys."},
        {50, "The whole song was tuned +25 cents away; here it is at concert pitch."},
        {51, "The swing of the song stays behind, so its notes play straight."},
        {52, "Automation recorded inside 3 patterns stays behind."},
        {53, "Bass: the samples it played stay behind. Its notes are here, but they will be played by Synth Drums, so it will not sound like the original."},
        {55, "Saved by Live 12.1, a newer version than this studio knows. Compare the song with the original."},
        {56, "A tempo of 87.13 BPM is outside a project's range, so the song keeps the usual tempo."},
        {57, "The main output's level was set beyond its range, so it is at its usual level."},
        {58, "Bass: the synth's “Cutoff” of 2.5 is outside its range, so it is at its usual value."},
        {59, "Bass: the drum kit's decay or tone is outside its range, so the kit plays with its usual settings."},
        {60, "Bass: the instrument kick.wav is not one this studio knows, so the track plays no instrument."},
        {61, "Bass: in the clip Intro, 3 notes a project cannot hold are left out; the first is pitch 300 on beat 2.5."},
        {62, "Bass: the recording of the clip Intro is not in the file, so the clip is left out."},
        {63, "Bass: the clip Intro starts at a place its recording does not have, so it is left out."},
        {64, "Bass: the level of the clip Intro is not a number, so the clip is left out."},
        {65, "“Set tempo” could not be done, so it is left out: a value or a position lies outside what it allows"},
        {66, "kick.wav is not in the file, so its clips are left out."},
    };
    // Every kind must make a different line, so two kinds sharing one text fail the size check
    // below.
    std::set<std::string> seen;
    for (const auto& [kind, line] : expected) {
        const std::string made = project_import::remark_line(
            project_import_test::english(), remark_with_every_field(static_cast<document::ImportRemarkKind>(kind)));
        EXPECT_EQ(made, line) << "kind " << kind;
        seen.insert(made);
    }
    EXPECT_EQ(seen.size(), std::size(expected));
}

TEST(ProjectImportLines, CountsChooseTheirFormAndTuningShowsItsSign) {
    const auto line = [](document::ImportRemark remark) { return project_import::remark_line(project_import_test::english(), remark); };
    // A count of one turns "3 times" into "once".
    EXPECT_EQ(line({.kind = document::ImportRemarkKind::signature_changes, .count = 1}),
              "The time signature changes once in the song; a project has one, so the first one is used.");
    // A single note puts the whole sentence in the singular, not just the noun.
    EXPECT_EQ(line({.kind = document::ImportRemarkKind::notes_ended, .count = 1}),
              "1 note had no end in the file, so it ends where its track ends.");
    EXPECT_EQ(line({.kind = document::ImportRemarkKind::recording_missing, .count = 1, .name = "loop.wav"}),
              "loop.wav could not be found, so its clip is left out.");
    // Negative tuning keeps its minus, while positive amounts get a plus, as with +25 in the table
    // above.
    EXPECT_EQ(line({.kind = document::ImportRemarkKind::song_tuning, .amount = -30}),
              "The whole song was tuned -30 cents away; here it is at concert pitch.");
    // A single name ends the list with no separator.
    EXPECT_EQ(line({.kind = document::ImportRemarkKind::pedal, .names = {"Piano"}}),
              "The sustain pedal stays behind, so held notes end sooner: Piano.");
}

// A count of one, and in Polish, Russian and Ukrainian the few and many
// forms, read right in the lines whose counts the readers give.
TEST(ProjectImportLines, CountedLinesTakeTheLanguagesForms) {
    using document::ImportRemarkKind;
    const struct {
        const char* language;
        document::ImportRemark remark;
        const char* line;
    } cases[] = {
        {"en", {.kind = ImportRemarkKind::session_laid_out, .count = 1},
         "The song was in Session View, so its 1 clip is laid out on the timeline."},
        {"en", {.kind = ImportRemarkKind::patterns_laid_out, .count = 1},
         "The song was never placed in the playlist, so its 1 pattern is placed at the start."},
        {"en", {.kind = ImportRemarkKind::patterns_laid_out, .count = 2},
         "The song was never placed in the playlist, so its 2 patterns are laid out one after the other."},
        {"en", {.kind = ImportRemarkKind::song_tuning, .amount = 1},
         "The whole song was tuned +1 cent away; here it is at concert pitch."},
        {"en", {.kind = ImportRemarkKind::song_tuning, .amount = -1},
         "The whole song was tuned -1 cent away; here it is at concert pitch."},
        {"de", {.kind = ImportRemarkKind::patterns_laid_out, .count = 1},
         "Der Song wurde nie in die Playlist gesetzt, daher wird sein 1 Pattern an den Anfang gelegt."},
        {"fr", {.kind = ImportRemarkKind::session_laid_out, .count = 1},
         "Le morceau était dans la vue Session, son unique clip est donc placé sur la ligne de temps."},
        {"ru", {.kind = ImportRemarkKind::session_laid_out, .count = 1},
         "Песня была в виде Session, поэтому её единственный клип размещён на шкале времени."},
        {"ru", {.kind = ImportRemarkKind::session_laid_out, .count = 21},
         "Песня была в виде Session, поэтому её 21 клип разложен сцена за сценой."},
        {"ru", {.kind = ImportRemarkKind::session_laid_out, .count = 3},
         "Песня была в виде Session, поэтому её 3 клипа разложены сцена за сценой."},
        {"ru", {.kind = ImportRemarkKind::session_laid_out, .count = 11},
         "Песня была в виде Session, поэтому её 11 клипов разложены сцена за сценой."},
        {"ru", {.kind = ImportRemarkKind::song_tuning, .amount = -21},
         "Вся песня была подстроена на -21 цент; здесь она в концертном строе."},
        {"ru", {.kind = ImportRemarkKind::song_tuning, .amount = 25},
         "Вся песня была подстроена на +25 центов; здесь она в концертном строе."},
        {"pl", {.kind = ImportRemarkKind::patterns_laid_out, .count = 4},
         "Utworu nigdy nie umieszczono na playliście, więc jego 4 wzorce ułożono jeden po drugim."},
        {"pl", {.kind = ImportRemarkKind::patterns_laid_out, .count = 12},
         "Utworu nigdy nie umieszczono na playliście, więc jego 12 wzorców ułożono jeden po drugim."},
        {"pl", {.kind = ImportRemarkKind::song_tuning, .amount = -2},
         "Cały utwór był przestrojony o -2 centy; tutaj jest w stroju koncertowym."},
        {"uk", {.kind = ImportRemarkKind::song_tuning, .amount = 5},
         "Уся пісня була підстроєна на +5 центів; тут вона в концертному строї."},
    };
    // A localizer is built for each case, so each language's own count forms apply. In Russian, 21
    // takes the singular form, 3 the few form and 11 the many form; in Polish, 4 and 12 differ the
    // same way. A count of one may change the whole sentence, as the English Session and pattern
    // cases show.
    for (const auto& c : cases) {
        const localization::Localizer localizer = localization::bundles_for_language(c.language);
        EXPECT_EQ(project_import::remark_line(localizer, c.remark), c.line) << c.language;
    }
}

// A web studio's note the song cannot hold is named by its clip, key and
// beat in every language, and the key is written as the file has it.
TEST(ProjectImportLines, ANoteLeftOutIsNamedInEveryLanguage) {
    using document::ImportRemark;
    using document::ImportRemarkKind;
    // One note left out is worded differently from several. The pitch is the file's own value, not
    // a key.
    const ImportRemark one{.kind = ImportRemarkKind::notes_left_out,
                           .count = 1,
                           .track = "Lead",
                           .clip = "Hook",
                           .value = 2.5,
                           .pitch = 30000};
    ImportRemark several = one;
    several.count = 4;
    EXPECT_EQ(project_import::remark_line(project_import_test::english(), one),
              "Lead: in the clip Hook, a note a project cannot hold is left out: pitch 30000 on beat 2.5.");
    const std::span<const localization::Language> languages = localization::languages();
    // The number of languages is fixed here, so adding a language means changing this count.
    EXPECT_EQ(languages.size(), 16u);
    for (const localization::Language& language : languages) {
        const localization::Localizer localizer = localization::bundles_for_language(language.code);
        // Each language is checked with both the single and the counted form.
        for (const ImportRemark& remark : {one, several}) {
            const std::string line = project_import::remark_line(localizer, remark);
            // The track, clip, pitch and beat must each appear in every language's line.
            for (const std::string_view part : {"Lead", "Hook", "30000", "2.5"})
                EXPECT_NE(line.find(part), std::string::npos) << language.code << ": " << line;
            // Every language other than English must differ from the English line, so a line left
            // in English fails.
            if (language.code != "en") {
                EXPECT_NE(line, project_import::remark_line(project_import_test::english(), remark)) << language.code;
            }
        }
        // The count of the several-notes remark must appear as a digit in every language.
        EXPECT_NE(project_import::remark_line(localizer, several).find('4'), std::string::npos) << language.code;
    }
    // Without an instrument name, the line says there is none instead of naming one.
    EXPECT_EQ(project_import::remark_line(project_import_test::english(),
                                          {.kind = ImportRemarkKind::instrument_unknown, .track = "Lead"}),
              "Lead: the instrument has no name, so the track plays no instrument.");
    // The setting's id is turned into its shown name, and a whole value is written without
    // decimals.
    EXPECT_EQ(project_import::remark_line(
                  project_import_test::english(),
                  {.kind = ImportRemarkKind::synth_setting, .track = "Lead", .name = "filter-envelope-octaves", .value = 9}),
              "Lead: the synth's “Filter envelope” of 9 is outside its range, so it is at its usual value.");
}

TEST(ProjectImportLines, DrumKitLinesTakeOneOfFourForms) {
    // The four forms are some notes or all notes off the kit, each with or without the samples
    // that stayed behind.
    const auto line = [](std::uint64_t off, bool samples) {
        return project_import::remark_line(project_import_test::english(),
                                           {.kind = document::ImportRemarkKind::drum_kit,
                                            .count = off,
                                            .notes = 10,
                                            .track = "Beat",
                                            .sound = "Synth Drums",
                                            .samples = samples});
    };
    EXPECT_EQ(line(4, false), "Beat: Synth Drums has drums on only a few keys. 4 of its 10 notes make no sound.");
    // One off-kit note takes the singular verb.
    EXPECT_EQ(line(1, false), "Beat: Synth Drums has drums on only a few keys. 1 of its 10 notes makes no sound.");
    EXPECT_EQ(line(4, true),
              "Beat: the samples it played stay behind, and Synth Drums has drums on only a few keys. 4 of its 10 "
              "notes make no sound.");
    // When every note is off the kit (10 of 10), the line turns to the none-of-its-notes form and
    // says nothing will be heard.
    EXPECT_EQ(line(10, false),
              "Beat: none of its notes fall on a key Synth Drums has a drum on. You will hear nothing from this part "
              "until you choose another sound.");
    EXPECT_EQ(line(10, true),
              "Beat: the samples it played stay behind, and none of its notes fall on a key Synth Drums has a drum "
              "on. You will hear nothing from this part until you choose another sound.");
}

TEST(ProjectImportLines, ReportOrderDrumKitEffectsPluginsThenReadAndWritten) {
    using project_import_test::part_on_keys;
    // Ten notes, four of them off the kit, played by samples that stay behind.
    document::ImportedTrack beat = part_on_keys("Beat", {3600, 3600, 3800, 3800, 3900, 4200, 5000, 5100, 5200, 5300});
    // A sampled sound, so the kit line also says that its samples stay behind.
    beat.sound.value = document::ImportedSound::Sample{"808.wav", true, true};
    document::ImportedTrack keys = part_on_keys("Keys", {6000});
    keys.sound.value = document::ImportedPlugin{"Dexed", std::nullopt, document::ImportedPlugin::Format::Vst3};
    // Glue Compressor and the unnamed device are built in and Valhalla is not found, so those
    // three are named as effects left out. Surge XT is found, so it is not.
    keys.devices = {{document::ImportedDevice::BuiltIn{"Glue Compressor"}},
                    {document::ImportedPlugin{"Surge XT", std::nullopt, document::ImportedPlugin::Format::Vst3}},
                    {document::ImportedPlugin{"Valhalla", std::nullopt, document::ImportedPlugin::Format::Vst3}},
                    {document::ImportedDevice::BuiltIn{""}}};
    document::ImportedTrack pad = part_on_keys("Pad", {6400});
    pad.devices = {{document::ImportedPlugin{"Surge XT", std::nullopt, document::ImportedPlugin::Format::Vst3}}};
    // The beat keeps the kit, Keys plays Dexed, and Pad plays Surge through the clap entry.
    ImportState state = project_import_test::state_of(
        {beat, keys, pad},
        {document::SoundChoice{document::SoundChoice::DrumKit{}}, document::SoundChoice{document::SoundChoice::Plugin{model::PluginFormat::vst3, "DEXED"}},
         document::SoundChoice{document::SoundChoice::Plugin{model::PluginFormat::clap, "org.surge"}}});
    // One remark from reading the file and one from writing the project; the report puts the read
    // ones first.
    state.read.song.remarks.push_back({.kind = document::ImportRemarkKind::lyrics});
    state.remarks.push_back({.kind = document::ImportRemarkKind::track_left_out, .track = "Strings"});

    // The drum kit line comes first, then effects, plug-in settings, read remarks and written
    // remarks. The plug-ins found are named once each, including Surge XT, which two parts use.
    const std::vector<std::string> expected{
        "Beat: the samples it played stay behind, and Synth Drums has drums on only a few keys. 4 of its 10 notes "
        "make no sound.",
        "Effects left out on Keys: Glue Compressor, Valhalla, .",
        "These plugins come across with their default settings; what was set inside them stays behind: Dexed, "
        "Surge XT.",
        "The lyrics stay behind.",
        "Strings could not be made and was left out.",
    };
    EXPECT_EQ(project_import::report_lines(project_import_test::english(), state, project_import_test::lookups()),
              expected);

    // Lines follow the choices each time: another sound than the kit leaves
    // the samples' line alone, naming what plays the notes now; with
    // nothing to play them the line says so instead of naming a sound.
    state.choices[0] = document::SoundChoice{document::SoundChoice::Plugin{model::PluginFormat::clap, "org.surge"}};
    const auto again = project_import::report_lines(project_import_test::english(), state, project_import_test::lookups());
    ASSERT_FALSE(again.empty());
    // The sound is named by the lookups' label, so a plug-in shows its identifier here.
    EXPECT_EQ(again[0],
              "Beat: the samples it played stay behind. Its notes are here, but they will be played by org.surge, so "
              "it will not sound like the original.");
    state.choices[0] = document::SoundChoice{document::SoundChoice::Nothing{}};
    const auto unplayed = project_import::report_lines(project_import_test::english(), state, project_import_test::lookups());
    ASSERT_FALSE(unplayed.empty());
    EXPECT_EQ(unplayed[0],
              "Beat: the samples it played stay behind. Its notes are here, but nothing plays them until you choose "
              "a sound.");
}

TEST(ProjectImportRows, DescribeWhatEachPartAsksForOrHad) {
    using project_import_test::part_on_keys;
    // Named after its own General MIDI program, so the row adds nothing about what it asks for.
    document::ImportedTrack grand = part_on_keys("Acoustic Grand Piano", {6000, 6400});
    grand.sound.value = document::ImportedSound::GeneralMidiProgram{0};
    document::ImportedTrack piano = part_on_keys("Piano", {6000});
    // Program 0 under another name, so the row says which General MIDI instrument it asks for.
    piano.sound.value = document::ImportedSound::GeneralMidiProgram{0};
    document::ImportedTrack silent;  // no notes: no row
    silent.name = "Empty";
    document::ImportedTrack drums = part_on_keys("Drums", {3600});
    drums.sound.value = document::ImportedSound::GeneralMidiDrums{};
    document::ImportedTrack sampled = part_on_keys("Loop", {6000});
    sampled.sound.value = document::ImportedSound::Sample{"break.wav", false, false};
    document::ImportedTrack found = part_on_keys("Lead", {6000});
    found.sound.value = document::ImportedPlugin{"Surge XT", std::nullopt, document::ImportedPlugin::Format::Vst3};
    document::ImportedTrack missing = part_on_keys("Organ", {6000});
    // The lookups do not find B3 Organ, so the row says it is not on this computer.
    missing.sound.value = document::ImportedPlugin{"B3 Organ", std::nullopt, document::ImportedPlugin::Format::Vst3};
    document::ImportedTrack beyond = part_on_keys("Unchosen", {6000});  // no choice for it
    // Seven choices for eight parts: the last part gets no row even though it has notes, and
    // neither does the part without notes.
    ImportState state = project_import_test::state_of({grand, piano, silent, drums, sampled, found, missing, beyond},
                                                      std::vector<document::SoundChoice>(7, document::SoundChoice{document::SoundChoice::Nothing{}}));
    const auto rows = project_import::part_rows(project_import_test::english(), state, project_import_test::lookups());
    std::vector<std::pair<std::string, std::string>> described;
    for (const ImportPartRow& row : rows) described.emplace_back(row.name, row.description);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Acoustic Grand Piano", "2 notes"},
        {"Piano", "1 note, asks for Acoustic Grand Piano"},
        {"Drums", "1 note, asks for General MIDI drums"},
        {"Loop", "1 note, played by break.wav"},
        {"Lead", "1 note, played by Surge XT"},
        {"Organ", "1 note, played by B3 Organ, which is not on this computer"},
    };
    // Six rows, in part order.
    EXPECT_EQ(described, expected);
    // A row's label is the lookups' label for that row's choice.
    EXPECT_EQ(rows[0].label, "Nothing plays its notes");

    state.stage = ImportStage::report;
    // At the report stage, each description also names what plays the part now, after a middle
    // dot.
    EXPECT_EQ(project_import::part_rows(project_import_test::english(), state, project_import_test::lookups())[1].description,
              "1 note, asks for Acoustic Grand Piano \u00B7 Nothing plays its notes");
}

TEST(ProjectImportDialog, SummarisesTheSongAndTitlesByStage) {
    using project_import_test::part_on_keys;
    // Two parts with three notes between them.
    ImportState state = project_import_test::state_of({part_on_keys("A", {6000}), part_on_keys("B", {6000, 6200})},
                                                      {document::SoundChoice{document::SoundChoice::Nothing{}}, document::SoundChoice{document::SoundChoice::Nothing{}}});
    state.read.song.tempo = 133.333;
    state.read.song.signature = {6, units::NoteValue::eighth};
    auto data = project_import::dialog_data(project_import_test::english(), state, "song.mid", project_import_test::lookups());
    EXPECT_EQ(data.title, "Import song.mid");
    // The tempo goes through format_amount, so 133.333 shows as 133.33.
    EXPECT_EQ(data.summary, "2 tracks, 3 notes, 133.33 BPM, 6/8");
    EXPECT_EQ(data.parts_heading, "Choose what plays each part");
    EXPECT_EQ(data.left_behind_heading, "What stays behind");
    EXPECT_EQ(data.rows.size(), 2u);

    // One recording found and one not; only the found one is counted in the summary below.
    state.read.found = {{true, "/a.wav", 48000}, {false, {}, 0}};
    state.stage = ImportStage::report;
    data = project_import::dialog_data(project_import_test::english(), state, "song.mid", project_import_test::lookups());
    // The title and both headings change with the stage.
    EXPECT_EQ(data.title, "What changed in song.mid");
    EXPECT_EQ(data.summary, "2 tracks, 3 notes, 1 recording, 133.33 BPM, 6/8");
    EXPECT_EQ(data.parts_heading, "What plays each part now");
    EXPECT_EQ(data.left_behind_heading, "What stayed behind");
    EXPECT_EQ(data.stage, ImportStage::report);
}

TEST(ImportFailureTexts, KeepTheNameWholeAndPutTheReasonInItsPlaceOnce) {
    // The texts are prepared once for a file name, and each failure is then worded from them.
    const ImportFailureTexts texts = prepare_import_failure_texts(project_import_test::english(), "{}.mid");
    EXPECT_EQ(texts.texts[0], (ImportFailureText{"{}.mid is not a MIDI file, an Ableton Live set or an FL Studio project.",
                                                 std::nullopt}));
    const auto text = [&](ImportFailure failure) { return application::import_failure_text(texts, failure); };
    EXPECT_EQ(text({ImportFailure::Kind::unreadable, {}, "Permission denied"}),
              "{}.mid could not be read: Permission denied");
    // A reason holding braces is inserted once, word for word, and the braces in the name are not
    // read as a placeholder either.
    EXPECT_EQ(text({ImportFailure::Kind::unreadable, {}, "odd {} reason"}), "{}.mid could not be read: odd {} reason");
    EXPECT_EQ(text({ImportFailure::Kind::not_written, {}, "No space left on device"}),
              "The project could not be written: No space left on device");
    // Each refusal kind has its own sentence; the detail carried by Damaged does not appear in it.
    const std::pair<document::ImportError, std::string_view> refusals[] = {
        {{document::ImportError::UnknownFormat{}},
         "{}.mid is not a MIDI file, an Ableton Live set or an FL Studio project."},
        {{document::ImportError::Damaged{"its header is too short"}}, "{}.mid is damaged and cannot be imported."},
        {{document::ImportError::TooMuch{}}, "{}.mid is too big for a project, so it was not imported."},
        {{document::ImportError::Nothing{}}, "{}.mid holds no notes, so there is nothing to import."},
    };
    for (const auto& [refusal, expected] : refusals)
        EXPECT_EQ(text({ImportFailure::Kind::refused, refusal, {}}), expected);

    // An empty path has no name: the sentence starts without a blank.
    const ImportFailureTexts unnamed = prepare_import_failure_texts(project_import_test::english(), "");
    EXPECT_EQ(application::import_failure_text(unnamed, {ImportFailure::Kind::unreadable, {}, "No such file or directory"}),
              "Could not be read: No such file or directory");
}

}  // namespace morvalet::studio
