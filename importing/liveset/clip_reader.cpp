/*
 * Reads one Live Set clip element into imported clips while adding counts and remarks to a shared
 * LiveSetTally. read_clip checks the clip's switch, timing and loop fields and notes curves,
 * per-note expression and grooves. It then dispatches by element name to read_notes_clip or
 * read_audio_clip. Both unroll the loop into pieces, and fall back to one unlooped piece with a
 * "repeats" remark when unrolling fails. A notes clip becomes one clip whose notes are copied into
 * every piece. An audio clip registers its recording once in the tally, keyed by its first
 * candidate path, and becomes one clip per non-empty piece. Only the tally's global limits return
 * TooMuch.
 */
#include "importing/liveset/clip_reader.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "importing/liveset/readings.hpp"

namespace morvalet::live_set {

namespace {

using document::ImportRemark;
using document::ImportRemarkKind;

document::ImportError too_much() { return {document::ImportError::TooMuch{}}; }

// Records a clip_left_out remark naming the track and the clip; the import goes on.
void leave_out(LiveSetTally& tally, std::string_view track, std::string_view clip) {
    tally.remarks.push_back({.kind = ImportRemarkKind::clip_left_out, .track = std::string(track), .clip = std::string(clip)});
}

// True when any PerNoteEvent under Notes/PerNoteEventStore/EventLists has a finite Value whose
// magnitude exceeds negligible. Events with zero or unreadable values don't count, and the lists
// element itself is excluded from the search.
bool has_expression(Element clip) {
    const Element lists = element_at(clip, {"Notes", "PerNoteEventStore", "EventLists"});
    if (!lists) return false;
    return static_cast<bool>(first_in_subtree(lists, [&](Element e) {
        if (e == lists || std::string_view(e.name()) != "PerNoteEvent") return false;
        const auto value = read_finite(attribute(e, "Value"));
        return value && std::fabs(*value) > negligible;
    }));
}

// When unroll_clip_loop fails, the clip keeps a single piece that plays content_start to
// content_start + length once, and a repeats remark records that the repeats were dropped.
std::vector<ClipSegment> pieces_of(LiveSetTally& tally, const ClipLoopTiming& timing, std::string_view track,
                                   std::string_view name) {
    if (auto pieces = unroll_clip_loop(timing)) return std::move(*pieces);
    tally.remarks.push_back({.kind = ImportRemarkKind::repeats, .track = std::string(track), .clip = std::string(name)});
    return {{0.0, timing.content_start, timing.content_start + timing.length}};
}

// time and duration are beats within the clip's content. chance marks a note whose playing is not
// fixed: a probability below 1 or a velocity deviation beyond negligible.
struct LiveNoteEvent {
    double time = 0.0;
    double duration = 0.0;
    std::int32_t key = 60;
    std::uint8_t velocity = 100;
    bool chance = false;
};

// Skips key tracks whose MidiKey is missing or outside 0..127. Skips notes with IsEnabled exactly
// "false", a non-finite time or duration, a duration that is not positive, or a rounded velocity
// outside 1..127. For example, 0.4 rounds to 0 and is dropped, while 90.5 rounds away from zero to
// 91.
std::vector<LiveNoteEvent> read_notes(Element clip) {
    std::vector<LiveNoteEvent> notes;
    for (const Element key_track : element_children(element_at(clip, {"Notes", "KeyTracks"}))) {
        const auto key = number_at(key_track, {"MidiKey"});
        if (!key || *key < 0.0 || *key > 127.0) continue;
        for (const Element note : element_children(child_named(key_track, "Notes"))) {
            if (attribute(note, "IsEnabled") == std::optional<std::string_view>("false")) continue;
            const auto time = read_finite(attribute(note, "Time"));
            const auto duration = read_finite(attribute(note, "Duration"));
            if (!time || !duration || !(*duration > 0.0)) continue;
            const auto velocity = read_finite(attribute(note, "Velocity"));
            if (!velocity) continue;
            const double rounded = std::round(*velocity);
            if (rounded < 1.0 || rounded > 127.0) continue;
            const auto probability = read_finite(attribute(note, "Probability"));
            const auto deviation = read_finite(attribute(note, "VelocityDeviation"));
            notes.push_back({*time, *duration, static_cast<std::int32_t>(*key), static_cast<std::uint8_t>(rounded),
                             (probability && *probability < 1.0) || (deviation && std::fabs(*deviation) > negligible)});
        }
    }
    // The stable sort keeps the key-track order of notes that share both time and key.
    std::stable_sort(notes.begin(), notes.end(), [](const LiveNoteEvent& a, const LiveNoteEvent& b) {
        if (a.time != b.time) return a.time < b.time;
        return a.key < b.key;
    });
    return notes;
}

// position is where the clip starts in beats: the clip's Time in the arrangement, or the scene
// start for a Session View clip.
struct ClipFrame {
    std::string_view track;
    std::string name;  // the clip's own name, else the track's
    double position = 0.0;
    ClipLoopTiming timing;
};

// The clip counts against max_clips before its timing is checked, so a clip that is then left out
// still uses up one of the allowed clips.
std::expected<void, document::ImportError> read_notes_clip(LiveSetTally& tally, Element clip, const ClipFrame& frame,
                                                           std::vector<document::ImportedClip>& clips) {
    if (tally.clips_made >= max_clips) return std::unexpected(too_much());
    ++tally.clips_made;
    const auto start = position_from_zero(frame.position);
    const auto length = position_from_zero(frame.timing.length);
    if (!start || !length) {
        leave_out(tally, frame.track, frame.name);
        return {};
    }
    const std::vector<LiveNoteEvent> notes = read_notes(clip);
    // Chance notes are counted once per source note, not once per repeat.
    tally.chance += static_cast<std::uint64_t>(std::count_if(notes.begin(), notes.end(), [](const auto& n) { return n.chance; }));
    const std::vector<ClipSegment> pieces = pieces_of(tally, frame.timing, frame.track, frame.name);

    // Both counts are bounded (pieces by 20,000), so the product fits.
    tally.note_instances += static_cast<std::uint64_t>(pieces.size()) * notes.size();
    // The product counts every note against every piece before any filtering, so it bounds the
    // nested loop below. A loop unrolled into 4 pieces with 2 notes adds 8.
    if (tally.note_instances > max_note_instances) return std::unexpected(too_much());

    document::ImportedNotes made;
    for (const ClipSegment& piece : pieces) {
        for (const LiveNoteEvent& note : notes) {
            // A note belongs to a piece only if it starts inside [from, to); a note that begins
            // before a piece starts is not carried into it.
            if (!(note.time >= piece.from && note.time < piece.to)) continue;
            const auto note_start = position_from_zero(note.time - piece.from + piece.offset);
            // Notes are cut at the piece's end. With a loop of 0..1, a note at 0.5 lasting 3 ends
            // at min(3.5, 1) = 1, so its length is 0.5.
            const double end = std::min(note.time + note.duration, piece.to);
            const auto note_length = beats_to_position(end - note.time);
            if (!note_start || !note_length || note_length->numerator() <= 0) continue;
            if (tally.notes_made >= max_notes) return std::unexpected(too_much());
            ++tally.notes_made;
            // The pitch is the key times 100, so key 60 is stored as 6000.
            made.push_back({*note_start, *note_length, note.key * 100, note.velocity});
        }
    }
    // The clip is kept even with no notes, at its frame's start and length.
    clips.push_back({std::move(made), frame.name, *start, *length});
    return {};
}

// Lists in order the places where the recording may be and sets file_name. Path is used as given.
// RelativePath's value has its backslashes turned into slashes. With a Name, the joined relative
// elements and the search hint as an absolute path follow; without one, the name comes from the
// tail of the first usable candidate. Four sample folders and the bare name come last, and
// duplicates are kept. An empty result means no name could be found.
std::vector<std::string> path_candidates(Element file_ref, std::string& file_name) {
    std::vector<std::string> candidates;
    if (const auto path = value_at(file_ref, {"Path"}); path && !path->empty()) candidates.emplace_back(*path);
    if (const auto relative = value_at(file_ref, {"RelativePath"}); relative && !relative->empty()) {
        std::string slashed(*relative);
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        candidates.push_back(std::move(slashed));
    }
    const auto name = value_at(file_ref, {"Name"});
    if (name && !name->empty()) {
        file_name = std::string(*name);
        const std::vector<std::string> relative = path_elements(child_named(file_ref, "RelativePath"));
        if (!relative.empty()) {
            std::string joined;
            // An empty Dir stands for "..": Dirs "" and "Samples" with name kick.wav give
            // "../Samples/kick.wav".
            for (const std::string& folder : relative) joined += (folder.empty() ? std::string("..") : folder) + "/";
            candidates.push_back(joined + file_name);
        }
        const std::vector<std::string> hint = path_elements(element_at(file_ref, {"SearchHint", "PathHint"}));
        if (!hint.empty()) {
            std::string joined = "/";
            for (const std::string& folder : hint) joined += folder + "/";
            candidates.push_back(joined + file_name);
        }
    } else {
        for (const std::string& candidate : candidates) {
            // Both slash kinds are cut, so "C:\music\snare.aif" yields "snare.aif". A path ending
            // in a slash has an empty tail and is passed over.
            const std::size_t cut = candidate.find_last_of("/\\");
            const std::string tail = cut == std::string::npos ? candidate : candidate.substr(cut + 1);
            if (!tail.empty()) {
                file_name = tail;
                break;
            }
        }
        if (file_name.empty()) return {};
    }
    for (const char* folder : {"Samples/Imported/", "Samples/Recorded/", "Samples/Processed/Consolidate/", "Samples/"})
        candidates.push_back(folder + file_name);
    candidates.push_back(file_name);
    return candidates;
}

// Models the clip as a straight line through its first and last kept markers: second =
// first_second + slope * (beat - first_beat). A marker count below two leaves warped false.
struct Warp {
    bool warped = false;
    double slope = 0.0;  // seconds per beat
    double first_beat = 0.0;
    double first_second = 0.0;
    bool slope_usable() const { return std::isfinite(slope) && slope > 0.0; }
};

// Reads markers only when IsWarped is exactly "true", stopping once max_warp_markers usable
// markers are held. Markers are sorted by beat, and a marker within 2^-52 beats of the previous
// kept one is dropped. If the slope is unusable, or any kept marker lies 0.002 s or more off the
// line, tally.warping counts the clip as flattened to one speed. For (0,0), (4,1), (8,4) the slope
// is 0.5, and the line puts beat 4 at 2 s instead of 1 s, so the clip is counted.
Warp read_warp(LiveSetTally& tally, Element clip) {
    Warp warp;
    if (value_at(clip, {"IsWarped"}) != std::optional<std::string_view>("true")) return warp;
    std::vector<std::pair<double, double>> markers;
    for (const Element marker : element_children(child_named(clip, "WarpMarkers"))) {
        if (markers.size() == max_warp_markers) break;
        const auto beat = read_finite(attribute(marker, "BeatTime"));
        const auto second = read_finite(attribute(marker, "SecTime"));
        if (beat && second) markers.emplace_back(*beat, *second);
    }
    std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<double, double>> kept;
    for (const auto& marker : markers)
        if (kept.empty() || std::fabs(marker.first - kept.back().first) >= 0x1p-52) kept.push_back(marker);
    if (kept.size() < 2) return warp;
    warp.warped = true;
    warp.first_beat = kept.front().first;
    warp.first_second = kept.front().second;
    warp.slope = (kept.back().second - kept.front().second) / (kept.back().first - kept.front().first);
    bool one_speed = !warp.slope_usable();
    if (!one_speed) {
        for (const auto& [beat, second] : kept) {
            const double on_line = warp.first_second + warp.slope * (beat - warp.first_beat);
            // Written as a negated comparison so that a NaN distance also counts as off the line.
            if (!(std::fabs(second - on_line) < 0.002)) {
                one_speed = true;
                break;
            }
        }
    }
    if (one_speed) ++tally.warping;
    return warp;
}

// Beats at Fades/which. A missing value, a value beyond furthest_time or one that doesn't convert
// gives a zero Rational, which means no fade.
units::Rational fade_length(Element clip, std::string_view which) {
    const auto beats = number_at(clip, {"Fades", which});
    if (!beats || std::fabs(*beats) > furthest_time) return {};
    return position_from_zero(*beats).value_or(units::Rational{});
}

std::expected<void, document::ImportError> read_audio_clip(LiveSetTally& tally, Element clip, const ClipFrame& frame,
                                                           double tempo, bool tempo_is_constant,
                                                           std::vector<document::ImportedClip>& clips) {
    const Element file_ref = element_at(clip, {"SampleRef", "FileRef"});
    if (!file_ref) {
        leave_out(tally, frame.track, frame.name);
        return {};
    }
    std::string file_name;
    std::vector<std::string> candidates = path_candidates(file_ref, file_name);
    if (candidates.empty()) {
        leave_out(tally, frame.track, frame.name);
        return {};
    }
    std::size_t recording = 0;
    // Clips whose first candidate matches share one recording index. Once max_recordings is
    // reached, only clips of a new recording are left out; known recordings still play.
    if (const auto known = tally.recording_index.find(candidates.front()); known != tally.recording_index.end()) {
        recording = known->second;
    } else {
        if (tally.recordings.size() >= max_recordings) {
            leave_out(tally, frame.track, frame.name);
            return {};
        }
        recording = tally.recordings.size();
        tally.recording_index.emplace(candidates.front(), recording);
        tally.recordings.push_back({std::move(file_name), std::move(candidates)});
    }

    const Warp warp = read_warp(tally, clip);
    document::ImportedAudio audio;
    audio.recording = recording;
    if (warp.warped) {
        // The slope is seconds per beat: 8 beats over 4 s gives a slope of 0.5 and an own tempo of
        // 60 / 0.5 = 120.
        const double own_tempo = 60.0 / warp.slope;
        audio.own_tempo = own_tempo;
        // The clip plays as recorded when its slope is unusable, its tempo falls outside 20..400,
        // or the song tempo is constant and within 0.005 of the clip's own. Otherwise WarpMode 3
        // selects Repitched and any other mode KeepingPitch.
        if (!warp.slope_usable() || !(own_tempo >= 20.0 && own_tempo <= 400.0) ||
            (tempo_is_constant && std::fabs(own_tempo - tempo) <= 0.005)) {
            audio.following = document::ImportedAudio::Following::AsRecorded;
        } else {
            audio.following = number_at(clip, {"WarpMode"}) == std::optional<double>(3.0)
                                  ? document::ImportedAudio::Following::Repitched
                                  : document::ImportedAudio::Following::KeepingPitch;
        }
    }
    const double volume = number_at(clip, {"SampleVolume"}).value_or(1.0);
    // Converts the linear volume to decibels: 0.5 gives 20 * log10(0.5) ≈ -6.02. A missing volume
    // is 1.0, which gives 0. A volume of zero or less is set to -120 so that log10 is never taken
    // of it.
    audio.gain = volume <= 0.0 ? -120.0f : static_cast<float>(20.0 * std::log10(volume));

    const double coarse = number_at(clip, {"PitchCoarse"}).value_or(0.0);
    const auto fine = number_at(clip, {"PitchFine"});
    // A coarse shift within ±24 is rounded into the transposition. A larger one is dropped, and so
    // is any fine shift; both are counted in tally.pitch, the fine one only from a magnitude of 1.
    if (std::fabs(coarse) <= 24.0) audio.transposition = static_cast<std::int8_t>(std::round(coarse));
    if (std::fabs(coarse) > 24.0 || (fine && std::fabs(*fine) >= 1.0)) ++tally.pitch;

    const units::Rational fade_in = fade_length(clip, "FadeInLength");
    const units::Rational fade_out = fade_length(clip, "FadeOutLength");
    // Curve shapes matter only when some fade exists; any non-negligible skew or slope notes the
    // track once in tally.straightened.
    if (fade_in != units::Rational{} || fade_out != units::Rational{}) {
        for (const std::string_view shape : {"FadeInCurveSkew", "FadeInCurveSlope", "FadeOutCurveSkew", "FadeOutCurveSlope"}) {
            const auto value = number_at(clip, {"Fades", shape});
            if (value && std::fabs(*value) > negligible) {
                note_track_once(tally.straightened, frame.track);
                break;
            }
        }
    }

    const std::vector<ClipSegment> pieces = pieces_of(tally, frame.timing, frame.track, frame.name);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const ClipSegment& piece = pieces[i];
        // The piece's start in the recording: its beat when the clip is unwarped, or seconds on
        // the warp line when it is warped.
        double in_recording = piece.from;
        if (warp.warped && warp.slope_usable())
            in_recording = warp.first_second + warp.slope * (piece.from - warp.first_beat);
        double lead = 0.0;
        double offset = in_recording;
        // A negative position means the piece starts before the recording begins. The gap is
        // turned back into beats by dividing by the slope, and the clip moves later and grows
        // shorter by that lead. With markers (2,0) and (4,1), piece.from 0 lands at -1 s, giving a
        // lead of 2 beats.
        if (in_recording < 0.0) {
            lead = std::fabs(in_recording);
            if (warp.warped && warp.slope_usable()) lead /= warp.slope;
            offset = 0.0;
        }
        const auto start = position_from_zero(piece.offset + frame.position + lead);
        const auto length = beats_to_position(piece.to - piece.from - lead);
        // A lead longer than the piece gives a negative length, and the clip is left out. A zero
        // length below is dropped without a remark.
        if (!start || !length || length->numerator() < 0) {
            leave_out(tally, frame.track, frame.name);
            continue;
        }
        if (length->numerator() == 0) continue;
        if (tally.clips_made >= max_clips) return std::unexpected(too_much());
        ++tally.clips_made;
        document::ImportedAudio made = audio;
        made.offset = offset;
        // Across the pieces of a looped clip, only the first fades in and only the last fades out.
        made.fade_in = i == 0 ? fade_in : units::Rational{};
        made.fade_out = i + 1 == pieces.size() ? fade_out : units::Rational{};
        clips.push_back({made, frame.name, *start, *length});
    }
    return {};
}

}  // namespace

// Only element children named RelativePathElement are read. A missing Dir becomes an empty string,
// which path_candidates reads as "..".
std::vector<std::string> path_elements(Element element) {
    std::vector<std::string> folders;
    for (Element child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "RelativePathElement") continue;
        folders.emplace_back(attribute(child, "Dir").value_or(""));
    }
    return folders;
}

std::expected<void, document::ImportError> read_clip(LiveSetTally& tally, Element clip, bool in_session,
                                                     std::string_view track_name, double session_start, double tempo,
                                                     bool tempo_is_constant, std::vector<document::ImportedClip>& clips) {
    // Only an exact "true" switches the clip off. A switched-off clip is counted in muted_clips
    // and produces neither a clip nor a remark.
    if (value_at(clip, {"Disabled"}) == std::optional<std::string_view>("true")) {
        ++tally.muted_clips;
        return {};
    }
    const auto own_name = value_at(clip, {"Name"});
    ClipFrame frame;
    frame.track = track_name;
    // The made clip falls back to the track's name, but a left-out remark below uses the clip's
    // own name or an empty one.
    frame.name = std::string(own_name && !own_name->empty() ? *own_name : track_name);

    const auto time = read_finite(attribute(clip, "Time"));
    const auto current_start = number_at(clip, {"CurrentStart"});
    const auto current_end = number_at(clip, {"CurrentEnd"});
    const auto loop_start = number_at(clip, {"Loop", "LoopStart"});
    const auto loop_end = number_at(clip, {"Loop", "LoopEnd"});
    const double length = current_end && current_start ? *current_end - *current_start : 0.0;
    // The clip needs Time, CurrentStart, CurrentEnd, LoopStart and LoopEnd. The length CurrentEnd
    // - CurrentStart must lie in (0, furthest_time), and Time in [0, furthest_time). Start = end =
    // 2 gives a length of 0 and the clip is left out.
    if (!time || !current_start || !current_end || !loop_start || !loop_end || !(length > 0.0 && length < furthest_time) ||
        !(*time >= 0.0 && *time < furthest_time)) {
        leave_out(tally, track_name, own_name.value_or(""));
        return {};
    }
    const double start_relative = number_at(clip, {"Loop", "StartRelative"}).value_or(0.0);
    // A session clip is placed at the scene start, though its Time must still be valid.
    frame.position = in_session ? session_start : *time;
    // The loop counts only when LoopOn is on and the loop range is not empty. Playing begins
    // StartRelative beats into the loop.
    frame.timing = {.looped = read_switch(clip, {"Loop", "LoopOn"}) == Switch::on && *loop_start < *loop_end,
                    .loop_start = *loop_start,
                    .loop_end = *loop_end,
                    .length = length,
                    .content_start = *loop_start + start_relative};

    // Curves, expression and grooves are noted before dispatch, so a clip of any tag adds to them.
    // A GrooveId of zero or more counts as a groove.
    if (has_children_at(clip, "Envelopes", "Envelopes") || has_children_at(clip, "ModulationList", "Modulations"))
        note_track_once(tally.clip_curves, track_name);
    if (has_expression(clip)) note_track_once(tally.expression, track_name);
    if (const auto groove = number_at(clip, {"GrooveSettings", "GrooveId"}); groove && *groove >= 0.0) ++tally.grooves;

    const std::string_view tag = clip.name();
    if (tag == "MidiClip") return read_notes_clip(tally, clip, frame, clips);
    if (tag == "AudioClip") return read_audio_clip(tally, clip, frame, tempo, tempo_is_constant, clips);
    // Other clip tags produce nothing and no remark.
    return {};
}

}  // namespace morvalet::live_set
