#pragma once
// From a Live Set's bytes to its element tree: one gzip stream of UTF-8 XML,
// bounded in size, nesting and nodes before the tree is trusted.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "document/errors.hpp"

namespace pugi {
class xml_document;
}

namespace morvalet::live_set {

inline constexpr std::size_t max_text_bytes = 512u * 1024 * 1024;
inline constexpr std::size_t max_nesting = 512;
inline constexpr std::size_t max_nodes = 8000000;
// The parser's tree takes some 64 bytes a node and 40 an attribute; counted
// in eighths of a node, a text whose elements, attributes and text runs
// would take more than `max_nodes` elements' worth is refused as too much,
// so that attributes cannot cost more memory than the node limit allows.
inline constexpr std::uint64_t node_units = 8;
inline constexpr std::uint64_t attribute_units = 5;
inline constexpr std::uint64_t max_tree_units = node_units * max_nodes;

// Inflates one gzip stream of at most max_text_bytes.
std::expected<std::string, document::ImportError> inflate_live_set(std::string_view bytes);
// Refuses elements nested deeper than max_nesting, and texts with
// max_nodes elements or more, or a tree of more than max_tree_units, before
// a parser sees them.
std::expected<void, document::ImportError> check_nesting(std::string_view text);
// Inflates into `text`, checks it and parses it in place into `tree`, which
// points into `text` and so must not outlive it: the text is held once.
std::expected<void, document::ImportError> open_live_set(std::string_view bytes, std::string& text,
                                                         pugi::xml_document& tree);

}  // namespace morvalet::live_set
