#pragma once
// Automation points and targets, markers, tempo changes and the whole song
// as one record.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/records.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// The song with every collection as a list in stored order, as it is written
// and as it is read back. Reading checks each record on its own; the rules
// across records (unique ids, references, one master, the schema version)
// are the whole-song check's, applied to this after reading.
struct StoredProject {
    std::uint32_t schema_version = model::schema_version;
    std::string name;
    std::vector<std::pair<units::Rational, double>> tempo;  // (position, beats per minute)
    std::vector<model::TempoChange> tempo_changes;           // by position, then id
    model::TimeSignatureRecord time_signature;
    model::LoopRangeRecord loop_range;
    bool loop_enabled = true;
    bool metronome = false;
    model::ObjectId master{};
    std::vector<model::TrackRecord> tracks;                                // by id
    std::vector<std::pair<model::ObjectId, model::ContentRecord>> contents;  // by id
    std::vector<model::ClipRecord> clips;                                  // by id
    std::vector<model::SendRecord> sends;                                  // by id
    std::vector<model::DeviceRecord> devices;                              // by id
    // By target; the points of each by position, then id.
    std::vector<std::pair<model::AutomationTarget, std::vector<model::PointRecord>>> automation;
    std::optional<std::string> note;
    std::uint8_t swing = 0;
    std::optional<units::KeyRecord> key;
    std::vector<model::Marker> markers;  // by position, then id

    friend bool operator==(const StoredProject&, const StoredProject&) = default;
};

// The song's collections in the orders of the stored form, the song's own
// tempo as the one pair at position 0.
StoredProject stored_order(const model::ProjectRecord& project);

template <> json::Result<StoredProject> read_json<StoredProject>(json::Reader& reader);
template <> json::Result<model::PointRecord> read_json<model::PointRecord>(json::Reader& reader);
template <> json::Result<model::AutomationTarget> read_json<model::AutomationTarget>(json::Reader& reader);
template <> json::Result<model::Marker> read_json<model::Marker>(json::Reader& reader);
template <> json::Result<model::TempoChange> read_json<model::TempoChange>(json::Reader& reader);

// The lists of the song record, each element read with its record's reader,
// in stored order.
json::Result<std::vector<std::pair<units::Rational, double>>> read_song_tempo(json::Reader& reader);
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
void write_json(const model::ProjectRecord& project, std::string& out);
void write_json(const model::PointRecord& point, std::string& out);
void write_json(const model::AutomationTarget& target, std::string& out);
void write_json(const model::Marker& marker, std::string& out);
void write_json(const model::TempoChange& change, std::string& out);

}  // namespace morvalet::versioning
