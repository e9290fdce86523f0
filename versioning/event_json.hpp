#pragma once
// The JSON of the history's events and contests: idea events, the ideas
// this computer works on, named-version events and contests, with the
// changes and deleted objects inside them.
//
// An idea is written as its number, a named version as its stamp. Deleted
// objects are named with capitals ("Track", "TempoChange"); the changes in
// lower-case words ("left-as-is"), "joined" and "reopened" bare.
#include <string>
#include <vector>

#include "versioning/history_events.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

template <> json::Result<IdeaId> read_json<IdeaId>(json::Reader& reader);
template <> json::Result<VersionId> read_json<VersionId>(json::Reader& reader);
template <> json::Result<DeletedObject> read_json<DeletedObject>(json::Reader& reader);
template <> json::Result<IdeaChange> read_json<IdeaChange>(json::Reader& reader);
template <> json::Result<VersionChange> read_json<VersionChange>(json::Reader& reader);
template <> json::Result<IdeaEvent> read_json<IdeaEvent>(json::Reader& reader);
template <> json::Result<JoinedIdea> read_json<JoinedIdea>(json::Reader& reader);
template <> json::Result<VersionEvent> read_json<VersionEvent>(json::Reader& reader);
template <> json::Result<Contest> read_json<Contest>(json::Reader& reader);

// Arrays in the order written; the first failure ends the list.
json::Result<std::vector<IdeaEvent>> read_idea_events(json::Reader& reader);
json::Result<std::vector<JoinedIdea>> read_joined_ideas(json::Reader& reader);
json::Result<std::vector<VersionEvent>> read_version_events(json::Reader& reader);
json::Result<std::vector<Contest>> read_contests(json::Reader& reader);

void write_json(IdeaId idea, std::string& out);
void write_json(const VersionId& version, std::string& out);
void write_json(const DeletedObject& object, std::string& out);
void write_json(const IdeaChange& change, std::string& out);
void write_json(const VersionChange& change, std::string& out);
void write_json(const IdeaEvent& event, std::string& out);
void write_json(const JoinedIdea& joined, std::string& out);
void write_json(const VersionEvent& event, std::string& out);
void write_json(const Contest& contest, std::string& out);

}  // namespace morvalet::versioning
