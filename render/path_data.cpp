/*
 * Reads SVG path data into subpaths of lines and cubic segments. Scanner walks the text with one
 * cursor, handing out command letters, numbers and arc flags and reporting where it stopped.
 * parse_path_data loops over command letters, repeats each while numbers follow, and carries the
 * current point, subpath start and last control point between commands for relative coordinates
 * and S/T reflection. Segments go to the open subpath; Z closes it and the next drawing command
 * opens another at the current point. The first malformed token ends parsing with what was built
 * kept, complete false and error_at set; arcs go through append_arc.
 */
#include "render/path_data.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace morvalet::render {
namespace {

// Holds a view of the text, which must outlive it, and a cursor; readers skip leading separators,
// then either consume a token or return nullopt with the cursor left after the skipped separators.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void skip_separators() {
        while (at_ < text_.size() && (is_space(text_[at_]) || text_[at_] == ',')) ++at_;
    }
    void skip_spaces() {
        while (at_ < text_.size() && is_space(text_[at_])) ++at_;
    }
    // Skips only whitespace, so a trailing comma counts as more input and the next command() fails
    // on it.
    bool done() {
        skip_spaces();
        return at_ >= text_.size();
    }
    std::optional<char> command() {
        skip_spaces();
        // Any letter is taken here; letters that are not commands are rejected by the parser's
        // switch.
        if (at_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[at_]))) return text_[at_++];
        return std::nullopt;
    }
    // True when a number follows (after separators): the previous command
    // repeats.
    bool number_follows() {
        // Peeks only: the cursor is put back so the following number() reads the same text.
        std::size_t saved = at_;
        skip_separators();
        bool yes = at_ < text_.size() &&
                   (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                    text_[at_] == '+' || text_[at_] == '.');
        at_ = saved;
        return yes;
    }
    // Grammar: optional sign, digits, optional '.' and digits, at least one digit overall, then an
    // exponent only if a digit follows 'e'; "1.5.5" reads as 1.5 then .5 and "2E-1" as 0.2.
    std::optional<double> number() {
        skip_separators();
        std::size_t start = at_;
        std::size_t i = at_;
        if (i < text_.size() && (text_[i] == '-' || text_[i] == '+')) ++i;
        bool digits = false;
        while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i, digits = true;
        if (i < text_.size() && text_[i] == '.') {
            ++i;
            while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i, digits = true;
        }
        // A lone sign or '.' is not a number.
        if (!digits) return std::nullopt;
        // Without a digit after 'e' the exponent is left unread, and 'e' is later taken as a
        // command letter.
        if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < text_.size() && (text_[j] == '-' || text_[j] == '+')) ++j;
            if (j < text_.size() && std::isdigit(static_cast<unsigned char>(text_[j]))) {
                while (j < text_.size() && std::isdigit(static_cast<unsigned char>(text_[j]))) ++j;
                i = j;
            }
        }
        // from_chars takes no leading '+'.
        std::size_t parse_from = text_[start] == '+' ? start + 1 : start;
        double value = 0;
        auto [end, ec] = std::from_chars(text_.data() + parse_from, text_.data() + i, value);
        // Out-of-range and non-finite values are rejected, so every returned coordinate is finite.
        if (ec != std::errc() || end != text_.data() + i || !std::isfinite(value)) return std::nullopt;
        // The cursor moves past the number only on success.
        at_ = i;
        return value;
    }
    // Arc flags are single characters and need no separator after them.
    std::optional<bool> flag() {
        skip_separators();
        if (at_ < text_.size() && (text_[at_] == '0' || text_[at_] == '1')) return text_[at_++] == '1';
        return std::nullopt;
    }
    std::size_t position() const { return at_; }

private:
    // A fixed set of five characters, independent of the C locale.
    static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
    std::string_view text_;
    std::size_t at_ = 0;
};

// Controls at the two endpoints keep the cubic on the straight line.
PathSegment line_to(PathPoint from, PathPoint to) {
    return {from, to, to, true};
}

// Appends the arc from `from` to `to` as cubics (the endpoint form of an SVG
// arc converted to its centre form, then split into quarter turns at most).
void append_arc(Subpath& path, PathPoint from, double rx, double ry, double rotation_degrees, bool large,
                bool sweep, PathPoint to) {
    // Coincident endpoints add no segment.
    if (from.x == to.x && from.y == to.y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A zero radius draws the chord as a line.
    if (rx == 0 || ry == 0) {
        path.segments.push_back(line_to(from, to));
        return;
    }
    // Half the chord, rotated into the ellipse's own frame as (x1, y1).
    double phi = rotation_degrees * std::numbers::pi / 180.0;
    double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    double x1 = cos_phi * dx + sin_phi * dy;
    double y1 = -sin_phi * dx + cos_phi * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Radii too small to span the endpoints are scaled until they just do: "A1 1 0 0 1 10 0" from
    // (0, 0) has x1 = -5, lambda 25, so both radii become 5, a half circle.
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Clamped at zero because after scaling up the numerator can round slightly negative.
    double factor = denominator == 0 ? 0 : std::sqrt(std::fmax(0.0, numerator / denominator));
    // Of the two candidate centres, the flags choose which side of the chord the centre lies on.
    if (large == sweep) factor = -factor;
    double cx1 = factor * rx * y1 / ry;
    double cy1 = -factor * ry * x1 / rx;
    double cx = cos_phi * cx1 - sin_phi * cy1 + (from.x + to.x) / 2;
    double cy = sin_phi * cx1 + cos_phi * cy1 + (from.y + to.y) / 2;
    // Signed angle from u to v: atan2 of cross product over dot product.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // Makes the sweep direction agree with the sweep flag, so delta lies strictly between -2π and
    // 2π.
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;

    // Pieces of at most a quarter turn; the small epsilon stops an exact quarter turn from
    // rounding up into an extra piece, so a half circle gives 2.
    int pieces = static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9));
    if (pieces < 1) pieces = 1;
    double step = delta / pieces;
    // Control distance for a unit-circle arc of angle `step` approximated by one cubic.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    // Maps unit-circle coordinates through the radii, the rotation and the centre.
    auto point_at = [&](double ex, double ey) {
        return PathPoint{cx + rx * ex * cos_phi - ry * ey * sin_phi, cy + rx * ex * sin_phi + ry * ey * cos_phi};
    };
    double t = theta1;
    for (int i = 0; i < pieces; ++i) {
        double t2 = t + step;
        double c1x = std::cos(t) - k * std::sin(t), c1y = std::sin(t) + k * std::cos(t);
        double c2x = std::cos(t2) + k * std::sin(t2), c2y = std::sin(t2) - k * std::cos(t2);
        // The last piece ends exactly on `to`, so the next segment starts where the text said,
        // without trigonometric drift.
        PathPoint end = i + 1 == pieces ? to : point_at(std::cos(t2), std::sin(t2));
        path.segments.push_back({point_at(c1x, c1y), point_at(c2x, c2y), end, false});
        t = t2;
    }
}

}  // namespace

PathData parse_path_data(std::string_view text) {
    PathData result;
    Scanner in(text);
    // `start` is where Z returns to; `last_control` is the control reflected by S and T.
    PathPoint current, start, last_control;
    // Last command letter in upper case; 0 until the first command.
    char previous = 0;
    // Points at result.subpaths.back(); it is reassigned right after each push_back onto subpaths,
    // so reallocation never leaves it dangling.
    Subpath* path = nullptr;
    // Keeps every segment built so far and records the cursor.
    auto fail = [&] {
        result.complete = false;
        result.error_at = in.position();
        return result;
    };
    // After Z, a drawing command opens a new subpath at the current point, which is the closed
    // one's start.
    auto begin_if_needed = [&] {
        if (path == nullptr) {
            result.subpaths.push_back({current, {}, false});
            path = &result.subpaths.back();
        }
    };

    while (!in.done()) {
        auto letter = in.command();
        if (!letter) return fail();
        char command = *letter;
        bool relative = std::islower(static_cast<unsigned char>(command));
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        // Path data must begin with M or m.
        if (previous == 0 && upper != 'M') return fail();
        // Pairs after the first pair of a move become lines.
        bool first = true;
        do {
            // Recomputed on each repetition so relative pairs chain: "m6 9 6 6 6-6" visits (6, 9),
            // (12, 15), (18, 9).
            double ox = relative ? current.x : 0, oy = relative ? current.y : 0;
            switch (upper) {
            case 'M': {
                auto x = in.number(), y = in.number();
                if (!x || !y) return fail();
                current = {*x + ox, *y + oy};
                if (first) {
                    start = current;
                    result.subpaths.push_back({current, {}, false});
                    path = &result.subpaths.back();
                } else {
                    // Further pairs after a move are lines.
                    path->segments.push_back(line_to(path->segments.empty() ? path->start : path->segments.back().to,
                                                     current));
                }
                last_control = current;
                break;
            }
            case 'Z': {
                begin_if_needed();
                path->closed = true;
                // The current point returns to the subpath start and `path` is cleared, so the
                // next drawing command opens a new subpath.
                current = start;
                last_control = current;
                path = nullptr;
                break;
            }
            case 'L': case 'H': case 'V': {
                // H and V change one axis and keep the other from the current point.
                PathPoint to = current;
                if (upper == 'L') {
                    auto x = in.number(), y = in.number();
                    if (!x || !y) return fail();
                    to = {*x + ox, *y + oy};
                } else if (upper == 'H') {
                    auto x = in.number();
                    if (!x) return fail();
                    to.x = *x + ox;
                } else {
                    auto y = in.number();
                    if (!y) return fail();
                    to.y = *y + oy;
                }
                begin_if_needed();
                path->segments.push_back(line_to(current, to));
                current = to;
                last_control = current;
                break;
            }
            case 'C': case 'S': {
                PathPoint c1;
                if (upper == 'C') {
                    auto x = in.number(), y = in.number();
                    if (!x || !y) return fail();
                    c1 = {*x + ox, *y + oy};
                } else {
                    // Reflection applies only after C or S; otherwise the first control is the
                    // current point. In "C1 1 2 2 3 3s1 1 2 0" the reflected control is 2·(3, 3) −
                    // (2, 2) = (4, 4).
                    bool smooth = previous == 'C' || previous == 'S';
                    c1 = smooth ? PathPoint{2 * current.x - last_control.x, 2 * current.y - last_control.y} : current;
                }
                auto x2 = in.number(), y2 = in.number(), x = in.number(), y = in.number();
                if (!x2 || !y2 || !x || !y) return fail();
                PathPoint c2{*x2 + ox, *y2 + oy}, to{*x + ox, *y + oy};
                begin_if_needed();
                path->segments.push_back({c1, c2, to, false});
                last_control = c2;
                current = to;
                break;
            }
            case 'Q': case 'T': {
                PathPoint q;
                if (upper == 'Q') {
                    auto x = in.number(), y = in.number();
                    if (!x || !y) return fail();
                    q = {*x + ox, *y + oy};
                } else {
                    // `last_control` holds the quadratic control, so T after T reflects the
                    // implied one.
                    bool smooth = previous == 'Q' || previous == 'T';
                    q = smooth ? PathPoint{2 * current.x - last_control.x, 2 * current.y - last_control.y} : current;
                }
                auto x = in.number(), y = in.number();
                if (!x || !y) return fail();
                PathPoint to{*x + ox, *y + oy};
                begin_if_needed();
                // The cubic that traces the same parabola.
                PathPoint c1{current.x + 2.0 / 3.0 * (q.x - current.x), current.y + 2.0 / 3.0 * (q.y - current.y)};
                PathPoint c2{to.x + 2.0 / 3.0 * (q.x - to.x), to.y + 2.0 / 3.0 * (q.y - to.y)};
                path->segments.push_back({c1, c2, to, false});
                last_control = q;
                current = to;
                break;
            }
            case 'A': {
                auto rx = in.number(), ry = in.number(), rotation = in.number();
                // The rotation is in degrees; it is read as a number, while the two flags that
                // follow are single characters.
                if (!rx || !ry || !rotation) return fail();
                auto large = in.flag(), sweep = in.flag();
                if (!large || !sweep) return fail();
                auto x = in.number(), y = in.number();
                if (!x || !y) return fail();
                PathPoint to{*x + ox, *y + oy};
                begin_if_needed();
                // May append nothing for coincident endpoints, yet the current point still moves
                // to `to`.
                append_arc(*path, current, *rx, *ry, *rotation, *large, *sweep, to);
                current = to;
                last_control = current;
                break;
            }
            default:
                return fail();
            }
            // Stored in upper case so S after c, or T after q, still counts as smooth.
            previous = upper;
            first = false;
        } while (upper != 'Z' && in.number_follows());
    }
    return result;
}

}  // namespace morvalet::render
