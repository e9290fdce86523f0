/*
 * Turns a project name into a file name. Each code point that is a space, alphabetic or numeric is
 * kept, and every other code point or undecodable sequence becomes '-'. The result is trimmed, cut
 * to 80 code points and trimmed again, then falls back to "Untitled" when empty and gets " song"
 * when it is a device name. project_file_path adds the extension and joins the file name to a
 * folder.
 */
#include "document/project/project_name.hpp"

#include <unicode/uchar.h>

#include <array>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace {

// Accepts the general categories Nd, Nl and No, so '٣' stays while '№', a symbol, does not.
bool is_numeric(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool stays(char32_t c) {
    return c == U' ' || u_isUAlphabetic(static_cast<UChar32>(c)) || is_numeric(c);
}

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_device_name(std::string_view name) {
    std::string upper;
    for (char c : name) upper += ascii_upper(c);
    static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    for (auto reserved : plain) {
        if (upper == reserved) return true;
    }
    // Matches only a four-letter COM or LPT name whose last character is a digit from 1 to 9, so
    // "com3" matches and "COM0" does not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

}  // namespace

std::string file_name_from_project_name(std::string_view name) {
    std::string mapped;
    std::size_t at = 0;
    while (at < name.size()) {
        const auto c = base::next_code_point(name, at);
        if (c && stays(*c)) {
            base::append_utf8(mapped, *c);
        } else {
            mapped += '-';
        }
    }
    std::string_view safe = base::trim_white_space(mapped);
    // Trimming first keeps leading spaces out of the 80, and trimming again drops a space that the
    // cut leaves at the end.
    safe = base::first_code_points(safe, 80);
    safe = base::trim_white_space(safe);
    std::string result = safe.empty() ? std::string("Untitled") : std::string(safe);
    if (is_device_name(result)) result += " song";
    return result;
}

std::filesystem::path project_file_path(const std::filesystem::path& folder, std::string_view name) {
    std::string file = file_name_from_project_name(name);
    file += '.';
    file += project_extension;
    return paths::join(folder.native(), file);
}

}  // namespace morvalet::document
