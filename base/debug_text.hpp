#pragma once
// Texts as they appear in the debug form of a value (an error's kind with
// its texts, put into messages for developers): quoted, with everything that
// would not show plainly written as an escape.
#include <string>
#include <string_view>

namespace morvalet::base {

// `text` in double quotes. A backslash goes before `"` and `\`; NUL, line
// feed, carriage return and tab are written \0, \n, \r and \t; other control
// characters, separators other than the plain space, format characters,
// private-use characters and noncharacters are written \u{hex} with the code
// point in lower-case hexadecimal. Bytes that are not UTF-8 are shown as
// U+FFFD.
std::string debug_quoted(std::string_view text);
void append_debug_quoted(std::string& out, std::string_view text);

// The escaping that debug_quoted and the terminal texts (text.hpp) share:
// appends `text` with every code point for which `plain` is false written as
// \0, \n, \r, \t or \u{hex}, and bytes that are not UTF-8 as U+FFFD. With
// `quotes`, a backslash also goes before `"` and `\`.
void append_escaped(std::string& out, std::string_view text, bool (*plain)(char32_t), bool quotes);

}  // namespace morvalet::base
