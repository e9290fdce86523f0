/*
 * Tests how a Studio carries a read song through an import. prepare_import_choice builds an
 * ImportState with one proposed sound per part. Import actions change those choices or start a
 * single writing job. finish_import opens the written project and then either reports what changed
 * or stays quiet. The Importing fixture opens a studio from StudioFixture, gives it FakeImport for
 * proposals and lists three scanned plug-ins, so choices and plug-in queues come out the same on
 * every run. Tests prepare before they act, and start an import before they finish it with a
 * project that made_project writes to disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "application/studio/imports/import_failure_texts.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "views/view_model/overlay_request.hpp"
#include "views/view_model/project_import.hpp"

namespace morvalet::studio {

namespace import_flow_test {

namespace fs = std::filesystem;
using document::ImportedPlugin;
using document::ImportedSound;
using document::ImportedTrack;
using document::SoundChoice;

// Proposes the kit for drums, the plug-in it finds for a plug-in part and
// nothing otherwise, noting each part it was asked about.
struct FakeImport final : ImportServices {
    // Holds each part name in the order the studio asked about it, with " (9 listed)" added when
    // the lookups report instrument 9 as listed. ProposesASound compares the whole list, so a part
    // that is skipped or asked twice shows up there.
    std::vector<std::string> asked;
    SoundChoice instrument_for_program_name(const document::ImportedPart& part,
                                            const ImportChoiceLookups& lookups) override {
        asked.push_back(part.name + (lookups.instrument_listed(9) ? " (9 listed)" : ""));
        // General MIDI drums are checked first and get the kit whatever the lookups hold.
        if (std::holds_alternative<ImportedSound::GeneralMidiDrums>(part.sound.value))
            return SoundChoice{SoundChoice::DrumKit{}};
        // A plug-in part gets a plug-in choice only when find_plugin matches a scanned entry:
        // "Surge XT" comes back as clap "org.surge". An unmatched plug-in, like any other sound,
        // falls through to Nothing.
        if (const auto* plugin = std::get_if<ImportedSound::Plugin>(&part.sound.value))
            if (auto found = lookups.find_plugin(*plugin))
                return SoundChoice{SoundChoice::Plugin{found->format, found->id}};
        return SoundChoice{SoundChoice::Nothing{}};
    }
    std::expected<document::StoredRecording, std::string> store_recording_as_clip(store::Store&,
                                                                                  std::span<const std::uint8_t>,
                                                                                  std::string_view,
                                                                                  std::string_view) override {
        // Every request to store a recording gets this error back; the songs prepared in these
        // tests hold only notes.
        return std::unexpected(std::string("imports store no recordings here"));
    }
};

// Builds a part with `notes` notes of length 1/4, all at pitch 3600, in one clip named "clip".
// Pitch 3600 is key 36, which the kit has a drum on, as the drums' zero off-kit count below shows.
// With zero notes the part has no clip at all, which is how tests make a part that gets no row.
ImportedTrack part(std::string name, std::size_t notes) {
    ImportedTrack made;
    made.name = std::move(name);
    if (notes > 0) {
        document::ImportedNotes held;
        for (std::size_t i = 0; i < notes; ++i) held.push_back({{}, rational::exact(1, 4), 3600, 100});
        made.clips.push_back({std::move(held), "clip", {}, rational::exact(4, 1)});
    }
    return made;
}

// A plug-in known only by its name, with no identifier, so finding it rests on the name. "Surge
// XT" is matched to the clap entry even though this is marked VST3.
ImportedPlugin named_plugin(std::string name) {
    return ImportedPlugin{std::move(name), std::nullopt, ImportedPlugin::Format::Vst3};
}

// Scanned plug-ins the studio lists: two effects and an instrument.
catalogue::Entry scanned_plugins() {
    protocol::ScanOutcome::Plugins found;
    // These format and identifier pairs reappear verbatim in the expected choices and plug-in
    // loads, so changing one here means changing those too.
    found.plugins = {
        {protocol::PluginFormat::clap, "org.surge", "Surge XT", "Surge", "1.3", true},
        {protocol::PluginFormat::vst3, "ABCDEF0123456789ABCDEF0123456789", "Valhalla", "VH", "2", false},
        {protocol::PluginFormat::clap, "com.glue", "Glue", "Cytomic", "1", false},
    };
    return catalogue::Entry{"/usr/lib/clap/plugins.clap", 1, 1, protocol::ScanOutcome{found}};
}

// Copies the status lines in order, so tests can check the first or the last.
std::vector<std::string> statuses(const Studio& studio) { return {studio.status.begin(), studio.status.end()}; }

// The studio's jobs labelled as imports (the opening starts others).
std::vector<const FileJob*> import_jobs(const Studio& studio) {
    std::vector<const FileJob*> found;
    // Matches on the label, because opening the studio starts jobs of its own that must not be
    // counted.
    for (const FileJob& job : studio.jobs.entries)
        if (job.label.message == "process-importing") found.push_back(&job);
    return found;
}

// Members are built in declaration order, so the fixture exists before fixture.open() runs. The
// studio, declared last, is destroyed before import_services, so the raw pointer handed to it in
// the constructor never outlives its target.
struct Importing {
    testing::StudioFixture fixture;
    FakeImport import_services;
    std::unique_ptr<Studio> studio = fixture.open();
    Importing() {
        // Set after opening, so everything from here on goes through FakeImport and sees the three
        // scanned plug-ins.
        studio->import_services = &import_services;
        studio->plugins = {scanned_plugins()};
    }

    void prepare(std::vector<ImportedTrack> parts) {
        document::ReadImport read;
        read.song.tracks = std::move(parts);
        read.path = "/music/song.mid";
        // Each call starts a new choice, replacing any earlier one. The file name song.mid is what
        // job labels and dialog titles show.
        studio->prepare_import_choice(std::move(read));
    }
    void act(ImportAction action) { studio->handle_import_action(action); }

    // A project made as the writing job makes one, in the projects folder.
    // Written with the choices of the import now in progress.
    job_result::ImportFinished made_project(std::vector<std::optional<model::ObjectId>> tracks,
                                            std::vector<document::ImportRemark> remarks = {}) {
        // The tests later compare project.open->folder() with this folder to see whether the
        // written project was opened.
        const fs::path folder = fixture.folder / "projects" / "imported";
        document::testing::make_project(folder, {}, 1);
        auto opened = document::read_project(folder, 7, document::load_project_history);
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed read
        // aborts the run instead.
        if (!opened) std::abort();
        // The last field is the number of the import in progress, or 0 when none is open. A result
        // made before a new prepare carries the older number, and AFileReadWhileWriting relies on
        // this to show that finishing leaves the newer choice alone.
        return {std::make_shared<document::OpenedProject>(std::move(*opened)), folder, std::move(remarks),
                std::move(tracks), studio->import ? studio->import->number : 0};
    }
};

}  // namespace import_flow_test

TEST(ImportFlow, ProposesASoundAndCountsOffKitNotesPerPart) {
    using import_flow_test::part;
    import_flow_test::Importing t;
    document::ImportedTrack drums = part("Drums", 3);
    drums.sound.value = document::ImportedSound::GeneralMidiDrums{};
    document::ImportedTrack lead = part("Lead", 1);
    lead.sound.value = import_flow_test::named_plugin("Surge XT");
    // The empty part sits between the other two, so the test shows that it is still asked about
    // and still given a choice, which keeps choices aligned with parts.
    t.prepare({drums, part("Empty", 0), lead});
    ASSERT_TRUE(t.studio->import);
    const ImportState& state = *t.studio->import;
    // One choice per part, in part order: the kit for the drums, Nothing for the part without
    // notes, and the scanned Surge entry for the lead.
    EXPECT_EQ(state.choices, (std::vector<document::SoundChoice>{document::SoundChoice{document::SoundChoice::DrumKit{}}, document::SoundChoice{document::SoundChoice::Nothing{}},
                                                       document::SoundChoice{document::SoundChoice::Plugin{model::PluginFormat::clap, "org.surge"}}}));
    // All zero, because every note here sits at pitch 3600, a key the kit covers.
    EXPECT_EQ(state.off_kit_notes, (std::vector<std::uint64_t>{0, 0, 0}));
    EXPECT_EQ(t.import_services.asked, (std::vector<std::string>{"Drums", "Empty", "Lead"}));
    EXPECT_TRUE(state.show_requested);
    EXPECT_EQ(state.stage, ImportStage::choosing);
    EXPECT_TRUE(state.remarks.empty());
    // Nothing has been written yet, so there are no remarks from writing and no plug-ins queued to
    // load.
    EXPECT_TRUE(state.plugin_loads.empty());
}

TEST(ImportFlow, RowsCountOnlyPartsWithNotes) {
    using import_flow_test::part;
    import_flow_test::Importing t;
    t.prepare({part("Empty", 0), part("Bass", 2), part("Quiet", 0), part("Lead", 1)});
    const document::SoundChoice kit{document::SoundChoice::DrumKit{}};
    // Rows count only parts with notes. Bass is row 0 and Lead is row 1, so choosing row 1 sets
    // choices[3] and leaves Bass at Nothing.
    t.act({ImportChoose{1, kit}});
    EXPECT_EQ(t.studio->import->choices[3], kit);
    EXPECT_EQ(t.studio->import->choices[1], document::SoundChoice{document::SoundChoice::Nothing{}});
    const auto before = t.studio->import->choices;
    // There is no row 2, so the choice is ignored rather than reaching a part by its own index.
    t.act({ImportChoose{2, kit}});
    EXPECT_EQ(t.studio->import->choices, before);

    // Without any notes there are no rows and choosing changes nothing.
    t.prepare({part("Empty", 0), part("Quiet", 0)});
    EXPECT_TRUE(t.studio->import_view_data()->rows.empty());
    // No part has notes, so not even row 0 exists, and both parts keep Nothing.
    t.act({ImportChoose{0, kit}});
    EXPECT_EQ(t.studio->import->choices,
              (std::vector<document::SoundChoice>(2, document::SoundChoice{document::SoundChoice::Nothing{}})));
}

TEST(ImportFlow, ImportingTwiceStartsOneWritingJob) {
    using import_flow_test::part;
    import_flow_test::Importing t;
    t.prepare({part("Bass", 2)});
    t.act({ImportStart{}});
    // The second start arrives while the stage is already importing, and it starts nothing.
    t.act({ImportStart{}});
    EXPECT_EQ(t.studio->import->stage, ImportStage::importing);
    const auto jobs = import_flow_test::import_jobs(*t.studio);
    ASSERT_EQ(jobs.size(), 1u);
    const FileJob& job = *jobs[0];
    // The job names the file by its last path element only.
    EXPECT_EQ(job.label, (processes::ProcessLabel{"process-importing", {{"name", "song.mid"}}}));
    EXPECT_EQ(job.project_identity, std::nullopt);
    while (!job.process->ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The writing job runs on its own thread, so the loop above waits for it to end before the
    // home services' record is read. That record names the source, the single choice and the
    // projects folder.
    EXPECT_EQ(t.fixture.home_services.import_jobs,
              (std::vector<std::string>{"write /music/song.mid with 1 choices into " +
                                        (t.fixture.folder / "projects").string()}));
    // Only one thread ran the import, so the ignored second start did not start a thread of its
    // own either.
    EXPECT_EQ(std::ranges::count(*t.fixture.thread_names, "process-importing"), 1);
}

TEST(ImportFlow, ClosingWhileImportingStillOpensTheProjectWithoutAReport) {
    using import_flow_test::part;
    import_flow_test::Importing t;
    t.prepare({part("Bass", 2)});
    t.act({ImportStart{}});
    // Closing during the writing drops the import state at once, before the result comes back.
    t.act({ImportClose{}});
    EXPECT_FALSE(t.studio->import);
    // The result carries a lyrics remark, but with the import closed the project still opens and
    // the status stays the plain one.
    t.studio->finish_import(t.made_project({model::ObjectId{7, 1}}, {{.kind = document::ImportRemarkKind::lyrics}}));
    EXPECT_FALSE(t.studio->import);
    EXPECT_EQ(import_flow_test::statuses(*t.studio).back(), "Song is imported.");
    EXPECT_EQ(t.studio->project.open->folder(), t.fixture.folder / "projects" / "imported");
}

TEST(ImportFlow, FinishingReportsTheRemarksAndQueuesThePlugins) {
    using import_flow_test::named_plugin;
    using import_flow_test::part;
    import_flow_test::Importing t;
    document::ImportedTrack lead = part("Lead", 2);
    lead.sound.value = named_plugin("Surge XT");
    // Two of these three devices match scanned plug-ins; the built-in one does not.
    lead.devices = {{named_plugin("Valhalla")}, {document::ImportedDevice::BuiltIn{"Reverb"}}, {named_plugin("Glue")}};
    document::ImportedTrack missing = part("Unmade", 1);
    // This part gets no track in the result below.
    missing.devices = {{named_plugin("Glue")}};
    t.prepare({lead, missing});
    t.act({ImportStart{}});
    const model::ObjectId track{7, 11};
    // Tracks line up with the parts: Lead was made as `track`, and Unmade was not made.
    t.studio->finish_import(t.made_project({track, std::nullopt}));
    ASSERT_TRUE(t.studio->import);
    EXPECT_EQ(t.studio->import->stage, ImportStage::report);
    EXPECT_FALSE(t.studio->import->show_requested);  // the writing made no remarks
    // The built-in effect stays behind, so a line is shown.
    EXPECT_EQ(import_flow_test::statuses(*t.studio).front(), "Song is imported, with changes.");
    // Loads are queued for the made track in order: its instrument first, then its effects in
    // device order, skipping the built-in one. The unmade part's Glue is not queued.
    EXPECT_EQ(t.studio->import->plugin_loads,
              (std::deque<PluginLoadRequest>{{track, model::PluginFormat::clap, "org.surge"},
                                             {track, model::PluginFormat::vst3, "ABCDEF0123456789ABCDEF0123456789"},
                                             {track, model::PluginFormat::clap, "com.glue"}}));
    // At the report stage the dialog's title turns from importing to what changed.
    EXPECT_EQ(t.studio->import_view_data()->title, "What changed in song.mid");
}

TEST(ImportFlow, AFileReadWhileWritingKeepsItsOwnChoice) {
    using import_flow_test::part;
    import_flow_test::Importing t;
    document::ImportedTrack lead = part("Lead", 2);
    lead.devices = {{import_flow_test::named_plugin("Glue")}};
    t.prepare({lead});
    t.act({ImportStart{}});
    // Made while the first import is in progress, so the result carries that import's number.
    job_result::ImportFinished written = t.made_project({model::ObjectId{7, 1}});
    // A second file is read before the first result is handled, and it replaces the choice.
    t.prepare({part("Other", 1)});
    t.studio->finish_import(std::move(written));
    EXPECT_EQ(t.studio->project.open->folder(), t.fixture.folder / "projects" / "imported");
    EXPECT_EQ(import_flow_test::statuses(*t.studio).back(), "Song is imported.");
    ASSERT_TRUE(t.studio->import);
    // The new choice stays where it was, untouched by the older result.
    EXPECT_EQ(t.studio->import->stage, ImportStage::choosing);
    EXPECT_EQ(t.studio->import->read.song.tracks[0].name, "Other");
    // The Glue that the first song asked for is not queued against the new import.
    EXPECT_TRUE(t.studio->import->plugin_loads.empty());
}

TEST(ImportFlow, ARefusedLeaveDropsTheNewProject) {
    using import_flow_test::part;
    import_flow_test::Importing t;
    t.prepare({part("Bass", 2)});
    t.act({ImportStart{}});
    const std::filesystem::path before = t.studio->project.open->folder();
    // From here on, the fixture's home services fail when the studio tries to leave the open
    // project.
    t.fixture.home_services.leave_failure = "No space left on device";
    t.studio->finish_import(t.made_project({model::ObjectId{7, 1}}, {{.kind = document::ImportRemarkKind::lyrics}}));
    // The project that was open before stays open.
    EXPECT_EQ(t.studio->project.open->folder(), before);
    EXPECT_EQ(import_flow_test::statuses(*t.studio).front(), "Song is imported, with changes.");
    // The lyrics remark still asks for the report to be shown.
    EXPECT_TRUE(t.studio->import->show_requested);
    EXPECT_TRUE(t.studio->import->plugin_loads.empty());
    // The written folder is left on disk; only the opening is dropped.
    EXPECT_TRUE(std::filesystem::exists(t.fixture.folder / "projects" / "imported"));
}

TEST(ImportFlow, LabelsEachKindOfSound) {
    import_flow_test::Importing t;
    const Studio& studio = *t.studio;
    document::SoundChoice::Synth preset;
    // Each setting is copied from the first preset so the choice matches it exactly and is
    // labelled with its title. The edited copy differs only in cutoff.
    const model::SynthPreset& first = model::synth_presets().front();
    preset.settings.waveform = first.waveform;
    preset.settings.cutoff = first.cutoff;
    preset.settings.resonance = first.resonance;
    preset.settings.filter_envelope_octaves = first.filter_envelope_octaves;
    preset.settings.attack = first.attack;
    preset.settings.decay = first.decay;
    preset.settings.sustain = first.sustain;
    preset.settings.release = first.release;
    preset.settings.detune = first.detune;
    document::SoundChoice::Synth edited = preset;
    edited.settings.cutoff += 1.0;
    // A sampled sound shows its number as text here, a preset synth its title and an edited one
    // "Custom synth". A plug-in gets its scanned name only when format and identifier both match,
    // so the VST3 com.glue falls back to its identifier.
    const std::pair<document::SoundChoice, std::string> cases[] = {
        {{document::SoundChoice::Nothing{}}, "Nothing plays its notes"},
        {{document::SoundChoice::DrumKit{}}, "Synth Drums"},
        {{document::SoundChoice::Sampled{4242}}, "4242"},
        {{preset}, std::string(first.title)},
        {{edited}, "Custom synth"},
        {{document::SoundChoice::Plugin{model::PluginFormat::clap, "com.glue"}}, "Glue"},
        {{document::SoundChoice::Plugin{model::PluginFormat::vst3, "com.glue"}}, "com.glue"},
    };
    for (const auto& [choice, label] : cases) EXPECT_EQ(studio.sound_choice_label(choice), label);
}

TEST(ImportFlow, AReadFileBecomesTheChoiceThroughItsJobResult) {
    import_flow_test::Importing t;
    // What the fixture's home services will return as the read song.
    t.fixture.home_services.imported_song.tracks = {import_flow_test::part("Bass", 2)};
    // The braces in the path must pass through job labels and dialog titles untouched.
    t.studio->start_import("/music/{}.mid");
    const auto jobs = import_flow_test::import_jobs(*t.studio);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->label, (processes::ProcessLabel{"process-importing", {{"name", "{}.mid"}}}));
    // The reading job finishes on another thread, so results are taken repeatedly until the import
    // state appears.
    base::testing::eventually([&] {
        t.studio->take_file_job_results();
        return static_cast<bool>(t.studio->import);
    }, std::chrono::milliseconds(1));
    ASSERT_TRUE(t.studio->import);
    EXPECT_EQ(t.studio->import->read.path, "/music/{}.mid");
    EXPECT_EQ(t.studio->import_view_data()->title, "Import {}.mid");

    // The made project arrives the same way and opens.
    t.studio->handle_file_job_result(std::nullopt, FileJobResult{t.made_project({std::nullopt})});
    EXPECT_EQ(t.studio->import->stage, ImportStage::report);
    EXPECT_EQ(t.studio->project.open->folder(), t.fixture.folder / "projects" / "imported");
}

}  // namespace morvalet::studio
