/*
 * Turns a parsed FlpProject into a document::ImportedSong. project_to_song reads tempo and
 * signature first. It then walks the playlist, or, when that is empty, a sequence built from the
 * patterns that hold notes, and hands each item to one SongBuilder. Channel items with a sample
 * file become audio clips, and pattern items become notes clips split by the channel each note
 * names. The builder creates a track per channel index on first use and keeps its note and
 * recording counters across all items, so the limits apply to the whole song. Remarks are appended
 * in a fixed order after the tracks are copied out in index order.
 */
#include "importing/flstudio/project_to_song.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "base/text.hpp"
#include "importing/flstudio/read_project.hpp"
#include "units/note_value.hpp"

namespace morvalet::flp {

namespace {

using document::ImportedSound;
using document::ImportError;
using document::ImportRemarkKind;
using units::Rational;

// Ceiling for saturating_add, and one of the two values place_pattern treats as an unset item
// offset.
constexpr std::uint32_t most_u32 = std::numeric_limits<std::uint32_t>::max();

// Ticks over pulses per quarter: 200 ticks at ppq 96 give 200/96 of a beat.
Rational beats_of(std::uint64_t ticks, std::uint16_t ppq) {
    // Ticks come from 32-bit fields plus 32-bit sums, far below the numerator's range.
    return *rational::from_parts({static_cast<std::int64_t>(ticks), ppq});
}

// A sum past the 32-bit range sticks at its maximum instead of wrapping, so laid-out positions and
// note ends never go backwards.
std::uint32_t saturating_add(std::uint32_t a, std::uint64_t b) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{a} + b, most_u32));
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = base::ascii_lower(c);
    return lower;
}

bool has(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// The checks run in order and the first match wins: a parsed wrapped plugin, channel kind 3, no
// plugin name (a sampler, flagged as drums when the name yields a drum key), an unparsed Fruity
// Wrapper named after the channel or else the track, and last the plugin's own name. The drums
// flag needs an exact, case-sensitive name, while the samples flag compares the lowercased name,
// so "FPC" sets both and "Fruity Slicer" sets only samples.
ImportedSound sound_of(const FlpChannel& channel, const std::string& track_name) {
    if (channel.wrapped_plugin) {
        const FlpWrappedPlugin& wrapped = *channel.wrapped_plugin;
        return {document::ImportedPlugin{wrapped.name, wrapped.vst3 ? wrapped.id : std::nullopt,
                                         wrapped.vst3 ? document::ImportedPlugin::Format::Vst3
                                                      : document::ImportedPlugin::Format::Vst}};
    }
    if (channel.kind == 3) return {ImportedSound::Sample{"Layer", false, false}};
    if (!channel.plugin_name)
        return {
            ImportedSound::Sample{"Sampler", drum_key_for_name(channel.name).has_value(), true}};
    const std::string& plugin = *channel.plugin_name;
    if (plugin == "Fruity Wrapper")
        return {document::ImportedPlugin{channel.name.empty() ? track_name : channel.name,
                                         std::nullopt, document::ImportedPlugin::Format::Vst}};
    const bool drums = plugin == "BassDrum" || plugin == "Drumaxx" || plugin == "FPC";
    const std::string lower = ascii_lower(plugin);
    const bool samples = lower == "fpc" || lower == "slicex" || lower == "directwave" ||
                         lower == "fruity slicer" || lower == "fruity granulizer";
    return {ImportedSound::Sample{plugin, drums, samples}};
}

// The song as it is being made: the tracks by channel and the recordings.
class SongBuilder {
public:
    explicit SongBuilder(const FlpProject& project) : project_(project) {}

    // Only the first call for an index builds the track, so its name, muted state and fixed key
    // come from that channel; later calls return the same entry, whose address std::map keeps
    // stable as others are added. An empty channel name at index 4 gives "Channel 4", and only
    // channels without a plugin name get a drum key.
    document::ImportedTrack& track_for(std::uint16_t index, const FlpChannel& channel) {
        const auto found = tracks_.find(index);
        if (found != tracks_.end()) return found->second;
        document::ImportedTrack track;
        track.name = channel.name.empty() ? "Channel " + std::to_string(index) : channel.name;
        track.muted = !channel.enabled;
        if (!channel.plugin_name) track.fixed_key = drum_key_for_name(track.name);
        return tracks_.emplace(index, std::move(track)).first->second;
    }

    // The caller must have checked channel.sample_path, which is dereferenced below. Items of the
    // same channel share one recording through recording_of_, keyed by the item's index.
    void place_audio(const FlpPlaylistItem& item, const FlpChannel& channel, double tempo,
                     std::vector<document::ImportedRecording>& recordings) {
        // A zero-length item adds no clip and creates no recording.
        if (item.length == 0) return;
        std::size_t recording = 0;
        if (const auto known = recording_of_.find(item.index); known != recording_of_.end()) {
            recording = known->second;
        } else {
            // Past most_recordings, items with new samples are dropped, while already known
            // samples keep placing clips.
            if (recordings.size() >= most_recordings) return;
            const std::string& path = *channel.sample_path;
            // The file name is whatever follows the last slash or backslash, so
            // "C:\Samples\loop.wav" gives loop.wav. A path ending in a separator gives an empty
            // name, and the item is dropped without being remembered.
            const std::size_t cut = path.find_last_of("/\\");
            std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
            if (name.empty()) return;
            document::ImportedRecording made{name, {}};
            // Candidates are kept in this order: the full path first, unless it starts with %,
            // then the bare file name.
            if (!path.starts_with('%')) made.candidates.push_back(path);
            made.candidates.push_back(std::move(name));
            recording = recordings.size();
            recordings.push_back(std::move(made));
            recording_of_.emplace(item.index, recording);
        }
        // The offset field is read as a float. NaN, zero and negative values, including -1.0, all
        // become 0.
        float offset = std::bit_cast<float>(item.offset);
        if (std::isnan(offset) || offset <= 0.0f) offset = 0.0f;
        document::ImportedAudio audio;
        audio.recording = recording;
        // Divided by beats per second: at tempo 120, an offset of 1.0 becomes 0.5.
        audio.offset = static_cast<double>(offset) / (tempo / 60.0);
        document::ImportedTrack& track = track_for(item.index, channel);
        track.clips.push_back({audio, track.name, beats_of(item.position, project_.ppq),
                               beats_of(item.length, project_.ppq)});
    }

    // The item's offset and length cut a window [offset, offset + length) out of the pattern's
    // ticks, and a looping pattern repeats enough times to cover the window's end. Notes are
    // grouped by channel, and each group becomes one clip at the item's position, so one item can
    // add clips to several tracks.
    std::optional<ImportError> place_pattern(const FlpPlaylistItem& item,
                                             const FlpPattern& pattern) {
        // An offset stored as the bits of -1.0f, or as all ones, means the item plays from the
        // pattern's start.
        const std::uint64_t offset =
            (item.offset == std::bit_cast<std::uint32_t>(-1.0f) || item.offset == most_u32)
                ? 0
                : item.offset;
        const std::uint64_t window_end = offset + item.length;
        const auto pattern_length = static_cast<std::uint32_t>(pattern.length);
        std::uint64_t repeats = 1;
        if (pattern.looping && pattern_length != 0)
            repeats = std::min((window_end + pattern_length - 1) / pattern_length, most_repeats);
        // The budget is charged before any note is made, for every repeat of every note whether or
        // not it falls in the window, and it adds up over all items.
        scheduled_ += repeats * pattern.notes.size();
        if (scheduled_ > most_scheduled_notes) return ImportError{ImportError::TooLarge{}};

        std::map<std::uint16_t, document::ImportedNotes> by_channel;
        for (std::uint64_t r = 0; r < repeats; ++r)
            for (const FlpNote& note : pattern.notes) {
                // Each copy is shifted by the pattern's length, and notes outside the window are
                // skipped.
                const std::uint64_t tick = r * pattern_length + note.position;
                if (tick < offset || tick >= window_end) continue;
                // A zero length becomes a sixteenth (ppq / 4, so 24 ticks at 96). It is then cut
                // at the window's end and kept at least one tick long.
                std::uint64_t length = note.length != 0 ? note.length : project_.ppq / 4;
                length = std::max<std::uint64_t>(std::min(length, window_end - tick), 1);
                // made_ counts only notes inside windows, across all items, and is checked before
                // the note is stored.
                if (++made_ > most_made_notes) return ImportError{ImportError::TooLarge{}};
                const std::uint32_t v = std::min<std::uint32_t>(note.velocity, 128);
                // Maps 0–128 onto 1–127 with rounding: 100 gives (12700 + 64) / 128 = 99, 128 and
                // anything above give 127, and 1 stays 1.
                const std::uint32_t velocity = std::max<std::uint32_t>((v * 127 + 64) / 128, 1);
                by_channel[note.channel].push_back(
                    {beats_of(tick - offset, project_.ppq), beats_of(length, project_.ppq),
                     std::int32_t{note.key} * 100,
                     static_cast<std::uint8_t>(velocity < 2 ? 1 : velocity)});
            }
        // A zero-length item still charges its notes to both limits, but it places no clip.
        if (item.length == 0) return std::nullopt;
        for (auto& [index, notes] : by_channel) {
            const auto channel = project_.channels.find(index);
            // Notes naming a channel the project lacks are dropped, so their pattern may add no
            // track at all.
            if (channel == project_.channels.end()) continue;
            document::ImportedTrack& track = track_for(index, channel->second);
            track.clips.push_back(
                {std::move(notes), pattern.name.empty() ? track.name : pattern.name,
                 beats_of(item.position, project_.ppq), beats_of(item.length, project_.ppq)});
            // The sound is set again on every pattern placement; audio clips leave it as it is.
            track.sound = sound_of(channel->second, track.name);
        }
        return std::nullopt;
    }

    std::map<std::uint16_t, document::ImportedTrack>& tracks() { return tracks_; }

private:
    const FlpProject& project_;
    std::map<std::uint16_t, document::ImportedTrack> tracks_;
    std::map<std::uint16_t, std::size_t> recording_of_;
    std::uint64_t scheduled_ = 0;
    std::uint64_t made_ = 0;
};

// A fine tempo wins over the coarse tempo plus its thousandths, and with neither the tempo is 120.
// A fine value of 500000 gives 500, which is outside 20–400, so that value appears only in a
// tempo_not_kept remark and 120 is used.
double read_tempo(const FlpProject& project, document::ImportedSong& song) {
    double tempo = 120.0;
    if (project.fine_tempo)
        tempo = *project.fine_tempo / 1000.0;
    else if (project.coarse_tempo)
        tempo = *project.coarse_tempo + project.tempo_fraction / 1000.0;
    if (!std::isfinite(tempo) || tempo < 20.0 || tempo > 400.0) {
        song.remarks.push_back({.kind = ImportRemarkKind::tempo_not_kept, .tempo = tempo});
        tempo = 120.0;
    }
    return tempo;
}

// A zero numerator or denominator leaves the signature unset and adds no remark. Otherwise the
// signature is kept only when the denominator maps to a note value and the numerator is at most
// 16.
void read_signature(const FlpProject& project, document::ImportedSong& song) {
    if (project.signature_markers > 0)
        song.remarks.push_back(
            {.kind = ImportRemarkKind::signature_changes, .count = project.signature_markers});
    if (project.numerator == 0 || project.denominator == 0) return;
    const std::optional<units::NoteValue> unit = units::note_value_from_divisor(project.denominator);
    if (unit && project.numerator <= 16) {
        song.signature = {static_cast<std::uint8_t>(project.numerator), *unit};
        return;
    }
    song.remarks.push_back({.kind = ImportRemarkKind::signature_not_kept,
                            .numerator = project.numerator,
                            .denominator = project.denominator});
}

// The patterns with notes one after the other, for a project without a playlist.
std::vector<FlpPlaylistItem> laid_out_patterns(const FlpProject& project) {
    // Patterns go in index order, each starting where the previous one ended. A pattern's length
    // is the larger of its stated length (negative counts as 0) and its last note end, where a
    // zero-length note counts as one tick. For example, a 96-tick pattern with a 200-tick note at
    // 0 takes 200 ticks, so the next pattern starts at tick 200.
    std::vector<FlpPlaylistItem> items;
    std::uint32_t position = 0;
    for (const auto& [index, pattern] : project.patterns) {
        if (pattern.notes.empty()) continue;
        std::uint32_t end = 0;
        for (const FlpNote& note : pattern.notes)
            end = std::max(end, saturating_add(note.position, note.length == 0 ? 1 : note.length));
        const std::uint32_t length =
            std::max(end, static_cast<std::uint32_t>(std::max(pattern.length, 0)));
        items.push_back({FlpPlaylistItem::Kind::Pattern, index, position, length, 0, 0, false});
        position = saturating_add(position, length);
    }
    return items;
}

// Track numbers are looked up counted down from a top value that depends on the major version (500
// from version 20, 199 from 11, 99 before that). So track 2 in version 20 is looked up as 498, and
// tracks above the top never count.
bool on_switched_off_track(const FlpProject& project, const FlpPlaylistItem& item) {
    const std::uint32_t top = project.version_major >= 20   ? 500
                              : project.version_major >= 11 ? 199
                                                            : 99;
    if (item.track > top) return false;
    return project.switched_off_tracks.contains(top - item.track);
}

// A zero count adds no remark.
void add_count(document::ImportedSong& song, ImportRemarkKind kind, std::uint64_t count) {
    if (count > 0) song.remarks.push_back({.kind = kind, .count = count});
}

}  // namespace

// The substring checks run on the lowercased name in this order, and the first match decides:
// "Kick Snare" gives 36, "Open Hat" gives 46, and "Perc Loop" gives 42 through the last check.
// Short tags such as bd, sd and hh also match inside longer words.
std::optional<std::uint8_t> drum_key_for_name(std::string_view name) {
    std::string lower;
    for (const char c : name) lower.push_back(base::ascii_lower(c));
    if (has(lower, "kick") || has(lower, "bd") || has(lower, "bassdrum")) return 36;
    if (has(lower, "snare") || has(lower, "sd")) return 38;
    if (has(lower, "clap")) return 39;
    const bool hat = has(lower, "hat") || has(lower, "hh");
    if (has(lower, "open") && hat) return 46;
    if (hat || has(lower, "perc")) return 42;
    return std::nullopt;
}

base::Result<document::ImportedSong, ImportError> project_to_song(const FlpProject& project) {
    document::ImportedSong song;
    song.source = {document::ImportSource::Program::FlProject, project.version};
    // ppq divides every tick value, so 0 is rejected before anything else is read.
    if (project.ppq == 0) return base::fail(ImportError{ImportError::Empty{}});
    song.tempo = read_tempo(project, song);
    read_signature(project, song);

    std::vector<FlpPlaylistItem> laid_out;
    if (project.playlist.empty()) {
        laid_out = laid_out_patterns(project);
        add_count(song, ImportRemarkKind::patterns_laid_out, laid_out.size());
    }
    // laid_out stays empty when a playlist exists, so the reference always picks the one that
    // holds the items.
    const auto& items = project.playlist.empty() ? laid_out : project.playlist;

    SongBuilder builder(project);
    std::uint64_t automation_clips = 0;
    for (const FlpPlaylistItem& item : items) {
        if (item.kind == FlpPlaylistItem::Kind::Channel) {
            const auto channel = project.channels.find(item.index);
            if (channel == project.channels.end()) continue;
            if (!channel->second.sample_path) {
                // A channel item without a sample file is counted as an automation clip and places
                // nothing.
                ++automation_clips;
                continue;
            }
            builder.place_audio(item, channel->second, song.tempo, song.recordings);
            continue;
        }
        const auto pattern = project.patterns.find(item.index);
        if (pattern == project.patterns.end()) continue;
        // The first limit error ends the import, and the tracks built so far are discarded.
        if (auto failed = builder.place_pattern(item, pattern->second))
            return base::fail(std::move(*failed));
    }
    for (const FlpMarker& marker : project.markers)
        song.markers.push_back({marker.name, beats_of(marker.position, project.ppq)});
    // Markers alone do not make a song: with no tracks, the result is Empty.
    if (builder.tracks().empty()) return base::fail(ImportError{ImportError::Empty{}});

    std::vector<std::string> tuned;
    std::vector<std::string> offset;
    for (auto& [index, track] : builder.tracks()) {
        // Every track was made for a channel that was found in project.channels, so at() finds it.
        const FlpChannel& channel = project.channels.at(index);
        if (channel.tuning != 0) tuned.push_back(track.name);
        if (channel.timing_offset != 0) offset.push_back(track.name);
        song.tracks.push_back(std::move(track));
    }
    if (!tuned.empty())
        song.remarks.push_back({.kind = ImportRemarkKind::tuning, .names = std::move(tuned)});
    if (!offset.empty())
        song.remarks.push_back(
            {.kind = ImportRemarkKind::timing_offset, .names = std::move(offset)});
    // Only the low 16 bits count, read as signed cents: 0xFFEC gives -20.
    const auto cents = static_cast<std::int16_t>(project.main_pitch & 0xFFFF);
    if (cents != 0)
        song.remarks.push_back({.kind = ImportRemarkKind::song_tuning, .amount = cents});
    if (project.swing != 0) song.remarks.push_back({.kind = ImportRemarkKind::swing});
    add_count(song, ImportRemarkKind::note_slides, project.slide_notes);
    add_count(song, ImportRemarkKind::note_settings, project.notes_with_settings);
    add_count(song, ImportRemarkKind::pattern_curves,
              static_cast<std::uint64_t>(std::ranges::count_if(
                  project.patterns, [](const auto& entry) { return entry.second.has_curves; })));
    // Counts over the stored playlist only, so laid-out patterns never add to it. An item that is
    // both muted and on a switched-off track counts once.
    add_count(song, ImportRemarkKind::muted_clips_kept,
              static_cast<std::uint64_t>(
                  std::ranges::count_if(project.playlist, [&](const FlpPlaylistItem& item) {
                      return item.muted || on_switched_off_track(project, item);
                  })));
    add_count(song, ImportRemarkKind::automation_clips, automation_clips);
    add_count(song, ImportRemarkKind::arrangements, project.further_arrangements);
    add_count(song, ImportRemarkKind::notes_outside, project.notes_too_high);
    // From major version 26 on, the song gets a remark naming the newer version.
    if (project.version_major >= 26)
        song.remarks.push_back(
            {.kind = ImportRemarkKind::newer, .version = "FL Studio " + project.version});
    // The mixer remark is always added, followed by one effects remark for each insert that was
    // read.
    song.remarks.push_back({.kind = ImportRemarkKind::mixer});
    for (const FlpInsert& insert : project.inserts)
        song.remarks.push_back(
            {.kind = ImportRemarkKind::effects, .track = insert.name, .names = insert.effects});
    return song;
}

}  // namespace morvalet::flp
