#include "importing/liveset/element_access.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace morvalet::live_set {

Element child_named(Element element, std::string_view tag) {
    for (Element child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && tag == child.name()) return child;
    return {};
}

Element element_at(Element element, Path path) {
    for (const std::string_view step : path) {
        if (!element) return {};
        element = child_named(element, step);
    }
    return element;
}

std::optional<std::string_view> attribute(Element element, std::string_view name) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return std::string_view(a.value());
    return std::nullopt;
}

std::optional<std::string_view> value_at(Element element, Path path) {
    const Element found = element_at(element, path);
    if (!found) return std::nullopt;
    return attribute(found, "Value");
}

namespace {

// Whether decimal text (digits, an optional point and exponent, no sign)
// that from_chars read as a number stands for a magnitude of 1 or more: the
// power of ten of its first non-zero digit, plus its exponent, is not
// negative.
bool magnitude_at_least_one(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    std::int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        // Held far beyond any digit count a file could hold.
        constexpr std::int64_t held = std::int64_t{1} << 40;
        for (const char c : digits) exponent = std::min(held, exponent * 10 + (c - '0'));
        if (negative) exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const auto order = first < point ? static_cast<std::int64_t>(point - first - 1)
                                     : -static_cast<std::int64_t>(first - point);
    return order + exponent >= 0;
}

}  // namespace

std::optional<double> read_number(std::string_view text) {
    // from_chars takes no leading plus; one plus before digits is allowed.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end) return std::nullopt;
    // Out of range: the text is a number all the same, too large for a double
    // (infinite, by its sign) or too small (zero). from_chars leaves the value
    // untouched then, which would read "1e999" as 0.
    if (error == std::errc::result_out_of_range) {
        const bool negative = text.front() == '-';
        if (!magnitude_at_least_one(negative ? text.substr(1) : text)) return 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

std::optional<double> read_finite(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const auto number = read_number(*text);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

std::optional<double> number_at(Element element, Path path) { return read_finite(value_at(element, path)); }

Switch read_switch(Element element, Path path) {
    const auto value = value_at(element, path);
    if (!value) return Switch::absent;
    return *value == "true" ? Switch::on : Switch::off;
}

std::vector<Element> element_children(Element element) {
    std::vector<Element> children;
    for (Element child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) children.push_back(child);
    return children;
}

namespace {
bool has_element_child(Element element) {
    for (Element child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return true;
    return false;
}
}  // namespace

bool has_children_at(Element element, std::string_view first, std::string_view second) {
    const Element found = element_at(element, {first, second});
    return found && has_element_child(found);
}

void note_track_once(std::vector<std::string>& names, std::string_view name) {
    for (const std::string& known : names)
        if (known == name) return;
    names.emplace_back(name);
}

}  // namespace morvalet::live_set
