#pragma once
// Formats the studio's messages in the chosen language, falling back to
// English message by message.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "localization/bundle.hpp"

namespace morvalet::localization {

// The chosen language's bundle followed by English, or English alone;
// English is always last.
struct Localizer {
    std::vector<MessageBundle> bundles;
};

// One named argument; the name and a text value are borrowed for the call.
struct MessageArgument {
    std::string_view name;
    std::variant<std::string_view, double> value;

    MessageArgument(std::string_view name, std::string_view text) : name(name), value(text) {}
    MessageArgument(std::string_view name, const char* text)
        : name(name), value(std::string_view(text)) {}
    // Counts of any integer type and floats alike become 64-bit floats.
    template <class Number>
    requires std::is_arithmetic_v<Number> &&
        (!std::is_same_v<Number, bool>)MessageArgument(std::string_view name, Number number)
        : name(name), value(static_cast<double>(number)) {}
};

// [code's language, English], or [English] for "en" and unknown codes. A
// compiled-in file that does not load stops the program.
Localizer bundles_for_language(std::string_view code);

// The message's text from the first bundle that formats it without error,
// else `id` itself.
std::string format_message(const Localizer& localizer, std::string_view id,
                           std::span<const MessageArgument> arguments = {});

inline std::string format_message(const Localizer& localizer, std::string_view id,
                                  std::initializer_list<MessageArgument> arguments) {
    return format_message(localizer, id,
                          std::span<const MessageArgument>(arguments.begin(), arguments.size()));
}

}  // namespace morvalet::localization
