/*
 * Declares the readers and writers for Mixer, TrackRecord and SendRecord. Each writer appends to
 * `out`, and the tests show that the matching reader reads its text back to an equal record.
 */
#pragma once
// Tracks with their mixer settings, and sends between tracks.
#include <string>

#include "model/records.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

template <> json::Result<model::Mixer> read_json<model::Mixer>(json::Reader& reader);
template <> json::Result<model::TrackRecord> read_json<model::TrackRecord>(json::Reader& reader);
template <> json::Result<model::SendRecord> read_json<model::SendRecord>(json::Reader& reader);

void write_json(const model::Mixer& mixer, std::string& out);
void write_json(const model::TrackRecord& track, std::string& out);
void write_json(const model::SendRecord& send, std::string& out);

}  // namespace morvalet::versioning
