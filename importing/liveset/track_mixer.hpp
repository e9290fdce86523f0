#pragma once
// The mixer part of a Live Set track, for the set reader.
#include <set>
#include <string>

#include "importing/song/imported_song.hpp"
#include "importing/liveset/live_set_tally.hpp"
#include "importing/liveset/readings.hpp"

namespace morvalet::live_set {

// Fader, pan and their curves into `part`; names of what cannot be kept into
// the tally.
void read_track_mixer(Element track, const std::string& name, const EnvelopeMap& envelopes,
                      document::ImportedTrack& part, LiveSetTally& tally);
// Whether an envelope other than those of `used` holds two breakpoints or more.
bool automates_more_than(const EnvelopeMap& envelopes, const std::set<std::string, std::less<>>& used);

}  // namespace morvalet::live_set
