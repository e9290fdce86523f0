#pragma once
// One line of an answer's head as the client keeps it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace morvalet::network {

// "Name: value" with its line end: the name in lower case and the value
// without the spaces and tabs around it. None for a line without a colon and
// for a value holding anything but visible ASCII and tabs, which is left out
// of the answer rather than handed on.
std::optional<std::pair<std::string, std::string>> read_header_line(std::string_view line);

}  // namespace morvalet::network
