/*
 * Works out every path where the chat client's socket may be. The runtime folders come from four
 * environment variables and then /tmp, keeping only absolute values and dropping any whose path
 * components match one kept earlier. Each kept folder is then combined with ten numbered socket
 * names and eight subfolders, digit by digit, giving 80 paths per folder.
 */
#include "presence/socket_folders.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

namespace morvalet::presence {

namespace socket_folders {

constexpr std::array<const char*, 4> variables{"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"};

// The chat client's own folder first, then those of its builds and
// packages that keep the socket in a folder of their own.
constexpr std::array<std::string_view, 8> subfolders{
    "",
    "app/com.discordapp.Discord",
    "app/com.discordapp.DiscordCanary",
    "app/dev.vencord.Vesktop",
    "snap.discord",
    "snap.discord-canary",
    ".flatpak/com.discordapp.Discord/xdg-run",
    ".flatpak/dev.vencord.Vesktop/xdg-run",
};

// Splits on '/' and drops empty parts, so "/var//tmp" and "/var/tmp/" both give {"var", "tmp"}.
// The views point into `path`'s characters, which must outlive the result.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// A slash is added only when one is missing: "/tmp/" joined with "discord-ipc-0" gives
// "/tmp/discord-ipc-0", not a doubled slash.
void join(std::string& path, std::string_view part) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    path.append(part);
}

}  // namespace socket_folders

std::vector<std::filesystem::path> runtime_folders_from(
    const std::function<std::optional<std::string>(const char*)>& variable) {
    std::vector<std::string> values;
    for (const char* name : socket_folders::variables)
        if (auto value = variable(name)) values.push_back(std::move(*value));
    // /tmp always comes last, so the list is never empty: either it is kept here or an equal
    // folder already was.
    values.emplace_back("/tmp");
    std::vector<std::filesystem::path> folders;
    // Holds views into `values`, which is not changed again while they are used.
    std::vector<std::vector<std::string_view>> seen;
    for (const auto& value : values) {
        if (value.empty() || value.front() != '/') continue;
        auto parts = socket_folders::components(value);
        bool listed = false;
        // A linear scan is enough: at most five values are ever compared.
        for (const auto& earlier : seen) listed = listed || earlier == parts;
        if (listed) continue;
        seen.push_back(std::move(parts));
        folders.emplace_back(value);
    }
    return folders;
}

std::vector<std::filesystem::path> runtime_folders() {
    return runtime_folders_from([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

std::vector<std::filesystem::path> candidate_socket_folders(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> paths;
    // Ten digits times eight subfolders: 80 paths per folder, so two folders give 160.
    paths.reserve(folders.size() * 10 * socket_folders::subfolders.size());
    for (const auto& folder : folders) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            for (const auto subfolder : socket_folders::subfolders) {
                // Starting from the native string keeps bytes that are not UTF-8 as they are.
                std::string path = folder.native();
                if (!subfolder.empty()) socket_folders::join(path, subfolder);
                socket_folders::join(path, std::string("discord-ipc-") + digit);
                paths.emplace_back(std::move(path));
            }
        }
    }
    return paths;
}

}  // namespace morvalet::presence
