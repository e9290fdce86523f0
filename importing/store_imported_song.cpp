/*
 * Builds a new project from an imported song by performing ordinary edits on a fresh history. It
 * sets the name, tempo, signature, markers and main level, then adds one track per part with its
 * mixer settings, clips and curves, and finally the loop. Building carries the history, the store,
 * the file and what has been made so far. make_part reads the track_ids of earlier parts to find
 * parents, and stored_recording stores each recording at most once by index. A step that fails
 * leaves out only its item and adds a remark. The finished history is opened as a project in the
 * scratch folder, then moved into place.
 */
#include "importing/store_imported_song.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "base/unique_fd.hpp"
#include "base/utf8.hpp"
#include "document/imports/import_edits.hpp"
#include "document/project/new_project_folder.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "storage/byte_source.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::document {

namespace {

namespace edit = command::edit;
using units::Rational;

// A part's colour is (index + 1) % 12: part 0 gets 1, and part 12 also gets 1.
constexpr std::size_t track_colour_count = 12;

// The sample rate the reading step reported turns an audio offset into frames: 0.5 × 48000 =
// 24000.
struct StoredFile {
    units::ContentHash hash;
    double sample_rate = 0;
};

// What the parts are built with: the history, the store and what has been
// stored and made so far.
struct Building {
    BuildingHistory history;
    const store::Store& store;
    const ImportedFile& file;
    // A failed store is kept here as none, so the recording is neither tried again nor remarked
    // again.
    std::map<std::size_t, std::optional<StoredFile>> stored;  // by recording index, once each
    std::vector<ImportRemark> remarks;
    // One entry per part made so far, in part order, with none for a left-out track. Its indices
    // must match the song's parts, because a group number is looked up here.
    std::vector<std::optional<model::ObjectId>> track_ids;
};

// Nothing and Plugin give none, so the track is added with no instrument.
std::optional<model::InstrumentSettings> instrument_of(const SoundChoice& choice) {
    if (const auto* drums = std::get_if<SoundChoice::DrumKit>(&choice.value))
        return model::InstrumentSettings{
            model::InstrumentSettings::Drums{drums->decay, drums->tone}};
    if (const auto* sampled = std::get_if<SoundChoice::Sampled>(&choice.value))
        return model::InstrumentSettings{model::InstrumentSettings::Sampled{sampled->number}};
    if (const auto* synth = std::get_if<SoundChoice::Synth>(&choice.value))
        return model::InstrumentSettings{synth->settings};
    return std::nullopt;  // nothing, or a plug-in the studio adds later
}

// A level below -60 dB is raised to it; none when it is then no level a
// fader can have.
std::optional<float> fader_level(float volume) {
    // For example, -75 becomes -60, 15 gives none because it is above 12, -inf becomes -60, and
    // NaN stays NaN and is refused by isfinite.
    const float raised = volume < -60.0f ? -60.0f : volume;
    if (!std::isfinite(raised) || raised > 12.0f) return std::nullopt;
    return raised;
}

// Reuses the descriptor the reading step kept open, rewinding it to 0 because the reading moved
// its offset. Otherwise it opens the file by path, and `opened` closes it on return. Any failure
// to seek, open or write gives none.
std::optional<StoredFile> store_recording(const Building& building, const FoundRecording& found) {
    // The file the reading step probed, from its start; by its path only
    // when it was not held open.
    base::UniqueFd opened;
    int fd = -1;
    if (found.file && *found.file) {
        fd = found.file->get();
        if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
    } else {
        opened = base::UniqueFd(::open(found.path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!opened) return std::nullopt;
        fd = opened.get();
    }
    store::FileDescriptorSource source(fd);
    auto hash = building.store.write_file(source);
    if (!hash) return std::nullopt;
    return StoredFile{*hash, static_cast<double>(found.sample_rate)};
}

// The stored file of the recording, storing it when first met; none when
// it was not found or could not be stored (the latter is remarked once).
const std::optional<StoredFile>* stored_recording(Building& building, std::size_t index) {
    // std::map keeps its nodes in place when other entries are added, so pointers handed out
    // earlier stay valid.
    if (const auto known = building.stored.find(index); known != building.stored.end())
        return &known->second;
    const auto& found = building.file.found;
    // A recording that was not found, or is out of range, is neither cached nor remarked; its clip
    // is then dropped silently.
    if (index >= found.size() || !found[index].found) return nullptr;
    auto stored = store_recording(building, found[index]);
    if (!stored) {
        const auto& recordings = building.file.song.recordings;
        // The remark's name is empty when the index has no entry among the song's recordings.
        building.remarks.push_back(
            {.kind = ImportRemarkKind::recording_not_stored,
             .name = index < recordings.size() ? recordings[index].name : std::string()});
    }
    return &(building.stored[index] = std::move(stored));
}

void make_notes_clip(Building& building, const ImportedTrack& part, const SoundChoice& choice,
                     model::ObjectId track, const ImportedClip& clip, const ImportedNotes& notes,
                     const std::string& name) {
    // Only a drum kit on a part with a fixed key moves every note onto that key, times 100: key 38
    // gives pitch 3800.
    const bool on_fixed_key =
        std::holds_alternative<SoundChoice::DrumKit>(choice.value) && part.fixed_key;
    std::vector<edit::NewNote> made;
    bool usable = true;
    for (const ImportedNote& note : notes) {
        const std::int32_t pitch = on_fixed_key ? std::int32_t{*part.fixed_key} * 100 : note.pitch;
        // One unusable note, meaning velocity 0, velocity above 127 or a negative pitch, drops the
        // whole clip. An empty notes clip is still made.
        if (note.velocity == 0 || note.velocity > 127 || pitch < 0) {
            usable = false;
            break;
        }
        made.push_back({note.start, note.length, static_cast<std::uint32_t>(pitch), note.velocity});
    }
    // A clip with a bad note and a clip whose edit is refused both end in the same clip_left_out
    // remark.
    if (usable && perform_import_edit(
                      building.history,
                      edit::CreateNotesClip{track, clip.start, clip.length, name, std::move(made)}))
        return;
    building.remarks.push_back(
        {.kind = ImportRemarkKind::clip_left_out, .track = part.name, .clip = clip.name});
}

void make_audio_clip(Building& building, const ImportedTrack& part, model::ObjectId track,
                     const ImportedClip& clip, const ImportedAudio& audio,
                     const std::string& name) {
    const std::optional<StoredFile>* stored = stored_recording(building, audio.recording);
    // No remark here: a store failure was already remarked once, and a recording that was not
    // found gets none.
    if (!stored || !*stored) return;
    const double start_frame = std::round(audio.offset * (*stored)->sample_rate);
    // The frame limit keeps the int64 cast in range, and a NaN offset fails the first test.
    // Transposition is allowed from -24 to 24 inclusive, so 25 leaves the clip out.
    const bool usable = start_frame >= 0.0 && start_frame < 1e15 && audio.transposition >= -24 &&
                        audio.transposition <= 24 && std::isfinite(audio.gain);
    std::optional<model::ObjectId> made;
    if (usable) {
        model::AudioReferenceRecord reference;
        reference.recording = (*stored)->hash;
        reference.offset = static_cast<std::int64_t>(start_frame);
        reference.gain = audio.gain;
        switch (audio.following) {
            case ImportedAudio::Following::AsRecorded:
                reference.following = model::AudioFollowing::as_recorded;
                break;
            case ImportedAudio::Following::KeepingPitch:
                reference.following = model::AudioFollowing::keeping_pitch;
                break;
            case ImportedAudio::Following::Repitched:
                reference.following = model::AudioFollowing::repitched;
                break;
        }
        // The own tempo is only set for clips that follow the song's tempo.
        if (audio.following != ImportedAudio::Following::AsRecorded)
            reference.tempo = audio.own_tempo;
        reference.transposition = audio.transposition;
        made = perform_create_clip(
            building.history,
            edit::CreateAudioClip{track, clip.start, clip.length, name, reference});
    }
    if (!made) {
        building.remarks.push_back(
            {.kind = ImportRemarkKind::clip_left_out, .track = part.name, .clip = clip.name});
        return;
    }
    // The fade is only edited when either of its lengths is nonzero.
    if (audio.fade_in != Rational() || audio.fade_out != Rational())
        perform_import_edit(building.history, edit::FadeClip{*made, audio.fade_in, audio.fade_out});
}

void make_part(Building& building, std::size_t index, const ImportedTrack& part,
               const SoundChoice& choice) {
    // The part's trimmed name, or "Track" when it is blank.
    const std::string track_name = model::trim_name(part.name).value_or("Track");
    std::optional<model::ObjectId> parent;
    // The parent must be a part made earlier. A group pointing at a later part, or at a left-out
    // one, puts the track at the top level.
    if (part.group && *part.group < building.track_ids.size())
        parent = building.track_ids[*part.group];

    // The new track's id is found as the one id missing from the set taken before AddTrack.
    const auto before = track_ids(building.history.history);
    std::optional<model::ObjectId> track;
    if (perform_import_edit(building.history, edit::AddTrack{parent, command::Placement::last(),
                                                             track_name, instrument_of(choice)}))
        for (const model::ObjectId id : track_ids(building.history.history))
            if (!before.contains(id)) {
                track = id;
                break;
            }
    // Pushed even when the track is none, so indices stay aligned with the parts.
    building.track_ids.push_back(track);
    if (!track) {
        building.remarks.push_back({.kind = ImportRemarkKind::track_left_out, .track = part.name});
        return;
    }
    auto& history = building.history;
    perform_import_edit(
        history,
        edit::SetTrackColor{*track, static_cast<std::uint8_t>((index + 1) % track_colour_count)});
    // A level that cannot be kept is remarked for this track. The main level is instead dropped
    // without a remark.
    if (part.volume) {
        if (const auto level = fader_level(*part.volume))
            perform_import_edit(history, edit::SetVolume{*track, *level});
        else
            building.remarks.push_back(
                {.kind = ImportRemarkKind::fader_not_kept, .track = part.name});
    }
    if (part.pan) perform_import_edit(history, edit::SetPan{*track, *part.pan});
    if (part.muted) perform_import_edit(history, edit::Mute{*track, true});
    if (part.soloed) perform_import_edit(history, edit::Solo{*track, true});

    // A clip's name is its trimmed name, else the part's trimmed name; with neither, the clip is
    // skipped without a remark.
    for (const ImportedClip& clip : part.clips) {
        auto name = model::trim_name(clip.name);
        if (!name) name = model::trim_name(part.name);
        if (!name) continue;
        if (const auto* notes = std::get_if<ImportedNotes>(&clip.content))
            make_notes_clip(building, part, choice, *track, clip, *notes, *name);
        else
            make_audio_clip(building, part, *track, clip, std::get<ImportedAudio>(clip.content),
                            *name);
    }
    for (const ImportedCurve& curve : part.curves) {
        // Any target other than Volume writes to pan.
        const auto parameter = curve.target == ImportedCurve::Target::Volume
                                   ? model::ParameterName::builtin("volume")
                                   : model::ParameterName::builtin("pan");
        std::vector<edit::AutomationPoint> points;
        for (const ImportedPoint& point : curve.points)
            points.push_back({point.position, point.value});
        if (!perform_import_edit(history,
                                 edit::WriteAutomation{{*track, parameter}, std::move(points)}))
            building.remarks.push_back(
                {.kind = ImportRemarkKind::curve_left_out, .track = part.name});
    }
}

// A loop given by the file is set with its own on/off state. Otherwise the loop runs from 0 to the
// latest clip end over every part, including clips that were left out, and is switched off. For
// example, a clip at 28 lasting 4 gives 0 to 32. Clip ends that overflow are ignored. When no clip
// ends after 0, no range is set, but the loop is still switched off.
void set_loop(Building& building) {
    const ImportedSong& song = building.file.song;
    auto& history = building.history;
    if (song.loop_range) {
        perform_import_edit(history, edit::SetLoop{{song.loop_range->start, song.loop_range->end}});
        perform_import_edit(history, edit::ToggleLoop{song.loop_range->enabled});
        return;
    }
    Rational end;
    for (const ImportedTrack& part : song.tracks)
        for (const ImportedClip& clip : part.clips)
            if (const auto clip_end = rational::checked_add(clip.start, clip.length);
                clip_end && *clip_end > end)
                end = *clip_end;
    if (end > Rational()) perform_import_edit(history, edit::SetLoop{{Rational(), end}});
    perform_import_edit(history, edit::ToggleLoop{false});
}

// Ids are allocated from the replica, starting at 1. Both failures give the same text.
base::Result<versioning::History, std::string> new_history(std::uint64_t replica) {
    model::IdAllocator ids{replica, 1};
    auto song = model::new_project(ids);
    if (!song) return base::fail(std::string("no project could be made"));
    auto assembled = versioning::assemble_history(
        versioning::StoredPart{*song, replica, std::nullopt, {}}, replica, {}, {}, {}, {});
    if (!assembled) return base::fail(std::string("no project could be made"));
    return std::move(*assembled);
}

}  // namespace

std::optional<std::string> imported_project_name(const std::filesystem::path& path) {
    // "/a/" has no file name, so the result is "Imported song". A leading dot is part of the stem,
    // so "/a/.mid" keeps ".mid". A stem of blanks trims to none, and the project then keeps its
    // default name.
    const std::string stem = path.filename().empty() ? std::string() : path.stem().native();
    if (stem.empty() || !base::is_valid_utf8(stem)) return std::string("Imported song");
    return model::trim_name(stem);
}

base::Result<ImportedProject, std::string> store_imported_song(
    std::string identity, ScratchProjectFolder& folder, std::uint64_t now_ms,
    const ImportedFile& file, const std::vector<SoundChoice>& choices) {
    std::error_code ec;
    std::filesystem::create_directories(folder.scratch(), ec);
    // The error reads as the path, a colon, and the system's message.
    if (ec) return base::fail(store::path_text(folder.scratch()) + ": " + ec.message());
    auto store = store::Store::open(folder.scratch() / "objects");
    if (!store) return base::fail(store::describe(store.error()));

    // The same random replica allocates the history's ids and is passed on to create_project.
    const std::uint64_t replica = new_random_id();
    Building building{{MORVALET_TRY(new_history(replica)), now_ms, {}}, *store, file, {}, {}, {}};
    auto& history = building.history;
    const ImportedSong& song = file.song;

    if (const auto name = imported_project_name(file.path))
        perform_import_edit(history, edit::RenameProject{*name});
    perform_import_edit(history, edit::SetTempo{song.tempo});
    perform_import_edit(history, edit::SetTimeSignature{song.signature});
    for (const ImportedTempoChange& change : song.tempo_changes)
        perform_import_edit(history, edit::AddTempoChange{change.position, change.bpm});
    for (const ImportedMarker& marker : song.markers)
        if (const auto name = model::trim_name(marker.name))
            perform_import_edit(history, edit::AddMarker{marker.position, *name});
    // Example: -75 is raised to -60. A level that cannot be kept leaves the master as it is.
    if (song.main_volume)
        if (const auto level = fader_level(*song.main_volume))
            perform_import_edit(
                history,
                edit::SetVolume{versioning::current_project(history.history).master, *level});
    // Parts are made in order, because make_part reads the ids of earlier parts. A part without a
    // choice gets Nothing.
    for (std::size_t i = 0; i < song.tracks.size(); ++i)
        make_part(building, i, song.tracks[i],
                  i < choices.size() ? choices[i] : SoundChoice{SoundChoice::Nothing{}});
    set_loop(building);
    // An edit the song's rules refused left out only itself: say which.
    building.remarks.insert(building.remarks.end(), std::make_move_iterator(history.remarks.begin()),
                            std::make_move_iterator(history.remarks.end()));

    // create_project takes ownership of the history. Its failure is turned into one line of text.
    auto opened = create_project(std::make_unique<VersionedHistory>(std::move(history.history)),
                                 std::move(identity), replica, folder.scratch());
    if (!opened) return base::fail(describe(opened.error()));
    MORVALET_CHECK(folder.move_into_place(*opened));
    return ImportedProject{std::move(*opened), folder.place(), std::move(building.remarks),
                           std::move(building.track_ids)};
}

base::Result<ImportedProject, std::string> import_into_new_project(
    const ImportedFile& file, const std::vector<SoundChoice>& choices,
    const std::filesystem::path& projects, std::uint64_t now_ms) {
    std::string identity = new_identity_text();
    ScratchProjectFolder folder(projects / identity);
    auto made = store_imported_song(std::move(identity), folder, now_ms, file, choices);
    // keep() is called only on success, so after a failure the scratch folder is left to discard
    // what was made.
    if (made) folder.keep();
    return made;
}

}  // namespace morvalet::document
