#pragma once
// The whole run of the studio program `morvalet`: help and version, the
// command line, the home folders, snapshot mode, the journal's start line,
// the single-instance claim with its hand-over, and the studio's run.
#include <span>
#include <string>

namespace morvalet::application {

// The arguments after the program's name; the exit status: 0 for help,
// version, a hand-over, a written snapshot and a normal end, 1 for a failed
// start, 2 for a refused command line.
int studio_main(std::span<const std::string> arguments);

}  // namespace morvalet::application
