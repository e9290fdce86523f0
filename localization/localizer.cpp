/*
 * Turns a message id and named arguments into text. format_message tries each bundle of a
 * Localizer in turn and runs a Resolver over the entry's pattern. The Resolver walks the pattern's
 * elements and resolves placeables by visiting expression nodes. Message and term references
 * create inner resolvers that carry a depth and share one placeable counter. Any unresolved part
 * marks the resolver failed, which sends format_message on to the next bundle and, after the last
 * one, makes it return the id.
 */
#include "localization/localizer.hpp"

#include <fmt/format.h>

#include <map>

#include "base/panic.hpp"
#include "localization/language.hpp"
#include "localization/number_text.hpp"

namespace morvalet::localization {
namespace {

using Value = std::variant<std::string, double>;
using Arguments = std::map<std::string, Value, std::less<>>;

// Message and term references may nest; a cycle or a very deep chain is an
// error of the message, not a crash.
constexpr int max_reference_depth = 32;

// References can multiply: ten messages that each name the next one ten
// times would write 10^10 texts. Like other Fluent formatters, one call
// expands at most this many placeables and otherwise fails.
constexpr int max_placeables = 100;

// Keys that name a plural category are matched only by number selectors, through the bundle's
// plural rule; a string selector of "one" never picks [one].
bool is_plural_category(std::string_view key) {
    return key == "zero" || key == "one" || key == "two" || key == "few" || key == "many" ||
           key == "other";
}

class Resolver {
public:
    Resolver(const MessageBundle& bundle, const Arguments& arguments)
        : bundle_(bundle), arguments_(arguments) {}

    bool failed() const { return failed_; }

    // A lone text element is returned at once without touching the placeable count. Otherwise each
    // placeable adds one to the count shared by the whole call, and the 101st stops with the text
    // so far and a failure.
    std::string pattern(const fluent::Pattern& pattern) {
        if (pattern.elements.size() == 1)
            if (const auto* text = std::get_if<std::string>(&pattern.elements.front()))
                return *text;
        std::string out;
        for (const fluent::PatternElement& element : pattern.elements) {
            if (const auto* text = std::get_if<std::string>(&element)) {
                out += *text;
                continue;
            }
            if (++*placeables_ > max_placeables) {
                failed_ = true;
                return out;
            }
            write(out, expression(*std::get<fluent::Placeable>(element).expression));
        }
        return out;
    }

private:
    static void write(std::string& out, const Value& value) {
        if (const auto* text = std::get_if<std::string>(&value))
            out += *text;
        else
            out += number_text(std::get<double>(value));
    }

    // Records the failure but still yields visible text such as "{$count}", so one bad placeable
    // leaves the rest of the pattern written.
    Value error(std::string shown) {
        failed_ = true;
        return shown;
    }

    Value expression(const fluent::Expression& expression) {
        return std::visit([this](const auto& node) { return resolve(node); }, expression.value);
    }

    Value resolve(const fluent::StringLiteral& literal) { return literal.value; }
    Value resolve(const fluent::NumberLiteral& literal) { return literal.value; }
    Value resolve(const fluent::Placeable& placeable) { return expression(*placeable.expression); }

    Value resolve(const fluent::VariableReference& variable) {
        const auto found = arguments_.find(variable.name);
        if (found == arguments_.end()) return error("{$" + variable.name + "}");
        return found->second;
    }

    Value resolve(const fluent::MessageReference& reference) {
        const fluent::Entry* entry = bundle_.find(reference.id);
        if (entry == nullptr || entry->is_term) return error("{" + reference.id + "}");
        return reference_value(*entry, reference.attribute, arguments_);
    }

    Value resolve(const fluent::TermReference& reference) {
        // Terms are stored under their id with a leading "-", which the reference's id lacks.
        const fluent::Entry* entry = bundle_.find("-" + reference.id);
        if (entry == nullptr) return error("{-" + reference.id + "}");
        // A term sees none of the message's arguments.
        static const Arguments no_arguments;
        return reference_value(*entry, reference.attribute, no_arguments);
    }

    Value reference_value(const fluent::Entry& entry, const std::string& attribute,
                          const Arguments& arguments) {
        const fluent::Pattern* pattern = entry.value.get();
        // A named attribute replaces the value. If several attributes share the name, the last one
        // wins, and an absent one is an error.
        if (!attribute.empty()) {
            pattern = nullptr;
            for (const fluent::Attribute& candidate : entry.attributes)
                if (candidate.id == attribute) pattern = &candidate.value;
        }
        // The depth check turns a cycle such as a = { b } with b = { a } into an error after 32
        // levels, instead of endless recursion.
        if (pattern == nullptr || depth_ >= max_reference_depth) return error("{" + entry.id + "}");
        Resolver inner(bundle_, arguments);
        inner.depth_ = depth_ + 1;
        // Pointing at the caller's counter applies the placeable limit to the whole call, not to
        // each reference separately.
        inner.placeables_ = placeables_;
        std::string text = inner.pattern(*pattern);
        if (inner.failed_) failed_ = true;
        return text;
    }

    Value resolve(const fluent::SelectExpression& select) {
        // The selector is resolved with failed_ cleared, so its own failure can be told apart from
        // earlier ones; the earlier state is then restored and joined with it.
        const bool was_failed = failed_;
        failed_ = false;
        const Value selector = expression(*select.selector);
        const bool selector_failed = failed_;
        failed_ = was_failed || selector_failed;
        const fluent::Variant* chosen = nullptr;
        if (!selector_failed)
            for (const fluent::Variant& variant : select.variants)
                if (matches(selector, variant)) {
                    chosen = &variant;
                    break;
                }
        // A failed selector, or a selector that matches no key, falls to the variant marked
        // default. With $n missing, "pick" shows its [other] text, yet the call still counts as
        // failed.
        if (chosen == nullptr)
            for (const fluent::Variant& variant : select.variants)
                if (variant.is_default) chosen = &variant;
        return pattern(*chosen->value);
    }

    bool matches(const Value& selector, const fluent::Variant& variant) {
        if (const auto* number = std::get_if<double>(&selector)) {
            // Number keys compare by exact value, so 1 matches [1] but 1.0000001 does not.
            if (variant.is_number_key) return *number == variant.number_key;
            return is_plural_category(variant.key) &&
                   bundle_.plural_category(*number) == variant.key;
        }
        // A string selector matches only plain identifier keys, so "red" picks [red].
        if (variant.is_number_key || is_plural_category(variant.key)) return false;
        return std::get<std::string>(selector) == variant.key;
    }

    const MessageBundle& bundle_;
    const Arguments& arguments_;
    bool failed_ = false;
    int depth_ = 0;
    int placeables_of_call_ = 0;
    int* placeables_ = &placeables_of_call_;  // shared by the resolvers of one call
};

MessageBundle load_compiled_in(const Language& language) {
    auto bundle = load_bundle(language.code, language.messages);
    if (!bundle) {
        if (language.code == "en")
            base::panic(fmt::format("the compiled-in English messages are invalid: {}",
                                    describe(bundle.error())));
        base::panic(fmt::format("the compiled-in {} messages are invalid: {}", language.code,
                                describe(bundle.error())));
    }
    return std::move(*bundle);
}

}  // namespace

Localizer bundles_for_language(std::string_view code) {
    Localizer localizer;
    const Language english = *find_language("en");
    const auto language = find_language(code);
    // English is loaded before the chosen language but pushed last, so lookups try the chosen
    // language first. "en" itself and unknown codes get English alone.
    if (language && language->code != "en") {
        MessageBundle english_bundle = load_compiled_in(english);
        localizer.bundles.push_back(load_compiled_in(*language));
        localizer.bundles.push_back(std::move(english_bundle));
    } else {
        localizer.bundles.push_back(load_compiled_in(english));
    }
    return localizer;
}

std::string format_message(const Localizer& localizer, std::string_view id,
                           std::span<const MessageArgument> arguments) {
    Arguments values;
    for (const MessageArgument& argument : arguments) {
        Value value = std::holds_alternative<double>(argument.value)
                          ? Value(std::get<double>(argument.value))
                          : Value(std::string(std::get<std::string_view>(argument.value)));
        // A repeated argument name keeps the last value given.
        values.insert_or_assign(std::string(argument.name), std::move(value));
    }
    // Terms are named with a leading "-", so no message id can reach one.
    if (id.starts_with('-')) return std::string(id);
    for (const MessageBundle& bundle : localizer.bundles) {
        const fluent::Entry* entry = bundle.find(id);
        // Missing messages, terms and messages with only attributes are skipped in this bundle and
        // looked for in the next one.
        if (entry == nullptr || entry->is_term || !entry->value) continue;
        Resolver resolver(bundle, values);
        std::string text = resolver.pattern(*entry->value);
        // A failed format falls through, so a translation with a bad placeable gives the next
        // bundle's text, or the id after the last bundle.
        if (!resolver.failed()) return text;
    }
    return std::string(id);
}

}  // namespace morvalet::localization
