#pragma once
// Self-contained copies of clips and notes for the clipboard, placed relative
// to the earliest copied object, so they no longer depend on the song they
// came from.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/records.hpp"

namespace morvalet::command {

struct CopiedClip {
    std::string name;
    units::Rational offset;  // the clip's start minus the earliest copied start
    std::uint64_t row = 0;   // its track's display position minus the topmost copied one
    units::Rational length;
    units::Rational content_offset;
    units::Rational fade_in;
    units::Rational fade_out;
    model::ObjectId source_track{};
    model::ContentRecord content;
    friend bool operator==(const CopiedClip&, const CopiedClip&) = default;
};

struct CopiedNote {
    units::Rational offset;  // the note's start minus the earliest copied start
    units::Rational length;
    units::Rational original_start;  // the note's own start in its content
    std::int32_t pitch = 6000;       // cents
    std::uint8_t velocity = 100;
    friend bool operator==(const CopiedNote&, const CopiedNote&) = default;
};

// Copies of the clips, in the order given; clips that are gone, whose track is
// not shown or whose content is gone are left out. None when an offset cannot
// be computed.
std::optional<std::vector<CopiedClip>> copy_clips(const model::ProjectRecord& project,
                                                  std::span<const model::ObjectId> clips);

// Copies of the notes of a notes content, in the order given (a repeated id is
// copied again, one the content lacks is left out). None when an offset cannot
// be computed.
std::optional<std::vector<CopiedNote>> copy_notes(const model::ProjectRecord& project, model::ObjectId content,
                                                  std::span<const model::ObjectId> notes);

}  // namespace morvalet::command
