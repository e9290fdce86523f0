#include "platform/window/uri_list.hpp"

#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "base/text.hpp"

namespace morvalet::window_shell {

namespace uri_list {

bool is_this_host(std::string_view host) {
    if (host.empty() || host == "localhost") return true;
    std::array<char, 256> name{};
    // One byte is held back from gethostname, so the zero-filled array still ends the name even if
    // it was cut.
    if (::gethostname(name.data(), name.size() - 1) != 0) return false;
    return host == std::string_view(name.data());
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

}  // namespace uri_list

std::vector<std::filesystem::path> file_paths_of_uri_list(std::string_view list) {
    std::vector<std::filesystem::path> paths;
    while (!list.empty()) {
        std::size_t end = list.find('\n');
        std::string_view line = uri_list::trimmed(list.substr(0, end));
        // On the last line without a newline, find gives npos and the whole rest is consumed,
        // which ends the loop.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        constexpr std::string_view scheme = "file://";
        if (line.size() < scheme.size()) continue;
        if (!base::equal_ignoring_ascii_case(line.substr(0, scheme.size()), scheme)) continue;
        line.remove_prefix(scheme.size());
        std::size_t slash = line.find('/');
        if (slash == std::string_view::npos) continue;
        if (!uri_list::is_this_host(line.substr(0, slash))) continue;
        std::string_view encoded = line.substr(slash);
        // A query or fragment is not part of a file's name.
        encoded = encoded.substr(0, encoded.find_first_of("?#"));
        auto path = base::percent_decoded(encoded);
        if (!path || path->find('\0') != std::string::npos) continue;
        paths.emplace_back(std::move(*path));
    }
    return paths;
}

}  // namespace morvalet::window_shell
