/*
 * Loads a Fluent message resource for one language into a MessageBundle, then answers message
 * lookups and plural categories from it. load_bundle checks the language code, parses the text,
 * turns parse error offsets into line numbers, and rejects duplicate ids. Each failure is a
 * BundleError that describe turns into text. The bundle builds ICU plural rules for its locale on
 * the first plural_category call and reuses them after that.
 */
#include "localization/bundle.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace morvalet::localization {

// Built on the first plural_category call and kept by the bundle afterwards.
class PluralRulesCache {
public:
    std::unique_ptr<icu::PluralRules> rules;  // none when the language has no rules
};

namespace {

// Empty text passes, as with std::all_of, so callers check lengths themselves.
bool all_of(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), [test](char c) { return test(c); });
}
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alphanumeric(char c) { return is_alpha(c) || is_digit(c); }

}  // namespace

// The fallback string covers a kind value outside the listed cases.
std::string describe(const BundleError& error) {
    switch (error.kind) {
        case BundleError::Kind::BadLanguageCode:
            return fmt::format("`{}` is not a language code", error.code_or_id);
        case BundleError::Kind::SyntaxErrors:
            return fmt::format("Fluent syntax errors at lines [{}]", fmt::join(error.lines, ", "));
        case BundleError::Kind::DuplicateMessage:
            return fmt::format("message `{}` is defined twice", error.code_or_id);
    }
    return "unknown message file error";
}

MessageBundle::MessageBundle(std::string locale,
                             std::unordered_map<std::string, fluent::Entry> entries)
    : locale_(std::move(locale)), entries_(std::move(entries)) {}
// Defaulted here, where PluralRulesCache is a complete type, since moving over or destroying a
// bundle destroys any cached rules.
MessageBundle::MessageBundle(MessageBundle&&) noexcept = default;
MessageBundle& MessageBundle::operator=(MessageBundle&&) noexcept = default;
MessageBundle::~MessageBundle() = default;

// The id is copied into a std::string for the lookup; a found entry is returned as a pointer into
// the bundle's own map.
const fluent::Entry* MessageBundle::find(std::string_view id) const {
    const auto found = entries_.find(std::string(id));
    return found == entries_.end() ? nullptr : &found->second;
}

// The cache is created even when ICU fails. A locale without rules is therefore not retried, and
// every number gets "other".
std::string MessageBundle::plural_category(double number) const {
    if (!plural_rules_) {
        plural_rules_ = std::make_unique<PluralRulesCache>();
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(locale_, status);
        if (U_SUCCESS(status)) {
            std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
            if (U_SUCCESS(status)) plural_rules_->rules = std::move(rules);
        }
    }
    if (!plural_rules_->rules) return "other";
    std::string category;
    // ICU yields a category keyword such as "one" or "other", converted here to UTF-8.
    plural_rules_->rules->select(number).toUTF8String(category);
    return category;
}

// Splits on both '-' and '_', then checks the subtags in order. It needs a language of 2, 3 or 5
// to 8 letters, then allows an optional 4-letter script, an optional region of 2 letters or 3
// digits, and then variants. zh-Hant-TW and pt_BR pass.
bool is_language_identifier(std::string_view code) {
    std::vector<std::string_view> subtags;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = code.find_first_of("-_", start);
        // At the last subtag end is npos, so substr takes the rest. An empty code gives one empty
        // subtag, which then fails the language check.
        subtags.push_back(code.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::size_t at = 0;
    const auto language = subtags[at++];
    if (!all_of(language, is_alpha) || !(language.size() == 2 || language.size() == 3 ||
                                         (language.size() >= 5 && language.size() <= 8)))
        return false;
    if (at < subtags.size() && subtags[at].size() == 4 && all_of(subtags[at], is_alpha)) ++at;
    if (at < subtags.size() && ((subtags[at].size() == 2 && all_of(subtags[at], is_alpha)) ||
                                (subtags[at].size() == 3 && all_of(subtags[at], is_digit))))
        ++at;
    // Every subtag left must be a variant, either 5 to 8 letters or digits, or 4 characters
    // starting with a digit. So de-1996 passes, while en-US-x and the empty tail of en- fail.
    for (; at < subtags.size(); ++at) {
        const auto variant = subtags[at];
        const bool long_variant =
            variant.size() >= 5 && variant.size() <= 8 && all_of(variant, is_alphanumeric);
        const bool digit_variant =
            variant.size() == 4 && is_digit(variant[0]) && all_of(variant, is_alphanumeric);
        if (!long_variant && !digit_variant) return false;
    }
    return true;
}

base::Result<MessageBundle, BundleError> load_bundle(std::string_view code,
                                                     std::string_view messages) {
    if (!is_language_identifier(code))
        return base::fail(BundleError{BundleError::Kind::BadLanguageCode, std::string(code), {}});
    fluent::Resource resource = fluent::parse_resource(messages);
    if (!resource.error_offsets.empty()) {
        BundleError error{BundleError::Kind::SyntaxErrors, {}, {}};
        for (const std::size_t offset : resource.error_offsets)
            error.lines.push_back(1 + static_cast<std::size_t>(std::count(
                                          messages.begin(), messages.begin() + offset, '\n')));
        return base::fail(std::move(error));
    }
    std::unordered_map<std::string, fluent::Entry> entries;
    for (fluent::Entry& entry : resource.entries) {
        std::string id = entry.id;
        // The first entry for an id is kept, and a second one stops the load. entry.id is still
        // intact because try_emplace leaves its arguments unmoved when the key exists.
        if (!entries.try_emplace(std::move(id), std::move(entry)).second)
            return base::fail(BundleError{BundleError::Kind::DuplicateMessage, entry.id, {}});
    }
    // The code is kept as given, underscores included, as the bundle's locale.
    return MessageBundle(std::string(code), std::move(entries));
}

}  // namespace morvalet::localization
