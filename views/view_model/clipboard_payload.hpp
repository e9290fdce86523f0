#pragma once
// What copy puts on the clipboard: copied notes or copied clips, with the
// objects folder (content store) of the project they were copied from.
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "commands/clipboard.hpp"

namespace morvalet::studio {

using CopiedItems = std::variant<std::vector<command::CopiedNote>, std::vector<command::CopiedClip>>;

struct ClipboardPayload {
    CopiedItems items;
    std::optional<std::filesystem::path> objects;  // none: a payload that names no store
    friend bool operator==(const ClipboardPayload&, const ClipboardPayload&) = default;
};

// What the pasting job needs: the paste to hand back once the recordings
// it needs are copied from the source store into this project's.
struct PastingJob {
    std::filesystem::path objects;  // this project's store
    std::filesystem::path source;   // the store they were copied from
    std::vector<units::ContentHash> recordings;
    std::optional<model::ObjectId> track;
    std::vector<command::CopiedClip> clips;
    units::Rational position;
};

}  // namespace morvalet::studio
