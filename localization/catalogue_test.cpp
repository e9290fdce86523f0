/*
 * Checks the shipped message files against the catalogue test data. The English file must hold
 * exactly the listed ids in order, each must format with its listed arguments, and each must fail
 * when any one of them is left out. Sample messages must format to known English and plural text.
 * Every compiled-in language must load, name itself, and have English behind it for missing ids.
 * Every translated entry must use a catalogue id and format with the English arguments. The
 * English Localizer is built once per suite and shared by the Catalogue tests. values_for refills
 * one storage vector whose strings back the text arguments, so each call's arguments last only
 * until the next call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localization/catalogue_testing.hpp"
#include "localization/fluent_syntax.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"

namespace morvalet::localization {
namespace {

using testing::catalogue_arguments;
using testing::read_lines;
using testing::values_for;

class Catalogue : public ::testing::Test {
protected:
    // Loading English once spares each test the parse; the pointer stays valid until
    // TearDownTestSuite deletes it, so english() may only be used inside the suite's tests.
    static void SetUpTestSuite() { english_ = new Localizer(bundles_for_language("en")); }
    static void TearDownTestSuite() { delete english_; }
    static const Localizer& english() { return *english_; }
    static inline Localizer* english_ = nullptr;
};

// The English file is parsed directly, so each entry can be checked to be a plain message with a
// value and no attributes. Its ids must equal the catalogue list, and the count is pinned at 1380.
TEST_F(Catalogue, EnglishHoldsExactlyTheCatalogueIdsInOrder) {
    const auto resource = fluent::parse_resource(find_language("en")->messages);
    ASSERT_TRUE(resource.error_offsets.empty());
    std::vector<std::string> ids;
    for (const auto& entry : resource.entries) {
        EXPECT_FALSE(entry.is_term) << entry.id;
        EXPECT_TRUE(entry.value) << entry.id;
        EXPECT_TRUE(entry.attributes.empty()) << entry.id;
        ids.push_back(entry.id);
    }
    EXPECT_EQ(ids, read_lines("catalogue_ids.txt"));
    EXPECT_EQ(ids.size(), 1380u);
    EXPECT_TRUE(find_language("en")->messages.starts_with(
        "# English: the source language. Every message id the product uses exists here;\n"
        "# other languages translate what they can and fall back to these.\n"));
}

// An id with no line in the arguments file must format to text without braces. An id with
// arguments must show each inserted text value, and dropping any one argument must make
// format_message return the bare id.
TEST_F(Catalogue, EveryIdFormatsInEnglishWithItsArgumentsAndOnlyWithThem) {
    const auto arguments = catalogue_arguments();
    EXPECT_EQ(arguments.size(), 256u);
    // Holds the «name» strings that the text arguments from values_for view into. values_for
    // reserves this vector before filling it, so the views stay valid until the next call.
    std::vector<std::string> storage;
    for (const std::string& id : read_lines("catalogue_ids.txt")) {
        const auto found = arguments.find(id);
        if (found == arguments.end()) {
            const std::string text = format_message(english(), id);
            EXPECT_NE(text, id);
            EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << id << ": " << text;
            continue;
        }
        const auto& names = found->second;
        const std::string text = format_message(english(), id, values_for(names, storage));
        ASSERT_NE(text, id);
        // Text values are wrapped in «», so each one found proves that argument was substituted.
        // Number arguments, all 7, are not in storage and are not searched for.
        for (const std::string& value : storage)
            EXPECT_NE(text.find(value), std::string::npos) << id << ": " << value;
        // Leaving out any one argument leaves the message unformattable.
        for (std::size_t left_out = 0; left_out < names.size(); ++left_out) {
            // The rebuilt argument list refills storage, so after this loop storage no longer
            // holds the full set.
            auto fewer = names;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(left_out));
            EXPECT_EQ(format_message(english(), id, values_for(fewer, storage)), id)
                << id << " without " << names[left_out];
        }
    }
}

// The cases cover the argument rules end to end. When a name is given twice, the later value is
// used. A number's plural category picks the variant, so 0.25 is plural in English. A text "1"
// never counts as one. Messages may spell a zero count out as "none".
TEST_F(Catalogue, ArgumentsAndPluralsFormatAsShown) {
    const struct {
        const char* id;
        std::vector<MessageArgument> arguments;
        const char* text;
    } cases[] = {
        {"clips-selected", {{"count", 1}}, "1 clip selected"},
        {"clips-selected", {{"count", 2}}, "2 clips selected"},
        {"clips-selected", {{"count", 1.0 / 4}}, "0.25 clips selected"},
        {"clips-selected", {{"count", 1}, {"count", 5}}, "5 clips selected"},
        {"clips-selected", {{"count", "1"}}, "1 clips selected"},
        {"status-sync-done",
         {{"name", "Song"}, {"received", 0}, {"sent", 3}},
         "Synced Song. Changes received: none. Changes sent: 3."},
        {"status-sync-done",
         {{"name", "Song"}, {"received", 1}, {"sent", 0}},
         "Synced Song. Changes received: 1. Changes sent: none."},
        {"status-sync-done",
         {{"name", "Song"}, {"received", 2.5}, {"sent", 1}},
         "Synced Song. Changes received: 2.5. Changes sent: 1."},
        {"startup-failed-body",
         {{"reason", "No room"}, {"path", "/home/a/journal"}},
         "No room\n\nThe details are in the journal:\n/home/a/journal"},
        {"palette-count", {{"count", 1}}, "command"},
        {"palette-count", {{"count", 12}}, "commands"},
        {"plugin-knobs-count", {{"count", 1}}, "knob"},
        {"plugin-knobs-count", {{"count", 0}}, "knobs"},
        {"loading-instrument", {{"instrument", "Piano"}, {"percent", 40}}, "Loading Piano · 40%"},
        {"instrument-state-loading", {{"percent", 40}}, "Loading recordings · 40 %"},
        {"history-undone-one", {{"edit", "Set tempo"}}, "Undid \"Set tempo\""},
        {"status-count-in-bars", {{"count", 1}}, "Takes start after one bar of count-in"},
        {"project-import-off-kit",
         {{"track", "Drums"}, {"sound", "Kit"}, {"count", 1}, {"notes", "9 notes"}},
         "Drums: Kit has drums on only a few keys. 1 of its 9 notes makes no sound."},
        {"transport-load-under-one", {}, "<1%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_message(english(), c.id, c.arguments), c.text) << c.id;
}

// Every language but English loads with the English bundle behind it, so it has two bundles, its
// own first. Its language-name message gives the name the language uses for itself.
TEST(Languages, EveryCompiledInFileLoadsAndNamesItsLanguage) {
    const std::map<std::string, std::string> names{
        {"en", "English"},          {"de", "Deutsch"},
        {"es", "Español"},          {"fr", "Français"},
        {"it", "Italiano"},         {"nl", "Nederlands"},
        {"pl", "Polski"},           {"pt-BR", "Português (Brasil)"},
        {"ru", "Русский"},          {"uk", "Українська"},
        {"tr", "Türkçe"},           {"ja", "日本語"},
        {"ko", "한국어"},           {"zh-Hans", "简体中文"},
        {"id", "Bahasa Indonesia"}, {"vi", "Tiếng Việt"}};
    for (const Language& language : languages()) {
        const Localizer localizer = bundles_for_language(language.code);
        ASSERT_EQ(localizer.bundles.size(), language.code == "en" ? 1u : 2u);
        EXPECT_EQ(localizer.bundles.front().locale(), language.code);
        EXPECT_EQ(localizer.bundles.back().locale(), "en");
        EXPECT_EQ(format_message(localizer, "language-name"), names.at(std::string(language.code)));
        // Without its count, "clips-selected" cannot be formatted anywhere.
        EXPECT_EQ(format_message(localizer, "clips-selected"), "clips-selected") << language.code;
    }
}

// A code that is not exactly an entry of the language list, uppercase "EN" and the empty string
// included, gets the English bundle alone.
TEST(Languages, UnknownCodesGiveEnglishAndMissingMessagesFallBack) {
    for (const char* code : {"xx", "", "EN", "en"}) {
        const Localizer localizer = bundles_for_language(code);
        ASSERT_EQ(localizer.bundles.size(), 1u) << code;
        EXPECT_EQ(localizer.bundles.front().locale(), "en");
    }
    const Localizer japanese = bundles_for_language("ja");
    EXPECT_EQ(format_message(japanese, "transport-play"), "再生");
    EXPECT_EQ(format_message(japanese, "no-such-message"), "no-such-message");
    EXPECT_EQ(format_message(japanese, "clips-selected", {{"count", 3}}), "3 個のクリップを選択中");
    // The shipped files translate every message, so a smaller file shows the
    // fallback: what it leaves out comes from the English bundle behind it.
    auto partial = load_bundle("ja", "transport-play = 再生\n");
    ASSERT_TRUE(partial);
    Localizer thin;
    thin.bundles.push_back(std::move(*partial));
    // English is put second, so it is consulted only for ids the partial Japanese bundle lacks,
    // such as transport-loop.
    thin.bundles.push_back(std::move(bundles_for_language("en").bundles.front()));
    EXPECT_EQ(format_message(thin, "transport-play"), "再生");
    EXPECT_EQ(format_message(thin, "transport-loop"), "Loop");
}

// Russian gives 21 the singular form, 3 and 1.5 the "клипа" form and 11 the "клипов" form. Polish
// gives 22 the "klipy" form and 21 the "klipów" form, so a final 1 is not singular there.
TEST(Languages, PluralsFollowEachLanguagesRules) {
    const Localizer russian = bundles_for_language("ru");
    const Localizer polish = bundles_for_language("pl");
    const Localizer german = bundles_for_language("de");
    const struct {
        const Localizer& localizer;
        double count;
        const char* text;
    } cases[] = {
        {russian, 1, "Выбран 1 клип"},       {russian, 21, "Выбран 21 клип"},
        {russian, 3, "Выбрано 3 клипа"},     {russian, 11, "Выбрано 11 клипов"},
        {russian, 1.5, "Выбрано 1.5 клипа"}, {polish, 1, "Zaznaczono 1 klip"},
        {polish, 22, "Zaznaczono 22 klipy"}, {polish, 21, "Zaznaczono 21 klipów"},
        {german, 1, "1 Clip ausgewählt"},    {german, 0, "0 Clips ausgewählt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_message(c.localizer, "clips-selected", {{"count", c.count}}), c.text)
            << c.text;
}

}  // namespace
}  // namespace morvalet::localization

namespace morvalet::localization {
namespace {

// A translation names only catalogue ids and formats each of them with the
// arguments the English message takes, so no translated text falls back
// because of a misspelt id or argument.
TEST(Languages, TranslationsUseCatalogueIdsAndArguments) {
    const auto ids = read_lines("catalogue_ids.txt");
    const std::set<std::string> known(ids.begin(), ids.end());
    const auto arguments = catalogue_arguments();
    std::vector<std::string> storage;
    for (const Language& language : languages()) {
        auto bundle = load_bundle(language.code, language.messages);
        ASSERT_TRUE(bundle) << language.code;
        Localizer alone;
        alone.bundles.push_back(std::move(*bundle));
        // The same text is parsed a second time to list its entries, since a MessageBundle offers
        // lookup by id only.
        for (const auto& entry : fluent::parse_resource(language.messages).entries) {
            EXPECT_TRUE(known.contains(entry.id)) << language.code << " " << entry.id;
            const auto found = arguments.find(entry.id);
            // An id with no line in the arguments file is formatted with no arguments.
            const auto names =
                found == arguments.end() ? std::vector<std::string>{} : found->second;
            // The translation is formatted without the English fallback, so a misspelt variable or
            // reference in it leaves only the bare id.
            EXPECT_NE(format_message(alone, entry.id, values_for(names, storage)), entry.id)
                << language.code << " " << entry.id;
        }
    }
}

}  // namespace
}  // namespace morvalet::localization
