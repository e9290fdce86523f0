/*
 * Checks the parser on blank, web, folder and borderline texts, and checks that the built-in
 * catalogue address reads as a web source.
 */
#include "playback/instruments_source.hpp"

#include <gtest/gtest.h>

namespace morvalet::settings {
namespace {

using Web = InstrumentSource::Web;
using Folder = InstrumentSource::Folder;

TEST(InstrumentsSource, ReadsBlankWebAndFolderTexts) {
    struct Case {
        std::string_view text;
        std::optional<InstrumentSource> source;
    };
    // Also covers trimming of non-ASCII White_Space (U+3000, U+00A0), and texts that look almost
    // like web addresses: an upper-case scheme and the one-slash "http:/" both fall to Folder.
    const Case cases[] = {
        {"", std::nullopt},
        {" \t  \u3000\n", std::nullopt},
        {"  https://example.test/instruments.json \t", InstrumentSource{Web{"https://example.test/instruments.json"}}},
        {"HTTPS://example.test/i.json", InstrumentSource{Folder{"HTTPS://example.test/i.json"}}},
        {"http:/x", InstrumentSource{Folder{"http:/x"}}},
        {"http://", InstrumentSource{Web{"http://"}}},
        {"\u00a0/srv/instruments ", InstrumentSource{Folder{"/srv/instruments"}}},
        {"ftp://example.test", InstrumentSource{Folder{"ftp://example.test"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_instruments_source(c.text), c.source) << c.text;

    // The bare scheme is kept whole as the address, all seven characters; nothing after the prefix
    // is required.
    const auto seven = parse_instruments_source("http://");
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(std::get<Web>(seven->value).address.size(), 7u);
}

TEST(InstrumentsSource, TheBuiltInCatalogueIsAWebAddress) {
    const auto source = parse_instruments_source(built_in_instruments_source);
    ASSERT_TRUE(source.has_value());
    EXPECT_TRUE(std::holds_alternative<Web>(source->value));
    EXPECT_TRUE(built_in_instruments_source.ends_with("/instruments.json"));
}

}  // namespace
}  // namespace morvalet::settings
