/*
 * Turns a ProjectRecord into its stored, list-based form and back, checking each song rule on the
 * way in. project_in_stored_order moves every map into a vector in key order. check_project
 * rebuilds the record field by field: first the header and the single master, then markers, tracks
 * and contents, and last clips, sends, devices and automation through the checked inserts, which
 * look up what earlier steps put in. The order matters, since a clip needs its track and content,
 * a send needs both its tracks, and a point needs its device.
 */
#include "model/song_rules.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "model/checked_inserts.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::model {
namespace {

// Wraps a rule text as a failed status for the helpers that return no value.
base::Status<RuleError> broken(std::string_view text) { return base::fail(RuleError{text}); }

// Inserts the tracks other than the master. A track goes in once its parent
// is in; this gives the same outcome as inserting in passes until a pass
// inserts nothing, without a pass per level of nesting: an id whose parent
// chain reaches the master twice is a repeated track, and any track whose
// chain never reaches it waits for ever.
base::Status<RuleError> insert_tracks(ProjectRecord& project, std::vector<TrackRecord> tracks) {
    // Children are indexed by parent id, so each popped parent finds its children in one lookup; a
    // track with no parent never enters this map and so stays uninsertable.
    std::multimap<ObjectId, std::size_t> by_parent;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].parent) by_parent.emplace(*tracks[i].parent, i);

    // reached makes each id's subtree be walked once; a repeated track id is pushed once, but
    // every entry with that id is still marked insertable.
    std::set<ObjectId> reached{project.master};
    std::vector<ObjectId> waiting{project.master};
    std::vector<bool> insertable(tracks.size(), false);
    while (!waiting.empty()) {
        const ObjectId parent = waiting.back();
        waiting.pop_back();
        const auto [first, last] = by_parent.equal_range(parent);
        for (auto entry = first; entry != last; ++entry) {
            // Example: with master M, group G under M and child C under G, popping M marks G and
            // popping G marks C; a track whose parent is itself is never under a reached parent
            // and stays false.
            insertable[entry->second] = true;
            if (reached.insert(tracks[entry->second].id).second) waiting.push_back(tracks[entry->second].id);
        }
    }
    // Duplicates are judged only among insertable tracks, so a repeated track under a missing
    // group is reported as tracks_in_groups, not tracks_once.
    std::set<ObjectId> seen;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (insertable[i] && !seen.insert(tracks[i].id).second) return broken(rule_text::tracks_once);
    if (std::find(insertable.begin(), insertable.end(), false) != insertable.end())
        return broken(rule_text::tracks_in_groups);
    // Reached only when every track is insertable and unique; the id is copied before the record
    // is moved into the map.
    for (TrackRecord& track : tracks) {
        const ObjectId id = track.id;
        project.tracks.emplace(id, std::move(track));
    }
    return {};
}

// Copies a stored device's settings onto the record rebuilt from the catalogue or plug-in
// identity. Each stored parameter must fit the fresh device and then overwrites its default, while
// parameters the store leaves out keep the fresh defaults.
base::Status<RuleError> check_common_steps(const DeviceRecord& stored, DeviceRecord& fresh) {
    for (const auto& [name, value] : stored.parameters) {
        if (!device::parameter_value_fits(fresh, name, value)) return broken(rule_text::device_parameters);
        fresh.parameters.insert_or_assign(name, value);
    }
    // Only revision 1 is accepted; any other stored revision refuses the device.
    if (stored.revision != 1) return broken(rule_text::device_revision);
    fresh.enabled = stored.enabled;
    fresh.state = stored.state;
    // An empty stored face skips the check; a non-empty one must pass checked_face_knobs on the
    // fresh device, which the tests show refusing any face on a built-in synth.
    if (!stored.face.empty() && !device::checked_face_knobs(fresh, stored.face)) return broken(rule_text::device_face);
    fresh.revision = stored.revision;
    return {};
}

}  // namespace

// Accepts only what content_hash_from_hex parses; the tests show 64 lowercase f digits accepted
// and 64 uppercase F refused.
base::Result<ContentHash, RuleError> read_content_hash(std::string_view text) {
    const auto hash = content_hash_from_hex(text);
    if (!hash) return base::fail(RuleError{rule_text::content_hash});
    return *hash;
}

base::Result<ClipRecord, RuleError> check_clip_record(ClipRecord clip) {
    // Checked addition lets a start near the integer limit fail rather than wrap; for example,
    // start 3/2 and length 1 give end 5/2.
    const auto end = rational::checked_add(clip.start, clip.length);
    // The extent is tested before the offset and the fades, so a clip broken in several ways
    // reports its extent.
    if (clip.start < Rational() || clip.length <= Rational() || !end)
        return base::fail(RuleError{rule_text::clip_extent});
    if (clip.content_offset < Rational()) return base::fail(RuleError{rule_text::clip_offset});
    if (clip.fade_in < Rational() || clip.fade_out < Rational()) return base::fail(RuleError{rule_text::clip_fades});
    clip.end = *end;
    return clip;
}

// The returned record is always the freshly built one, so fields the rebuild fills from the
// catalogue or identity are not taken from the stored device.
base::Result<DeviceRecord, RuleError> check_device_record(DeviceRecord device) {
    DeviceRecord fresh;
    if (device.kind == DeviceKind::plugin) {
        if (!device.plugin) return base::fail(RuleError{rule_text::plugin_named});
        auto made = device::new_plugin(device.id, device.track, device.order, *device.plugin);
        if (!made) return base::fail(RuleError{rule_text::plugin_identity});
        fresh = std::move(*made);
    } else {
        // A kind number past the catalogue has no parameters of its own to
        // hold; it is refused rather than looked up.
        if (!device::kind_record(device.kind)) return base::fail(RuleError{rule_text::device_parameters});
        if (device.plugin) return base::fail(RuleError{rule_text::builtin_names_plugin});
        if (device.state) return base::fail(RuleError{rule_text::builtin_keeps_state});
        fresh = device::new_builtin(device.id, device.track, device.order, device.kind);
    }
    MORVALET_CHECK(check_common_steps(device, fresh));
    return fresh;
}

base::Result<NoteMap, RuleError> notes_from_record(std::vector<NoteRecord> notes) {
    // The stable sort keeps equal ids in input order; emplace then keeps the first of each id and
    // drops the rest.
    std::stable_sort(notes.begin(), notes.end(), [](const NoteRecord& a, const NoteRecord& b) { return a.id < b.id; });
    NoteMap map;
    for (NoteRecord& note : notes) {
        const ObjectId id = note.id;
        map.emplace(id, std::move(note));
    }
    // The moved-from notes keep the vector's size, so this still counts the input; for example,
    // {a, b, a} gives a map of 2 against 3 notes.
    if (map.size() < notes.size()) return base::fail(RuleError{rule_text::notes_once});
    return map;
}

WritableContent content_to_record(const ContentRecord& content) {
    if (const NoteMap* notes = content.notes()) {
        std::vector<NoteRecord> list;
        list.reserve(notes->size());
        for (const auto& [id, note] : *notes) list.push_back(note);
        return {std::move(list)};
    }
    // A content holds either notes or a recording, so when it has no notes the recording is there.
    return {*content.audio()};
}

StoredProject project_in_stored_order(ProjectRecord project) {
    StoredProject stored;
    stored.schema_version = project.schema_version;
    stored.name = std::move(project.name);
    // The own tempo is always written as a single pair at beat 0, which is exactly what
    // check_project demands.
    stored.tempo = {StoredTempo{Rational(), project.tempo_map.tempo}};
    stored.tempo_changes = tempo_map::changes_in_order(project.tempo_map);
    stored.time_signature = project.time_signature;
    stored.loop_range = project.loop_range;
    stored.loop_enabled = project.loop_enabled;
    stored.metronome = project.metronome;
    stored.master = project.master;
    for (auto& [id, track] : project.tracks) stored.tracks.push_back(std::move(track));
    for (auto& [id, content] : project.contents) stored.contents.emplace_back(id, std::move(content));
    for (auto& [id, clip] : project.clips) stored.clips.push_back(std::move(clip));
    for (auto& [id, send] : project.sends) stored.sends.push_back(send);
    // A device's parameter map is already in name order.
    for (auto& [id, device] : project.devices) stored.devices.push_back(std::move(device));
    for (const auto& [target, curve] : project.automation)
        stored.automation.emplace_back(target, curve_points(project, target));
    // The tests show Intro at beat 0 written before Chorus at beat 16, though Chorus has the lower
    // id.
    for (const Marker* marker : markers_in_order(project)) stored.markers.push_back(*marker);
    stored.note = std::move(project.note);
    stored.swing = project.swing;
    stored.key = project.key;
    return stored;
}

base::Result<ProjectRecord, RuleError> check_project(StoredProject stored) {
    // 1 and 2: the shape, and the song's own tempo.
    if (stored.schema_version != schema_version) return base::fail(RuleError{rule_text::schema});
    // None, two entries, or one entry at 1/2 are each refused with own_tempo.
    if (stored.tempo.size() != 1 || stored.tempo.front().at != Rational())
        return base::fail(RuleError{rule_text::own_tempo});

    // 3: tempo changes after the start, each once.
    TempoMap tempo = tempo_map::from_tempo(stored.tempo.front().tempo);
    for (TempoChange& change : stored.tempo_changes) {
        // A numerator of at least 1 refuses positions at or before 0 while accepting 1/4;
        // add_change refuses a repeated change.
        if (change.at.numerator() < 1 || !tempo_map::add_change(tempo, std::move(change)))
            return base::fail(RuleError{rule_text::tempo_changes});
    }

    // 4 and 5: one master, at the root.
    std::optional<TrackRecord> master;
    std::vector<TrackRecord> others;
    bool second_master = false;
    // The first track with the master id becomes the master, any further one sets second_master,
    // and every other track waits for insert_tracks.
    for (TrackRecord& track : stored.tracks) {
        if (track.id != stored.master) {
            others.push_back(std::move(track));
        } else if (master) {
            second_master = true;
        } else {
            master = std::move(track);
        }
    }
    // A master id that names no stored track is also refused as one_master.
    if (!master || second_master) return base::fail(RuleError{rule_text::one_master});
    if (master->parent) return base::fail(RuleError{rule_text::master_root});

    // 6: the record with only its master.
    ProjectRecord project;
    project.schema_version = schema_version;
    project.name = std::move(stored.name);
    project.tempo_map = std::move(tempo);
    project.time_signature = stored.time_signature;
    project.loop_range = stored.loop_range;
    project.loop_enabled = stored.loop_enabled;
    project.metronome = stored.metronome;
    project.master = stored.master;
    project.note = std::move(stored.note);
    project.swing = stored.swing;
    project.key = stored.key;
    // The master goes in before the others so that insert_tracks can start its walk from it.
    project.tracks.emplace(master->id, std::move(*master));

    // 7 to 9: markers, tracks, contents.
    for (Marker& marker : stored.markers) {
        const ObjectId id = marker.id;
        // A repeated marker id makes emplace fail.
        if (!project.markers.emplace(id, std::move(marker)).second)
            return base::fail(RuleError{rule_text::markers_once});
    }
    MORVALET_CHECK(insert_tracks(project, std::move(others)));
    for (auto& [id, content] : stored.contents) {
        if (!project.contents.emplace(id, std::move(content)).second)
            return base::fail(RuleError{rule_text::contents_once});
    }

    // 10 to 13: clips, sends, devices, automation through the checked
    // inserts. Clips and devices pass their record checks again here, so a
    // stored form that did not come through the record readers cannot bring
    // in a clip whose end is wrong or a device the catalogue does not know.
    for (ClipRecord& clip : stored.clips) {
        // Each clip is checked before insert_clip looks for its track and content. Every insert
        // refusal, a repeated clip id included, is reported as clip_placed.
        auto checked = MORVALET_TRY(check_clip_record(std::move(clip)));
        if (!insert_clip(project, std::move(checked))) return base::fail(RuleError{rule_text::clip_placed});
    }
    // Sends need every track in place; a repeated send, a missing track and a loop all become
    // send_joins.
    for (const SendRecord& send : stored.sends)
        if (!insert_send(project, send)) return base::fail(RuleError{rule_text::send_joins});
    for (DeviceRecord& device : stored.devices) {
        // A second instrument, a missing track and a repeated device id all become device_placed.
        auto checked = MORVALET_TRY(check_device_record(std::move(device)));
        if (!insert_device(project, std::move(checked))) return base::fail(RuleError{rule_text::device_placed});
    }
    // Points go in after devices so each curve can be checked against its device; the tests accept
    // the same point id in two different curves.
    for (auto& [target, points] : stored.automation)
        for (PointRecord& point : points)
            if (!insert_point(project, target, point)) return base::fail(RuleError{rule_text::curve_moves});

    return project;
}

}  // namespace morvalet::model
