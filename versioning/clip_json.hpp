#pragma once
// Clips, the contents they show (notes or one recording), notes and audio
// references.
#include <string>

#include "model/records.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// Ends with the model's clip check, which also fills in the clip's end.
template <> json::Result<model::ClipRecord> read_json<model::ClipRecord>(json::Reader& reader);
// {"Notes":[...]} or {"Audio":{...}}; a note id given twice fails.
template <> json::Result<model::ContentRecord> read_json<model::ContentRecord>(json::Reader& reader);
template <> json::Result<model::NoteRecord> read_json<model::NoteRecord>(json::Reader& reader);
template <>
json::Result<model::AudioReferenceRecord> read_json<model::AudioReferenceRecord>(json::Reader& reader);

void write_json(const model::ClipRecord& clip, std::string& out);
// The notes in id order.
void write_json(const model::ContentRecord& content, std::string& out);
void write_json(const model::NoteRecord& note, std::string& out);
void write_json(const model::AudioReferenceRecord& audio, std::string& out);

}  // namespace morvalet::versioning
