#include "platform/window/uri_list.hpp"

#include <unistd.h>

#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace morvalet::window_shell {

namespace uri_list {

std::optional<int> hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> percent_decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        auto high = hex_digit_value(text[i + 1]);
        auto low = hex_digit_value(text[i + 2]);
        if (!high || !low) return std::nullopt;
        out.push_back(static_cast<char>(*high * 16 + *low));
        i += 2;
    }
    return out;
}

bool is_this_host(std::string_view host) {
    if (host.empty() || host == "localhost") return true;
    std::array<char, 256> name{};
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
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        constexpr std::string_view scheme = "file://";
        if (line.size() < scheme.size()) continue;
        bool is_file = true;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(line[i])) != scheme[i]) is_file = false;
        if (!is_file) continue;
        line.remove_prefix(scheme.size());
        std::size_t slash = line.find('/');
        if (slash == std::string_view::npos) continue;
        if (!uri_list::is_this_host(line.substr(0, slash))) continue;
        std::string_view encoded = line.substr(slash);
        // A query or fragment is not part of a file's name.
        encoded = encoded.substr(0, encoded.find_first_of("?#"));
        auto path = uri_list::percent_decoded(encoded);
        if (!path || path->find('\0') != std::string::npos) continue;
        paths.emplace_back(std::move(*path));
    }
    return paths;
}

}  // namespace morvalet::window_shell
