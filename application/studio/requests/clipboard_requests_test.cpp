/*
 * Tests the clipboard, note-edit and sample-placing requests on a small song: two clips of notes
 * on "Keys" and one recording on "Voice". The song is opened through a fixture whose fake window
 * holds the clipboard and whose fake home services record pastings. Each case opens a fresh
 * studio, builds a selection from clip and track names, calls one request, and then compares the
 * song, the clipboard, the jobs or the status. Pastings from another store are checked through the
 * file job's result, awaited within a hang deadline because the job runs on its own thread.
 */
#include "application/studio/requests/clipboard_requests.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "application/studio/record/request_song_for_tests.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "model/project.hpp"

namespace morvalet::studio {
namespace clipboard_requests_test {

using request_testing::NotesClip;
using request_testing::recording;
using units::Rational;
using namespace std::chrono_literals;

// An exact rational count of beats; beats(13, 2) is six and a half beats.
Rational beats(std::int64_t numerator, std::uint64_t denominator = 1) { return rational::exact(numerator, denominator); }

// "Keys" holds N1 (0 to 4, no notes) and N2 (4 to 8, notes at 1 and 2);
// "Voice" holds the recording A (8 to 12).
versioning::History clipboard_song() {
    return request_testing::request_song(
        {{"A", beats(8), beats(4), recording(1)}},
        {{"N1", beats(0), beats(4)},
         {"N2", beats(4), beats(4), {{beats(1), beats(1), 6000, 100}, {beats(2), beats(1), 6200, 90}}}});
}

// Throws through at() when the named clip or its content is missing. The notes() result is
// dereferenced, so the clip must hold notes.
const model::NoteMap& notes_of(const Studio& studio, const std::string& clip) {
    const auto& record = studio.song()->clips.at(request_testing::clip_named(studio, clip));
    return *studio.song()->contents.at(record.content).notes();
}

// The note editor open on N2 with both its notes selected.
Selection notes_selected(const Studio& studio, bool with_clips) {
    Selection selection;
    selection.editor_clip = request_testing::clip_named(studio, "N2");
    for (const auto& [id, note] : notes_of(studio, "N2")) selection.notes.insert(id);
    // N1 and A are added so that tests can check that selected notes win over selected clips.
    if (with_clips) selection.clips = {request_testing::clip_named(studio, "N1"), request_testing::clip_named(studio, "A")};
    return selection;
}

struct ClipboardStudio {
    request_testing::StudioFixture fixture;
    // Each ClipboardStudio opens its own copy of the song in the fixture's folder.
    std::unique_ptr<Studio> studio = request_testing::open_with_song(fixture, clipboard_song());
    testing::FakeWindow& window() { return fixture.window_services; }
    // Where the open project keeps its objects, which is the store that copy_selection writes into
    // payloads.
    std::filesystem::path objects() const { return fixture.folder / "song" / "objects"; }
};

// With notes and clips both selected, a cut puts N2's two notes on the clipboard, empties N2, and
// leaves the number of clips unchanged.
TEST(CopyAndCut, NotesComeFirstAndACutDeletesOnlyThem) {
    ClipboardStudio s;
    const std::size_t clips = s.studio->song()->clips.size();
    s.studio->copy_selection(notes_selected(*s.studio, true), true);
    ASSERT_TRUE(s.window().system_clipboard);
    const auto* notes = std::get_if<std::vector<command::CopiedNote>>(&s.window().system_clipboard->items);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->size(), 2u);
    EXPECT_EQ(s.window().system_clipboard->objects, s.objects());
    EXPECT_TRUE(notes_of(*s.studio, "N2").empty());
    EXPECT_EQ(s.studio->song()->clips.size(), clips);
}

// A plain copy leaves the song as it was. Deleting the same selection then removes N1 and A and
// leaves N2's notes alone.
TEST(CopyAndCut, WithoutSelectedNotesTheClipsAreCopiedAndDeleted) {
    ClipboardStudio s;
    Selection selection = notes_selected(*s.studio, true);
    selection.notes.clear();
    const std::size_t clips = s.studio->song()->clips.size();
    s.studio->copy_selection(selection, false);
    ASSERT_TRUE(s.window().own_copy);
    EXPECT_EQ(std::get<std::vector<command::CopiedClip>>(s.window().own_copy->items).size(), 2u);
    EXPECT_EQ(s.studio->song()->clips.size(), clips);

    s.studio->delete_selection(selection);
    EXPECT_EQ(s.studio->song()->clips.size(), clips - 2);
    EXPECT_EQ(notes_of(*s.studio, "N2").size(), 2u);

    // With nothing selected the clipboard keeps what it had.
    const auto kept = s.window().own_copy;
    s.studio->copy_selection(Selection{}, true);
    // A cut with an empty selection neither replaces the clipboard nor deletes anything.
    EXPECT_EQ(s.window().own_copy, kept);
}

TEST(Paste, NotesGoUnderThePlayheadOnlyInsideTheClip) {
    struct Case {
        const char* name;
        Rational cursor;
        std::vector<Rational> starts;  // of N2's notes after the paste
    };
    // N2 spans 4 to 8. At 2 and at 8 the cursor is outside, so the copies keep their starts 1 and
    // 2 beside the originals. At 13/2 the offset into the clip is 5/2, so the copies land at 5/2
    // and 7/2 with their spacing kept. At 4 they land at 0 and 1.
    const Case cases[] = {
        // Copied notes keep their own starts 1 and 2 outside the clip.
        {"before the clip", beats(2), {beats(1), beats(1), beats(2), beats(2)}},
        {"on the clip's end", beats(8), {beats(1), beats(1), beats(2), beats(2)}},
        {"inside", beats(13, 2), {beats(1), beats(2), beats(5, 2), beats(7, 2)}},
        {"on the clip's start", beats(4), {beats(0), beats(1), beats(1), beats(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardStudio s;
        const Selection selection = notes_selected(*s.studio, false);
        s.studio->copy_selection(selection, false);
        s.studio->cursor = c.cursor;
        s.studio->paste(selection);
        std::vector<Rational> starts;
        for (const auto& [id, note] : notes_of(*s.studio, "N2")) starts.push_back(note.start);
        std::sort(starts.begin(), starts.end());
        EXPECT_EQ(starts, c.starts);
    }
}

// Covers three pastes that need nothing brought over: a recording from this store, note clips from
// another store, and a payload with no store. Each must start no pasting job and add one clip at
// the cursor, 16, on the least selected track.
TEST(Paste, ClipsWithoutRecordingsToBringOverArePastedAtOnceOnTheLeastSelectedTrack) {
    struct Case {
        const char* name;
        std::vector<std::string> clips;
        bool from_elsewhere;
        bool without_store;
        std::vector<std::string> tracks;  // the least of them receives the paste
    };
    const Case cases[] = {
        {"a recording copied here", {"A"}, false, false, {"Voice"}},
        {"clips of notes from another project", {"N1"}, true, false, {"Voice", "Keys"}},
        {"a recording from a payload without a store", {"A"}, false, true, {"Voice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardStudio s;
        Selection copied;
        for (const auto& name : c.clips) copied.clips.insert(request_testing::clip_named(*s.studio, name));
        s.studio->copy_selection(copied, false);
        // Rewriting the payload's store makes the copy look as if it came from another project.
        if (c.from_elsewhere) s.window().system_clipboard->objects = s.fixture.folder / "other" / "objects";
        if (c.without_store) s.window().system_clipboard->objects.reset();
        Selection target;
        for (const auto& name : c.tracks) target.tracks.insert(request_testing::track_named(*s.studio, name));
        s.studio->cursor = beats(16);
        const std::size_t clips = s.studio->song()->clips.size();

        s.studio->paste(target);

        // Either no job was started, or the last job is not a pasting job.
        EXPECT_TRUE(s.studio->jobs.entries.empty() ||
                    s.studio->jobs.entries.back().label.message != "process-pasting");
        ASSERT_EQ(s.studio->song()->clips.size(), clips + 1);
        const model::ObjectId least = *target.tracks.begin();
        const auto on_track = model::clips_on_track(*s.studio->song(), least);
        ASSERT_FALSE(on_track.empty());
        EXPECT_EQ(on_track.back()->start, beats(16));
    }
}

// Copies A and N1, points the payload at the "other" store, and pastes on Voice at 20. A has a
// recording and comes from another store, so a pasting job must start.
struct PastingFromElsewhere : ClipboardStudio {
    std::filesystem::path source = fixture.folder / "other" / "objects";
    Selection target;
    void copy_and_paste() {
        Selection copied;
        copied.clips = {request_testing::clip_named(*studio, "A"), request_testing::clip_named(*studio, "N1")};
        studio->copy_selection(copied, false);
        window().system_clipboard->objects = source;
        target.tracks = {request_testing::track_named(*studio, "Voice")};
        studio->cursor = beats(20);
        studio->paste(target);
    }
    // Waits for the last job's result up to the hang deadline. Gives nothing if there is no job or
    // if the wait times out.
    std::optional<FileJobResult> result() {
        if (studio->jobs.entries.empty()) return std::nullopt;
        auto received = studio->jobs.entries.back().receiver.receive_within(base::testing::hang_deadline());
        if (!received) return std::nullopt;
        return std::move(*received);
    }
};

TEST(PastingJob, BringsOverTheRecordingsBeforeThePaste) {
    PastingFromElsewhere s;
    const auto before = *s.studio->song();
    s.copy_and_paste();
    // The song must not change before the job's result is handled.
    EXPECT_EQ(*s.studio->song(), before);
    ASSERT_EQ(std::count_if(s.studio->jobs.entries.begin(), s.studio->jobs.entries.end(),
                            [](const FileJob& job) { return job.label.message == "process-pasting"; }),
              1);
    const FileJob& job = s.studio->jobs.entries.back();
    EXPECT_EQ(job.label.message, "process-pasting");
    EXPECT_EQ(job.project_identity, s.studio->project.open->identity());
    EXPECT_TRUE(job.process->flags().listed);
    EXPECT_TRUE(job.process->flags().cancellable);
    EXPECT_FALSE(job.process->flags().kept_after_success);
    EXPECT_TRUE(job.process->flags().kept_after_failure);

    // The ready result carries the paste as it was asked for: cursor 20, the Voice track, and both
    // clips, including N1 which has no recording.
    const auto result = s.result();
    ASSERT_TRUE(result);
    ASSERT_EQ(result->kind(), FileJobResult::Kind::PasteReady);
    const auto& paste = std::get<job_result::PasteReady>(result->value).paste;
    EXPECT_EQ(paste.position, beats(20));
    EXPECT_EQ(paste.track, *s.target.tracks.begin());
    EXPECT_EQ(paste.clips.size(), 2u);
    // The fake home records pastings from the job's thread, so they are read under its lock.
    std::lock_guard guard(s.fixture.home_services.pasting_lock);
    ASSERT_EQ(s.fixture.home_services.pastings.size(), 1u);
    const PastingJob& asked = s.fixture.home_services.pastings[0];
    EXPECT_EQ(asked.objects, s.objects());
    EXPECT_EQ(asked.source, s.source);
    // Only A's recording is asked for, with this project's store as the destination and "other" as
    // the source.
    EXPECT_EQ(asked.recordings, std::vector<units::ContentHash>{recording(1).recording});
}

// Covers two failures: no thread can be started, or the job's body reports an error. Either way
// the result is Failed, the process keeps the failure text, and the song is unchanged.
TEST(PastingJob, AFailureIsKeptOnItsProcessAndChangesNothing) {
    for (const bool no_thread : {false, true}) {
        SCOPED_TRACE(no_thread ? "no thread" : "failing body");
        PastingFromElsewhere s;
        s.fixture.threads_fail = no_thread;
        // The studio is opened again because the one built with the fixture was opened before
        // threads_fail was set.
        s.studio = request_testing::open_with_song(s.fixture, clipboard_song());
        // Whatever the job's body fails with is what its process keeps; the
        // real body's own texts are the home's (studio_home_test).
        s.fixture.home_services.pasting_failure = "a failure of the job's body";
        const auto before = *s.studio->song();
        s.copy_and_paste();
        const auto result = s.result();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->kind(), FileJobResult::Kind::Failed);
        const FileJob& job = s.studio->jobs.entries.back();
        EXPECT_EQ(job.label.message, "process-pasting");
        // The job's thread ends its process just after sending.
        base::testing::eventually([&] { return job.process->ended(); });
        EXPECT_EQ(job.process->outcome(), no_thread ? "no thread to run it on: Resource temporarily unavailable"
                                                    : *s.fixture.home_services.pasting_failure);
        EXPECT_EQ(*s.studio->song(), before);
    }
}

// Quantize and humanize each add one undo step even with no notes selected, quantize with the grid
// off adds none, and neither does anything without an editor clip. No case may leave a status
// message.
TEST(NoteEdits, QuantizeAndHumanizeApplyEvenWithoutSelectedNotes) {
    struct Case {
        const char* name;
        bool quantize;
        std::uint8_t grid;
        bool with_editor_clip;
        std::size_t steps;
    };
    const Case cases[] = {
        {"quantize on a sixteenth grid", true, 3, true, 1},
        {"quantize with the grid off", true, 6, true, 0},
        {"humanize", false, 6, true, 1},
        {"quantize without an editor clip", true, 3, false, 0},
        {"humanize without an editor clip", false, 3, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request_testing::StudioFixture fixture;
        // A note off the sixteenth grid, so that quantizing moves it.
        auto studio = request_testing::open_with_song(
            fixture, request_testing::request_song({}, {{"N3", beats(0), beats(4), {{beats(9, 8), beats(1), 6000, 100}}}}));
        Selection selection;
        if (c.with_editor_clip) selection.editor_clip = request_testing::clip_named(*studio, "N3");
        selection.grid = c.grid;
        const std::size_t steps = request_testing::undo_steps(*studio);
        if (c.quantize)
            studio->quantize_notes(selection);
        else
            studio->humanize_notes(selection);
        EXPECT_EQ(request_testing::undo_steps(*studio), steps + c.steps);
        EXPECT_TRUE(studio->status.empty()) << studio->status.front();
    }
}

// Voice is an audio track and receives the copy. The master track, an instrument track, or no
// track each lead to a new track named "Audio 3". The copy takes A's name, its length 4 and its
// audio.
TEST(PlacingRecordings, ACopyOfTheFirstClipGoesOnAnAudioTrack) {
    struct Case {
        const char* name;
        const char* target;  // a track's name, or none
        const char* placed_on;
    };
    const Case cases[] = {
        {"on the audio track given", "Voice", "Voice"},
        {"the master track given", "Master", "Audio 3"},
        {"an instrument track given", "Keys", "Audio 3"},
        {"no track given", nullptr, "Audio 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardStudio s;
        const std::optional<model::ObjectId> target =
            c.target ? std::optional(request_testing::track_named(*s.studio, c.target)) : std::nullopt;
        const std::size_t clips = s.studio->song()->clips.size();
        // The preview length is A's length, 4 beats.
        EXPECT_EQ(s.studio->preview_sample_placement(recording(1).recording), beats(4));
        s.studio->place_sample_at(recording(1).recording, target, beats(32));
        ASSERT_EQ(s.studio->song()->clips.size(), clips + 1);
        const auto on_track = model::clips_on_track(*s.studio->song(), request_testing::track_named(*s.studio, c.placed_on));
        ASSERT_FALSE(on_track.empty());
        const model::ClipRecord& placed = *on_track.back();
        EXPECT_EQ(placed.start, beats(32));
        EXPECT_EQ(placed.length, beats(4));
        EXPECT_EQ(placed.name, "A");
        EXPECT_EQ(*s.studio->song()->contents.at(placed.content).audio(), recording(1));
    }
}

// No clip shows recording 9, so the preview is empty and both placing calls leave the song equal
// to before.
TEST(PlacingRecordings, ARecordingNoClipUsesPlacesNothing) {
    ClipboardStudio s;
    const auto before = *s.studio->song();
    EXPECT_FALSE(s.studio->preview_sample_placement(recording(9).recording));
    s.studio->place_sample_at(recording(9).recording, std::nullopt, beats(0));
    Selection selection;
    selection.tracks = {request_testing::track_named(*s.studio, "Voice")};
    s.studio->place_sample(selection, recording(9).recording);
    EXPECT_EQ(*s.studio->song(), before);
}

// When the new audio track is refused, the song's last track is some other
// track: nothing may be placed there.
TEST(PlacingRecordings, ARefusedNewTrackPlacesNothing) {
    const auto made = clipboard_song();
    model::ProjectRecord song = versioning::current_project(made);
    // An object numbered last of all leaves no identity for anything new.
    const model::ObjectId last{document::testing::fixture_replica, std::numeric_limits<std::uint64_t>::max() - 1};
    // A marker whose id is one below the highest possible leaves no id free for a new track, so
    // add_track is refused.
    song.markers[last] = model::Marker{last, beats(1), "End"};
    auto assembled = versioning::assemble_history(
        versioning::StoredPart{song, document::testing::fixture_replica, std::nullopt, {}},
        document::testing::fixture_replica, {}, {}, {}, {});
    ASSERT_TRUE(assembled);
    request_testing::StudioFixture fixture;
    auto studio = request_testing::open_with_song(fixture, std::move(*assembled));
    const auto before = *studio->song();

    studio->place_sample_at(recording(1).recording, request_testing::track_named(*studio, "Keys"), beats(32));

    EXPECT_EQ(*studio->song(), before);
    // The add-track refusal alone: no clip was tried on the last track.
    ASSERT_EQ(studio->status.size(), 1u);
    EXPECT_EQ(studio->status[0].rfind("That was refused: ", 0), 0u) << studio->status[0];
}

TEST(SampleActions, DragGhostPlacingAndKeyBindingsFromTheViews) {
    ClipboardStudio s;
    // The studio is moved into the UI, so from here on it is reached through ui.studio.
    StudioUi ui(std::move(s.studio), 1.0f, 1.0f);
    const auto drag = [&](std::uint8_t seed) {
        ui.actions.push_back(Action{Action::SampleDrag{SampleDrag{recording(seed).recording, "dragged"}}});
        ui.handle_view_actions();
    };
    drag(1);
    // A sample drag with no pointer drag under way, and then a recording no clip shows, both leave
    // no ghost.
    EXPECT_FALSE(ui.sample_preview) << "no pointer drag under way";
    ui.pointer_drag = PointerDrag{"arrangement"};
    drag(9);
    EXPECT_FALSE(ui.sample_preview) << "no clip plays it";
    drag(1);
    // The ghost takes its name from the drag, "dragged", not from the clip, and takes its length
    // from the clip.
    EXPECT_EQ(ui.sample_preview, (SamplePreview{recording(1).recording, "dragged", beats(4)}));

    const std::size_t clips = ui.studio->song()->clips.size();
    const model::ObjectId voice = request_testing::track_named(*ui.studio, "Voice");
    ui.actions.push_back(Action{Action::PlaceSample{PlaceSample{recording(1).recording, voice, beats(40)}}});
    ui.actions.push_back(Action{Action::KeyBinding{{KeyBindingChange::Bind{"edit.copy", "Ctrl+C"}}}});
    // A single pass handles both the placement at 40 on Voice and the key binding.
    ui.handle_view_actions();
    EXPECT_EQ(ui.studio->song()->clips.size(), clips + 1);
    EXPECT_EQ(model::clips_on_track(*ui.studio->song(), voice).back()->start, beats(40));
    EXPECT_EQ(ui.studio->key_bindings.user.at("edit.copy"), std::vector<std::string>{"Ctrl+C"});
}

}  // namespace clipboard_requests_test
}  // namespace morvalet::studio
