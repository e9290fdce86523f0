/*
 * Checks the English words for numbers, positions, values, field subjects and each kind of
 * divergence against a small fixed song built by song(). Each test builds its own copy of that
 * song and changes it only where a case needs it, such as a 3/4 time signature or another tempo on
 * the tempo change. Cases sit in tables of input and expected words, looped over with EXPECT_EQ,
 * which streams the case into the failure message. Ids the song does not hold, such as `gone`,
 * drive every fallback phrase.
 */
#include "versioning/words.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "units/rational.hpp"
#include "versioning/history.hpp"

namespace morvalet::versioning {
namespace words_test {

namespace fv = command::field_value;
using command::Field;
using command::FieldKind;
using command::FieldValue;
using model::DeviceKind;
using model::DeviceRecord;
using model::ObjectId;
using model::ParameterName;
using model::ParameterValue;
using units::NoteValue;
using units::Rational;

// A small song: four named tracks, one device of each kind the words tell
// apart, a clip, a marker and a tempo change. Ids not listed here name
// objects the song no longer holds.
const ObjectId master{1, 0};
const ObjectId bass{1, 1};
const ObjectId drums{1, 2};
const ObjectId vocals{1, 3};
const ObjectId lead{1, 4};
const ObjectId eq{1, 10};
const ObjectId reverb{1, 11};
const ObjectId synth{1, 12};
const ObjectId plugin{1, 13};
const ObjectId verse{1, 20};
const ObjectId chorus{1, 21};
const ObjectId slow_down{1, 22};
// Not added to song(), so every lookup of it misses and the fallback phrase is expected.
const ObjectId gone{9, 99};

// Leaves parameters and plugin identity at their defaults. A sampler made here has no instrument,
// and a plugin has no name until a test sets one.
DeviceRecord device(ObjectId id, ObjectId track, DeviceKind kind) {
    DeviceRecord record;
    record.id = id;
    record.track = track;
    record.kind = kind;
    return record;
}

// The master is entered as a track too, with no parent, and every other track hangs under it.
model::ProjectRecord song() {
    model::ProjectRecord state;
    state.master = master;
    const std::pair<ObjectId, const char*> tracks[] = {
        {master, "Master"}, {bass, "Bass"}, {drums, "Drums"}, {vocals, "Vocals"}, {lead, "Lead"}};
    for (const auto& [id, name] : tracks) {
        model::TrackRecord track;
        track.id = id;
        track.parent = id == master ? std::nullopt : std::optional(master);
        track.name = name;
        state.tracks.emplace(id, track);
    }
    // Each device sits on a different track, so the expected words show where a device is found:
    // the EQ on Drums, the reverb on Vocals, the synth on Lead and the plugin on Bass.
    state.devices.emplace(eq, device(eq, drums, DeviceKind::equalizer));
    state.devices.emplace(reverb, device(reverb, vocals, DeviceKind::reverb));
    state.devices.emplace(synth, device(synth, lead, DeviceKind::synth));
    DeviceRecord plug = device(plugin, bass, DeviceKind::plugin);
    // With an identity set, the plugin is named "Warm Bass" rather than "the plugin".
    plug.plugin = model::PluginIdentity{.name = "Warm Bass", .instrument = true};
    state.devices.emplace(plugin, plug);

    model::ClipRecord clip;
    clip.id = verse;
    clip.track = bass;
    clip.name = "Verse 1";
    state.clips.emplace(verse, clip);
    state.markers.emplace(chorus, model::Marker{chorus, Rational::whole(16), "Chorus"});
    // Tempo-change subjects quote this 87.5. Another test overwrites it in place.
    state.tempo_map.tempo_changes.emplace(slow_down, model::TempoChange{slow_down, Rational::whole(32), 87.5});
    return state;
}

// The name is wrapped in curly quotes, U+201C and U+201D, as curly_quoted writes them in every
// expected string.
const std::string bass_words = "track \u201CBass\u201D";

// These ties differ from the pan words, which round exact halves away from zero. Negative values
// that round to zero, and negative zero itself, print "0" with no minus sign.
TEST(Words, NumberWordsRoundToTwoDecimalsAndDropTrailingZeros) {
    const std::pair<double, std::string> cases[] = {
        {120, "120"},
        {87.5, "87.5"},
        {87.25, "87.25"},
        {87.125, "87.12"},  // exact tie, to the even digit
        {0.375, "0.38"},    // exact tie, to the even digit
        {-3.456, "-3.46"},
        {-3.5, "-3.5"},
        {-0.001, "0"},
        {-0.0, "0"},
        {0.005, "0.01"},  // the double lies just above the half
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "not a number"},
        {std::numeric_limits<double>::infinity(), "infinity"},
        {-std::numeric_limits<double>::infinity(), "minus infinity"},
    };
    for (const auto& [value, words] : cases) EXPECT_EQ(number_words(value), words) << value;
    // No exponent form is used. The largest double prints as all 309 integer digits, and its
    // negative adds only the minus sign, giving 310.
    EXPECT_EQ(number_words(std::numeric_limits<double>::max()).size(), 309u);
    EXPECT_EQ(number_words(-std::numeric_limits<double>::max()).size(), 310u);
}

// Positions are in quarter notes and are converted to the beat unit before counting. In 6/8, 3/2
// quarters are 3 eighths, beat index 3, so "bar 1, beat 4". In 2/2, 6 quarters are 3 halves, one
// full bar plus one beat, so "bar 2, beat 2". Fractions of a beat are dropped: 9/2 quarters in 4/4
// is 4.5 beats, read as "bar 2" with beat 1 left unsaid.
TEST(Words, PositionWordsCountBarsAndBeatsOfTheTimeSignature) {
    // Worked case: 2^63-1 quarters in 4/4 is 2305843009213693951 full bars with 3 beats over, so
    // "bar 2305843009213693952, beat 4".
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        NoteValue unit;
        std::uint8_t beats_per_bar;
        Rational position;
        std::string words;
    };
    // Bars are counted by flooring. -1 beat in 4/4 floors to bar index -1, numbered bar 0, and
    // lies 3 beats into it, so beat 4. Zero beats per bar can hold no bar at all.
    const Case cases[] = {
        {NoteValue::quarter, 4, Rational::whole(0), "bar 1"},
        {NoteValue::quarter, 4, Rational::whole(4), "bar 2"},
        {NoteValue::quarter, 4, Rational::whole(5), "bar 2, beat 2"},
        {NoteValue::quarter, 4, rational::exact(9, 2), "bar 2"},
        {NoteValue::quarter, 3, Rational::whole(4), "bar 2, beat 2"},
        {NoteValue::quarter, 3, rational::exact(5, 2), "bar 1, beat 3"},
        {NoteValue::eighth, 6, rational::exact(3, 2), "bar 1, beat 4"},
        {NoteValue::half, 2, Rational::whole(6), "bar 2, beat 2"},
        {NoteValue::sixteenth, 7, rational::exact(7, 4), "bar 2"},
        // Before the start the bars count down through 0, beats still forwards.
        {NoteValue::quarter, 4, Rational::whole(-1), "bar 0, beat 4"},
        {NoteValue::quarter, 4, Rational::whole(-4), "bar 0"},
        {NoteValue::quarter, 0, Rational::whole(4), "an unreachable position"},
        // The far ends of exact time: products that overflow 64 bits.
        {NoteValue::quarter, 4, Rational::whole(largest), "bar 2305843009213693952, beat 4"},
        {NoteValue::quarter, 4, rational::exact(1, std::numeric_limits<std::uint64_t>::max()), "bar 1"},
        {NoteValue::sixteenth, 2, rational::exact(largest, 2), "bar 9223372036854775807"},  // held, not wrapped
        {NoteValue::sixteenth, 1, Rational::whole(largest), "an unreachable position"},
        {NoteValue::sixteenth, 1, Rational::whole(std::numeric_limits<std::int64_t>::min()),
         "an unreachable position"},
    };
    // The position is streamed as numerator/denominator to identify a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(position_words(c.unit, c.beats_per_bar, c.position), c.words)
            << c.position.numerator() << "/" << c.position.denominator();
}

// The time signature is set to 3/4, so positions count three beats a bar. The loop from 3 to 13
// quarters reads bar 2 (3 beats is one full bar) to "bar 5, beat 2" (13 = 4×3 + 1). Position 4
// reads "bar 2, beat 2".
TEST(Words, ValueWordsOfEveryVariant) {
    auto state = song();
    state.time_signature = {3, NoteValue::quarter};
    model::ContentHash hash;
    hash.bytes[0] = 0xab;
    hash.bytes[1] = 0x01;
    hash.bytes[2] = 0xff;
    // A name already holding curly quotes is wrapped again as is. Tempo values round like
    // number_words, so 87.125 gives 87.12. Pitches count in hundredths and floor, so 6050 is note
    // 60 and -50 is note -1. Durations say "beat" only for exactly 1, transpositions always say
    // "semitones", and knobs say "knob" for one.
    const std::pair<FieldValue, std::string> cases[] = {
        {fv::Name{"Demo \u201Cone\u201D"}, "\u201CDemo \u201Cone\u201D\u201D"},
        {fv::Note{}, "no note"},
        {fv::Note{"call Sam\nabout the mix"}, "\u201Ccall Sam\nabout the mix\u201D"},
        {fv::Tempo{120}, "120 BPM"},
        {fv::Tempo{87.25}, "87.25 BPM"},
        {fv::Tempo{87.125}, "87.12 BPM"},
        {fv::TimeSignature{{6, NoteValue::eighth}}, "6/8"},
        {fv::TimeSignature{{3, NoteValue::quarter}}, "3/4"},
        {fv::TimeSignature{{2, NoteValue::half}}, "2/2"},
        {fv::TimeSignature{{7, NoteValue::sixteenth}}, "7/16"},
        {fv::LoopRange{{Rational::whole(3), Rational::whole(13)}}, "bar 2 to bar 5, beat 2"},
        {fv::Flag{true}, "on"},
        {fv::Flag{false}, "off"},
        {fv::Swing{55}, "55 % swing"},
        {fv::Key{}, "no key"},
        {fv::Color{model::TrackColor::ochre}, "ochre"},
        {fv::Color{model::TrackColor::graphite}, "graphite"},
        {fv::Volume{-3.5f}, "-3.5 dB"},
        {fv::Volume{-0.1f}, "-0.1 dB"},
        {fv::Place{drums, model::OrderKey::middle()}, "in track \u201CDrums\u201D"},
        {fv::Place{gone, model::OrderKey::middle()}, "in a deleted track"},
        {fv::Parameter{ParameterValue::number(0.125)}, "0.12"},
        {fv::Parameter{ParameterValue::choice("low-pass-steep")}, "low pass steep"},
        {fv::Parameter{ParameterValue::toggle(true)}, "on"},
        {fv::Parameter{ParameterValue::track(bass)}, bass_words},
        {fv::Parameter{ParameterValue::track(std::nullopt)}, "no track"},
        {fv::State{}, "no saved settings"},
        {fv::State{hash}, "the settings saved as ab01ff"},
        {fv::Knobs{}, "the plugin's own first knobs"},
        {fv::Knobs{{7}}, "1 chosen knob"},
        {fv::Knobs{{1, 2, 3, 4}}, "4 chosen knobs"},
        {fv::Order{}, "another place in the chain"},
        {fv::Position{Rational::whole(4)}, "bar 2, beat 2"},
        {fv::Duration{Rational::whole(1)}, "1 beat"},
        {fv::Duration{Rational::whole(3)}, "3 beats"},
        {fv::Duration{Rational::whole(-1)}, "-1 beats"},
        {fv::Duration{rational::exact(1, 2)}, "0.5 beats"},
        {fv::Duration{rational::exact(1, 3)}, "0.33 beats"},
        {fv::Track{vocals}, "track \u201CVocals\u201D"},
        {fv::Track{gone}, "a deleted track"},
        {fv::Pitch{6000}, "note 60"},
        {fv::Pitch{6050}, "note 60"},
        {fv::Pitch{5999}, "note 59"},
        {fv::Pitch{-50}, "note -1"},
        {fv::Velocity{127}, "velocity 127"},
        {fv::Level{-6.25f}, "-6.25 dB"},
        {fv::Following{model::AudioFollowing::as_recorded}, "as recorded"},
        {fv::Following{model::AudioFollowing::keeping_pitch}, "following the tempo"},
        {fv::Following{model::AudioFollowing::repitched}, "following the tempo, pitch moving with it"},
        {fv::OwnTempo{}, "no tempo"},
        {fv::OwnTempo{92.5}, "92.5 BPM"},
        {fv::Transposition{-3}, "-3 semitones"},
        {fv::Transposition{1}, "1 semitones"},
    };
    for (const auto& [value, words] : cases) EXPECT_EQ(value_words(state, value), words) << words;
}

// Pan runs from -1 ("100 L") to 1 ("100 R") and rounds to whole percents. ±0.004 is under half a
// percent and reads "centre", while -0.006 reads "1 L". 0.125 is exact in a float, so 12.5 percent
// is a true tie.
TEST(Words, PanRoundsToWholePercentsEitherSide) {
    const std::pair<float, std::string> cases[] = {
        {0.0f, "centre"}, {0.004f, "centre"}, {-0.004f, "centre"}, {-0.006f, "1 L"},
        {-0.35f, "35 L"}, {0.5f, "50 R"},     {1.0f, "100 R"},     {-1.0f, "100 L"},
        // Exact halves go away from zero, not to the even percent.
        {0.125f, "13 R"}, {-0.125f, "13 L"},
    };
    const auto state = song();
    for (const auto& [pan, words] : cases) EXPECT_EQ(value_words(state, fv::Pan{pan}), words) << pan;
}

// The tonic counts semitones up from C, 0 to 11. In the expected tables, major keys spell black
// keys as flats except F♯. Minor keys use C♯, F♯ and G♯ but keep E♭ and B♭.
TEST(Words, KeysAreSpeltWithSharpsOrFlatsByMode) {
    const std::string major[12] = {"C",  "D\u266D", "D", "E\u266D", "E", "F",
                                   "F\u266F", "G", "A\u266D", "A", "B\u266D", "B"};
    const std::string minor[12] = {"C", "C\u266F", "D", "E\u266D", "E", "F",
                                   "F\u266F", "G", "G\u266F", "A", "B\u266D", "B"};
    const auto state = song();
    for (std::uint8_t tonic = 0; tonic < 12; ++tonic) {
        EXPECT_EQ(value_words(state, fv::Key{units::KeyRecord{tonic, units::KeyMode::major}}),
                  major[tonic] + " major");
        EXPECT_EQ(value_words(state, fv::Key{units::KeyRecord{tonic, units::KeyMode::minor}}),
                  minor[tonic] + " minor");
    }
}

// A sampler with no instrument parameter is "the sampler". The table then tries values that are
// not accepted: a leading zero, zero, 4294967296 (one past the 32-bit unsigned range), a word, and
// a number value rather than a choice.
TEST(Words, DeviceKindWordsNameTheSamplersInstrumentAndThePlugin) {
    auto sampler = device({1, 50}, bass, DeviceKind::sampler);
    EXPECT_EQ(device_kind_words(sampler), "the sampler");
    const std::pair<ParameterValue, std::string> instruments[] = {
        {ParameterValue::choice("12"), "instrument 12"},
        {ParameterValue::choice("012"), "the sampler"},
        {ParameterValue::choice("0"), "the sampler"},
        {ParameterValue::choice("4294967296"), "the sampler"},
        {ParameterValue::choice("no-such-instrument"), "the sampler"},
        {ParameterValue::number(12), "the sampler"},
    };
    for (const auto& [value, words] : instruments) {
        // insert_or_assign replaces the previous case's value, so each case is judged alone.
        sampler.parameters.insert_or_assign(ParameterName::builtin("instrument"), value);
        EXPECT_EQ(device_kind_words(sampler), words) << words;
    }
    auto plug = device({1, 51}, bass, DeviceKind::plugin);
    // The plugin's quoted name stands without "the", unlike every other kind.
    EXPECT_EQ(device_kind_words(plug), "the plugin");
    plug.plugin = model::PluginIdentity{.name = "Space Echo"};
    EXPECT_EQ(device_kind_words(plug), "\u201CSpace Echo\u201D");

    const std::pair<DeviceKind, std::string> kinds[] = {
        {DeviceKind::synth, "the synth"},       {DeviceKind::drums, "the drums"},
        {DeviceKind::reverb, "the reverb"},     {DeviceKind::equalizer, "the EQ"},
        {DeviceKind::compressor, "the compressor"}, {DeviceKind::ducker, "the ducker"},
        {DeviceKind::gate, "the gate"},         {DeviceKind::limiter, "the limiter"},
        {DeviceKind::delay, "the delay"},       {DeviceKind::filter, "the filter"},
        {DeviceKind::drive, "the drive"},       {DeviceKind::chorus, "the chorus"},
        {DeviceKind::utility, "the utility"},
    };
    // The same id is reused, since device_kind_words reads only the record and never the song.
    for (const auto& [kind, words] : kinds) EXPECT_EQ(device_kind_words(device({1, 52}, bass, kind)), words);
}

// Fallbacks differ by kind: a missing track is "deleted" and a missing device is "removed". Notes,
// sends, markers and recording fields give fixed phrases, so even the held marker chorus reads "a
// marker's name".
TEST(Words, FieldSubjectsNameTheirObjectOrItsFallback) {
    const auto state = song();
    const auto low_cut = ParameterName::builtin("low-cut");
    struct Case {
        Field field;
        std::string words;
    };
    const Case cases[] = {
        {Field::song(FieldKind::project_name), "the project's name"},
        {Field::song(FieldKind::project_note), "the note to self"},
        {Field::song(FieldKind::tempo), "the tempo"},
        {Field::song(FieldKind::time_signature), "the time signature"},
        {Field::song(FieldKind::loop_range), "the loop"},
        {Field::song(FieldKind::loop_enabled), "looping"},
        {Field::song(FieldKind::metronome), "the metronome"},
        {Field::song(FieldKind::swing), "the swing"},
        {Field::song(FieldKind::key), "the key"},
        {Field::of(FieldKind::track_name, bass), "name of " + bass_words},
        {Field::of(FieldKind::track_color, bass), "colour of " + bass_words},
        {Field::of(FieldKind::track_volume, bass), "volume of " + bass_words},
        {Field::of(FieldKind::track_volume, gone), "volume of a deleted track"},
        {Field::of(FieldKind::track_pan, bass), "pan of " + bass_words},
        {Field::of(FieldKind::track_muted, bass), "mute of " + bass_words},
        {Field::of(FieldKind::track_soloed, bass), "solo of " + bass_words},
        {Field::of(FieldKind::track_place, bass), "place of " + bass_words},
        {Field::device_parameter(eq, low_cut), "low cut of the EQ on track \u201CDrums\u201D"},
        {Field::device_parameter(gone, low_cut), "low cut of a removed device"},
        {Field::of(FieldKind::device_enabled, reverb), "bypass of the reverb on track \u201CVocals\u201D"},
        {Field::of(FieldKind::device_state, plugin), "settings of \u201CWarm Bass\u201D on " + bass_words},
        {Field::of(FieldKind::device_face, plugin), "knobs shown for \u201CWarm Bass\u201D on " + bass_words},
        {Field::of(FieldKind::device_place, gone), "place of a removed device"},
        {Field::of(FieldKind::clip_start, verse), "start of clip \u201CVerse 1\u201D"},
        {Field::of(FieldKind::clip_length, verse), "length of clip \u201CVerse 1\u201D"},
        {Field::of(FieldKind::clip_content_offset, verse), "left edge of clip \u201CVerse 1\u201D"},
        {Field::of(FieldKind::clip_name, gone), "name of a deleted clip"},
        {Field::of(FieldKind::clip_track, verse), "track of clip \u201CVerse 1\u201D"},
        {Field::of_note(FieldKind::note_start, gone, gone), "a note's start"},
        {Field::of_note(FieldKind::note_pitch, gone, gone), "a note's pitch"},
        {Field::of_note(FieldKind::note_length, gone, gone), "a note's length"},
        {Field::of_note(FieldKind::note_velocity, gone, gone), "a note's velocity"},
        {Field::of(FieldKind::send_level, gone), "a send's level"},
        {Field::of(FieldKind::marker_name, chorus), "a marker's name"},
        {Field::of(FieldKind::marker_position, chorus), "where a marker is"},
        {Field::of(FieldKind::tempo_change_position, slow_down), "where the change to 87.5 BPM is"},
        {Field::of(FieldKind::tempo_change_tempo, slow_down), "the tempo of the change to 87.5 BPM"},
        {Field::of(FieldKind::tempo_change_tempo, gone), "the tempo of a tempo change"},
        {Field::of(FieldKind::clip_fade_in, verse), "fade in of clip \u201CVerse 1\u201D"},
        {Field::of(FieldKind::clip_fade_out, verse), "fade out of clip \u201CVerse 1\u201D"},
        {Field::of(FieldKind::audio_gain, gone), "a recording's level"},
        {Field::of(FieldKind::audio_following, gone), "how a recording follows the tempo"},
        {Field::of(FieldKind::audio_tempo, gone), "a recording's own tempo"},
        {Field::of(FieldKind::audio_transposition, gone), "a recording's pitch"},
        {Field::of(FieldKind::audio_reversed, gone), "a recording's direction"},
    };
    for (const auto& c : cases) EXPECT_EQ(field_subject(state, c.field), c.words) << c.words;
}

TEST(Words, TempoChangesAreNamedByTheirExactTempo) {
    auto state = song();
    const std::pair<double, std::string> tempos[] = {{120, "120"}, {87.125, "87.125"}, {99.99999, "99.99999"}};
    for (const auto& [tempo, words] : tempos) {
        // at() edits the stored change in place, so each case overwrites the tempo of slow_down.
        state.tempo_map.tempo_changes.at(slow_down).tempo = tempo;
        EXPECT_EQ(field_subject(state, Field::of(FieldKind::tempo_change_tempo, slow_down)),
                  "the tempo of the change to " + words + " BPM");
    }
}

// Only the subject falls back. The values are worded on their own, giving "-3.5 dB" and "2 dB".
TEST(Words, ValueDivergenceOnAGoneTrackStillShowsBothValues) {
    const auto words = value_divergence_words(song(), Field::of(FieldKind::track_volume, gone), fv::Volume{-3.5f},
                                              fv::Volume{2});
    EXPECT_EQ(words, (DivergenceWords{DivergenceWords::Value{"volume of a deleted track", "-3.5 dB", "2 dB"}}));
}

// Point ids are tried as tracks first. bass gives the track's own curve, synth gives the device,
// and gone, held by neither, falls to "a removed device". Content and note cases name nothing,
// even with ids the song holds.
TEST(Words, DeletionSubjectsByKind) {
    const auto state = song();
    struct Case {
        DeletedKind kind;
        ObjectId named;
        std::string subject;
    };
    const Case cases[] = {
        {DeletedKind::track, bass, bass_words},
        {DeletedKind::track, gone, "a deleted track"},
        {DeletedKind::clip, verse, "clip \u201CVerse 1\u201D"},
        {DeletedKind::clip, gone, "a deleted clip"},
        {DeletedKind::content, verse, "the notes of a clip"},
        {DeletedKind::note, gone, "a note"},
        {DeletedKind::note, bass, "a note"},
        {DeletedKind::send, gone, "a send"},
        {DeletedKind::marker, chorus, "marker \u201CChorus\u201D"},
        {DeletedKind::marker, gone, "a marker"},
        {DeletedKind::tempo_change, slow_down, "the change to 87.5 BPM"},
        {DeletedKind::tempo_change, gone, "a tempo change"},
        {DeletedKind::device, synth, "the synth on track \u201CLead\u201D"},
        {DeletedKind::device, gone, "a removed device"},
        {DeletedKind::point, bass, "an automation point of " + bass_words},
        {DeletedKind::point, synth, "an automation point of the synth on track \u201CLead\u201D"},
        {DeletedKind::point, gone, "an automation point of a removed device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deletion_divergence_words(state, c.kind, c.named),
                  (DivergenceWords{DivergenceWords::Deletion{c.subject}}))
            << c.subject;
}

// The other instrument, id {2, 7}, is not in the song, yet it is still named from its record. The
// second call misses both the track and the kept device.
TEST(Words, InstrumentDivergenceNamesBothInstruments) {
    const auto state = song();
    auto other = device({2, 7}, lead, DeviceKind::sampler);
    other.parameters.emplace(ParameterName::builtin("instrument"), ParameterValue::choice("12"));
    EXPECT_EQ(instrument_divergence_words(state, other, lead, synth),
              (DivergenceWords{DivergenceWords::Instrument{"track \u201CLead\u201D", "the synth", "instrument 12"}}));
    EXPECT_EQ(instrument_divergence_words(state, other, gone, gone),
              (DivergenceWords{DivergenceWords::Instrument{"a deleted track", "none", "instrument 12"}}));
}

TEST(Words, IdeaDivergenceKeepsNameFlagAndCount) {
    EXPECT_EQ(idea_divergence_words("Faster \u201Cchorus\u201D", 3, true),
              (DivergenceWords{DivergenceWords::Idea{"Faster \u201Cchorus\u201D", true, 3}}));
    // An empty name and a zero count pass through unchanged.
    EXPECT_EQ(idea_divergence_words("", 0, false), (DivergenceWords{DivergenceWords::Idea{"", false, 0}}));
}

// Each stored divergence must give the same words as the matching function applied to its parts.
// In the Value case, the first value is the kept one, so -0.35 gives "35 L" and 0 gives "centre".
TEST(Words, EachKindOfDivergenceGetsTheWordsOfItsParts) {
    const auto state = song();
    auto sampler = device({2, 7}, lead, DeviceKind::sampler);
    sampler.parameters.emplace(ParameterName::builtin("instrument"), ParameterValue::choice("12"));
    const commands::Timestamp first{10, 0, 1}, second{20, 0, 2};
    // Every deletion case shares the same pair of timestamps, so only the deleted object varies.
    const auto deletion = [&](DeletedObject object) {
        return Divergence{Divergence::Deletion{std::move(object), first, second}};
    };
    // Wraps a subject string into the Deletion words expected for each deletion case.
    const auto subject = [](std::string text) { return DivergenceWords{DivergenceWords::Deletion{std::move(text)}}; };
    const std::pair<Divergence, DivergenceWords> cases[] = {
        {Divergence{Divergence::Value{Field::of(FieldKind::track_pan, bass), fv::Pan{-0.35f}, fv::Pan{0}, second,
                                      first}},
         DivergenceWords{DivergenceWords::Value{"pan of " + bass_words, "35 L", "centre"}}},
        {deletion(deleted::Track{bass}), subject(bass_words)},
        // A clip is named by the clip, not by the content it played.
        {deletion(deleted::Clip{verse, gone}), subject("clip \u201CVerse 1\u201D")},
        {deletion(deleted::Content{verse}), subject("the notes of a clip")},
        {deletion(deleted::Note{bass, verse}), subject("a note")},
        {deletion(deleted::Send{gone}), subject("a send")},
        {deletion(deleted::Marker{chorus}), subject("marker \u201CChorus\u201D")},
        {deletion(deleted::TempoChange{slow_down}), subject("the change to 87.5 BPM")},
        {deletion(deleted::Device{eq}), subject("the EQ on track \u201CDrums\u201D")},
        // A point is named by what it automates: a device, or a track's own curve.
        {deletion(deleted::Point{synth, bass}), subject("an automation point of the synth on track \u201CLead\u201D")},
        {deletion(deleted::Point{bass, synth}), subject("an automation point of " + bass_words)},
        {Divergence{Divergence::Instrument{sampler, lead, synth, second, first}},
         DivergenceWords{DivergenceWords::Instrument{"track \u201CLead\u201D", "the synth", "instrument 12"}}},
        {Divergence{Divergence::Idea{"Sketch", {first, second, {30, 0, 2}}, IdeaId{40}, true}},
         DivergenceWords{DivergenceWords::Idea{"Sketch", true, 3}}},
        {Divergence{Divergence::Idea{"Gone", {}, IdeaId{41}, false}},
         DivergenceWords{DivergenceWords::Idea{"Gone", false, 0}}},
    };
    // The idea count follows the number of timestamps listed: three give 3, none give 0. Failures
    // stream the variant index of the divergence.
    for (const auto& [divergence, words] : cases)
        EXPECT_EQ(divergence_words(state, divergence), words) << divergence.item.index();
}

}  // namespace
}  // namespace morvalet::versioning
