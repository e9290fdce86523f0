/*
 * Tests which variants a song asks for, which clips are too far from the song's tempo, how keys
 * order, how stretch sizes and fails, and how export fills in missing variants. Songs are built
 * with the plan fixture's Song and FakeSource, and a clip's ratio is its tempo over the song's at
 * its start, in millionths. One test compiles the plan against the requested variants, proving the
 * requests name exactly what playback uses.
 */
#include "playback/prepared.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "model/tempo_map.hpp"
#include "playback/offline_render.hpp"
#include "playback/plan/compile.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::prepared {
namespace {

using model::AudioFollowing;
using model::ContentRecord;
using plan::StretchMode;
using plan::testing::FakeSource;
using plan::testing::hash_of;
using plan::testing::r;
using plan::testing::Song;

// Transposition and reversal default to none, so most cases set only the tempo and following.
model::AudioReferenceRecord audio_of(units::ContentHash recording, std::optional<double> tempo,
                                     AudioFollowing following, std::int8_t transposition = 0,
                                     bool reversed = false) {
    model::AudioReferenceRecord audio;
    audio.recording = recording;
    audio.tempo = tempo;
    audio.following = following;
    audio.transposition = transposition;
    audio.reversed = reversed;
    return audio;
}

TEST(PreparedRequests, NameTheVariantsTheClipsPlaySortedAndOnce) {
    const auto a = hash_of(1);
    const auto b = hash_of(2);
    struct Case {
        const char* name;
        double song_tempo;
        model::AudioReferenceRecord audio;
        std::optional<PreparedKey> wanted;
        bool too_far;
    };
    // Cases from the ratios: 120 over 60 gives 2'000'000, and 60 over 240 gives 250'000, the
    // lowest that still follows. 59.976 over 240 is about 0.2499, and 120 over 29 is about 4.14;
    // both play as recorded with no variant even when transposed. The clip without its own tempo
    // and the as-recorded clip get 1'000'000. b, absent from source.modes, comes out Tonal, while
    // a repitched clip takes Repitched whatever the source says. An unchanged clip at the song's
    // own tempo needs nothing.
    const Case cases[] = {
        {"r = 2", 60, audio_of(a, 120.0, AudioFollowing::keeping_pitch),
         PreparedKey{a, 2'000'000, 0, StretchMode::Rhythmic, false}, false},
        {"r = 0.25 still follows", 240, audio_of(a, 60.0, AudioFollowing::keeping_pitch),
         PreparedKey{a, 250'000, 0, StretchMode::Rhythmic, false}, false},
        {"r = 0.2499 plays as recorded", 240,
         audio_of(a, 59.976, AudioFollowing::keeping_pitch, -3), std::nullopt, true},
        {"r above 4 plays as recorded", 29, audio_of(a, 120.0, AudioFollowing::repitched),
         std::nullopt, true},
        {"repitched", 100, audio_of(b, 150.0, AudioFollowing::repitched, 2),
         PreparedKey{b, 1'500'000, 2, StretchMode::Repitched, false}, false},
        {"reversed only", 120, audio_of(a, std::nullopt, AudioFollowing::keeping_pitch, 0, true),
         PreparedKey{a, 1'000'000, 0, StretchMode::Rhythmic, true}, false},
        {"as recorded ignores its own tempo", 60,
         audio_of(b, 120.0, AudioFollowing::as_recorded, -5),
         PreparedKey{b, 1'000'000, -5, StretchMode::Tonal, false}, false},
        {"plain", 120, audio_of(a, 120.0, AudioFollowing::keeping_pitch), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Song song;
        song.record.tempo_map = tempo_map::from_tempo(c.song_tempo);
        const auto track = song.track();
        const auto clip = song.clip(track, ContentRecord{c.audio}, r(0), r(4));
        song.record.clips.at(clip).name = "Take 1";
        FakeSource source;
        // Only a's mode is set, so the cases show both a source mode and the default.
        source.modes[a] = StretchMode::Rhythmic;
        const auto wanted = requests(song.record, source);
        if (c.wanted) {
            EXPECT_EQ(wanted, std::vector<PreparedKey>{*c.wanted});
        } else {
            EXPECT_TRUE(wanted.empty());
        }
        const auto far = clips_too_far(song.record, source);
        if (c.too_far) {
            EXPECT_EQ(far, (std::vector<NamedClip>{{clip, "Take 1"}}));
        } else {
            EXPECT_TRUE(far.empty());
        }
    }
}

TEST(PreparedRequests, CollapseDuplicatesAndSkipClipsThatCannotPlay) {
    const auto a = hash_of(1);
    const auto b = hash_of(0);
    Song song;
    song.record.tempo_map = tempo_map::from_tempo(60);
    const auto track = song.track();
    // The same fitted clip twice yields one key; the clips with a negative offset and a NaN gain
    // use hash_of(9), which must not appear at all.
    const auto fitted = audio_of(a, 120.0, AudioFollowing::keeping_pitch);
    song.clip(track, ContentRecord{fitted}, r(0), r(4));
    song.clip(track, ContentRecord{fitted}, r(8), r(4));
    auto negative = fitted;
    negative.offset = -1;
    negative.recording = hash_of(9);
    song.clip(track, ContentRecord{negative}, r(4), r(1));
    auto silent = fitted;
    silent.gain = std::numeric_limits<float>::quiet_NaN();
    silent.recording = hash_of(9);
    song.clip(track, ContentRecord{silent}, r(5), r(1));
    song.clip(track, ContentRecord{audio_of(b, std::nullopt, AudioFollowing::as_recorded, 0, true)},
              r(6), r(1));
    song.notes(track, {}, r(0), r(1));
    // The tempo at each clip's start counts: 120 over 240 from beat 12.
    song.tempo_change(r(12), 240);
    song.clip(track, ContentRecord{fitted}, r(12), r(4));

    const FakeSource source;
    // Sorted recording first: b, hash_of(0), comes before a, and a's 500'000, from 120 over 240
    // after beat 12, comes before its 2'000'000.
    EXPECT_EQ(requests(song.record, source),
              (std::vector<PreparedKey>{{b, 1'000'000, 0, StretchMode::Tonal, true},
                                        {a, 500'000, 0, StretchMode::Tonal, false},
                                        {a, 2'000'000, 0, StretchMode::Tonal, false}}));
}

TEST(PreparedRequests, NameExactlyTheVariantsThePlanPlaysOnceTheyAreReady) {
    const auto h = hash_of(4);
    Song song;
    song.record.tempo_map = tempo_map::from_tempo(100);
    song.tempo_change(r(16), 30);
    const auto track = song.track();
    const model::AudioReferenceRecord clips[] = {
        audio_of(h, 120.0, AudioFollowing::keeping_pitch),
        audio_of(h, 120.0, AudioFollowing::repitched, -12),
        audio_of(h, 1000.0, AudioFollowing::keeping_pitch, 5, true),  // too far: plain
        audio_of(h, std::nullopt, AudioFollowing::keeping_pitch, 0, true),
        audio_of(h, 90.0, AudioFollowing::as_recorded, 3),
        audio_of(h, 100.0, AudioFollowing::keeping_pitch),
    };
    // Each clip is placed at tempo 100 and again at 30 from beat 16.
    std::int64_t at = 0;
    for (const auto& audio : clips) {
        song.clip(track, ContentRecord{audio}, r(at), r(2));
        song.clip(track, ContentRecord{audio}, r(at + 16), r(2));  // at the later tempo
        at += 2;
    }
    FakeSource source;
    source.rates[h] = 48000;
    // Marking the requests as ready lets the compiled plan play variants, so any mismatch between
    // requests and the plan shows.
    source.prepared = requests(song.record, source);
    std::set<std::uint64_t> variants;
    for (const auto& key : source.prepared) variants.insert(plan::prepared_source(key));

    const auto plan = plan::compile(song.record, source);
    std::set<std::uint64_t> played;
    std::size_t plain = 0;
    for (const auto& region : plan.tracks.at(0).regions) {
        if (region.source == plan::recording_source(h))
            ++plain;
        else
            played.insert(region.source);
    }
    EXPECT_EQ(played, variants);
    // The far clip at both tempos, the clip of the song's own tempo at it.
    EXPECT_EQ(plain, 3u);
    // The reversed and the transposed clip need one variant at either tempo.
    EXPECT_EQ(source.prepared.size(), 7u);
}

TEST(PreparedKeyOrder, ComparesFieldByFieldRecordingFirst) {
    const PreparedKey base{hash_of(1), 1'000'000, 0, StretchMode::Tonal, false};
    // A greater last digest byte wins despite a ratio of 1, so the recording is compared before
    // the ratio.
    auto later_recording = base;
    later_recording.recording.bytes[31] += 1;
    later_recording.ratio = 1;
    auto lower = base;
    lower.transposition = -1;
    auto reversed = base;
    reversed.reversed = true;
    // Rhythmic sorts below Tonal even with reversed set, so the mode is compared before reversed.
    auto rhythmic = base;
    rhythmic.mode = StretchMode::Rhythmic;
    rhythmic.reversed = true;
    EXPECT_LT(base, later_recording);
    EXPECT_LT(lower, base);
    EXPECT_LT(base, reversed);
    EXPECT_LT(rhythmic, base);
}

// Sample i of channel c is i / 1000 + c, so channels differ and the order of each is visible after
// reversal.
devices::SampleData ramp(std::size_t frames, std::size_t channels, std::uint32_t rate = 48000) {
    devices::SampleData data;
    data.frames = frames;
    data.rate = rate;
    data.float_channels.resize(channels);
    for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t i = 0; i < frames; ++i)
            data.float_channels[c].push_back(static_cast<float>(i) / 1000.0f + c);
    return data;
}

TEST(PreparedStretch, ReversesRepitchesAndStretchesToTheRightLength) {
    const auto h = hash_of(1);
    const auto recording = ramp(4800, 2);

    // Ratio 1'000'000 and no transposition leave the length, so only reversal acts: the first
    // sample becomes the last.
    const auto reversed = stretch(recording, {h, 1'000'000, 0, StretchMode::Tonal, true}, {});
    ASSERT_TRUE(reversed) << reversed.error();
    EXPECT_EQ(reversed->format, devices::SampleFormat::float32);
    EXPECT_EQ(reversed->frames, 4800u);
    EXPECT_EQ(reversed->rate, 48000u);
    EXPECT_EQ(reversed->float_channels[0].front(), recording.float_channels[0].back());
    EXPECT_EQ(reversed->float_channels[1].back(), recording.float_channels[1].front());

    // A repitched length is frames × ratio: 4800 × 0.5 = 2400; the rhythmic case gives 4800 × 1.5
    // = 7200.
    const auto faster = stretch(recording, {h, 500'000, 0, StretchMode::Repitched, false}, {});
    ASSERT_TRUE(faster) << faster.error();
    EXPECT_EQ(faster->frames, 2400u);
    EXPECT_EQ(faster->float_channels.size(), 2u);

    const auto fitted = stretch(recording, {h, 1'500'000, 3, StretchMode::Rhythmic, false}, {});
    ASSERT_TRUE(fitted) << fitted.error();
    EXPECT_EQ(fitted->frames, 7200u);

    // 16-bit samples read as value × 2^-15; a third channel is not used.
    devices::SampleData int16;
    int16.format = devices::SampleFormat::int16;
    int16.frames = 3;
    int16.rate = 44100;
    int16.int16_channels = {{16384, -32768, 1}, {0, 0, 0}, {5, 5, 5}};
    const auto read = stretch(int16, {h, 1'000'000, 0, StretchMode::Tonal, true}, {});
    ASSERT_TRUE(read) << read.error();
    // Reversed and scaled by 2^-15: {16384, −32768, 1} becomes {1/32768, −1, 0.5}.
    EXPECT_EQ(read->float_channels,
              (std::vector<std::vector<float>>{{1.0f / 32768, -1.0f, 0.5f}, {0, 0, 0}}));
    EXPECT_EQ(read->rate, 44100u);
}

TEST(PreparedStretch, FailsWithTheTextsThePersonIsShown) {
    const auto h = hash_of(1);
    const auto recording = ramp(1000, 1);
    struct Case {
        PreparedKey key;
        devices::SampleData recording;
        stretch::Progress progress;
        const char* text;
    };
    devices::SampleData huge;  // says more frames than it holds
    huge.frames = 250'000'001;
    huge.rate = 48000;
    huge.float_channels = {{}};
    // Ratios just above 4 and just below 0.25 are too far. 250'000'001 frames at ratio 4 exceed
    // 10^9, refused before the empty channel is read. A transposition of 25 exceeds the 24
    // semitones of two octaves. A progress that answers false cancels.
    const Case cases[] = {
        {{h, 4'000'001, 0, StretchMode::Tonal, false},
         recording,
         {},
         "the tempos are too far apart"},
        {{h, 249'999, 0, StretchMode::Repitched, false},
         recording,
         {},
         "the tempos are too far apart"},
        {{h, 4'000'000, 0, StretchMode::Repitched, false},
         huge,
         {},
         "the stretched recording would be too long"},
        {{h, 1'000'000, 25, StretchMode::Tonal, false},
         recording,
         {},
         "the pitch can be moved by at most two octaves"},
        {{h, 2'000'000, 0, StretchMode::Tonal, false},
         recording,
         [](float) { return false; },
         "stretching was cancelled"},
        {{h, 1'000'000, 0, StretchMode::Tonal, true}, devices::SampleData{}, {}, "it has no channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = stretch(c.recording, c.key, c.progress);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.text);
    }
    // A repitched variant may be exactly 10^9 frames long, not one more.
    EXPECT_EQ(repitched_frames(4.0, 250'000'000), 1'000'000'000u);
    EXPECT_FALSE(repitched_frames(4.0, 250'000'001));
    EXPECT_EQ(repitched_frames(0.5, 3), 2u);  // 1.5 rounds away from zero
}

TEST(PrepareForExport, ComputesTheMissingVariantsFromTheLoadedRecordings) {
    const auto a = hash_of(1);
    const auto b = hash_of(2);
    const auto missing = hash_of(3);
    Song song;
    song.record.tempo_map = tempo_map::from_tempo(60);
    const auto track = song.track();
    song.clip(track, ContentRecord{audio_of(a, 120.0, AudioFollowing::repitched)}, r(0), r(4));
    song.clip(track, ContentRecord{audio_of(b, std::nullopt, AudioFollowing::as_recorded, 0, true)},
              r(4), r(4));
    song.clip(track, ContentRecord{audio_of(missing, 30.0, AudioFollowing::keeping_pitch)}, r(8),
              r(4));
    const PreparedKey fitted{a, 2'000'000, 0, StretchMode::Repitched, false};
    const PreparedKey backwards{b, 1'000'000, 0, StretchMode::Tonal, true};

    // a and b are loaded as recordings, and b's reversed variant is already prepared, so only a's
    // is computed: 100 frames at ratio 2 give 200. missing has no loaded recording and yields
    // nothing, without failing.
    const std::vector<offline::LoadedRecording> loaded{
        {plan::recording_source(a), std::make_shared<const devices::SampleData>(ramp(100, 1))},
        {plan::recording_source(b), std::make_shared<const devices::SampleData>(ramp(10, 2))},
        // Already prepared: not computed again.
        {plan::prepared_source(backwards),
         std::make_shared<const devices::SampleData>(ramp(10, 2))},
    };
    const FakeSource source;
    int calls = 0;
    const auto variants = prepare_for_export(song.record, source, loaded, [&](float) {
        ++calls;
        return true;
    });
    ASSERT_TRUE(variants) << variants.error();
    ASSERT_EQ(variants->size(), 1u);
    EXPECT_EQ((*variants)[0].key, plan::prepared_source(fitted));
    EXPECT_EQ((*variants)[0].audio->frames, 200u);

    // The first failure ends the preparation with its text.
    song.record.tempo_map = tempo_map::from_tempo(60);
    // b is loaded, so this clip's variant is computed; its transposition of 30 fails, and that
    // text ends the whole call.
    song.clip(track, ContentRecord{audio_of(b, 60.0, AudioFollowing::keeping_pitch, 30)}, r(12),
              r(4));
    const auto failed = prepare_for_export(song.record, source, loaded, {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "the pitch can be moved by at most two octaves");
}

}  // namespace
}  // namespace morvalet::prepared
