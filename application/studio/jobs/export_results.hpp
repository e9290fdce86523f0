#pragma once
// The status message that says where a finished export went and what
// happened to its level.
#include <filesystem>
#include <string>
#include <vector>

#include "playback/song_export.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {

class Studio;

// The path's last component as text (bytes that are not text replaced); a
// trailing separator still names the component before it; empty when the
// path has none.
std::string export_file_name(const std::filesystem::path& path);

// One decimal, halves away from zero.
double to_one_decimal(float value);

// The export's message in the person's language.
std::string export_result_text(const Studio& studio, const exporting::ExportReport& report);

// One sentence per instrument or plug-in the export left silent, and why.
std::string silent_parts_text(const Studio& studio, const std::vector<SilentPart>& silent);

// The sentence of a plug-in the render silenced in places.
SilentPart silenced_part(const exporting::SilencedPlugin& plugin);

}  // namespace morvalet::studio
