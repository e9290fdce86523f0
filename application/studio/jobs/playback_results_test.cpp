/*
 * Tests the playback results: the tempo and key rules of decoded entries, the filing of decoded
 * recordings, when a captured plug-in state makes an edit, and how held changes wait for a drag.
 * They also cover the knob text cache and its wishes, and the passing on of notices. Tests that
 * need a feeder attach one to a studio from the fixture, append straight to its mailboxes, and
 * then call take_playback_results as the main loop would.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "application/studio/jobs/playback_results.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "model/device.hpp"
#include "session/session.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::studio {
namespace playback_results_test {

namespace edit = command::edit;

// A record whose only content is a 120 BPM tempo with the given confidence and whole-bars flag.
analysis::Record tempo_record(float confidence, bool whole_bars) {
    analysis::Record record;
    record.tempo = analysis::TempoRecord{120.0, confidence, 0.0, whole_bars};
    return record;
}

// A record whose only content is a key and the rhythmic flag.
analysis::Record key_record(std::uint8_t tonic, bool minor, float confidence, bool rhythmic) {
    analysis::Record record;
    record.key = analysis::KeyRecord{tonic, minor, confidence};
    record.rhythmic = rhythmic;
    return record;
}

TEST(DecodedRecordings, TempoTrustNeedsMoreConfidenceWithoutWholeBars) {
    struct Case {
        float confidence;
        bool whole_bars;
        bool trusted;
    };
    // The cases sit on both sides of two thresholds. With whole bars, 0.2 is trusted and 0.19999
    // is not; without them, 0.33 is trusted and 0.32999 is not. At 0.25 the same confidence passes
    // only with whole bars.
    for (const Case c : {Case{0.25f, true, true}, Case{0.25f, false, false}, Case{0.2f, true, true},
                         Case{0.19999f, true, false}, Case{0.33f, false, true}, Case{0.32999f, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.confidence << (c.whole_bars ? " over whole bars" : ""));
        EXPECT_EQ(tempo_trusted(tempo_record(c.confidence, c.whole_bars)), c.trusted);
    }
    EXPECT_FALSE(tempo_trusted(analysis::Record{})) << "no tempo found";
}

TEST(DecodedRecordings, KeyTextsAreSpeltAsTheSongsKeys) {
    struct Case {
        std::uint8_t tonic;
        bool minor;
        float confidence;
        bool rhythmic;
        std::optional<std::string> text;
    };
    // The expected texts show the tonic counting semitones from C: 1 is D flat in major but C
    // sharp in minor. Below 0.6 confidence, or for a rhythmic recording even at full confidence,
    // there is no text.
    const Case cases[] = {
        {5, false, 0.6f, false, "F major"},
        {5, false, 0.59f, false, std::nullopt},
        {5, false, 1.0f, true, std::nullopt},
        {3, true, 0.9f, false, "E\u266D minor"},
        {6, false, 0.9f, false, "F\u266F major"},
        {1, false, 0.9f, false, "D\u266D major"},
        {1, true, 0.9f, false, "C\u266F minor"},
        {0, false, 0.9f, false, "C major"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.tonic) << (c.minor ? " minor " : " major ") << c.confidence);
        EXPECT_EQ(key_text(key_record(c.tonic, c.minor, c.confidence, c.rhythmic)), c.text);
    }
    EXPECT_EQ(key_text(analysis::Record{}), std::nullopt) << "no key found";
}

TEST(DecodedRecordings, AreFiledUnderTheirHashReplacingEarlierOnes) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto feeder = testing::attach_feeder(*studio);
    EXPECT_FALSE(studio->take_playback_results()) << "nothing waiting, nothing to draw";

    units::ContentHash first;
    first.bytes.fill(1);
    units::ContentHash second;
    second.bytes.fill(2);
    analysis::Record fast = tempo_record(0.9f, true);
    fast.tempo->beats_per_minute = 140.0;
    analysis::Record tonal = key_record(9, true, 0.8f, false);
    dsp::PeakOverview waveform;
    waveform.sample_rate = 48000.0;
    // The first hash arrives twice, first with a low-confidence tempo and then with a 140 BPM one,
    // so the later one should replace the earlier.
    feeder.mailboxes.recording_overviews->append({waveform, tempo_record(0.1f, true), first});
    feeder.mailboxes.recording_overviews->append({waveform, tonal, second});
    feeder.mailboxes.recording_overviews->append({waveform, fast, first});
    EXPECT_TRUE(studio->take_playback_results());

    // Two entries, not three, because the second overview for the first hash replaced the first.
    ASSERT_EQ(studio->analyses.size(), 2u);
    const DecodedEntry& replaced = studio->analyses.at(first);
    EXPECT_EQ(replaced.tempo, 140.0);
    EXPECT_TRUE(replaced.tempo_trusted);
    EXPECT_EQ(replaced.waveform.sample_rate, 48000.0);
    EXPECT_EQ(studio->analyses.at(second).key_text, "A minor");
    // A record with only a key gives a tempo of 0.
    EXPECT_EQ(studio->analyses.at(second).tempo, 0.0);
    EXPECT_EQ(studio->analysis_index.at(first), fast);
    EXPECT_EQ(studio->analysis_index.at(second), tonal);
    // The take emptied the list, so a second pass has nothing to draw.
    EXPECT_FALSE(studio->take_playback_results());
}

// A song with a plug-in on "Keys" (knob 1 from 0 to 1 at 0.5, knob 2 from 0
// to 10 at 0) and an equaliser on "Voice".
struct PluginSong {
    testing::StudioFixture fixture;
    // Members are built in declaration order, so the fixture exists before open is called on it.
    std::unique_ptr<Studio> studio = fixture.open();
    model::ObjectId plugin{};
    model::ObjectId equalizer{};

    // Adds the plug-in to Keys and an equaliser to Voice, then finds both devices by scanning the
    // song's devices.
    PluginSong() {
        model::PluginIdentity identity;
        identity.name = "Warm";
        identity.id = "org.example.warm";
        identity.knobs = {{"Drive", 0.0, 1.0, 0.5, false, 1}, {"Tone", 0.0, 10.0, 0.0, false, 2}};
        EXPECT_TRUE(studio->apply_edit(edit::AddPlugin{track("Keys"), command::Placement::last(), identity}));
        EXPECT_TRUE(studio->apply_edit(
            edit::AddDevice{track("Voice"), command::Placement::last(),
                            static_cast<std::uint8_t>(model::DeviceKind::equalizer), {}}));
        for (const auto& [id, device] : studio->song()->devices) {
            if (device.plugin) plugin = id;
            if (device.kind == model::DeviceKind::equalizer) equalizer = id;
        }
    }
    // Records a failure and returns a default id when no track has the name, so the test goes on
    // to report.
    model::ObjectId track(const std::string& name) const {
        for (const auto& [id, record] : studio->song()->tracks)
            if (record.name == name) return id;
        ADD_FAILURE() << "no track " << name;
        return {};
    }
    // Counts the transactions on the history's line in use; the tests use this to tell how many
    // edits reached the song.
    std::size_t transactions() { return versioning::line_in_use(*studio->history()).session.transactions.size(); }
};

// Distinct byte values give distinct hashes for the state fields.
units::ContentHash hash_of(std::uint8_t byte) {
    units::ContentHash hash;
    hash.bytes.fill(byte);
    return hash;
}

TEST(PluginChanges, AreDueOnlyWhenTheyDifferFromTheSong) {
    PluginSong song;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        feeder::ParameterValues values;
        std::optional<units::ContentHash> reported_state;
        std::optional<units::ContentHash> song_state;        // what the song's device holds
        std::optional<model::ParameterValue> stored_knob_1;  // replaces what the song holds
        bool due;
        std::vector<std::string> kept;  // parameters the edit carries
    };
    // In "another state", knob 1 is reported at the song's own 0.5 yet p1 is carried, because the
    // new state makes the edit due and every fitting knob is then kept.
    const Case cases[] = {
        {"the value the song holds, no state", {{1, 0.5}}, std::nullopt, std::nullopt, std::nullopt, false, {}},
        {"only a new state", {}, hash_of(3), std::nullopt, std::nullopt, true, {}},
        {"the state the song holds", {}, hash_of(3), hash_of(3), std::nullopt, false, {}},
        {"another state", {{1, 0.5}}, hash_of(4), hash_of(3), std::nullopt, true, {"p1"}},
        {"no state reported keeps the song's", {{1, 0.5}}, std::nullopt, hash_of(3), std::nullopt, false, {}},
        {"a moved knob", {{1, 0.75}}, std::nullopt, std::nullopt, std::nullopt, true, {"p1"}},
        {"NaN stored", {{1, 0.5}}, std::nullopt, std::nullopt, model::ParameterValue::number(nan), true, {"p1"}},
        {"another kind stored", {{1, 0.5}}, std::nullopt, std::nullopt, model::ParameterValue::toggle(true), true,
         {"p1"}},
        {"NaN reported does not fit", {{1, nan}}, std::nullopt, std::nullopt, std::nullopt, false, {}},
        {"out of range", {{2, 11.0}}, std::nullopt, std::nullopt, std::nullopt, false, {}},
        {"an unknown knob is dropped, the rest counts", {{99, 0.3}, {2, 4.0}}, std::nullopt, std::nullopt,
         std::nullopt, true, {"p2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits a copy of the song, so no case sees another's changes and the studio's
        // song stays as built.
        model::ProjectRecord record = *song.studio->song();
        model::DeviceRecord& device = record.devices.at(song.plugin);
        device.state = c.song_state;
        // Overwriting p1 with NaN or a toggle shows that such a stored value counts as a change
        // even when 0.5 is reported.
        if (c.stored_knob_1) device.parameters.insert_or_assign(device::plugin_parameter_name(1), *c.stored_knob_1);

        const auto made = plugin_change_edit(record, {c.values, song.plugin, c.reported_state});
        ASSERT_EQ(made.has_value(), c.due);
        if (!made) continue;
        EXPECT_EQ(made->device, song.plugin);
        EXPECT_EQ(made->state, c.reported_state ? c.reported_state : c.song_state);
        std::vector<std::string> kept;
        for (const auto& setting : made->settings) kept.push_back(std::string(setting.parameter.text()));
        EXPECT_EQ(kept, c.kept);
    }

    const auto& record = *song.studio->song();
    // A device id that does not exist, and the built-in equaliser, give no edit even with a new
    // state.
    EXPECT_FALSE(plugin_change_edit(record, {{{1, 0.9}}, model::ObjectId{99, 99}, hash_of(1)})) << "deleted";
    EXPECT_FALSE(plugin_change_edit(record, {{{1, 0.9}}, song.equalizer, hash_of(1)})) << "built in";
}

TEST(PluginChanges, ReachTheSongAsOneEditEach) {
    PluginSong song;
    auto feeder = testing::attach_feeder(*song.studio);
    const std::size_t before = song.transactions();
    feeder.mailboxes.captured_states->append({{{1, 0.25}}, song.plugin, hash_of(5)});
    feeder.mailboxes.captured_states->append({{{1, 0.25}}, song.plugin, hash_of(5)});  // already in the song
    feeder.mailboxes.captured_states->append({{{2, 3.0}}, model::ObjectId{99, 99}, std::nullopt});

    EXPECT_TRUE(song.studio->take_playback_results());
    // Three captures make one transaction. The second finds hash 5 and 0.25 already in the song
    // because each edit is built from the song as it stands, and the unknown device gives no edit.
    EXPECT_EQ(song.transactions(), before + 1);
    const auto& device = song.studio->song()->devices.at(song.plugin);
    EXPECT_EQ(device.state, hash_of(5));
    EXPECT_EQ(*device::number_parameter(device, device::plugin_parameter_name(1)), 0.25);
    EXPECT_EQ(versioning::line_in_use(*song.studio->history()).session.transactions.back().kind,
              command::EditKind::change_plugin);
    // An empty status means no edit was refused.
    EXPECT_TRUE(song.studio->status.empty());
}

TEST(PluginChanges, WaitForARunningDragToFinish) {
    PluginSong song;
    auto feeder = testing::attach_feeder(*song.studio);
    Studio& studio = *song.studio;
    const auto keys = song.track("Keys");
    const std::size_t before = song.transactions();

    // A drag is open from Begin until End, and captures arriving in between are held.
    studio.apply_gesture_edit({GestureStep::Begin{}});
    studio.apply_gesture_edit({GestureStep::Step{edit::SetVolume{keys, -13.0f}}});
    feeder.mailboxes.captured_states->append({{{1, 0.1}}, song.plugin, std::nullopt});
    feeder.mailboxes.captured_states->append({{{1, 0.2}}, song.plugin, std::nullopt});
    // True because two captures arrived, though neither was applied.
    EXPECT_TRUE(studio.take_playback_results());
    EXPECT_FALSE(studio.take_playback_results()) << "held changes are no news";
    studio.apply_gesture_edit({GestureStep::Step{edit::SetVolume{keys, -17.0f}}});
    studio.apply_gesture_edit({GestureStep::End{}});
    EXPECT_TRUE(studio.status.empty()) << "no step of the drag was refused";
    EXPECT_EQ(song.transactions(), before + 1) << "the drag is one transaction";
    EXPECT_EQ(studio.song()->tracks.at(keys).mixer.volume, -17.0f);

    // With no gesture open, the held list is applied through apply_edit; the result is not
    // checked, since nothing new arrived in this pass.
    studio.take_playback_results();
    EXPECT_EQ(song.transactions(), before + 3) << "both changes, in order";
    const auto& device = studio.song()->devices.at(song.plugin);
    // Both changes were applied in order, so the later value, 0.2, is the one left.
    EXPECT_EQ(*device::number_parameter(device, device::plugin_parameter_name(1)), 0.2);
    EXPECT_TRUE(studio.held_plugin_changes.empty());
}

TEST(KnobTexts, AnswersAreKeptAndWishesAskedForOncePerDevice) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto feeder = testing::attach_feeder(*studio);
    // The ids are chosen so that low sorts before high, although high's wish was made first.
    const model::ObjectId low{1, 5};
    const model::ObjectId high{2, 1};
    auto& cache = studio->view_state.knob_texts;
    cache.want(high, 7, 0.5);
    cache.want(low, 3, 0.25);
    cache.want(low, 1, 1.0);
    // The answer for high's knob 7 carries texts for two values, and both are kept, though only
    // 0.5 was wanted.
    feeder.mailboxes.knob_words->append({{{0.5, "50 %"}, {1.0, "100 %"}}, high, 7});

    EXPECT_TRUE(studio->take_playback_results());
    ASSERT_NE(cache.find(high, 7, 0.5), nullptr);
    EXPECT_EQ(*cache.find(high, 7, 0.5), "50 %");
    EXPECT_EQ(*cache.find(high, 7, 1.0), "100 %");
    EXPECT_EQ(cache.find(high, 8, 0.5), nullptr);

    std::vector<std::pair<model::ObjectId, feeder::ParameterValues>> sent;
    while (auto received = feeder.requests.try_receive()) {
        auto* wanted = std::get_if<feeder::message::KnobWordsWanted>(&*received);
        ASSERT_NE(wanted, nullptr);
        sent.emplace_back(wanted->device, wanted->wishes);
    }
    // One message per device with low first; low's wishes come as knob 1 then 3, although 3 was
    // wanted first.
    const std::vector<std::pair<model::ObjectId, feeder::ParameterValues>> expected{
        {low, {{1, 1.0}, {3, 0.25}}}, {high, {{7, 0.5}}}};
    EXPECT_EQ(sent, expected);
    // The pass took the wishes, so none are left.
    EXPECT_TRUE(cache.take_wanted().empty());
}

TEST(KnobTexts, TheCacheStartsAgainPastItsLimit) {
    KnobTextCache cache;
    const model::ObjectId device{1, 1};
    // most_known_knob_texts + 1 inserts still fit. The next insert empties the cache and keeps
    // only the newest text.
    for (std::uint32_t knob = 0; knob <= most_known_knob_texts; ++knob) cache.insert(device, knob, 0.0, "text");
    EXPECT_EQ(cache.known(), most_known_knob_texts + 1);
    cache.insert(device, 9999, 0.0, "newest");
    EXPECT_EQ(cache.known(), 1u);
    EXPECT_EQ(*cache.find(device, 9999, 0.0), "newest");
    // Inserting under a known key replaces the text instead of adding an entry.
    cache.insert(device, 9999, 0.0, "replaced");
    EXPECT_EQ(*cache.find(device, 9999, 0.0), "replaced");
}

TEST(KnobTexts, AQuestionInFlightIsNotAskedAgain) {
    KnobTextCache cache;
    const model::ObjectId device{1, 1};
    cache.want(device, 1, 0.5);
    cache.want(device, 1, 0.5);  // twice in one pass
    EXPECT_EQ(cache.take_wanted().size(), 1u);
    cache.want(device, 1, 0.5);  // the next pass, still unanswered
    // An unanswered question stays in flight, so asking again in a later pass adds nothing.
    EXPECT_TRUE(cache.take_wanted().empty());
    cache.insert(device, 1, 0.5, "half");
    cache.want(device, 1, 0.5);
    // An answered question is known and is not asked either.
    EXPECT_TRUE(cache.take_wanted().empty());
    // Emptying the cache forgets what was asked: it may be asked again.
    for (std::uint32_t knob = 10; knob <= 10 + most_known_knob_texts; ++knob) cache.insert(device, knob, 0.0, "t");
    cache.want(device, 1, 0.5);
    EXPECT_EQ(cache.take_wanted().size(), 1u);
}

TEST(KnobTexts, WishesWithoutAFeederAreDropped) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    studio->view_state.knob_texts.want({1, 1}, 1, 0.0);
    // No feeder is attached, so the pass finds nothing and drops the wish instead of keeping it.
    EXPECT_FALSE(studio->take_playback_results());
    EXPECT_TRUE(studio->view_state.knob_texts.take_wanted().empty());
}

TEST(PlaybackNotices, ArePushedInOrderAsTheyAre) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    auto feeder = testing::attach_feeder(*studio);
    feeder.mailboxes.notices->append("a recording could not be played: NoChannels");
    feeder.mailboxes.notices->append("The plugin is not running, so its window cannot open.");
    EXPECT_TRUE(studio->take_playback_results());
    EXPECT_EQ(std::vector<std::string>(studio->status.begin(), studio->status.end()),
              (std::vector<std::string>{"a recording could not be played: NoChannels",
                                        "The plugin is not running, so its window cannot open."}));
}

}  // namespace playback_results_test
}  // namespace morvalet::studio
