/*
 * Checks every translated message catalogue against the English one. Each file is parsed into a
 * fluent resource, and the variables and select expressions of each message are collected by
 * walking its pattern. Those are compared per message with English, with ICU's plural categories
 * for the language, and with fixed expected totals. The remaining tests format messages through a
 * localizer and compare the output with literal strings, with the English output, or with the
 * numbers English writes. References and entries point into a parsed resource, so they must not
 * outlive the ParsedFile they came from.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "localization/catalogue_testing.hpp"
#include "localization/fluent_syntax.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"

namespace morvalet::localization {
namespace {

using testing::catalogue_arguments;
using testing::read_lines;
using testing::values_for;

// What a message's pattern refers to: every variable (a selector counts),
// those of them written into the text, and the variant keys of each select
// expression.
struct References {
    // Every variable the pattern mentions, whether it picks a variant or is written into text;
    // being a set, repeated uses count once.
    std::set<std::string> variables;
    std::set<std::string> shown;  // the variables written into the text
    // One list per select expression met, each holding its variants in written order; the pointers
    // point into the parsed resource and are valid only while it lives.
    std::vector<std::vector<const fluent::Variant*>> selects;
};

// Declared ahead so the expression overload below can call it for each variant's value.
void collect(const fluent::Pattern& pattern, References& references);

// Adds the variables of one expression. A variable reached as a selector goes into variables only,
// so a count that merely picks a variant is not counted as shown; variant values are walked with
// the flag reset, so {$count} written inside a variant counts as shown. Expressions of other kinds
// add nothing.
void collect(const fluent::Expression& expression, References& references, bool selector = false) {
    if (const auto* variable = std::get_if<fluent::VariableReference>(&expression.value)) {
        references.variables.insert(variable->name);
        if (!selector) references.shown.insert(variable->name);
    } else if (const auto* select = std::get_if<fluent::SelectExpression>(&expression.value)) {
        collect(*select->selector, references, true);
        auto& keys = references.selects.emplace_back();
        for (const fluent::Variant& variant : select->variants) {
            keys.push_back(&variant);
            collect(*variant.value, references);
        }
    } else if (const auto* placeable = std::get_if<fluent::Placeable>(&expression.value)) {
        // The selector flag is not passed on here, so a variable inside a placeable is recorded as
        // shown.
        collect(*placeable->expression, references);
    }
}

// Only placeables carry variables; plain text elements of the pattern are skipped.
void collect(const fluent::Pattern& pattern, References& references) {
    for (const fluent::PatternElement& element : pattern.elements)
        if (const auto* placeable = std::get_if<fluent::Placeable>(&element))
            collect(*placeable->expression, references);
}

// A parsed catalogue with its entries by id. The map holds pointers into resource.entries; moving
// a ParsedFile keeps them valid because a moved vector keeps its buffer.
struct ParsedFile {
    fluent::Resource resource;
    std::map<std::string, const fluent::Entry*> entries;
};

// Parse errors are recorded as a test failure without stopping the test. With a duplicate id the
// later entry wins in entries, which is why the first test compares entries.size() with the
// resource's entry count.
ParsedFile parse(const Language& language) {
    ParsedFile file{fluent::parse_resource(language.messages), {}};
    EXPECT_TRUE(file.resource.error_offsets.empty()) << language.code;
    for (const fluent::Entry& entry : file.resource.entries) file.entries[entry.id] = &entry;
    return file;
}

// A term or message without a value yields empty References; attributes are not walked.
References references_of(const fluent::Entry& entry) {
    References references;
    if (entry.value) collect(*entry.value, references);
    return references;
}

// Every known language except English, in the order languages() gives them.
const std::vector<Language> translations() {
    std::vector<Language> others;
    for (const Language& language : languages())
        if (language.code != "en") others.push_back(language);
    return others;
}

// A localizer holding this language's bundle only, so a lookup has no second bundle to fall back
// on; if loading fails the failure is recorded and the localizer is returned with no bundle.
Localizer alone(const Language& language) {
    Localizer localizer;
    auto bundle = load_bundle(language.code, language.messages);
    EXPECT_TRUE(bundle) << language.code;
    if (bundle) localizer.bundles.push_back(std::move(*bundle));
    return localizer;
}

// Every id of the English file, each a plain message with a value that names
// the English message's variables: no text falls back to English and no
// argument is dropped or invented. A variable English only selects a plural
// by may be left out where the language's words do not change with it.
TEST(Translations, EveryFileHoldsEveryEnglishMessageWithItsVariables) {
    const ParsedFile english = parse(*find_language("en"));
    for (const Language& language : translations()) {
        // The first line must start as a comment and carry the fixed header sentence; when there
        // is no newline, find returns npos and substr takes the whole text.
        EXPECT_TRUE(language.messages.starts_with("# ")) << language.code;
        EXPECT_NE(language.messages.substr(0, language.messages.find('\n'))
                      .find(" translation of en/interface.ftl. A message this file leaves out "
                            "shows its English text."),
                  std::string_view::npos)
            << language.code;
        const ParsedFile file = parse(language);
        // Fewer map entries than parsed entries means an id was written twice.
        EXPECT_EQ(file.entries.size(), file.resource.entries.size()) << language.code;
        for (const auto& [id, entry] : file.entries) {
            const auto found = english.entries.find(id);
            // An id English lacks has no source to compare with, so it is reported and its other
            // checks are skipped.
            if (found == english.entries.end()) {
                ADD_FAILURE() << language.code << " has " << id << ", which English lacks";
                continue;
            }
            // Each translated id must be a message with a value and no attributes, never a term.
            EXPECT_FALSE(entry->is_term) << language.code << " " << id;
            EXPECT_TRUE(entry->value) << language.code << " " << id;
            EXPECT_TRUE(entry->attributes.empty()) << language.code << " " << id;
            const References translated = references_of(*entry);
            const References source = references_of(*found->second);
            // Two subset checks: the translated variables lie within English's variables (none
            // invented), and every variable English writes into its text is in the translation
            // (none dropped). Example: English variables {count, name}, shown {name}, count only
            // choosing a variant: a translation naming {name} passes, {count, name} passes, {name,
            // size} fails.
            EXPECT_TRUE(std::ranges::includes(source.variables, translated.variables) &&
                        std::ranges::includes(translated.variables, source.shown))
                << language.code << " " << id << ": " << fmt::format("{}", fmt::join(translated.variables, ", "));
        }
        // The reverse direction: every English id must appear in the file.
        for (const auto& [id, entry] : english.entries)
            EXPECT_TRUE(file.entries.contains(id)) << language.code << " lacks " << id;
    }
}

// How many select expressions each file keeps: languages whose nouns do not
// change with the count write most plural messages in one form; Turkish
// keeps a select wherever its sentence changes beside the count; German,
// Italian and Dutch write "cent" the same for any number of them.
TEST(Translations, EachLanguageKeepsItsNumberOfPluralSelects) {
    // Expected totals per language code, English included; kept.at throws for a code missing here,
    // which gtest reports as a failure of this test.
    const std::map<std::string_view, std::size_t> kept{
        {"en", 48}, {"de", 47}, {"es", 48}, {"fr", 48}, {"it", 47}, {"nl", 47}, {"pl", 48}, {"pt-BR", 48},
        {"ru", 48}, {"uk", 48}, {"tr", 33}, {"ja", 4},  {"ko", 4},  {"zh-Hans", 4}, {"id", 4}, {"vi", 4}};
    for (const Language& language : languages()) {
        std::size_t selects = 0;
        const ParsedFile file = parse(language);
        // Each select expression in a message value adds one, so a message with two selects counts
        // twice.
        for (const auto& [id, entry] : file.entries) selects += references_of(*entry).selects.size();
        EXPECT_EQ(selects, kept.at(language.code)) << language.code;
    }
}

// The plural categories ICU's rules give for a language tag, such as one and other. Any failure
// while building the locale or the rules yields an empty set; the enumeration is read until it
// returns null or sets an error status.
std::set<std::string> plural_keywords(std::string_view code) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(std::string(code), status);
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(locale, status));
    std::set<std::string> keywords;
    if (U_FAILURE(status) || !rules) return keywords;
    std::unique_ptr<icu::StringEnumeration> names(rules->getKeywords(status));
    for (const char* name = names->next(nullptr, status); U_SUCCESS(status) && name;
         name = names->next(nullptr, status))
        keywords.insert(name);
    return keywords;
}

// A category key the language's rules never give would be dead text, and a
// Slavic select without its few and many forms reads wrong for 2 or 5.
TEST(Translations, PluralKeysAreTheLanguagesOwnCategories) {
    // Languages whose selects must use exactly the four categories one, few, many and other.
    const std::set<std::string> slavic{"pl", "ru", "uk"};
    for (const Language& language : translations()) {
        const std::set<std::string> keywords = plural_keywords(language.code);
        // ASSERT ends the whole test, not only this language, when ICU gives no other category,
        // which also catches an empty set from a failed lookup.
        ASSERT_TRUE(keywords.contains("other")) << language.code;
        const ParsedFile file = parse(language);
        for (const auto& [id, entry] : file.entries) {
            for (const auto& variants : references_of(*entry).selects) {
                std::set<std::string> keys;
                for (const fluent::Variant* variant : variants) {
                    // The default variant, the one marked with *, must be the other category.
                    if (variant->is_default) {
                        EXPECT_EQ(variant->key, "other") << language.code << " " << id;
                    }
                    // Numeric keys such as [0] match one exact number and are not categories, so
                    // they are neither checked against ICU nor gathered into keys.
                    if (variant->is_number_key) continue;
                    keys.insert(variant->key);
                    EXPECT_TRUE(keywords.contains(variant->key))
                        << language.code << " " << id << " [" << variant->key << "]";
                }
                // Only category keys are compared, so a Slavic select may hold number keys beside
                // the four.
                if (slavic.contains(std::string(language.code))) {
                    EXPECT_EQ(keys, (std::set<std::string>{"one", "few", "many", "other"}))
                        << language.code << " " << id;
                }
            }
        }
    }
}

// Formats two count messages in several languages and compares the full text for each count. The
// counts separate the categories: 2 and 22 against 5, 11 and 21, 11 against 21, and 1.5 for a
// fraction. Polish, for instance, expects 21 klipów but 22 klipy, while Russian treats 21 like 1.
TEST(Translations, PluralWordsFollowTheCount) {
    const double counts[] = {1, 2, 5, 11, 21, 22, 1.5};
    const struct {
        const char* code;
        const char* id;
        std::vector<std::string> texts;  // one per count above
    } cases[] = {
        {"pl", "clips-selected",
         {"Zaznaczono 1 klip", "Zaznaczono 2 klipy", "Zaznaczono 5 klipów", "Zaznaczono 11 klipów",
          "Zaznaczono 21 klipów", "Zaznaczono 22 klipy", "Zaznaczono 1.5 klipu"}},
        {"pl", "age-days",
         {"1 dzień temu", "2 dni temu", "5 dni temu", "11 dni temu", "21 dni temu", "22 dni temu",
          "1.5 dnia temu"}},
        {"ru", "clips-selected",
         {"Выбран 1 клип", "Выбрано 2 клипа", "Выбрано 5 клипов", "Выбрано 11 клипов",
          "Выбран 21 клип", "Выбрано 22 клипа", "Выбрано 1.5 клипа"}},
        {"ru", "age-days",
         {"1 день назад", "2 дня назад", "5 дней назад", "11 дней назад", "21 день назад",
          "22 дня назад", "1.5 дня назад"}},
        {"uk", "clips-selected",
         {"Вибрано 1 кліп", "Вибрано 2 кліпи", "Вибрано 5 кліпів", "Вибрано 11 кліпів",
          "Вибрано 21 кліп", "Вибрано 22 кліпи", "Вибрано 1.5 кліпа"}},
        {"uk", "age-days",
         {"1 день тому", "2 дні тому", "5 днів тому", "11 днів тому", "21 день тому",
          "22 дні тому", "1.5 дня тому"}},
        {"tr", "clips-selected",
         {"1 klip seçildi", "2 klip seçildi", "5 klip seçildi", "11 klip seçildi",
          "21 klip seçildi", "22 klip seçildi", "1.5 klip seçildi"}},
        {"tr", "age-days",
         {"1 gün önce", "2 gün önce", "5 gün önce", "11 gün önce", "21 gün önce", "22 gün önce",
          "1.5 gün önce"}},
        {"ja", "clips-selected",
         {"1 個のクリップを選択中", "2 個のクリップを選択中", "5 個のクリップを選択中",
          "11 個のクリップを選択中", "21 個のクリップを選択中", "22 個のクリップを選択中",
          "1.5 個のクリップを選択中"}},
        {"ja", "age-days",
         {"1 日前", "2 日前", "5 日前", "11 日前", "21 日前", "22 日前", "1.5 日前"}},
    };
    for (const auto& c : cases) {
        // Unlike alone(), the localizer here comes from bundles_for_language for the case's code.
        const Localizer localizer = bundles_for_language(c.code);
        // c.texts[i] pairs with counts[i], so every case lists exactly seven texts in the order of
        // counts.
        for (std::size_t i = 0; i < std::size(counts); ++i)
            EXPECT_EQ(format_message(localizer, c.id, {{"count", counts[i]}}), c.texts[i])
                << c.code << " " << c.id << " " << counts[i];
    }
}

// French and Portuguese "one" also covers 0 and 1.5, Russian and Ukrainian
// "one" covers 21: a variant that wrote a fixed 1 would show the wrong count.
TEST(Translations, CountsAreWrittenWhereACategoryCoversSeveralNumbers) {
    // Each case gives the message arguments and the full expected text. A sent count of 0 in
    // French and Russian shows a word rather than a digit, so zero is checked through its own
    // wording there.
    const struct {
        const char* code;
        const char* id;
        std::vector<MessageArgument> arguments;
        const char* text;
    } cases[] = {
        {"fr", "project-import-count-tracks", {{"count", 0}}, "0 piste"},
        {"fr", "project-import-count-tracks", {{"count", 1.5}}, "1.5 piste"},
        {"pt-BR", "project-import-part-notes", {{"count", 0}}, "0 nota"},
        {"fr", "status-sync-done", {{"name", "A"}, {"received", 1.5}, {"sent", 0}},
         "A synchronisé. Modifications reçues\u202f: 1.5. Modifications envoyées\u202f: aucune."},
        {"ru", "status-sync-done", {{"name", "A"}, {"received", 21}, {"sent", 0}},
         "A синхронизирован. Получено изменений: 21. Отправлено изменений: нет."},
        {"uk", "status-sync-done", {{"name", "A"}, {"received", 1}, {"sent", 31}},
         "A синхронізовано. Отримано змін: 1. Надіслано змін: 31."},
    };
    // Each case builds its own localizer for its language.
    for (const auto& c : cases)
        EXPECT_EQ(format_message(bundles_for_language(c.code), c.id, c.arguments), c.text)
            << c.code << " " << c.id;
}

// A translation that reads exactly as the English text is English left on
// screen, unless the list allows it for that language (names, units, the
// music words a language shares with English). A listed id that no longer
// reads as English is a stale entry.
TEST(Translations, OnlyListedMessagesReadAsTheEnglishText) {
    // Each line of untranslated.txt is a language code followed by the ids allowed to read as
    // English in it, separated by whitespace; lines for the same code add up.
    std::map<std::string, std::set<std::string>> allowed;
    for (const std::string& line : read_lines("untranslated.txt")) {
        std::istringstream words(line);
        std::string code;
        words >> code;
        for (std::string id; words >> id;) allowed[code].insert(id);
    }
    // Both sides use single-bundle localizers, so neither output comes from a fallback.
    const Localizer english = alone(*find_language("en"));
    const auto arguments = catalogue_arguments();
    // Declared once outside both loops and passed to every values_for call.
    std::vector<std::string> storage;
    for (const Language& language : translations()) {
        const Localizer translated = alone(language);
        // operator[] gives an empty set for a language with no line, so every message of that
        // language must differ from English.
        const auto& listed = allowed[std::string(language.code)];
        // Every catalogue id is formatted in both languages with the same argument values, so any
        // difference comes from the text alone.
        for (const std::string& id : read_lines("catalogue_ids.txt")) {
            const auto found = arguments.find(id);
            // An id absent from the argument table is formatted with no arguments.
            const auto names = found == arguments.end() ? std::vector<std::string>{} : found->second;
            const auto values = values_for(names, storage);
            const bool same =
                format_message(translated, id, values) == format_message(english, id, values);
            // Fails both ways: an unlisted id that reads as English, and a listed id whose text
            // now differs.
            EXPECT_EQ(same, listed.contains(id))
                << language.code << " " << id << (same ? " reads as English" : " is translated");
        }
    }
}

// These texts state numbers and limits that the program implements, so every
// number written in digits in English is written in each translation too.
TEST(Translations, TextsThatStateNumbersKeepThem) {
    // Ids whose English text states a number or limit that the program relies on.
    const char* ids[] = {"transport-position-description",
                         "transport-load-description",
                         "transport-load-under-one",
                         "note-editor-swing-description",
                         "track-volume-description",
                         "export-format",
                         "export-24-bit-detail",
                         "export-32-bit-float-detail",
                         "export-streaming-detail",
                         "open-project-delete-description",
                         "recording-tempo-refused",
                         "clip-louder",
                         "clip-quieter",
                         "status-clip-level-limit",
                         "status-clip-tempo-out-of-range",
                         "mixer-true-peak-description",
                         "mixer-overs-description",
                         "settings-account-code-hint",
                         "settings-account-plan-read-only-undated",
                         "status-project-deleted"};
    const Localizer english = alone(*find_language("en"));
    // Matches whole digit runs with an optional decimal part, so 1.5 is one match and 24-bit
    // yields 24.
    const std::regex number(R"(\d+(\.\d+)?)");
    for (const Language& language : translations()) {
        const Localizer translated = alone(language);
        for (const char* id : ids) {
            // Only name is supplied, as N, so any digits in the output come from the message text
            // itself.
            const std::string source = format_message(english, id, {{"name", "N"}});
            const std::string text = format_message(translated, id, {{"name", "N"}});
            // The check is a substring search in the translated output: each English number must
            // appear somewhere in it, in any order.
            for (std::sregex_iterator it(source.begin(), source.end(), number), end; it != end;
                 ++it)
                EXPECT_NE(text.find(it->str()), std::string::npos)
                    << language.code << " " << id << " lacks " << it->str() << ": " << text;
        }
    }
}

}  // namespace
}  // namespace morvalet::localization
