/*
 * Builds the small song the view tests share: a fresh project from an allocator, renamed, then
 * filled with tracks, devices, note and audio contents, and clips, all keyed by the fixed ids from
 * the header. Local helpers fill each record so a call gives only the fields that differ. Contents
 * are emplaced before the clips that name them. The results of new_project and clip_new are
 * dereferenced, so both must succeed for these arguments.
 */
#include "views/testing/song.hpp"

#include "model/project.hpp"

namespace morvalet::views::testing {
namespace {

// Exact rationals, so beats(1, 2) is exactly 1/2 with no float rounding.
units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Builds a one-byte order key; the result of from_bytes is dereferenced, so each byte passed here
// must be accepted.
model::OrderKey key(std::uint8_t byte) { return *model::OrderKey::from_bytes({byte}); }

// The record's trailing field is left empty.
model::TrackRecord track(ObjectId track_id, ObjectId parent, std::uint8_t order, const char* name,
                         model::TrackColor color) {
    return {track_id, parent, key(order), name, color, {}};
}

// Every device gets the same order key; each track in this song holds at most one device.
model::DeviceRecord device(ObjectId device_id, ObjectId on, model::DeviceKind kind) {
    model::DeviceRecord record;
    record.id = device_id;
    record.track = on;
    record.order = key(0x80);
    record.kind = kind;
    return record;
}

}  // namespace

// Byte i of the hash holds i + 1, for however many bytes the hash has.
model::ContentHash recording() {
    model::ContentHash hash;
    for (std::size_t i = 0; i < hash.bytes.size(); ++i) hash.bytes[i] = static_cast<std::uint8_t>(i + 1);
    return hash;
}

model::ProjectRecord small_song() {
    model::IdAllocator allocator{1, 1};
    model::ProjectRecord song = *model::new_project(allocator);
    song.name = "Small song";
    using C = model::TrackColor;
    // Band sits under master and Bass under Band, giving one nested group; the order bytes rise
    // from Keys to Band in that order. Bass shares Band's byte, but under a different parent.
    for (const model::TrackRecord& t :
         {track(keys, master, 0x20, "Keys", C::blue), track(drums, master, 0x40, "Drums", C::ochre),
          track(vocal, master, 0x60, "Vocal", C::crimson), track(band, master, 0x80, "Band", C::teal),
          track(bass, band, 0x80, "Bass", C::green)})
        song.tracks.emplace(t.id, t);
    for (const model::DeviceRecord& d :
         {device(keys_synth, keys, model::DeviceKind::synth), device(drum_kit, drums, model::DeviceKind::drums),
          device(bass_synth, bass, model::DeviceKind::synth)})
        song.devices.emplace(d.id, d);

    // Each note is keyed by the same id its record carries.
    model::NoteMap chord{{note_c4, {note_c4, 6000, beats(0), beats(1), 100}},
                         {note_e4, {note_e4, 6400, beats(1), beats(1, 2), 90}}};
    song.contents.emplace(chord_notes, model::ContentRecord{chord});
    song.contents.emplace(drum_notes, model::ContentRecord{model::NoteMap{{kick, {kick, 3600, beats(0), beats(1, 4), 127}}}});
    model::AudioReferenceRecord audio;
    audio.recording = recording();
    song.contents.emplace(take_audio, model::ContentRecord{audio});

    // Chords spans 0 to 4, Beat 4 to 8, and Take 1 spans 2 to 4, so the take overlaps the end of
    // Chords in time but on another track.
    song.clips.emplace(chords, *model::clip_new("Chords", chords, keys, chord_notes, beats(0), beats(4)));
    song.clips.emplace(beat, *model::clip_new("Beat", beat, drums, drum_notes, beats(4), beats(4)));
    song.clips.emplace(take, *model::clip_new("Take 1", take, vocal, take_audio, beats(2), beats(2)));
    return song;
}

}  // namespace morvalet::views::testing
