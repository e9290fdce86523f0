#pragma once
// Reads a Live Set (gzip-compressed XML) into an imported song: the tracks,
// their mixer, devices and clips, the song's tempo, signature, markers and
// loop, and remarks on everything a project cannot hold. A pure function of
// the bytes.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/errors.hpp"
#include "importing/song/imported_song.hpp"
#include "importing/liveset/element_access.hpp"
#include "importing/liveset/live_set_tally.hpp"
#include "importing/liveset/readings.hpp"

namespace morvalet::live_set {

inline constexpr std::size_t max_tracks = 2000;
inline constexpr std::size_t max_markers = 20000;
inline constexpr std::size_t max_tempo_steps = 4096;

std::expected<document::ImportedSong, document::ImportError> read_live_set(std::string_view bytes);

std::string track_name(Element track);
std::vector<document::ImportedMarker> read_locators(Element live_set);
std::optional<document::ImportedLoop> read_transport_loop(Element live_set);
bool has_arranger_events(Element element);
std::uint64_t count_scene_tempos(Element live_set);
bool grooves_in_use(Element live_set, Element main_mixer);
std::optional<std::uint32_t> creator_major_version(std::string_view version);

// The song's tempo and its changes from the main mixer's "Tempo", with the
// remarks on tempos that cannot be kept.
struct TempoReading {
    double tempo = 120.0;
    std::vector<document::ImportedTempoChange> changes;
};
TempoReading read_tempo(Element main_mixer, const EnvelopeMap& envelopes, std::vector<document::ImportRemark>& remarks);
model::TimeSignatureRecord read_time_signature(Element main_mixer, const EnvelopeMap& envelopes,
                                               std::vector<document::ImportRemark>& remarks);

struct SessionClipSlot {
    std::size_t track = 0;  // into the kept tracks
    std::size_t scene = 0;  // the slot's number in its track's list
    Element clip;
};
std::vector<SessionClipSlot> gather_session_clips(const std::vector<Element>& tracks);
std::expected<void, document::ImportError> lay_out_session(const std::vector<SessionClipSlot>& slots,
                                                           std::vector<document::ImportedTrack>& tracks, double tempo,
                                                           LiveSetTally& tally);
void read_main_track(Element main_track, Element main_chain, Element main_mixer, const EnvelopeMap& envelopes,
                     LiveSetTally& tally);

}  // namespace morvalet::live_set
