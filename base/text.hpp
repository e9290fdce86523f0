#pragma once
// Text helpers shared by every layer.
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::base {

// The 25 code points of Unicode's White_Space property.
bool is_white_space(char32_t code_point);

// `text` without leading and trailing White_Space code points. Ill-formed
// bytes are not white space and stop the trim.
std::string_view trim_white_space(std::string_view text);

// ASCII letters in lower case; every other byte as it is.
inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal byte by byte with ASCII letters compared without regard to case.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// Each "%" and two hexadecimal digits as the byte they name. A "%" without
// two digits after it makes the text refused, or is kept as it stands.
enum class BadEscapes { refuse, keep };
std::optional<std::string> percent_decoded(std::string_view text, BadEscapes bad = BadEscapes::refuse);

// `text` as one segment of an address's path: every byte but an ASCII
// letter, digit, '-', '_' and '~' written as '%' and two upper-case
// hexadecimal digits. '.' is written out too, so neither "." nor ".." nor
// a '/' or '?' inside `text` can change which path is asked for.
std::string percent_encoded_segment(std::string_view text);

// `text` as it may reach a terminal: control characters (C0, DEL, C1) and
// the characters that turn text around or break lines without a line feed
// (bidirectional controls, U+2028, U+2029) written as escapes, "\n", "\r",
// "\t" and "\0" for their four and "\u{hex}" for the rest, so that a name
// from a file can neither move the cursor, clear the screen nor make a line
// of its own. Ill-formed bytes are shown as U+FFFD; everything else, a
// backslash too, stays as it is.
std::string terminal_text(std::string_view text);

// The same for a whole report whose line feeds the program wrote itself:
// those stay, everything else is escaped as above.
std::string terminal_lines(std::string_view text);

}  // namespace morvalet::base
