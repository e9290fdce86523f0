#pragma once
// Automation points and targets, markers, tempo changes and the whole song
// as one record.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/records.hpp"
#include "model/song_rules.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// The whole song is read in its stored form (every collection a list in
// stored order). Reading checks each record on its own; the rules across
// records (unique ids, references, one master, the schema version) are the
// whole-song check's, applied after reading.
using model::StoredProject;

template <> json::Result<StoredProject> read_json<StoredProject>(json::Reader& reader);
template <> json::Result<model::PointRecord> read_json<model::PointRecord>(json::Reader& reader);
template <> json::Result<model::AutomationTarget> read_json<model::AutomationTarget>(json::Reader& reader);
template <> json::Result<model::Marker> read_json<model::Marker>(json::Reader& reader);
template <> json::Result<model::TempoChange> read_json<model::TempoChange>(json::Reader& reader);

// The lists of the song record, each element read with its record's reader,
// in stored order.
json::Result<std::vector<model::StoredTempo>> read_song_tempo(json::Reader& reader);
json::Result<std::vector<model::TempoChange>> read_tempo_changes(json::Reader& reader);
json::Result<std::vector<model::TrackRecord>> read_tracks(json::Reader& reader);
json::Result<std::vector<std::pair<model::ObjectId, model::ContentRecord>>> read_contents(json::Reader& reader);
json::Result<std::vector<model::ClipRecord>> read_clips(json::Reader& reader);
json::Result<std::vector<model::SendRecord>> read_sends(json::Reader& reader);
json::Result<std::vector<model::DeviceRecord>> read_devices(json::Reader& reader);
json::Result<std::vector<std::pair<model::AutomationTarget, std::vector<model::PointRecord>>>> read_automation(
    json::Reader& reader);
json::Result<std::vector<model::Marker>> read_markers(json::Reader& reader);

// The 19 members in their order; tempo_changes left out when empty.
void write_json(const StoredProject& project, std::string& out);
// Through the stored form, whose orders make the same song give the same
// bytes.
void write_json(const model::ProjectRecord& project, std::string& out);
void write_json(const model::PointRecord& point, std::string& out);
void write_json(const model::AutomationTarget& target, std::string& out);
void write_json(const model::Marker& marker, std::string& out);
void write_json(const model::TempoChange& change, std::string& out);

}  // namespace morvalet::versioning
