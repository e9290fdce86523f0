/*
 * Tests key estimation on synthetic sines of MIDI notes, played together or one after another. It
 * checks chords and scales in several keys, and that nothing comes back for short, silent,
 * infinite or rate-0 input. It also checks that the same samples give the same key. key_of_chroma
 * is tested on hand-built energies, and chroma on single sines near and between notes.
 */
#include "dsp/analysis/key.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/analysis/chroma.hpp"

namespace morvalet::analysis {
namespace {

// MIDI 69 is 440 Hz; 60 gives about 261.6 Hz.
double note_frequency(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

// Equal sines of the notes for `seconds` each, one note after another when
// `in_turn`, all together otherwise.
std::vector<float> notes(const std::vector<int>& midi_notes, double seconds, std::uint32_t rate,
                         bool in_turn) {
    // Truncated: 0.4 s at 44100 Hz is 17640 samples.
    const auto length = static_cast<std::size_t>(seconds * rate);
    // One note's length per note when in turn. Otherwise one length, with the sines summed into
    // it.
    std::vector<float> out(in_turn ? length * midi_notes.size() : length, 0.0f);
    for (std::size_t n = 0; n < midi_notes.size(); ++n) {
        const double f = note_frequency(midi_notes[n]);
        // In turn, note n starts at n · length; together, every note starts at 0.
        const std::size_t offset = in_turn ? n * length : 0;
        for (std::size_t i = 0; i < length; ++i)
            out[offset + i] +=
                static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * f * i / rate));
    }
    return out;
}

TEST(EstimateKey, NamesTheKeyOfChordsAndScales) {
    struct Case {
        const char* what;
        std::vector<float> samples;
        std::uint32_t rate;
        std::uint8_t tonic;
        bool minor;
    };
    const std::vector<Case> cases = {
        {"C major chord", notes({60, 64, 67}, 2.0, 48000, false), 48000, 0, false},
        {"C major scale", notes({60, 62, 64, 65, 67, 69, 71, 72, 67, 64, 60}, 0.4, 44100, true),
         44100, 0, false},
        // Minor scales lean on the tonic and the fifth, as tunes in them do.
        {"A minor scale",
         notes({57, 59, 60, 62, 64, 65, 67, 69, 64, 60, 57, 64, 57}, 0.4, 48000, true), 48000, 9,
         true},
        {"A minor chord", notes({45, 57, 60, 64}, 2.0, 44100, false), 44100, 9, true},
        {"G major chord", notes({55, 59, 62, 67}, 2.0, 48000, false), 48000, 7, false},
    };
    for (const Case& c : cases) {
        const auto key = estimate_key(c.samples, c.rate);
        ASSERT_TRUE(key) << c.what;
        EXPECT_EQ(key->tonic, c.tonic) << c.what;
        EXPECT_EQ(key->minor, c.minor) << c.what;
        EXPECT_GE(key->confidence, 0.0f) << c.what;
        EXPECT_LE(key->confidence, 1.0f) << c.what;
    }
}

TEST(EstimateKey, GivesNothingForShortOrToneless) {
    const std::uint32_t rate = 48000;
    // 0.4 s is under the 0.5 s estimate_key needs.
    EXPECT_FALSE(estimate_key(notes({60, 64, 67}, 0.4, rate, false), rate));
    EXPECT_FALSE(estimate_key(std::vector<float>(rate * 3, 0.0f), rate));
    // Samples that are not finite count as silence, so this has no pitch content.
    EXPECT_FALSE(
        estimate_key(std::vector<float>(rate * 3, std::numeric_limits<float>::infinity()), rate));
    EXPECT_FALSE(estimate_key(notes({60, 64, 67}, 2.0, rate, false), 0));
    EXPECT_FALSE(estimate_key({}, rate));
}

TEST(EstimateKey, GivesTheSameKeyForTheSameSamples) {
    // The notes of a D major chord, though only sameness is checked.
    const auto samples = notes({62, 66, 69, 74}, 1.5, 44100, false);
    const auto first = estimate_key(samples, 44100);
    ASSERT_TRUE(first);
    const auto again = estimate_key(samples, 44100);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->tonic, first->tonic);
    EXPECT_EQ(again->minor, first->minor);
    EXPECT_EQ(again->confidence, first->confidence);
}

TEST(KeyOfChroma, CorrelatesWithTheProfilesInEveryTransposition) {
    PitchClassEnergies only_a{};
    only_a[9] = 1.0;
    const auto a = key_of_chroma(only_a);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tonic, 9);
    EXPECT_FALSE(a->minor);
    // A lone A only barely prefers A major to the runner-up, so the confidence is near 0.
    EXPECT_NEAR(a->confidence, 0.0014, 0.0002);

    PitchClassEnergies triad{};
    triad[0] = triad[4] = triad[7] = 1.0;
    const auto c = key_of_chroma(triad);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->tonic, 0);
    EXPECT_FALSE(c->minor);
    EXPECT_NEAR(c->confidence, 0.368, 0.001);

    // No energy, or the same in every class, gives no key.
    EXPECT_FALSE(key_of_chroma(PitchClassEnergies{}));
    PitchClassEnergies flat;
    flat.fill(2.0);
    // Every centred energy is 0, so every correlation is 0 and none is positive.
    EXPECT_FALSE(key_of_chroma(flat));
}

TEST(Chroma, GathersPeaksOnTheirNearestNoteOnly) {
    const std::uint32_t rate = 48000;
    // 8192-point frames at 48000 Hz: bins 5.86 Hz apart.
    const auto near = [&](double f) {
        // Two seconds of samples span many 8192-sample frames.
        std::vector<float> s(rate * 2);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * f * i / rate));
        return chroma(s, rate);
    };
    const auto a = near(440.0);
    for (std::size_t k = 0; k < 12; ++k) {
        if (k == 9)
            EXPECT_GT(a[k], 0.0);
        else
            EXPECT_LT(a[k], 1e-3 * a[9]) << k;
    }
    // Outside 55 ... 2000 Hz nothing counts.
    for (double f : {50.0, 2500.0}) {
        for (double e : near(f)) EXPECT_LT(e, 1e-3 * a[9]) << f;
    }
    // A peak exactly on a bin halfway between A4 and A sharp 4 adds nothing
    // there: 440 * 2^(1/24) Hz lies on no bin, so its own bin is used.
    const double halfway_bin = std::round(440.0 * std::pow(2.0, 1.0 / 24.0) * 8192 / rate);
    const auto between = near(halfway_bin * rate / 8192);
    // Both neighbouring notes together get less than a sine right on A does.
    EXPECT_LT(between[9] + between[10], a[9]);
    // Shorter than one frame: nothing.
    for (double e : chroma(std::vector<float>(8191, 0.5f), rate)) EXPECT_EQ(e, 0.0);
}

}  // namespace
}  // namespace morvalet::analysis
