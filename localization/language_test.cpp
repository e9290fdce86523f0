/*
 * Checks the codes and order of the language table, the exact lookup by code, and how locale
 * values of many shapes map to an offered language or to none.
 */
#include "localization/language.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvalet::localization {
namespace {

TEST(Languages, TableHoldsTheSixteenCodesInOrder) {
    std::vector<std::string> codes;
    for (const Language& language : languages()) codes.emplace_back(language.code);
    // The whole list is compared, so an added, dropped or moved language fails here.
    EXPECT_EQ(codes,
              (std::vector<std::string>{"en", "de", "es", "fr", "it", "nl", "pl", "pt-BR", "ru",
                                        "uk", "tr", "ja", "ko", "zh-Hans", "id", "vi"}));
}

TEST(Languages, FindLanguageComparesExactly) {
    ASSERT_TRUE(find_language("pt-BR"));
    EXPECT_EQ(find_language("pt-BR")->code, "pt-BR");
    // Lookup is case-sensitive and matches no prefix, so "DE", "pt-br" and "pt" all miss.
    EXPECT_FALSE(find_language("DE"));
    EXPECT_FALSE(find_language("pt-br"));
    EXPECT_FALSE(find_language("pt"));
    EXPECT_FALSE(find_language(""));
}

// Each row is a locale value and the code it should give. A codeset, modifier, region or script
// never changes the result, while "C", "POSIX" and languages that are not offered give none.
TEST(Languages, LocaleValuesMapToOfferedLanguages) {
    const struct {
        const char* locale;
        const char* code;  // nullptr: no language
    } cases[] = {
        {"de_DE.UTF-8", "de"},  {"de@euro", "de"},           {"DE", "de"},
        {"de-AT", "de"},        {"pt_PT.UTF-8", "pt-BR"},    {"pt_BR.UTF-8", "pt-BR"},
        {"zh_TW", "zh-Hans"},   {"zh_CN.GB2312", "zh-Hans"}, {"in_ID", "id"},
        {"en_GB", "en"},        {"ja_JP.eucJP", "ja"},       {"uk_UA@latin.UTF-8", "uk"},
        {"C", nullptr},         {"POSIX", nullptr},          {"sr_RS@latin", nullptr},
        {"", nullptr},          {".UTF-8", nullptr},         {"pt-BR", "pt-BR"},
        {"zh-hans", "zh-Hans"},
    };
    for (const auto& c : cases) {
        const auto language = language_from_locale(c.locale);
        // The locale is streamed with each failure so that the failing row can be told apart.
        if (c.code == nullptr) {
            EXPECT_FALSE(language) << c.locale;
        } else {
            ASSERT_TRUE(language) << c.locale;
            EXPECT_EQ(language->code, c.code) << c.locale;
        }
    }
}

}  // namespace
}  // namespace morvalet::localization
