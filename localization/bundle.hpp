#pragma once
// One language's parsed messages, and why a message file could not be loaded.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"
#include "localization/fluent_syntax.hpp"

namespace morvalet::localization {

struct BundleError {
    enum class Kind { BadLanguageCode, SyntaxErrors, DuplicateMessage };
    Kind kind;
    std::string code_or_id;          // BadLanguageCode: the code; DuplicateMessage: the id
    std::vector<std::size_t> lines;  // SyntaxErrors: 1-based lines where the errors begin
};

std::string describe(const BundleError& error);

class PluralRulesCache;

class MessageBundle {
public:
    MessageBundle(std::string locale, std::unordered_map<std::string, fluent::Entry> entries);
    MessageBundle(MessageBundle&&) noexcept;
    MessageBundle& operator=(MessageBundle&&) noexcept;
    ~MessageBundle();

    const std::string& locale() const { return locale_; }
    // The message or term (id written with its "-") of that id, or nullptr.
    const fluent::Entry* find(std::string_view id) const;

    // The cardinal plural category ("one", "few", "other", …) of `number` in
    // this bundle's language. Fills a cache on first use: one thread at a time.
    std::string plural_category(double number) const;

private:
    std::string locale_;
    std::unordered_map<std::string, fluent::Entry> entries_;
    mutable std::unique_ptr<PluralRulesCache> plural_rules_;
};

// Whether `code` is a language identifier: a language subtag, then optionally
// a script, a region and variants.
bool is_language_identifier(std::string_view code);

base::Result<MessageBundle, BundleError> load_bundle(std::string_view code,
                                                     std::string_view messages);

}  // namespace morvalet::localization
