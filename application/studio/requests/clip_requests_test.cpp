/*
 * Tests the studio's clip requests on songs built from named recording clips and clips of notes,
 * found by name through clip_named. Each test opens a fresh studio on such a song, runs a request
 * and checks the clips' settings, the status messages pushed since a mark, and how many undo steps
 * were added, which shows whether the request made one edit per clip, one for all, or none. Limits
 * are checked at both edges, with selections that mix recordings, clips of notes and ids that name
 * no clip.
 */
#include "application/studio/requests/clip_requests.hpp"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "application/studio/record/request_song_for_tests.hpp"
#include "application/studio/record/studio.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"
#include "model/project.hpp"

namespace morvalet::studio {
namespace clip_requests_test {

using request_testing::NotesClip;
using request_testing::recording;
using request_testing::RecordingClip;
using units::Rational;

// An exact rational position in beats: beats(13, 2) is 6.5.
Rational beats(std::int64_t numerator, std::uint64_t denominator = 1) {
    return rational::exact(numerator, denominator);
}

// The messages pushed since `before` messages were there.
std::vector<std::string> pushed_since(const Studio& studio, std::size_t before) {
    return {studio.status.begin() + static_cast<std::ptrdiff_t>(before), studio.status.end()};
}

// Looks each name up to its clip id; the selection is a set, so the order of names does not
// matter.
Selection clips_named(const Studio& studio, const std::vector<std::string>& names) {
    Selection selection;
    for (const auto& name : names) selection.clips.insert(request_testing::clip_named(studio, name));
    return selection;
}

// Two clips of notes on "Keys" in every song of these tests.
const std::vector<NotesClip> two_note_clips = {{"N1", beats(0), beats(4)}, {"N2", beats(4), beats(4)}};

// B is named before A and N1 and an unknown id are mixed in; only A and B come back, A first.
TEST(SelectedClips, KeepsRecordingsOfTheSongInIdentityOrder) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(
        fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1)}, {"B", beats(4), beats(4), recording(2)}},
                                       two_note_clips));
    Selection selection = clips_named(*studio, {"B", "N1", "A"});
    // An id that names no clip of the song.
    selection.clips.insert(model::ObjectId{0xffffffff, 99});
    const std::vector<model::ObjectId> expected{request_testing::clip_named(*studio, "A"), request_testing::clip_named(*studio, "B")};
    EXPECT_EQ(selected_clips(*studio, selection), expected);
}

// One request per clip over several clips: each clip's new value or the
// limit's message, one undo step per changed clip.
TEST(PerClipRequests, ChangeEachClipOrSayTheLimit) {
    // One request over several clips: the clips, the song's tempo, the request, how the changed
    // setting is shown as text, the expected text per clip, and the messages expected in order.
    struct Case {
        const char* name;
        std::vector<RecordingClip> clips;
        double song_tempo;
        std::function<void(Studio&, const Selection&)> request;
        std::function<std::string(const model::AudioReferenceRecord&)> shown;
        std::vector<std::string> expected;  // per clip, in name order
        std::vector<std::string> messages;
    };
    // Each shows the one setting its cases change, so a recording can be compared as text before
    // and after.
    const auto transposition = [](const model::AudioReferenceRecord& a) { return std::to_string(a.transposition); };
    const auto gain = [](const model::AudioReferenceRecord& a) { return std::to_string(a.gain); };
    const auto tempo = [](const model::AudioReferenceRecord& a) {
        return a.tempo ? std::to_string(*a.tempo) : std::string("none");
    };
    const auto reversed = [](const model::AudioReferenceRecord& a) { return std::string(a.reversed ? "back" : "fore"); };
    // The English sentences that refused requests push as status messages.
    const std::string far = "A recording can be moved by two octaves at most.";
    const std::string level_limit = "A clip's level stays between 60 dB down and 24 dB up.";
    const std::string tempo_limit = "That would be a tempo outside what a song can have.";
    // Transposing by 1 moves A from 0 to 1 and C from -3 to -2 but refuses B at 24; a step down
    // refuses -24 while -23 reaches -24; levels of -59.5 and -59 lowered by 1 dB give a refusal
    // and -60; 23.5 and 24 raised by 1 are both refused; doubling takes A from the song's 150 to
    // 300 and refuses B's own 300; halving takes 40 to 20 and refuses 39; reversing flips A
    // forward and B back.
    const Case cases[] = {
        {"transpose up past two octaves",
         {{"A", beats(0), beats(4), recording(1)},
          {"B", beats(4), beats(4), recording(2, 0, 24)},
          {"C", beats(8), beats(4), recording(3, 0, -3)}},
         120,
         [](Studio& s, const Selection& c) { s.transpose_clips(c, 1); },
         transposition,
         {"1", "24", "-2"},
         {far}},
        {"transpose down at the lower limit",
         {{"A", beats(0), beats(4), recording(1, 0, -24)}, {"B", beats(4), beats(4), recording(2, 0, -23)}},
         120,
         [](Studio& s, const Selection& c) { s.transpose_clips(c, -1); },
         transposition,
         {"-24", "-24"},
         {far}},
        {"quieter below 60 dB down",
         {{"A", beats(0), beats(4), recording(1, -59.5f)}, {"B", beats(4), beats(4), recording(2, -59.0f)}},
         120,
         [](Studio& s, const Selection& c) { s.change_clip_level(c, -1.0f); },
         gain,
         {std::to_string(-59.5f), std::to_string(-60.0f)},
         {level_limit}},
        {"louder past 24 dB up on two clips",
         {{"A", beats(0), beats(4), recording(1, 23.5f)}, {"B", beats(4), beats(4), recording(2, 24.0f)}},
         120,
         [](Studio& s, const Selection& c) { s.change_clip_level(c, 1.0f); },
         gain,
         {std::to_string(23.5f), std::to_string(24.0f)},
         {level_limit, level_limit}},
        {"double the song's tempo, and an own tempo past 400",
         {{"A", beats(0), beats(4), recording(1)}, {"B", beats(4), beats(4), recording(2, 0, 0, 300.0)}},
         150,
         [](Studio& s, const Selection& c) { s.scale_clip_tempo(c, 2.0); },
         tempo,
         {std::to_string(300.0), std::to_string(300.0)},
         {tempo_limit}},
        {"halve down to 20 and below",
         {{"A", beats(0), beats(4), recording(1, 0, 0, 40.0)}, {"B", beats(4), beats(4), recording(2, 0, 0, 39.0)}},
         120,
         [](Studio& s, const Selection& c) { s.scale_clip_tempo(c, 0.5); },
         tempo,
         {std::to_string(20.0), std::to_string(39.0)},
         {tempo_limit}},
        {"reverse flips each clip on its own",
         {{"A", beats(0), beats(4), recording(1, 0, 0, std::nullopt, true)}, {"B", beats(4), beats(4), recording(2)}},
         120,
         [](Studio& s, const Selection& c) { s.reverse_clips(c); },
         reversed,
         {"fore", "back"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request_testing::StudioFixture fixture;
        auto studio = request_testing::open_with_song(fixture, request_testing::request_song(c.clips, two_note_clips, c.song_tempo));
        std::vector<std::string> names;
        for (const auto& clip : c.clips) names.push_back(clip.name);
        // N1 is selected too, to show clips of notes are left alone by each of these requests.
        names.push_back("N1");  // clips of notes are left alone
        const Selection selection = clips_named(*studio, names);
        const std::size_t steps = request_testing::undo_steps(*studio);
        // Marks how many messages are there, so only the request's own messages are compared.
        const std::size_t before = studio->status.size();

        c.request(*studio, selection);

        std::vector<std::string> shown;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            shown.push_back(c.shown(request_testing::recording_of(*studio, c.clips[i].name)));
            // A clip counts as changed when its shown value differs from the one it was built
            // with.
            if (shown.back() != c.shown(c.clips[i].audio)) ++changed;
        }
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(pushed_since(*studio, before), c.messages);
        // One undo step per changed clip shows each clip got its own edit and a refused clip got
        // none.
        EXPECT_EQ(request_testing::undo_steps(*studio), steps + changed);
    }
}

// Transposing A, B and C changes A and C, with B at 24 refused; one undo then takes back only C,
// the last edit, leaving A at 1.
TEST(PerClipRequests, UndoTakesBackTheLastClipAlone) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(
        fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1)},
                                        {"B", beats(4), beats(4), recording(2, 0, 24)},
                                        {"C", beats(8), beats(4), recording(3)}},
                                       {}));
    studio->transpose_clips(clips_named(*studio, {"A", "B", "C"}), 1);
    ASSERT_EQ(request_testing::recording_of(*studio, "C").transposition, 1);
    studio->undo();
    EXPECT_EQ(request_testing::recording_of(*studio, "A").transposition, 1);
    EXPECT_EQ(request_testing::recording_of(*studio, "C").transposition, 0);
}

// The first doubling takes the song's 150 to 300 and stores it as the clip's own tempo, so the
// second starts from 300, reaches 600 and is refused.
TEST(PerClipRequests, DoublingTwiceFromTheSongsTempoIsRefusedTheSecondTime) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1)}}, {}, 150));
    const Selection selection = clips_named(*studio, {"A"});
    studio->scale_clip_tempo(selection, 2.0);
    EXPECT_EQ(request_testing::recording_of(*studio, "A").tempo, 300.0);
    const std::size_t before = studio->status.size();
    studio->scale_clip_tempo(selection, 2.0);
    EXPECT_EQ(request_testing::recording_of(*studio, "A").tempo, 300.0);
    EXPECT_EQ(pushed_since(*studio, before), std::vector<std::string>{studio->format("status-clip-tempo-out-of-range")});
}

// A clip with no own tempo takes the analysed 124 only when the analysis is trusted, as a separate
// edit before the following edit.
TEST(FollowTempo, SetsATrustedAnalysedTempoFirstThenFollows) {
    struct Case {
        const char* name;
        float confidence;
        bool whole_bars;
        std::optional<double> own;
        double expected_tempo;
        std::size_t steps;
    };
    // Trusted cases end at 124 with two undo steps; untrusted ones end at 120 with one step, the
    // following edit alone; a clip with its own 98 keeps it whatever the analysis says.
    const Case cases[] = {
        // Without an own tempo, following takes the song's 120.
        {"weak, no whole bars", 0.25f, false, std::nullopt, 120.0, 1},
        {"weak, whole bars", 0.25f, true, std::nullopt, 124.0, 2},
        {"just enough in single precision", 0.33f, false, std::nullopt, 124.0, 2},
        {"too weak even with whole bars", 0.19f, true, std::nullopt, 120.0, 1},
        {"an own tempo is kept", 0.9f, true, 98.0, 98.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request_testing::StudioFixture fixture;
        auto studio = request_testing::open_with_song(
            fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1, 0, 0, c.own)}}, two_note_clips));
        analysis::Record analysed;
        analysed.tempo = analysis::TempoRecord{124.0, c.confidence, 0.0, c.whole_bars};
        // Keyed by the recording that clip A refers to, so the request finds this analysis for A.
        studio->analysis_index[recording(1).recording] = analysed;
        const std::size_t steps = request_testing::undo_steps(*studio);

        // N1 is selected too; it gets no following and the request pushes no message.
        studio->set_clips_follow_tempo(clips_named(*studio, {"A", "N1"}), model::AudioFollowing::repitched);

        const auto& audio = request_testing::recording_of(*studio, "A");
        EXPECT_EQ(audio.tempo, c.expected_tempo);
        EXPECT_EQ(audio.following, model::AudioFollowing::repitched);
        EXPECT_EQ(request_testing::undo_steps(*studio), steps + c.steps);
        EXPECT_TRUE(studio->status.empty());
    }
}

// A starts at 8 with its own 90 and B at 4, in a song at 150 changing to 100 at 6; the earliest
// start is 4, still at 150, so both clips get 150 in one edit, A's 90 included.
TEST(TempoFromSong, OneEditWithTheTempoAtTheEarliestClip) {
    request_testing::StudioFixture fixture;
    auto history = request_testing::request_song(
        {{"A", beats(8), beats(4), recording(1, 0, 0, 90.0)}, {"B", beats(4), beats(4), recording(2)}}, {}, 150);
    // Performed on the history before the studio opens, so the song already has the tempo change.
    document::testing::perform(history, command::edit::AddTempoChange{beats(6), 100});
    auto studio = request_testing::open_with_song(fixture, std::move(history));
    const std::size_t steps = request_testing::undo_steps(*studio);
    studio->clip_tempo_from_song(clips_named(*studio, {"A", "B"}));
    EXPECT_EQ(request_testing::recording_of(*studio, "A").tempo, 150.0);
    EXPECT_EQ(request_testing::recording_of(*studio, "B").tempo, 150.0);
    EXPECT_EQ(request_testing::undo_steps(*studio), steps + 1);
}

// With only clips of notes selected, each recording request does nothing and says nothing; a fade
// request instead asks for the cursor because no clip was faded, and so does an empty selection.
TEST(AudioRequests, OnlyNoteClipsSelectedDoNothingButFadesAsk) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1)}}, two_note_clips));
    studio->cursor = beats(2);
    const Selection notes = clips_named(*studio, {"N1", "N2"});
    const std::size_t steps = request_testing::undo_steps(*studio);
    studio->set_clips_follow_tempo(notes, model::AudioFollowing::keeping_pitch);
    studio->scale_clip_tempo(notes, 2.0);
    studio->clip_tempo_from_song(notes);
    studio->transpose_clips(notes, 1);
    studio->change_clip_level(notes, 1.0f);
    studio->reverse_clips(notes);
    EXPECT_TRUE(studio->status.empty());
    studio->fade_clips(notes, FadeEnd::in);
    studio->fade_clips(Selection{}, FadeEnd::out);
    const std::string ask = studio->format("status-fade-needs-cursor");
    EXPECT_EQ(pushed_since(*studio, 0), (std::vector<std::string>{ask, ask}));
    // No request here made an edit.
    EXPECT_EQ(request_testing::undo_steps(*studio), steps);
}

// The limit the level commands keep and the sentence that tells of it agree.
TEST(ClipLevel, TheLimitSentenceStatesTheRangeTheCommandsKeep) {
    const localization::Localizer english = localization::bundles_for_language("en");
    const std::string text = localization::format_message(english, "status-clip-level-limit");
    // The lowest level is negative, so its negation is the number written before dB down.
    EXPECT_NE(text.find(fmt::format("{} dB down", -model::clip_level_lowest_db)), std::string::npos) << text;
    EXPECT_NE(text.find(fmt::format("{} dB up", model::clip_level_highest_db)), std::string::npos) << text;
}

// A cursor of 13/2 gives A a fade in of 13/2 - 4 = 5/2 or a fade out of 12 - 13/2 = 11/2; a cursor
// of 40/3 gives B a fade in of 40/3 - 12 = 4/3; a cursor on an edge, such as 4 or 12, or before
// every clip fades nothing and asks for the cursor.
TEST(Fades, ExactLengthsOnlyForClipsStrictlyUnderThePlayhead) {
    struct Case {
        const char* name;
        Rational cursor;
        FadeEnd end;
        std::optional<Rational> fade_a;  // A lies from 4 to 12, B from 12 to 16
        std::optional<Rational> fade_b;
        bool asks;
    };
    const Case cases[] = {
        {"in, inside A", beats(13, 2), FadeEnd::in, beats(5, 2), std::nullopt, false},
        {"out, inside A", beats(13, 2), FadeEnd::out, beats(11, 2), std::nullopt, false},
        {"in, on A's start", beats(4), FadeEnd::in, std::nullopt, std::nullopt, true},
        {"out, on A's end and B's start", beats(12), FadeEnd::out, std::nullopt, std::nullopt, true},
        {"in, inside B", beats(40, 3), FadeEnd::in, std::nullopt, beats(4, 3), false},
        {"before every clip", beats(1), FadeEnd::in, std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request_testing::StudioFixture fixture;
        auto studio = request_testing::open_with_song(
            fixture, request_testing::request_song({{"A", beats(4), beats(8), recording(1)}, {"B", beats(12), beats(4), recording(2)}},
                                           {}));
        studio->cursor = c.cursor;
        const std::size_t steps = request_testing::undo_steps(*studio);
        studio->fade_clips(clips_named(*studio, {"A", "B"}), c.end);
        // A fade of zero length counts as no fade.
        const auto fade_of = [&](const std::string& name) -> std::optional<Rational> {
            const auto& clip = studio->song()->clips.at(request_testing::clip_named(*studio, name));
            const Rational fade = c.end == FadeEnd::in ? clip.fade_in : clip.fade_out;
            if (fade == Rational()) return std::nullopt;
            return fade;
        };
        EXPECT_EQ(fade_of("A"), c.fade_a);
        EXPECT_EQ(fade_of("B"), c.fade_b);
        // One undo step per faded clip.
        EXPECT_EQ(request_testing::undo_steps(*studio), steps + (c.fade_a ? 1 : 0) + (c.fade_b ? 1 : 0));
        EXPECT_EQ(pushed_since(*studio, 0),
                  c.asks ? std::vector<std::string>{studio->format("status-fade-needs-cursor")} : std::vector<std::string>{});
    }
}

// Positions on two unrelated grids whose denominators are coprime and near
// 2^59: their difference needs a denominator near 2^118.
TEST(Fades, ALengthThatDoesNotFitSixtyFourBitsLeavesTheClipAndGoesOn) {
    // Both odd and two apart, so they share no factor.
    const std::uint64_t p = (std::uint64_t{1} << 59) - 1;
    const std::uint64_t q = (std::uint64_t{1} << 59) + 1;
    // (p + 1) / p is 1 + 1/p and (2q + 1) / q is 2 + 1/q; their difference needs the product of
    // the two denominators.
    const Rational fine_start = beats(static_cast<std::int64_t>(p + 1), p);  // just after beat 1
    const Rational cursor = beats(static_cast<std::int64_t>(2 * q + 1), q);   // just after beat 2
    ASSERT_FALSE(rational::checked_sub(cursor, fine_start));
    // Both fade ends, alone and beside a plain clip from 0 to 3 whose lengths do fit.
    for (const FadeEnd end : {FadeEnd::in, FadeEnd::out})
        for (const bool with_plain_clip : {false, true}) {
            SCOPED_TRACE(std::to_string(end == FadeEnd::in) + std::to_string(with_plain_clip));
            std::vector<RecordingClip> clips{{"Fine", fine_start, beats(8), recording(1)}};
            if (with_plain_clip) clips.push_back({"Plain", beats(0), beats(3), recording(2)});
            request_testing::StudioFixture fixture;
            auto studio = request_testing::open_with_song(fixture, request_testing::request_song(clips, {}));
            studio->cursor = cursor;
            const std::size_t steps = request_testing::undo_steps(*studio);
            std::vector<std::string> names{"Fine"};
            if (with_plain_clip) names.push_back("Plain");

            studio->fade_clips(clips_named(*studio, names), end);

            const auto& fine = studio->song()->clips.at(request_testing::clip_named(*studio, "Fine"));
            EXPECT_EQ(fine.fade_in, Rational());
            EXPECT_EQ(fine.fade_out, Rational());
            // Fine got no edit; only Plain, when present, added a step.
            EXPECT_EQ(request_testing::undo_steps(*studio), steps + (with_plain_clip ? 1 : 0));
            if (with_plain_clip) {
                const auto& plain = studio->song()->clips.at(request_testing::clip_named(*studio, "Plain"));
                // Plain starts at 0, so its fade in is the cursor itself and its fade out 3 minus
                // the cursor.
                EXPECT_EQ(end == FadeEnd::in ? plain.fade_in : plain.fade_out,
                          end == FadeEnd::in ? cursor : *rational::checked_sub(beats(3), cursor));
                // Since Plain was faded, the cursor hint is not pushed.
                EXPECT_TRUE(studio->status.empty());
            } else {
                // With only Fine selected nothing was faded, so the hint is pushed.
                EXPECT_EQ(pushed_since(*studio, 0), std::vector<std::string>{studio->format("status-fade-needs-cursor")});
            }
        }
}

// An empty selection makes no edit; A and N1 both contain beat 2 and are split there, clips of
// notes included, giving two more clips in one undo step.
TEST(WholeSelectionRequests, SplitAllSelectedClipsAtThePlayheadInOneEdit) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({{"A", beats(0), beats(8), recording(1)}}, two_note_clips));
    studio->cursor = beats(2);
    const std::size_t clips = studio->song()->clips.size();
    const std::size_t steps = request_testing::undo_steps(*studio);
    studio->split_clips(Selection{});
    EXPECT_EQ(request_testing::undo_steps(*studio), steps);
    studio->split_clips(clips_named(*studio, {"A", "N1"}));
    EXPECT_EQ(studio->song()->clips.size(), clips + 2);
    EXPECT_EQ(request_testing::undo_steps(*studio), steps + 1);
}

TEST(WholeSelectionRequests, ConsolidateOnlyNoteClipsOfOneTrack) {
    struct Case {
        const char* name;
        std::vector<std::string> clips;
        bool stale_id;
        const char* message;  // none: consolidated
    };
    // One clip or none asks for more clips; a stale id or a recording refuses; N1 and N2, both on
    // Keys, become one clip in one undo step.
    const Case cases[] = {
        {"one clip", {"N1"}, false, "status-consolidate-needs-clips"},
        {"nothing", {}, false, "status-consolidate-needs-clips"},
        {"a stale id", {"N1", "N2"}, true, "status-consolidate-refused"},
        {"a recording among them", {"N1", "A"}, false, "status-consolidate-refused"},
        {"two clips of notes", {"N1", "N2"}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request_testing::StudioFixture fixture;
        auto studio = request_testing::open_with_song(fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1)}}, two_note_clips));
        Selection selection = clips_named(*studio, c.clips);
        if (c.stale_id) selection.clips.insert(model::ObjectId{0xffffffff, 1});
        const std::size_t clips = studio->song()->clips.size();
        const std::size_t steps = request_testing::undo_steps(*studio);
        studio->consolidate_clips(selection);
        if (c.message) {
            EXPECT_EQ(pushed_since(*studio, 0), std::vector<std::string>{studio->format(c.message)});
            EXPECT_EQ(request_testing::undo_steps(*studio), steps);
        } else {
            EXPECT_TRUE(studio->status.empty());
            EXPECT_EQ(studio->song()->clips.size(), clips - 1);
            EXPECT_EQ(request_testing::undo_steps(*studio), steps + 1);
        }
    }
}

// Duplicating A and N1 makes the selection the two new clips, each with a new id, its own content
// and a distinct name; an empty selection stays empty.
TEST(WholeSelectionRequests, DuplicatesBecomeTheSelection) {
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, request_testing::request_song({{"A", beats(0), beats(4), recording(1)}}, two_note_clips));
    Selection selection = clips_named(*studio, {"A", "N1"});
    std::map<model::ObjectId, model::ObjectId> contents_before;
    for (const auto& [id, clip] : studio->song()->clips) contents_before[id] = clip.content;

    studio->duplicate_clips(selection);

    ASSERT_EQ(selection.clips.size(), 2u);
    std::set<std::string> names;
    for (const model::ObjectId id : selection.clips) {
        // Each selected id must be new, not one the song had before.
        EXPECT_FALSE(contents_before.contains(id));
        const auto& clip = studio->song()->clips.at(id);
        names.insert(clip.name);
        // Each duplicate has its own copy of the content.
        for (const auto& [old, content] : contents_before) EXPECT_NE(clip.content, content);
    }
    EXPECT_EQ(names.size(), 2u);
    Selection none;
    studio->duplicate_clips(none);
    EXPECT_TRUE(none.clips.empty());
}

// N2 from 4 to 8 and A from 8 to 12 loop 4 to 12; a stale id is passed over, leaving A's 8 to 12;
// with nothing usable selected the loop stays and the loop hint is pushed.
TEST(WholeSelectionRequests, LoopOverTheSelectedClips) {
    struct Case {
        const char* name;
        std::vector<std::string> clips;
        bool stale_id;
        std::optional<model::LoopRangeRecord> loop;
    };
    const Case cases[] = {
        {"a recording and a clip of notes", {"N2", "A"}, false, model::LoopRangeRecord{beats(4), beats(12)}},
        {"a stale id among them", {"A"}, true, model::LoopRangeRecord{beats(8), beats(12)}},
        {"nothing selected", {}, false, std::nullopt},
        {"only a stale id", {}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request_testing::StudioFixture fixture;
        auto studio = request_testing::open_with_song(fixture, request_testing::request_song({{"A", beats(8), beats(4), recording(1)}}, two_note_clips));
        Selection selection = clips_named(*studio, c.clips);
        if (c.stale_id) selection.clips.insert(model::ObjectId{0xffffffff, 1});
        const auto loop_before = studio->song()->loop_range;
        studio->loop_selection(selection);
        // Without an expected loop, the song's loop must be what it was before.
        EXPECT_EQ(studio->song()->loop_range, c.loop.value_or(loop_before));
        EXPECT_EQ(pushed_since(*studio, 0),
                  c.loop ? std::vector<std::string>{} : std::vector<std::string>{studio->format("status-loop-needs-clips")});
    }
}

}  // namespace clip_requests_test
}  // namespace morvalet::studio
