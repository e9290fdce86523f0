#pragma once
// morvalet-cli render <project> <file.wav>: the project's song written as
// the studio's export would write it, with a few lines on how loud it is.
#include <string>

#include "cli/options.hpp"
#include "cli/outcome.hpp"
#include "playback/render/render_project.hpp"

namespace morvalet::cli {

Outcome render(const Options& options, const std::string& project, const std::string& output);

// The lines after the project's notes: "wrote …", then the loudness, the
// level change and the warnings that apply, and a sentence for each plug-in
// the file is silent in places.
std::string report_lines(const std::string& output, const render::Report& report);

}  // namespace morvalet::cli
