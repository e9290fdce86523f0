#pragma once
// The snapshot scenes: a freshly made interface over the demo song put into
// the situation a named scene shows, through the studio's own operations,
// commands and input routing.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "model/object_id.hpp"

namespace morvalet::studio {
class StudioUi;
}

namespace morvalet::snapshot {

// Prepares the scene; its one-line text when the name is unknown or the
// scene cannot be made.
std::expected<void, std::string> prepare_scene(studio::StudioUi& ui, std::string_view scene);

// A move, a primary press and a release at the logical point, each at
// event time 0, through the window's pointer routing.
void click_at(studio::StudioUi& ui, float x, float y);
// A click on the editor pane's tab `index`; nothing without that pane.
void click_editor_tab(studio::StudioUi& ui, int index);
// Queues the command and performs the queue at once.
void run_command(studio::StudioUi& ui, std::string_view command_id);
// The first track whose instrument is the drum kit.
std::optional<model::ObjectId> find_drum_track(const studio::StudioUi& ui);

}  // namespace morvalet::snapshot
