/*
 * Holds the home folder text under a mutex and replaces it with "~" in any given text, in both
 * slash forms. set_home_text stores the text, and mask_home_folder copies it under the lock and
 * does the replacing outside it. A thread-local flag lets mask_home_folder return its text
 * unmasked on a thread that already holds the lock, instead of waiting forever.
 */
#include "diagnostics/home_mask.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/utf8.hpp"
#include "diagnostics/held_flag.hpp"

namespace morvalet::diagnostics {
namespace {

std::mutex home_text_lock;
std::optional<std::string> home_text;
// Set while this thread holds the home-text lock. A crash hook that runs on
// this thread in that window must not wait for the lock it already holds.
thread_local bool holding_home_text_lock = false;

// Replaces each non-overlapping occurrence, scanning left to right, and at stays 0 only when
// nothing matched. Example: "/home/x/a:/home/x/b" with "/home/x" gives "~/a:~/b".
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(from, at);
        if (found == std::string::npos) break;
        out.append(text, at, found - at);
        out.append(to);
        at = found + from.size();
    }
    if (at == 0) return;
    out.append(text, at, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::optional<std::string> home_folder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || std::string_view(home).size() <= 1) return std::nullopt;
    return std::string(home);
}

void set_home_text(std::string_view path) {
    std::string text = base::lossy_utf8(path);
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    // A path of only slashes, or of one byte, is not stored, so any earlier text stays.
    if (text.size() <= 1) return;
    std::lock_guard lock(home_text_lock);
    const HeldFlag held(holding_home_text_lock);
    home_text = std::move(text);
}

std::string mask_home_folder(std::string_view text) {
    std::string result(text);
    if (holding_home_text_lock) return result;
    std::optional<std::string> home;
    {
        std::lock_guard lock(home_text_lock);
        const HeldFlag held(holding_home_text_lock);
        home = home_text;
    }
    if (!home) return result;
    replace_all(result, *home, "~");
    std::string mirrored = *home;
    if (mirrored.find('\\') != std::string::npos)
        std::replace(mirrored.begin(), mirrored.end(), '\\', '/');
    else
        std::replace(mirrored.begin(), mirrored.end(), '/', '\\');
    if (mirrored != *home) replace_all(result, mirrored, "~");
    return result;
}

}  // namespace morvalet::diagnostics
