/*
 * Builds the name this computer shows. It takes the first present source among COMPUTERNAME,
 * HOSTNAME and /etc/hostname, and makes it valid UTF-8. It then trims white space, drops control
 * characters and keeps at most 40 code points after "Morvalet on ".
 */
#include "application/studio/record/device_name.hpp"

#include <cstdlib>
#include <fstream>

#include "base/text.hpp"
#include "base/utf8.hpp"

namespace morvalet::studio {

namespace device_name_parts {

// Counted in code points, not bytes.
constexpr std::size_t most_name_characters = 40;
// A host name is short; more than this is not a name worth reading.
constexpr std::size_t most_file_bytes = 4096;

bool is_control(char32_t code_point) {
    // This covers C0 controls, DEL and the C1 range, so U+0085 is removed as well as U+0001.
    return code_point <= 0x1F || (code_point >= 0x7F && code_point <= 0x9F);
}

// An unset variable gives none, but a variable set to an empty string counts as present.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> file_contents(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    // At most most_file_bytes are read; a longer file is cut there, and gcount shrinks the string
    // to what was actually read.
    text.resize(most_file_bytes);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Hitting end of file during a short read only sets eof, not bad, so a short file is kept.
    if (file.bad()) return std::nullopt;
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

}  // namespace device_name_parts

std::string device_name_from(const DeviceNameSources& sources) {
    using namespace device_name_parts;
    // The first present source is taken even when it is blank, so a blank HOSTNAME gives "Linux"
    // without looking at the file.
    const std::optional<std::string>& source =
        sources.computer_name ? sources.computer_name
                              : (sources.host_name ? sources.host_name : sources.hostname_file);
    std::string kept;
    if (source) {
        const std::string text = base::lossy_utf8(*source);
        const std::string_view trimmed = base::trim_white_space(text);
        std::size_t at = 0;
        std::size_t characters = 0;
        // Removed control characters do not count toward the 40.
        while (at < trimmed.size() && characters < most_name_characters) {
            // The text is well formed, so every step gives a code point.
            const std::optional<char32_t> code_point = base::next_code_point(trimmed, at);
            if (!code_point || is_control(*code_point)) continue;
            base::append_utf8(kept, *code_point);
            ++characters;
        }
    }
    // When nothing is left after tidying, the name is "Morvalet on Linux".
    return "Morvalet on " + (kept.empty() ? std::string("Linux") : kept);
}

DeviceNameSources this_computers_name_sources() {
    using namespace device_name_parts;
    return {environment("COMPUTERNAME"), environment("HOSTNAME"), file_contents("/etc/hostname")};
}

}  // namespace morvalet::studio
