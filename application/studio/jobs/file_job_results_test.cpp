/*
 * Tests for collecting and handling file job results, each run on a freshly opened fixture studio
 * with its small song (tracks such as Voice and Keys, 120 beats per minute). Some feed results
 * straight to handle_file_job_result; others go through real channels and processes to
 * drop_finished_jobs and take_file_job_results. They check the statuses told and the clips placed,
 * compared as text from clips_on. Covered are dropping stopped, failed and silent jobs, each
 * result kind, results for a project no longer open, where imported audio lands and how long it
 * is, cancellation, and holding song edits through a gesture.
 */
#include "application/studio/jobs/file_job_results.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "application/studio/imports/imported_audio.hpp"
#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {
namespace file_job_results_test {

using testing::statuses;
using testing::track_named;
using testing::collect_until_done;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using units::Rational;

// The clips of a track as "name start+length" in beats.
std::vector<std::string> clips_on(const Studio& studio, model::ObjectId track) {
    std::vector<std::string> out;
    // Beats come out through std::to_string, so a clip at beat 4 lasting 2 beats reads "Kick
    // 4.000000+2.000000".
    for (const model::ClipRecord* clip : model::clips_on_track(*studio.song(), track))
        out.push_back(clip->name + " " + std::to_string(rational::to_beats(clip->start)) + "+" +
                      std::to_string(rational::to_beats(clip->length)));
    return out;
}

document::StoredRecording recording(std::string name, double seconds, std::uint8_t fill) {
    document::StoredRecording entry;
    entry.name = std::move(name);
    entry.seconds = seconds;
    // Every byte of the recording's content hash takes fill, so entries with different fills count
    // as different recordings.
    entry.recording.bytes.fill(fill);
    return entry;
}

document::StoredRecording analysed(double seconds, std::optional<analysis::TempoRecord> tempo) {
    // The entry is named Loop; its analysis spans the same seconds, and tempo may be left empty to
    // model an analysis that found none.
    document::StoredRecording entry = recording("Loop", seconds, 9);
    entry.analysis = analysis::Record{};
    entry.analysis->seconds = seconds;
    entry.analysis->tempo = tempo;
    return entry;
}

analysis::TempoRecord tempo_of(double bpm, float confidence, bool whole_bars) {
    analysis::TempoRecord tempo;
    tempo.beats_per_minute = bpm;
    tempo.confidence = confidence;
    tempo.whole_bars = whole_bars;
    return tempo;
}

struct Opened {
    // fixture is declared first so it exists when studio is opened from it in the next
    // initializer, and studio is destroyed before it.
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio = fixture.open();
};

TEST(FileJobResults, DropFinishedJobsKeepsOnlyWhatStillRuns) {
    auto list = std::make_shared<processes::ProcessList>();
    std::vector<FileJob> jobs;
    std::vector<FileJobSender> senders;
    const auto job = [&](std::string name, std::optional<std::string> identity) {
        auto started = processes::ProcessList::start(list, {name, {}}, {true, true, false, true});
        auto [sender, receiver] = ring::make_channel<FileJobResult>();
        jobs.push_back(FileJob{std::move(receiver), started.process, started.id, {name, {}}, std::move(identity)});
        senders.push_back(std::move(sender));
    };
    // Six jobs, one per outcome; saved and listed are apart so the test shows finished results
    // keep job order.
    job("stopped", std::nullopt);
    job("saved", "abc");
    job("failed", std::nullopt);
    job("vanished", std::nullopt);
    job("running", std::nullopt);
    job("listed", std::nullopt);
    senders[0].send(FileJobResult{job_result::CopySaved{"/a"}});
    // The stop is asked after the result was sent, and the job must still be dropped with that
    // result unread.
    jobs[0].process->request_stop();
    senders[1].send(FileJobResult{job_result::CopySaved{"/b"}});
    // The failure arrives and ends the job, but it must not come back as a finished result.
    senders[2].send(FileJobResult::failure("the disk is full"));
    // Overwriting the slot destroys the job's own sender, which closes its channel with nothing
    // sent.
    senders[3] = ring::make_channel<FileJobResult>().first;  // the job's only sender is gone
    senders[5].send(FileJobResult{job_result::ProjectsChanged{}});

    auto finished = file_jobs::drop_finished_jobs(jobs);
    // Only saved and listed come back, in that order; running sent nothing and its sender lives,
    // so it alone stays.
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].project_identity, std::optional<std::string>("abc"));
    EXPECT_EQ(std::get<job_result::CopySaved>(finished[0].result.value).path, "/b");
    EXPECT_EQ(finished[1].result.kind(), FileJobResult::Kind::ProjectsChanged);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].label.message, "running");
}

// One result of each kind handled on the fixture's small song.
struct KindCase {
    const char* name;
    std::function<FileJobResult(Studio&)> result;
    std::vector<std::string> statuses;
    std::function<void(const Studio&)> check;
};

TEST(FileJobResults, EachKindHasItsEffect) {
    const auto voice_clips = [](const Studio& studio) {
        return model::clips_on_track(*studio.song(), track_named(studio, "Voice")).size();
    };
    // The take is a two-beat clip at beat 16 on Voice, which already holds one clip, so placing it
    // makes two.
    const auto take = [](Studio& studio, std::uint64_t lost, std::optional<std::string> short_by) {
        model::AudioReferenceRecord audio;
        audio.recording.bytes.fill(3);
        job_result::TakeSaved saved;
        saved.edit = command::edit::CreateAudioClip{track_named(studio, "Voice"), rational::exact(16, 1),
                                                   rational::exact(2, 1), "Take 2", audio};
        saved.frames_lost = lost;
        saved.short_by = std::move(short_by);
        return saved;
    };
    // Export statuses name only the first written file's folder, then one problem line per
    // failure.
    const KindCase cases[] = {
        {"copy saved", [](Studio&) { return FileJobResult{job_result::CopySaved{"/music/Song copy.morvalet"}}; },
         {"A copy was saved as /music/Song copy.morvalet"}, {}},
        {"nothing exported", [](Studio&) { return FileJobResult{job_result::ProjectsExported{}}; },
         {"There are no projects to export yet."}, {}},
        {"one exported",
         [](Studio&) { return FileJobResult{job_result::ProjectsExported{{"/out/Song.morvalet"}, {}}}; },
         {"One project was exported to /out."}, {}},
        {"two exported, one failed",
         [](Studio&) {
             return FileJobResult{job_result::ProjectsExported{
                 {"/out/A.morvalet", "/elsewhere/B.morvalet"}, {{"/p/Broken", "the disk is full"}}}};
         },
         {"2 projects were exported to /out.", "Broken was not exported: the disk is full"}, {}},
        {"every export failed",
         [](Studio&) {
             return FileJobResult{job_result::ProjectsExported{{}, {{"/p/One", "gone"}, {"/p/Two", "locked"}}}};
         },
         {"One was not exported: gone", "Two was not exported: locked"}, {}},
        {"plug-ins scanned",
         [](Studio&) {
             catalogue::Catalogue found;
             found.entries.push_back({"/usr/lib/clap/Good.clap", 1, 2, protocol::ScanOutcome{}});
             found.entries.push_back({"/usr/lib/clap/Bad.clap", 1, 2, protocol::ScanOutcome::failed("it crashed")});
             return FileJobResult{job_result::PluginsScanned{"/opt/host", found}};
         },
         {"The plugin file Bad.clap was skipped. it crashed"},
         [](const Studio& studio) {
             // Both entries are kept, the skipped one too, while only the skipped one is told.
             EXPECT_EQ(studio.plugins.size(), 2u);
             EXPECT_EQ(studio.plugin_host, std::optional<fs::path>("/opt/host"));
         }},
        {"plug-in ready",
         [](Studio& studio) {
             model::PluginIdentity plugin;
             plugin.name = "Echo";
             plugin.id = "com.example.echo";
             return FileJobResult{job_result::PluginReady{track_named(studio, "Keys"), plugin}};
         },
         {},
         [](const Studio& studio) {
             bool found = false;
             for (const auto& [id, device] : studio.song()->devices)
                 found = found || (device.plugin && device.plugin->name == "Echo");
             EXPECT_TRUE(found);
         }},
        {"tidied", [](Studio&) { return FileJobResult{job_result::Tidied{}}; }, {}, {}},
        {"take saved with a gap of one frame",
         [&](Studio& studio) { return FileJobResult{take(studio, 1, "the input ended")}; },
         {"The take has a gap: 1 frame was lost while the computer was busy.",
          "The take is shorter than what was sung: the input ended"},
         [&](const Studio& studio) { EXPECT_EQ(voice_clips(studio), 2u); }},
        {"take saved whole", [&](Studio& studio) { return FileJobResult{take(studio, 0, std::nullopt)}; }, {},
         [&](const Studio& studio) { EXPECT_EQ(voice_clips(studio), 2u); }},
        {"take recovered",
         [&](Studio& studio) { return FileJobResult{job_result::TakeRecovered{take(studio, 3, std::nullopt)}}; },
         {"The take has a gap: 3 frames were lost while the computer was busy.",
          "A take that was being recorded when the studio last stopped was recovered"},
         [&](const Studio& studio) { EXPECT_EQ(voice_clips(studio), 2u); }},
    };
    for (const KindCase& one : cases) {
        SCOPED_TRACE(one.name);
        // A fresh studio per case keeps one case's edits and statuses out of the next.
        Opened opened;
        Studio& studio = *opened.studio;
        studio.handle_file_job_result(std::nullopt, one.result(studio));
        EXPECT_EQ(statuses(studio), one.statuses);
        if (one.check) one.check(studio);
    }
}

TEST(FileJobResults, AResultForAnotherProjectOnlySaysSo) {
    Opened opened;
    Studio& studio = *opened.studio;
    const model::ProjectRecord before = *studio.song();
    job_result::AudioImported imported;
    imported.entries.push_back(recording("Kick", 1.0, 1));
    // An import for another project is dropped whole, so the song must equal the copy taken
    // before.
    studio.handle_file_job_result(std::string("another project"), FileJobResult{imported});
    studio.handle_file_job_result(std::string("another project"), FileJobResult{job_result::ProjectsListed{}});
    EXPECT_EQ(statuses(studio), (std::vector<std::string>{
                                    "Something finished for a project that is no longer open; nothing was changed",
                                    "Something finished for a project that is no longer open; nothing was changed"}));
    EXPECT_EQ(*studio.song(), before);
    // The listing was dropped too, so the studio knows no projects yet.
    EXPECT_FALSE(studio.known_projects);

    // The open project's own identity goes on to the result.
    studio.handle_file_job_result(studio.project.open->identity(), FileJobResult{job_result::ProjectsListed{}});
    EXPECT_TRUE(studio.known_projects);
}

TEST(FileJobResults, ACopySavedAfterASwitchStillReports) {
    Opened opened;
    Studio& studio = *opened.studio;
    const fs::path folder = opened.fixture.folder / "projects" / "Other";
    document::testing::make_project(folder, {}, 1);
    auto other = document::read_project(folder, 7, document::load_project_history);
    ASSERT_TRUE(other);
    ASSERT_TRUE(switch_to_opened_project(studio, std::move(*other), folder));
    // The copy result carries no identity, so its status still shows after the switch to Other.
    studio.handle_file_job_result(std::nullopt, FileJobResult{job_result::CopySaved{"/music/copy.morvalet"}});
    EXPECT_EQ(statuses(studio).back(), "A copy was saved as /music/copy.morvalet");
}

TEST(PlacingImportedAudio, FilesOnNoTrackGoBackToBackOnANewAudioTrack) {
    Opened opened;
    Studio& studio = *opened.studio;
    job_result::AudioImported imported;
    imported.failures = {"Noise.txt is not audio this studio can read"};
    // At the song's 120 beats per minute one second is two beats.
    imported.entries = {recording("Kick", 1.0, 1), recording("Snare", 0.5, 2), recording("Hat", 2.0, 3)};
    imported.position = rational::exact(4, 1);
    studio.handle_file_job_result(studio.project.open->identity(), FileJobResult{imported});
    // The unreadable file is told even though every other file was placed.
    EXPECT_EQ(statuses(studio), (std::vector<std::string>{"Noise.txt is not audio this studio can read"}));
    // No track was given, so a new audio track named Audio 4 takes the files one after another
    // from beat 4: Kick 4+2, Snare 6+1, Hat 7+4.
    const model::ObjectId added = track_named(studio, "Audio 4");
    EXPECT_EQ(clips_on(studio, added),
              (std::vector<std::string>{"Kick 4.000000+2.000000", "Snare 6.000000+1.000000", "Hat 7.000000+4.000000"}));
}

TEST(PlacingImportedAudio, ATargetDeletedMeanwhileOrNotForAudioGetsANewTrackAndAKeptOneIsUsed) {
    Opened opened;
    Studio& studio = *opened.studio;
    job_result::AudioImported imported;
    imported.entries = {recording("Kick", 1.0, 1)};
    // An id the song does not have is handled like a track deleted while the files were read.
    imported.track = model::ObjectId{99, 99};
    studio.handle_file_job_result(std::nullopt, FileJobResult{imported});
    // Default position 0, and 1 s at 120 per minute is 2 beats.
    EXPECT_EQ(clips_on(studio, track_named(studio, "Audio 4")), (std::vector<std::string>{"Kick 0.000000+2.000000"}));

    imported.track = track_named(studio, "Voice");
    studio.handle_file_job_result(std::nullopt, FileJobResult{imported});
    EXPECT_EQ(clips_on(studio, track_named(studio, "Voice")).size(), 2u);
    // Voice still takes audio, so no track was added this time: five tracks, Audio 4 included.
    EXPECT_EQ(studio.song()->tracks.size(), 5u);

    // A track with an instrument takes no audio: a new audio track does.
    const model::ObjectId keys = track_named(studio, "Keys");
    const auto keys_clips = clips_on(studio, keys);
    imported.track = keys;
    studio.handle_file_job_result(std::nullopt, FileJobResult{imported});
    EXPECT_EQ(clips_on(studio, keys), keys_clips);
    // The instrument track is passed over and yet another audio track, Audio 5, gets the clip.
    EXPECT_EQ(clips_on(studio, track_named(studio, "Audio 5")), (std::vector<std::string>{"Kick 0.000000+2.000000"}));
}

TEST(PlacingImportedAudio, TheTempoIsCarriedAndFollowedOnlyWhenTrusted) {
    struct Case {
        const char* name;
        document::StoredRecording entry;
        std::optional<double> tempo;
        bool follows;
    };
    // Rows sit on each side of the choice: at 20 s a confidence of 0.5 keeps the tempo without
    // following and 0.3 drops it, 0.9 follows, whole bars let 0.2 follow but not 0.1, and 40 s
    // never follows even at 0.99.
    const Case cases[] = {
        {"no analysis", recording("Loop", 20.0, 1), std::nullopt, false},
        {"no tempo found", analysed(20.0, std::nullopt), std::nullopt, false},
        {"20 s at 0.5 without whole bars", analysed(20.0, tempo_of(100, 0.5f, false)), 100.0, false},
        {"20 s at 0.3 without whole bars", analysed(20.0, tempo_of(100, 0.3f, false)), std::nullopt, false},
        {"20 s at 0.9", analysed(20.0, tempo_of(100, 0.9f, false)), 100.0, true},
        {"20 s at 0.2 in whole bars", analysed(20.0, tempo_of(100, 0.2f, true)), 100.0, true},
        {"20 s at 0.1 in whole bars", analysed(20.0, tempo_of(100, 0.1f, true)), std::nullopt, false},
        {"30 s at 0.9", analysed(30.0, tempo_of(100, 0.9f, false)), 100.0, true},
        {"40 s at 0.99 in whole bars", analysed(40.0, tempo_of(100, 0.99f, true)), 100.0, false},
    };
    const versioning::History history = testing::small_song();
    const model::ProjectRecord& song = versioning::current_project(history);
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const ImportedClipTempo chosen = imported_clip_tempo(one.entry);
        EXPECT_EQ(chosen.tempo, one.tempo);
        EXPECT_EQ(chosen.follows, one.follows);
        // Followed: 100 / 60 × the seconds; otherwise the song's 2 beats a second.
        const double beats = imported_clip_beats(song, one.entry, rational::exact(2, 1), chosen);
        // For 20 s a followed tempo of 100 gives 100 / 60 × 20 ≈ 33.33 beats, while an unfollowed
        // clip gives 2 × 20 = 40.
        EXPECT_DOUBLE_EQ(beats, one.follows ? 100.0 / 60.0 * one.entry.seconds : 2.0 * one.entry.seconds);
    }
}

TEST(PlacingImportedAudio, AFollowingClipKeepsItsTempoAndLength) {
    Opened opened;
    Studio& studio = *opened.studio;
    job_result::AudioImported imported;
    imported.entries = {analysed(12.0, tempo_of(90, 0.9f, false))};
    imported.track = track_named(studio, "Voice");
    studio.handle_file_job_result(std::nullopt, FileJobResult{imported});
    const model::ClipRecord* placed = nullptr;
    for (const auto& [id, clip] : studio.song()->clips)
        if (clip.name == "Loop") placed = &clip;
    ASSERT_NE(placed, nullptr);
    // Followed at 90 per minute, 12 s spans 90 / 60 × 12 = 18 beats instead of the song's 24.
    EXPECT_EQ(placed->length, rational::exact(18, 1));
    const model::AudioReferenceRecord* audio = studio.song()->contents.at(placed->content).audio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->tempo, std::optional<double>(90.0));
    EXPECT_EQ(audio->following, model::AudioFollowing::keeping_pitch);
}

TEST(PlacingImportedAudio, AClipTooLongIsToldAndTheOthersArePlaced) {
    Opened opened;
    Studio& studio = *opened.studio;
    job_result::AudioImported imported;
    // 1e300 seconds cannot be placed; Kick must still land at beat 20 since the failed clip moved
    // nothing.
    imported.entries = {recording("Endless", 1e300, 1), recording("Kick", 1.0, 2)};
    imported.track = track_named(studio, "Voice");
    imported.position = rational::exact(20, 1);
    studio.handle_file_job_result(std::nullopt, FileJobResult{imported});
    EXPECT_EQ(statuses(studio), (std::vector<std::string>{"Endless is too long to place"}));
    const auto placed = clips_on(studio, track_named(studio, "Voice"));
    EXPECT_EQ(placed.back(), "Kick 20.000000+2.000000");
}

TEST(PlacingImportedAudio, ACancelledImportPlacesNothing) {
    Opened opened;
    Studio& studio = *opened.studio;
    collect_until_done(studio);  // the jobs the opening started
    // The job blocks on released, so it cannot send anything before the stop is asked.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    const model::ObjectId voice = track_named(studio, "Voice");
    studio.start_file_job(FileJobStart{{"process-importing", {{"name", "Kick.wav"}}}, {true, true, false, true},
                                       studio.project.open->identity()},
                          [released, voice](processes::Process&) {
                              released.wait();
                              job_result::AudioImported imported;
                              imported.entries = {recording("Kick", 1.0, 1)};
                              imported.track = voice;
                              return FileJobResult{imported};
                          });
    ASSERT_EQ(studio.jobs.entries.size(), 1u);
    studio.jobs.entries.back().process->request_stop();
    // The stop drops the job at once, which still counts as a job finishing.
    EXPECT_TRUE(studio.take_file_job_results());
    EXPECT_TRUE(studio.jobs.entries.empty());
    release->set_value();
    // The short sleep lets the released job send into a channel nobody reads any more.
    std::this_thread::sleep_for(20ms);
    // No job is left, so nothing finishes, and Voice keeps only the clip it had.
    EXPECT_FALSE(studio.take_file_job_results());
    EXPECT_EQ(clips_on(studio, voice).size(), 1u);
}

TEST(FileJobResults, SongEditsWaitForTheGestureToEndInOrder) {
    Opened opened;
    Studio& studio = *opened.studio;
    const model::ObjectId voice = track_named(studio, "Voice");
    job_result::AudioImported first;
    first.entries = {recording("First", 1.0, 1)};
    first.track = voice;
    first.position = rational::exact(10, 1);
    // second copies first's track; only its entry and start change, two beats after first's.
    job_result::AudioImported second = first;
    second.entries = {recording("Second", 1.0, 2)};
    second.position = rational::exact(12, 1);

    studio.gesture_running = true;
    studio.handle_file_job_result(std::nullopt, FileJobResult{first});
    // A saved copy does not edit the song, so it is told at once while both imports wait.
    studio.handle_file_job_result(std::nullopt, FileJobResult{job_result::CopySaved{"/c.morvalet"}});
    studio.handle_file_job_result(std::nullopt, FileJobResult{second});
    EXPECT_EQ(statuses(studio), (std::vector<std::string>{"A copy was saved as /c.morvalet"}));
    EXPECT_EQ(clips_on(studio, voice).size(), 1u);
    // A pass while the gesture still runs releases nothing.
    studio.take_file_job_results();
    EXPECT_EQ(clips_on(studio, voice).size(), 1u);

    studio.gesture_running = false;
    studio.take_file_job_results();
    // Released in arrival order beside Voice's own 8-beat Take, and the held list is left empty.
    EXPECT_EQ(clips_on(studio, voice), (std::vector<std::string>{"Take 0.000000+8.000000", "First 10.000000+2.000000",
                                                                 "Second 12.000000+2.000000"}));
    EXPECT_TRUE(studio.held_job_results.empty());
}

}  // namespace file_job_results_test
}  // namespace morvalet::studio
