#pragma once
// Paths as the system's byte strings, taken apart into components the same way
// everywhere: repeated separators, a trailing separator and "." components
// inside a path do not count, so "a//b", "a/b/" and "a/./b" are one path.
// A leading "." is kept ("./a" is a relative path that says so).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::paths {

enum class ComponentKind { Root, CurrentDir, ParentDir, Normal };

struct Component {
    ComponentKind kind;
    std::string_view text;  // "/" for the root, "." and ".." for the others

    friend bool operator==(const Component&, const Component&) = default;
};

// The components of `path`, pointing into it.
std::vector<Component> components(std::string_view path);

// Component by component equality.
bool same_path(std::string_view a, std::string_view b);

// Orders paths component by component, each compared as bytes; a path that
// is a prefix of another comes first. Gives <0, 0 or >0.
int compare_paths(std::string_view a, std::string_view b);

// The last component when it is a name; none when the path ends in a root,
// in ".." or is empty.
std::optional<std::string_view> file_name(std::string_view path);

// The part of the file name after its last ".", where that "." is not the
// name's first byte: "a.b.c" gives "c", "a." gives "", ".profile" none.
std::optional<std::string_view> extension(std::string_view path);

// A file name taken apart at that same "." : "take.wav" is "take" and "wav",
// "take." is "take" and "", while "take" and ".profile" are a stem alone.
struct NameParts {
    std::string_view stem;
    std::optional<std::string_view> extension;
};
NameParts split_name(std::string_view name);

// The path without its last component: "" for a bare relative name, none for
// a root or an empty path.
std::optional<std::string> parent(std::string_view path);

// `base` and `part` joined: a `part` that begins with "/" replaces `base`;
// otherwise one "/" goes between them unless `base` is empty or already ends
// in one.
std::string join(std::string_view base, std::string_view part);

// `path` with its file name replaced by `name`; a path without a file name
// gets `name` added as a new last component.
std::string with_file_name(std::string_view path, std::string_view name);

// The sibling named after the file name with `suffix` added (".partial",
// ".damaged"); a path without a file name gets `suffix` alone as the name.
std::string sibling_with_suffix(std::string_view path, std::string_view suffix);

// Paths that hold a NUL byte cannot reach the system: it would cut them short.
inline bool holds_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

inline constexpr std::string_view nul_in_path_text = "file name contained an unexpected NUL byte";

}  // namespace morvalet::paths
