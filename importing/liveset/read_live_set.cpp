/*
 * Reads a Live Set's bytes into an imported song. open_live_set inflates and parses the text, and
 * find_frame locates the set, its main track, chain and mixer, and its track list, falling back to
 * the older MasterTrack and MasterChain tags. read_live_set then takes tempo, signature and main
 * volume from the main mixer. It walks the track list in order, building one imported track per
 * MIDI, audio or group track and noting return tracks by name. Session clips are laid out by scene
 * only when no track has arrangement clips. A LiveSetTally gathers names and counts along the way,
 * which become remarks at the end in a fixed order.
 */
#include "importing/liveset/read_live_set.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include <pugixml.hpp>

#include "importing/liveset/clip_reader.hpp"
#include "importing/liveset/devices.hpp"
#include "importing/liveset/live_set_text.hpp"
#include "importing/liveset/track_mixer.hpp"

namespace morvalet::live_set {

namespace {

using document::ImportError;
using document::ImportRemarkKind;

// Wraps a reason in the Damaged error; the tests show it described as "the file is damaged: "
// followed by the reason.
ImportError set_damaged(std::string reason) { return {ImportError::Damaged{std::move(reason)}}; }

// The elements the rest of the reading hangs from, all found by find_frame before any track is
// read.
struct SetFrame {
    Element set;
    Element main_track;
    Element main_chain;
    Element main_mixer;
    Element tracks;
};

// The root must be named "Ableton", or the format is unknown. Each older tag is tried only when
// the newer one is absent.
std::expected<SetFrame, ImportError> find_frame(const pugi::xml_document& tree) {
    Element root = tree.document_element();
    if (!root || std::string_view(root.name()) != "Ableton") return std::unexpected(ImportError{ImportError::UnknownFormat{}});
    SetFrame frame;
    frame.set = child_named(root, "LiveSet");
    if (!frame.set) return std::unexpected(set_damaged("it holds no Live Set"));
    frame.main_track = child_named(frame.set, "MainTrack");
    if (!frame.main_track) frame.main_track = child_named(frame.set, "MasterTrack");
    frame.main_chain = child_named(frame.main_track, "DeviceChain");
    if (!frame.main_chain) frame.main_chain = child_named(frame.main_track, "MasterChain");
    frame.main_mixer = child_named(frame.main_chain, "Mixer");
    // The three are checked together after all the lookups, so a missing track, a chain without a
    // Mixer or no chain at all all give the same "no main track" error.
    if (!frame.main_track || !frame.main_chain || !frame.main_mixer) return std::unexpected(set_damaged("it has no main track"));
    frame.tracks = child_named(frame.set, "Tracks");
    if (!frame.tracks) return std::unexpected(set_damaged("it lists no tracks"));
    return frame;
}

// Adds a remark only when there are names, and moves the list out of the tally, so it is called
// once per list.
void add_names_remark(LiveSetTally& tally, ImportRemarkKind kind, std::vector<std::string>& names) {
    if (!names.empty()) tally.remarks.push_back({.kind = kind, .names = std::move(names)});
}

// A count of zero adds no remark.
void add_count_remark(LiveSetTally& tally, ImportRemarkKind kind, std::uint64_t count) {
    if (count != 0) tally.remarks.push_back({.kind = kind, .count = count});
}

}  // namespace

// The user's name wins, then the effective name, each only when non-empty; otherwise a word for
// the tag. For example, an unnamed AudioTrack becomes "Audio", and any other tag is returned as it
// stands.
std::string track_name(Element track) {
    if (const auto user = value_at(track, {"Name", "UserName"}); user && !user->empty()) return std::string(*user);
    if (const auto effective = value_at(track, {"Name", "EffectiveName"}); effective && !effective->empty())
        return std::string(*effective);
    const std::string_view tag = track.name();
    if (tag == "MidiTrack") return "MIDI";
    if (tag == "AudioTrack") return "Audio";
    if (tag == "GroupTrack") return "Group";
    return std::string(tag);
}

// Each child of a track's ClipSlotList is one scene, numbered by its position, so empty slots
// still use up a number. The first MidiClip or AudioClip anywhere below a slot is taken, even
// inside nested elements. t indexes the kept elements, which read_live_set keeps in step with
// song.tracks.
std::vector<SessionClipSlot> gather_session_clips(const std::vector<Element>& tracks) {
    std::vector<SessionClipSlot> slots;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const std::vector<Element> list = element_children(element_at(tracks[t], {"DeviceChain", "MainSequencer", "ClipSlotList"}));
        for (std::size_t scene = 0; scene < list.size(); ++scene) {
            const Element clip = first_in_subtree(list[scene], [](Element e) {
                const std::string_view tag = e.name();
                return tag == "MidiClip" || tag == "AudioClip";
            });
            if (clip) slots.push_back({t, scene, clip});
        }
    }
    return slots;
}

// A scene's length is that of its longest clip, and scenes are placed end to end in ascending
// number. In the tests, track A has a 4-beat clip in scene 0 and a 2-beat clip in scene 2, and B
// has an 8-beat clip in scene 0. Scene 0 is therefore 8 long and starts at 0, and scene 2 starts
// at 8.
std::expected<void, ImportError> lay_out_session(const std::vector<SessionClipSlot>& slots,
                                                 std::vector<document::ImportedTrack>& tracks, double tempo,
                                                 LiveSetTally& tally) {
    std::map<std::size_t, double> scene_lengths;
    for (const SessionClipSlot& slot : slots) {
        const double start = number_at(slot.clip, {"CurrentStart"}).value_or(0.0);
        // A missing start counts as 0 and a missing end as the start, giving length 0. The clamp
        // turns a negative length into 0 and caps it at furthest_time.
        const double end = number_at(slot.clip, {"CurrentEnd"}).value_or(start);
        const double length = std::clamp(end - start, 0.0, furthest_time);
        // operator[] creates the entry at 0.0, so the first clip of a scene sets its length
        // through max.
        double& scene = scene_lengths[slot.scene];
        scene = std::max(scene, length);
    }
    std::map<std::size_t, double> scene_starts;
    double next = 0.0;
    // std::map visits scenes in ascending order, and only scenes that hold a clip are present, so
    // empty scenes take no time.
    for (const auto& [scene, length] : scene_lengths) {
        scene_starts[scene] = next;
        next += length;
    }
    for (const SessionClipSlot& slot : slots) {
        document::ImportedTrack& part = tracks[slot.track];
        std::vector<document::ImportedClip> made;
        // Clips are read into a local vector at their scene's start and then appended. The first
        // failed read returns its error, and the whole import stops.
        if (auto read = read_clip(tally, slot.clip, true, part.name, scene_starts[slot.scene], tempo, true, made); !read)
            return read;
        std::move(made.begin(), made.end(), std::back_inserter(part.clips));
    }
    return {};
}

std::expected<document::ImportedSong, ImportError> read_live_set(std::string_view bytes) {
    // The tree points into text, so both are kept as locals for the whole call.
    std::string text;
    pugi::xml_document tree;
    if (auto opened = open_live_set(bytes, text, tree); !opened) return std::unexpected(opened.error());
    auto found = find_frame(tree);
    if (!found) return std::unexpected(found.error());
    const SetFrame& frame = *found;

    document::ImportedSong song;
    const auto creator = attribute(tree.document_element(), "Creator");
    // Only an absent Creator falls back to "Ableton Live"; an empty attribute stays empty.
    song.source = {document::ImportSource::Program::LiveSet, std::string(creator.value_or("Ableton Live"))};

    LiveSetTally tally;
    // The main track's envelopes are read once and shared by tempo, signature, volume and
    // read_main_track.
    const EnvelopeMap main_envelopes = read_envelopes(frame.main_track);
    TempoReading tempo = read_tempo(frame.main_mixer, main_envelopes, tally.remarks);
    song.tempo = tempo.tempo;
    song.tempo_changes = std::move(tempo.changes);
    song.signature = read_time_signature(frame.main_mixer, main_envelopes, tally.remarks);
    if (const Element volume = child_named(frame.main_mixer, "Volume")) {
        if (const auto value = read_parameter(volume, main_envelopes).value) song.main_volume = fader_decibels(*value);
    }
    // Passed to read_clip for arrangement clips, while lay_out_session always passes true in that
    // place.
    const bool tempo_is_constant = song.tempo_changes.empty();

    std::vector<Element> kept;
    std::vector<std::string> returns;
    // Maps a group track's Id to its index in song.tracks, and std::less<> lets find take a
    // string_view. Only groups seen earlier are found. A track whose group comes later gets none,
    // and a group naming its own Id finds nothing because it is inserted after the lookup.
    std::map<std::string, std::size_t, std::less<>> groups;
    for (const Element element : element_children(frame.tracks)) {
        const std::string_view tag = element.name();
        std::string name = track_name(element);
        // Return tracks are only named in a remark. Any tag besides the three kept kinds, such as
        // PreHearTrack, is skipped silently.
        if (tag == "ReturnTrack") {
            returns.push_back(std::move(name));
            continue;
        }
        if (tag != "MidiTrack" && tag != "AudioTrack" && tag != "GroupTrack") continue;
        // Checked before adding, so 2000 tracks are kept and a 2001st fails the whole read.
        if (song.tracks.size() >= max_tracks) return std::unexpected(ImportError{ImportError::TooMuch{}});

        document::ImportedTrack part;
        part.name = name;
        const EnvelopeMap envelopes = read_envelopes(element);
        read_track_mixer(element, part.name, envelopes, part, tally);
        TrackDevices chain = read_devices(element, tag == "MidiTrack");
        part.sound = std::move(chain.sound);
        part.devices = std::move(chain.devices);

        // Arrangement clips come from the MIDI timeline and then the sample timeline, both
        // appended to part.clips in that order.
        for (const Element container :
             {element_at(element, {"DeviceChain", "MainSequencer", "ClipTimeable", "ArrangerAutomation", "Events"}),
              element_at(element, {"DeviceChain", "MainSequencer", "Sample", "ArrangerAutomation", "Events"})}) {
            for (const Element clip : element_children(container)) {
                // Arrangement clips keep their own times, so the offset is 0.0, and the first
                // failing clip ends the import.
                if (auto read = read_clip(tally, clip, false, part.name, 0.0, song.tempo, tempo_is_constant, part.clips); !read)
                    return std::unexpected(read.error());
            }
        }

        if (const auto group_id = value_at(element, {"TrackGroupId"})) {
            if (const auto group = groups.find(*group_id); group != groups.end()) part.group = group->second;
        }
        part.is_group = tag == "GroupTrack";
        if (part.is_group) {
            if (const auto id = attribute(element, "Id")) groups.insert_or_assign(std::string(*id), song.tracks.size());
        }
        // Muted only when the Speaker switch reads off, so a track without that switch plays.
        // Soloed only when SoloSink reads on.
        part.muted = read_switch(element, {"DeviceChain", "Mixer", "Speaker", "Manual"}) == Switch::off;
        part.soloed = read_switch(element, {"DeviceChain", "Mixer", "SoloSink"}) == Switch::on;
        song.tracks.push_back(std::move(part));
        // kept grows with song.tracks, so indices into it are indices into the song's tracks.
        kept.push_back(element);
    }
    // A set holding only return tracks or other skipped tags has nothing to import.
    if (song.tracks.empty()) return std::unexpected(ImportError{ImportError::Nothing{}});

    const std::vector<SessionClipSlot> slots = gather_session_clips(kept);
    if (!slots.empty()) {
        // One arrangement clip on any track leaves every session clip out, and they are only
        // counted. In the tests, two tracks with 3 and 2 filled slots give a count of 5.
        const bool arranged = std::any_of(song.tracks.begin(), song.tracks.end(), [](const auto& t) { return !t.clips.empty(); });
        if (arranged) {
            tally.remarks.push_back({.kind = ImportRemarkKind::session_left_out, .count = slots.size()});
        } else {
            if (auto laid = lay_out_session(slots, song.tracks, song.tempo, tally); !laid) return std::unexpected(laid.error());
            tally.remarks.push_back({.kind = ImportRemarkKind::session_laid_out, .count = slots.size()});
            add_count_remark(tally, ImportRemarkKind::scene_tempos, count_scene_tempos(frame.set));
        }
    }

    add_names_remark(tally, ImportRemarkKind::returns, returns);
    // The main track's remarks are added before the tally's per-track lists, which fixes their
    // place in the order.
    read_main_track(frame.main_track, frame.main_chain, frame.main_mixer, main_envelopes, tally);

    add_names_remark(tally, ImportRemarkKind::device_curves, tally.device_curves);
    add_names_remark(tally, ImportRemarkKind::clip_curves, tally.clip_curves);
    add_names_remark(tally, ImportRemarkKind::expression, tally.expression);
    add_names_remark(tally, ImportRemarkKind::timing_offset, tally.timing_offset);
    add_names_remark(tally, ImportRemarkKind::split_pan, tally.split_pan);
    add_names_remark(tally, ImportRemarkKind::routing, tally.routing);
    add_names_remark(tally, ImportRemarkKind::takes, tally.takes);
    add_names_remark(tally, ImportRemarkKind::curves_straightened, tally.straightened);
    // Groove uses are remarked only when grooves_in_use also holds for the set and main mixer.
    if (tally.grooves != 0 && grooves_in_use(frame.set, frame.main_mixer))
        tally.remarks.push_back({.kind = ImportRemarkKind::grooves, .count = tally.grooves});
    add_count_remark(tally, ImportRemarkKind::chance, tally.chance);
    add_count_remark(tally, ImportRemarkKind::muted_clips, tally.muted_clips);
    add_count_remark(tally, ImportRemarkKind::warping, tally.warping);
    add_count_remark(tally, ImportRemarkKind::pitch, tally.pitch);
    // Major version 13 or above adds a "newer" remark carrying the whole creator text; "Ableton
    // Live 12.1.5" adds none.
    if (const auto major = creator_major_version(song.source.text); major && *major >= 13)
        tally.remarks.push_back({.kind = ImportRemarkKind::newer, .version = song.source.text});

    song.markers = read_locators(frame.set);
    song.loop_range = read_transport_loop(frame.set);
    // Recordings and remarks are moved out of the tally last, after every remark above has been
    // pushed.
    song.recordings = std::move(tally.recordings);
    song.remarks = std::move(tally.remarks);
    return song;
}

}  // namespace morvalet::live_set
