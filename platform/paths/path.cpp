/*
 * Splits slash-separated paths into components, and builds equality, ordering, file name,
 * extension and parent on that one split. Components are string_views into the caller's text, so
 * the path must outlive them. parent() also relies on this: it finds where the last component
 * starts by its offset in the path. with_file_name and sibling_with_suffix combine file_name,
 * parent and join.
 */
#include "platform/paths/path.hpp"

#include <algorithm>

namespace morvalet::paths {

// "/x//y/./" gives Root "/", Normal "x" and Normal "y". The empty pieces between doubled or
// trailing slashes are dropped, as is the inner ".". "./a" gives CurrentDir "." then Normal "a".
std::vector<Component> components(std::string_view path) {
    std::vector<Component> out;
    std::size_t at = 0;
    if (!path.empty() && path[0] == '/') {
        out.push_back({ComponentKind::Root, path.substr(0, 1)});
        at = 1;
    } else if (path == "." || path.starts_with("./")) {
        out.push_back({ComponentKind::CurrentDir, path.substr(0, 1)});
        at = 1;
    }
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view piece = path.substr(at, end - at);
        if (piece == "..") {
            out.push_back({ComponentKind::ParentDir, piece});
        } else if (!piece.empty() && piece != ".") {
            out.push_back({ComponentKind::Normal, piece});
        }
        // At the last piece end equals the path's size, so `at` passes it and the loop stops.
        at = end + 1;
    }
    return out;
}

bool same_path(std::string_view a, std::string_view b) { return components(a) == components(b); }

int compare_paths(std::string_view a, std::string_view b) {
    const auto ca = components(a);
    const auto cb = components(b);
    const std::size_t n = std::min(ca.size(), cb.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Kinds order as declared: Root, CurrentDir, ParentDir, Normal. So "/a" sorts before "a".
        if (ca[i].kind != cb[i].kind) return static_cast<int>(ca[i].kind) < static_cast<int>(cb[i].kind) ? -1 : 1;
        // Text compares byte by byte. "a" against "a-b" is a prefix and so sorts first, which is
        // why "a/b" sorts before "a-b".
        const int c = ca[i].text.compare(cb[i].text);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    if (ca.size() == cb.size()) return 0;
    return ca.size() < cb.size() ? -1 : 1;
}

std::optional<std::string_view> file_name(std::string_view path) {
    const auto parts = components(path);
    // There is no name when the last component is a root, "." or "..", or when the path has no
    // components.
    if (parts.empty() || parts.back().kind != ComponentKind::Normal) return std::nullopt;
    return parts.back().text;
}

NameParts split_name(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A dot at index 0 gives no extension, so ".profile" is a stem alone. rfind picks the last
    // dot, so "a.b.c" splits as "a.b" and "c".
    if (dot == std::string_view::npos || dot == 0) return NameParts{name, std::nullopt};
    return NameParts{name.substr(0, dot), name.substr(dot + 1)};
}

std::optional<std::string_view> extension(std::string_view path) {
    const auto name = file_name(path);
    if (!name) return std::nullopt;
    return split_name(*name).extension;
}

std::optional<std::string> parent(std::string_view path) {
    const auto parts = components(path);
    if (parts.empty()) return std::nullopt;
    const Component& last = parts.back();
    if (last.kind == ComponentKind::Root) return std::nullopt;
    // A single component that is not a root has no folder above it in the text. So "a" and "."
    // give "".
    if (parts.size() == 1) {
        return std::string();
    }
    // Everything before the last component, without the separators that led
    // to it (a root keeps its one "/").
    std::size_t end = static_cast<std::size_t>(last.text.data() - path.data());
    while (end > 1 && path[end - 1] == '/') --end;
    // A path like "a/./b" puts a "." between; drop trailing "/." pieces too.
    std::string_view head = path.substr(0, end);
    // Trailing "/" and "/." pieces are trimmed while more than one byte remains, so a root's "/"
    // survives. "a/./b" cuts to "a/." and then to "a". "./a" stops at ".".
    while (head.size() > 1 && (head.ends_with("/.") || head.ends_with("/"))) {
        head.remove_suffix(head.ends_with("/.") ? 2 : 1);
    }
    return std::string(head);
}

std::string join(std::string_view base, std::string_view part) {
    // An absolute part throws away the base entirely.
    if (!part.empty() && part[0] == '/') return std::string(part);
    std::string out(base);
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
    return out;
}

std::string with_file_name(std::string_view path, std::string_view name) {
    // A file name proves the path has a last component that is not a root, so parent() holds a
    // value here.
    if (file_name(path)) return join(*parent(path), name);
    return join(path, name);
}

std::string sibling_with_suffix(std::string_view path, std::string_view suffix) {
    const auto name = file_name(path);
    // With no file name the suffix becomes a new last component: "/" gives "/.partial" and "a/.."
    // gives "a/../.partial".
    if (!name) return join(path, suffix);
    std::string replaced(*name);
    replaced += suffix;
    // "/h/dir/" has file name "dir" and parent "/h", giving "/h/dir.damaged".
    return join(*parent(path), replaced);
}

}  // namespace morvalet::paths
