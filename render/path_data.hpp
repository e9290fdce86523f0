#pragma once
// SVG path data (the "d" attribute syntax) read into subpaths of lines and
// cubic curves: absolute and relative M L H V C Q A Z, with S and T as well.
// Quadratics are raised to cubics and arcs become cubics of at most a
// quarter turn each.
#include <cstddef>
#include <string_view>
#include <vector>

namespace morvalet::render {

struct PathPoint {
    double x = 0;
    double y = 0;
};

// A cubic from the previous point through two controls to `to`; a line has
// controls on the line (`line` set), so a stroker can tell the two apart.
struct PathSegment {
    PathPoint control1;
    PathPoint control2;
    PathPoint to;
    bool line = true;
};

struct Subpath {
    PathPoint start;
    std::vector<PathSegment> segments;
    bool closed = false;
};

struct PathData {
    std::vector<Subpath> subpaths;
    // Where the text stopped being path data; the subpaths hold what came
    // before it, as an SVG reader draws a path up to its first error.
    std::size_t error_at = 0;
    bool complete = true;
};

PathData parse_path_data(std::string_view text);

}  // namespace morvalet::render
