#pragma once
// What some snapshot scenes need beyond the open project: input handed to
// the window as the person would give it, and an import dialog turned into
// a report.
#include <string_view>

namespace morvalet::studio {
class Studio;
class StudioUi;
}  // namespace morvalet::studio

namespace morvalet::snapshot {

// "focus": Tab pressed twice; "import-sounds": a primary press and release
// at half the window's width plus 170, 195 (logical px); any other scene:
// nothing.
void simulate_scene_input(studio::StudioUi& ui, std::string_view scene);

// The import in progress, if any, shown as its report with one remark: the
// clip "Bridge" of the part "Keys" left out.
void fill_import_choice(studio::Studio& studio);

}  // namespace morvalet::snapshot
