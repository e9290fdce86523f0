/*
 * Checks which sound is proposed for an imported part against a table of cases, and that synth
 * starting points are found only by their exact names. The helpers build a part that has one clip
 * holding one default note, unless asked for none, along with the choices a case should expect.
 * Each case pairs a part with a studio that lists every sampled instrument or none of them, and
 * with a plug-in finder that knows one plug-in only.
 */
#include "importing/song/instrument_for_part.hpp"

#include <gtest/gtest.h>

#include "model/instrument_settings.hpp"

namespace morvalet::document {
namespace instrument_for_part_test {

// with_notes adds one clip, four beats long, that holds one default note. The "nothing asked, no
// notes" case passes false, so that part has no clips at all.
ImportedTrack part_of(std::string name, ImportedSound sound, bool with_notes = true) {
    ImportedTrack part;
    part.name = std::move(name);
    part.sound = std::move(sound);
    if (with_notes) part.clips.push_back({ImportedNotes{ImportedNote{}}, "clip", {}, units::Rational::whole(4)});
    return part;
}

SoundChoice library(std::string_view name) { return {SoundChoice::Sampled{*model::instrument_number_from_text(name)}}; }
// Dereferences the lookup, so every expected synth here must be the exact name of a starting
// point.
SoundChoice synth(std::string_view preset) { return *synth_preset(preset); }
// The same decay and tone as the DrumKit member defaults, so it equals a default-made kit.
SoundChoice drums() { return {SoundChoice::DrumKit{0.5f, 0.5f}}; }

ImportedSound programme(std::uint8_t p) { return {ImportedSound::GeneralMidiProgram{p}}; }

TEST(InstrumentForPart, ProposesLibraryDrumsPluginsOrASuitableSynth) {
    const InstrumentListed all = [](std::uint32_t) { return true; };
    const InstrumentListed none = [](std::uint32_t) { return false; };
    const ImportedPlugin here{"Here", std::string("ABCD"), ImportedPlugin::Format::Vst3};
    // Only the plug-in named "Here" is on this computer, found as a VST3 with the identifier
    // "found-id"; any other plug-in, such as "Gone", is missing.
    const FindPlugin plugins = [](const ImportedPlugin& p) -> std::optional<SoundChoice::Plugin> {
        if (p.name == "Here") return SoundChoice::Plugin{model::PluginFormat::vst3, "found-id"};
        return std::nullopt;
    };
    struct Case {
        const char* what;
        ImportedTrack part;
        // A reference to `all` or `none`, both of which outlive the cases vector.
        const InstrumentListed& listed;
        SoundChoice expected;
    };
    const ImportedPlugin missing{"Gone", std::nullopt, ImportedPlugin::Format::Vst};
    // In these cases a programme other than 0 decides over the name, and at programme 0 the name
    // decides. A listed instrument is needed for a Sampled choice. "French Horn" matches only with
    // its blank, and upper-case non-ASCII names are lower-cased before matching.
    const std::vector<Case> cases{
        {"violin listed", part_of("Melody", programme(40)), all, library("solo-violin")},
        {"violin not listed", part_of("Melody", programme(40)), none, synth("soft-pad")},
        {"name wins over programme 0", part_of("Flute 1", programme(0)), all, library("flute")},
        {"programme wins when not 0", part_of("Piano", programme(73)), all, library("flute")},
        {"programme 0", part_of("Melody", programme(0)), all, library("grand-piano")},
        {"programme 0 not listed", part_of("Melody", programme(0)), none, synth("electric-keys")},
        {"no library name", part_of("Lead", programme(80)), all, synth("bright-lead")},
        {"drums", part_of("Kit", {ImportedSound::GeneralMidiDrums{}}), none, drums()},
        {"drum sample", part_of("Loop", {ImportedSound::Sample{"loop.wav", true, false}}), none, drums()},
        {"nothing asked, no notes", part_of("Audio", {}, false), all, {SoundChoice::Nothing{}}},
        {"sub bass", part_of("Sub Bass", {}), none, synth("sub-bass")},
        {"bass drum", part_of("Bass drum", {}), none, synth("warm-bass")},
        {"hi-hat", part_of("HI-HAT", {}), none, drums()},
        {"lead", part_of("Lead", {}), none, synth("electric-keys")},
        {"french horn needs its blank", part_of("French Horn", {}), all, library("french-horn")},
        {"frenchhorn", part_of("Frenchhorn", {}), all, synth("brass-stab")},
        {"found plug-in", part_of("Anything", {here}), none, {SoundChoice::Plugin{model::PluginFormat::vst3, "found-id"}}},
        {"missing plug-in", part_of("Strings", {missing}), none, synth("soft-pad")},
        {"Unicode lower case", part_of("ÉCHO ORGAN", {}), all, library("pipe-organ")},
    };
    // The case's `what` text is printed beside a failing comparison.
    for (const Case& c : cases) EXPECT_EQ(instrument_for_program_name(c.part, c.listed, plugins), c.expected) << c.what;
}

TEST(InstrumentForPart, StartingPointsAreKnownByTheirExactNames) {
    const auto pad = synth_preset("soft-pad");
    ASSERT_TRUE(pad.has_value());
    // std::get throws if the choice is not a Synth, which fails the test.
    const auto& settings = std::get<SoundChoice::Synth>(pad->value).settings;
    EXPECT_EQ(settings.preset, "soft-pad");
    EXPECT_DOUBLE_EQ(settings.attack, 0.9);
    EXPECT_EQ(settings.detune, 16);
    // The match is case-sensitive and an empty name finds nothing.
    EXPECT_FALSE(synth_preset("Soft-Pad").has_value());
    EXPECT_FALSE(synth_preset("").has_value());
}

}  // namespace instrument_for_part_test
}  // namespace morvalet::document
