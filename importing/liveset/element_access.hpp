#pragma once
// Walking a Live Set's element tree: only element children and attributes
// count; text, comments and processing instructions are passed over. "The
// value" of an element is its attribute "Value".
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace morvalet::live_set {

using Element = pugi::xml_node;  // a null node stands for "none"
using Path = std::initializer_list<std::string_view>;

// The first child element with this tag name.
Element child_named(Element element, std::string_view tag);
// Follows child_named step by step; the element itself for an empty path.
Element element_at(Element element, Path path);
// The text of the first attribute so named.
std::optional<std::string_view> attribute(Element element, std::string_view name);
// The "Value" attribute of the element at the path.
std::optional<std::string_view> value_at(Element element, Path path);

// A 64-bit float in decimal text (optional sign, point, exponent, and the
// words for infinity and not-a-number); none for any other text.
std::optional<double> read_number(std::string_view text);
// read_number, finite values only.
std::optional<double> read_finite(std::optional<std::string_view> text);
std::optional<double> number_at(Element element, Path path);

enum class Switch { absent, on, off };
Switch read_switch(Element element, Path path);

std::vector<Element> element_children(Element element);
bool has_children_at(Element element, std::string_view first, std::string_view second);
void note_track_once(std::vector<std::string>& names, std::string_view name);

// The first element of the subtree (the element itself first, then what it
// holds in document order) that `wanted` accepts; walked without recursion.
template <typename Wanted>
Element first_in_subtree(Element root, Wanted wanted) {
    if (!root) return {};
    Element node = root;
    for (;;) {
        if (node.type() == pugi::node_element && wanted(node)) return node;
        if (Element child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) return {};
        node = node.next_sibling();
    }
}

}  // namespace morvalet::live_set
