/*
 * Drives Studio directly: tests set a note take, an audio take or remembered played notes by hand,
 * call finish_takes, capture_played_notes or numbered_clip_name, and check the resulting clips,
 * status lines and file jobs. Helpers look tracks and clips up by name and build played events.
 * StudioWithInput records real frames through a fake stereo input device, so audio tests exercise
 * the writer and store end to end.
 */
#include "application/studio/transport/take_finishing.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "base/command_output_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "model/project.hpp"
#include "playback/audio_input.hpp"
#include "playback/audio_output.hpp"
#include "playback/take_writer.hpp"
#include "units/content_hash.hpp"

namespace morvalet::studio {
namespace take_finishing_test {

using namespace std::chrono_literals;
using units::Rational;

model::ObjectId track_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, record] : studio.song()->tracks)
        if (record.name == name) return id;
    // A missing track fails the test but still returns a default id, so the test can run on and
    // report more.
    ADD_FAILURE() << "no track " << name;
    return {};
}

// The clips of a track as "name start+length".
std::vector<std::string> clips_of(const Studio& studio, model::ObjectId track) {
    std::vector<std::string> out;
    // Each clip is formatted with rational start and length; for example, a clip at beat 0, 4
    // beats long, named "Take 2" gives "Take 2 0/1+4/1".
    for (const model::ClipRecord* clip : model::clips_on_track(*studio.song(), track))
        out.push_back(fmt::format("{} {}/{}+{}/{}", clip->name, clip->start.numerator(), clip->start.denominator(),
                                  clip->length.numerator(), clip->length.denominator()));
    return out;
}

const model::ClipRecord* clip_called(const Studio& studio, const std::string& name) {
    // Answers the first clip with that name, or nullptr when none has it.
    for (const auto& [id, clip] : studio.song()->clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

note_take::PlayedEvent played(note_take::PlayedEvent::Kind kind, std::int32_t key, model::ObjectId track,
                              Instant at) {
    // NoteOn events get velocity 0.8; every other kind gets 0.
    return {kind, key, kind == note_take::PlayedEvent::Kind::NoteOn ? 0.8f : 0.0f, false, track, at};
}

// A studio with an open output over a stereo input device.
struct StudioWithInput {
    testing::StudioWithOutput with;
    testing::StudioFixture& fixture = with.fixture;
    std::unique_ptr<Studio>& studio = with.studio;

    audio::AudioInput open_input() {
        auto opened = audio::open_input(*studio->output, {});
        // On failure the test is marked failed and a default input is returned.
        if (!opened || !*opened) {
            ADD_FAILURE() << "no input";
            return {};
        }
        return std::move(**opened);
    }

    // Starts an audio take on "Voice" at beat 0 and feeds it `frames` frames.
    void record_on_voice(std::size_t frames) {
        const document::OpenProject& project = *studio->project.open;
        // Armed and heard, so that the input stays open once the take hands it back.
        studio->armed_track = track_named(*studio, "Voice");
        studio->settings.input_monitoring = true;
        auto started = takes::start_take(open_input(), project.folder() / "takes", project.identity(),
                                         track_named(*studio, "Voice"), {0, 1}, 0.0);
        ASSERT_TRUE(started) << started.error().text;
        studio->audio_take.emplace(std::move(*started));
        hardware::FakeStreamState* stream = fixture.devices->open_input_stream();
        ASSERT_NE(stream, nullptr);
        // Frames go in chunks of 480. The left channel ramps from 0 up to 479/480 in each chunk,
        // and the right channel is its negation, so the two channels differ.
        std::vector<float> left(480), right(480);
        for (std::size_t done = 0; done < frames; done += 480) {
            for (std::size_t i = 0; i < 480; ++i) {
                left[i] = static_cast<float>((done + i) % 480) / 480.0f;
                right[i] = -left[i];
            }
            // The capture ring holds a fraction of a second: every 9600
            // frames the writer is let catch up, however slow the machine,
            // as a card's own pace would.
            if (done % 9600 == 0)
                base::testing::eventually(
                    [&] { return takes::frames_written(studio->audio_take->writer) >= done; });
            // Each chunk is handed to the fake stream as one left and one right channel.
            const std::span<const float> channels[] = {left, right};
            stream->capture_chunk(channels);
        }
        // Until the writer has taken everything.
        base::testing::eventually([&] { return takes::frames_written(studio->audio_take->writer) >= frames; });
    }
};

// A note starts at beat 1/2 and is never released, so it lasts until the cursor at beat 3 (length
// 5/2). The clip is rounded up to whole bars: 4/4 has 4-beat bars, giving 4. 7/16 has 7/4-beat
// bars, so two bars give 7/2, the first that reaches 3. 6/8 has 3-beat bars, giving exactly 3. The
// name is "Take 2" because Keys already holds the note clip Chords.
TEST(FinishTakes, NoteTakeWithoutAnOutputEndsAtTheCursorInWholeBars) {
    struct Case {
        model::TimeSignatureRecord signature;
        const char* clip;
    };
    // A note from beat 1/2 held until the cursor at beat 3.
    const Case cases[] = {
        {{4, units::NoteValue::quarter}, "Take 2 0/1+4/1"},
        {{7, units::NoteValue::sixteenth}, "Take 2 0/1+7/2"},  // bars of 7/4 beats
        {{6, units::NoteValue::eighth}, "Take 2 0/1+3/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        testing::StudioFixture fixture;
        auto studio = fixture.open();
        studio->apply_edit(command::edit::SetTimeSignature{c.signature});
        ASSERT_EQ(studio->song()->time_signature, c.signature);
        const model::ObjectId keys = track_named(*studio, "Keys");
        note_take::NoteTakeRecording recording;
        recording.started = studio->clocks.monotonic();
        recording.track = keys;
        const Rational at = rational::exact(1, 2);
        // Only a NoteOn is recorded at beat 1/2, with no NoteOff.
        note_take::record_event(recording.clock.take, note_take::advance_clock(recording.clock, at, std::nullopt),
                                played(note_take::PlayedEvent::Kind::NoteOn, 6000, keys, {}));
        studio->note_take = std::move(recording);
        // With no output open there is no playback position, so the take ends at this cursor.
        studio->cursor = Rational::whole(3);

        studio->finish_takes();
        EXPECT_FALSE(studio->note_take);
        EXPECT_EQ(clips_of(*studio, keys), (std::vector<std::string>{"Chords 0/1+4/1", c.clip}));
        const model::ClipRecord* take = clip_called(*studio, "Take 2");
        ASSERT_NE(take, nullptr);
        const model::NoteMap* notes = model::find_content(*studio->song(), take->content)->notes();
        ASSERT_TRUE(notes && notes->size() == 1);
        EXPECT_EQ(notes->begin()->second.start, at);
        // The held note ends at the take's end: 3 - 1/2 = 5/2.
        EXPECT_EQ(notes->begin()->second.length, rational::exact(5, 2));
    }
}

TEST(FinishTakes, AnEmptyNoteTakeMakesNoClip) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto clips = studio->song()->clips.size();
    // A take with a track but no events finishes as empty.
    studio->note_take.emplace();
    studio->note_take->started = studio->clocks.monotonic();
    studio->note_take->track = track_named(*studio, "Keys");
    studio->finish_takes();
    EXPECT_FALSE(studio->note_take);
    EXPECT_EQ(studio->status.back(), "Nothing was played, so no clip was made.");
    EXPECT_EQ(studio->song()->clips.size(), clips);
}

TEST(FinishTakes, AnAudioTakeIsStoredByItsJobAndComesBackAsAClip) {
    StudioWithInput with;
    Studio& studio = *with.studio;
    // 48000 frames is one second of input.
    with.record_on_voice(48000);
    ASSERT_TRUE(studio.audio_take);
    const std::size_t jobs_before = studio.jobs.entries.size();

    studio.finish_takes();
    EXPECT_FALSE(studio.audio_take);
    // The input is the output's again, ready for the next take.
    ASSERT_TRUE(studio.output->input);
    EXPECT_TRUE(studio.output->input->capture);
    // Exactly one job is added: the saving job.
    ASSERT_EQ(studio.jobs.entries.size(), jobs_before + 1);
    FileJob& job = studio.jobs.entries.back();
    EXPECT_EQ(job.label.message, "process-saving-take");
    EXPECT_EQ(job.project_identity, studio.project.open->identity());

    // The job runs elsewhere, so its result is awaited, with a deadline so a hang fails instead of
    // blocking.
    auto received = job.receiver.receive_within(base::testing::hang_deadline());
    ASSERT_TRUE(received);
    const auto* saved = std::get_if<job_result::TakeSaved>(&received->value);
    ASSERT_NE(saved, nullptr) << std::get<job_result::Failed>(received->value).text;
    EXPECT_FALSE(saved->short_by);
    EXPECT_EQ(saved->frames_lost, 0u);
    const auto* clip = std::get_if<command::edit::CreateAudioClip>(&saved->edit);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Take 2");
    EXPECT_EQ(clip->track, track_named(studio, "Voice"));
    EXPECT_EQ(clip->length, Rational::whole(2));  // 1 s at 120 beats per minute

    // The stored file is the whole WAV, and b3sum names it by the same hash.
    auto store = store::Store::open(studio.project.open->folder() / "objects");
    ASSERT_TRUE(store);
    const auto bytes = store->read_file(clip->audio.recording);
    ASSERT_TRUE(bytes);
    // A 44-byte WAV header plus 48000 frames × 2 channels × 4 bytes, 384044 bytes in all.
    EXPECT_EQ(bytes->size(), 44u + 48000u * 2u * 4u);
    const auto copy = with.fixture.folder / "stored.wav";
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // The store's hash for the clip must match an external BLAKE3 sum of the same bytes.
    EXPECT_EQ(base::testing::command_output("b3sum --no-names '" + copy.string() + "'"),
              units::content_hash_to_hex(clip->audio.recording) + "\n");
    // Once stored, the take's working files are gone from the takes folder.
    EXPECT_TRUE(std::filesystem::is_empty(studio.project.open->folder() / "takes"));
}

TEST(FinishTakes, AWriterThatFailedKeepsTheRecordingAndClosesTheInput) {
    StudioWithInput with;
    Studio& studio = *with.studio;
    const std::size_t jobs_before = studio.jobs.entries.size();
    // A take whose writer is already gone.
    studio.audio_take.emplace(takes::Take{takes::TakeWriter{with.fixture.folder / "gone.wav", nullptr},
                                          takes::TakeRecord{}, with.open_input(), 0, 0.0});
    studio.finish_takes();
    EXPECT_FALSE(studio.audio_take);
    EXPECT_FALSE(studio.output->input);
    // The fake device has no input stream left open.
    EXPECT_EQ(with.fixture.devices->open_input_stream(), nullptr);
    // A failed take starts no saving job.
    EXPECT_EQ(studio.jobs.entries.size(), jobs_before);
    EXPECT_EQ(studio.status.back(),
              "the take was already finished. What was recorded is kept and comes back when the project is next "
              "opened.");
}

TEST(CapturePlayedNotes, MakesOneClipOfWhatWasPlayedThenHasNothingLeft) {
    using Kind = note_take::PlayedEvent::Kind;
    StudioWithInput with;
    Studio& studio = *with.studio;
    const model::ObjectId keys = track_named(studio, "Keys");
    // An audio take running on another track does not stand in the way.
    with.record_on_voice(4800);
    ASSERT_TRUE(studio.audio_take);

    const Instant t0 = studio.clocks.monotonic();
    // One note is played for 500 ms and released.
    note_take::remember_played(studio.played_notes, played(Kind::NoteOn, 6000, keys, t0), {});
    note_take::remember_played(studio.played_notes, played(Kind::NoteOff, 6000, keys, t0 + 500ms), {});
    studio.armed_track = keys;
    // The captured clip is placed at the cursor, beat 8, and is one 4-beat bar long; "Capture 2"
    // follows Chords.
    studio.cursor = Rational::whole(8);

    studio.capture_played_notes({});
    EXPECT_EQ(clips_of(studio, keys), (std::vector<std::string>{"Chords 0/1+4/1", "Capture 2 8/1+4/1"}));
    EXPECT_TRUE(studio.played_notes.empty());

    // Played notes were cleared by the first capture, so a second capture finds nothing.
    studio.capture_played_notes({});
    EXPECT_EQ(studio.status.back(), "Nothing was played on this track lately.");
    EXPECT_EQ(clips_of(studio, keys).size(), 2u);
}

TEST(CapturePlayedNotes, SaysWhyNothingWasCaptured) {
    using Kind = note_take::PlayedEvent::Kind;
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const model::ObjectId keys = track_named(*studio, "Keys");
    const model::ObjectId voice = track_named(*studio, "Voice");
    const auto clips = studio->song()->clips.size();

    // Neither the armed track nor the selection plays notes.
    studio->armed_track = voice;
    // Voice is armed and selected but has no instrument, so no track is chosen.
    studio->capture_played_notes(Selection{.tracks = {voice}});
    EXPECT_EQ(studio->status.back(), "Select the instrument track you played on first.");

    // The selected instrument track is used when the armed one has none.
    note_take::remember_played(studio->played_notes, played(Kind::NoteOn, 6000, keys, {}), {});
    // A running note take blocks capture even though Keys is selected and has notes.
    studio->note_take.emplace();
    studio->note_take->track = keys;
    studio->capture_played_notes(Selection{.tracks = {keys}});
    EXPECT_EQ(studio->status.back(), "Stop the take first: only what was played outside a take can be kept.");
    studio->note_take.reset();

    // A pitch above the highest note is refused by the song: what was
    // played stays for another try.
    studio->played_notes.clear();
    // Pitch 20000 passes the clamp unchanged and is refused when the edit is applied.
    note_take::remember_played(studio->played_notes, played(Kind::NoteOn, 20000, keys, {}), {});
    studio->capture_played_notes(Selection{.tracks = {keys}});
    EXPECT_TRUE(studio->status.back().starts_with("That was refused: ")) << studio->status.back();
    EXPECT_EQ(studio->played_notes.size(), 1u);
    EXPECT_EQ(studio->song()->clips.size(), clips);
}

TEST(NumberedClipName, CountsTheNoteClipsOfTheTrack) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const model::ObjectId keys = track_named(*studio, "Keys");
    const model::ObjectId voice = track_named(*studio, "Voice");
    // Keys now holds Chords and More as note clips; the audio clip added next is not counted, so
    // the next number is 3.
    ASSERT_TRUE(studio->apply_edit(command::edit::CreateNotesClip{keys, Rational::whole(8), Rational::whole(4), "More", {}}));
    model::AudioReferenceRecord audio;
    ASSERT_TRUE(studio->apply_edit(command::edit::CreateAudioClip{keys, Rational::whole(16), Rational::whole(4), "Sound", audio}));
    EXPECT_EQ(studio->numbered_clip_name("clip-name-take", keys), "Take 3");
    EXPECT_EQ(studio->numbered_clip_name("clip-name-capture", keys), "Capture 3");
    // Voice holds no note clips, so its numbering starts at 1.
    EXPECT_EQ(studio->numbered_clip_name("clip-name-take", voice), "Take 1");
}

}  // namespace take_finishing_test
}  // namespace morvalet::studio
