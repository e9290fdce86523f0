#pragma once
// The stored form of the song (every map a list in a fixed order) and the
// one gate a stored song comes back through, with the record-level checks
// that the record readers call. Every refusal is one rule text.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "model/records.hpp"
#include "model/rule_error.hpp"

namespace morvalet::model {

struct StoredTempo {
    Rational at;
    double tempo = 120;
    friend bool operator==(const StoredTempo&, const StoredTempo&) = default;
};

// A ProjectRecord as stored: the same fields in the same order.
struct StoredProject {
    std::uint32_t schema_version = model::schema_version;
    std::string name;
    std::vector<StoredTempo> tempo;  // the writer gives exactly (0, the song's own tempo)
    std::vector<TempoChange> tempo_changes;  // by position, ties by id
    TimeSignatureRecord time_signature;
    LoopRangeRecord loop_range;
    bool loop_enabled = true;
    bool metronome = false;
    ObjectId master{};
    std::vector<TrackRecord> tracks;                            // id order
    std::vector<std::pair<ObjectId, ContentRecord>> contents;   // id order; notes stay keyed by id
    std::vector<ClipRecord> clips;                              // id order
    std::vector<SendRecord> sends;                              // id order
    std::vector<DeviceRecord> devices;                          // id order; parameters in name order
    std::vector<std::pair<AutomationTarget, std::vector<PointRecord>>> automation;  // target order; points by position
    std::optional<std::string> note;
    std::uint8_t swing = 0;
    std::optional<KeyRecord> key;
    std::vector<Marker> markers;  // by position, ties by id

    friend bool operator==(const StoredProject&, const StoredProject&) = default;
};

StoredProject project_in_stored_order(ProjectRecord project);

// Rebuilds the song from its stored form, refusing the first broken rule.
base::Result<ProjectRecord, RuleError> check_project(StoredProject stored);

base::Result<ContentHash, RuleError> read_content_hash(std::string_view text);
// The clip with its end computed.
base::Result<ClipRecord, RuleError> check_clip_record(ClipRecord clip);
// The device rebuilt from the catalogue or from its plug-in identity.
base::Result<DeviceRecord, RuleError> check_device_record(DeviceRecord device);
base::Result<NoteMap, RuleError> notes_from_record(std::vector<NoteRecord> notes);

// A content as written: the notes in id order, or the recording.
struct WritableContent {
    std::variant<std::vector<NoteRecord>, AudioReferenceRecord> value;
    friend bool operator==(const WritableContent&, const WritableContent&) = default;
};
WritableContent content_to_record(const ContentRecord& content);

}  // namespace morvalet::model
