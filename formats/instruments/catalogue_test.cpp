/*
 * Tests parse_catalog on JSON assembled from two helpers. EntryText is an ordered list of member
 * names and raw value texts that a test can change, extend or cut, and catalogue_of wraps entry
 * texts in a header and an `instruments` array. outcome reduces a parse to "accepted" or the
 * error's written form, so cases compare whole messages, positions included. The tests cover
 * reading every member, the header deciding before the entries, skipping unknown members, members
 * of the wrong shape, the array forms of records, collecting every broken rule, and the written
 * and debug forms of errors.
 */
#include "formats/instruments/catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace morvalet::catalogue {
namespace {

using namespace std::string_literals;
using formats::FormatError;

// 64 lower-case hex digits whose pairs give the bytes 00, 11, … ff twice over, as spelled out in
// the first test.
const std::string digest = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// One entry as JSON, with members to change, add or take out.
struct EntryText {
    // The defaults form one valid entry numbered 1 in folder grand-piano. A test with several
    // entries must give each a different number and folder, or it hits the duplicate rules. Values
    // are raw JSON inserted unquoted, so string values carry their own quotes.
    std::vector<std::pair<std::string, std::string>> members{
        {"number", "1"},
        {"folder", R"("grand-piano")"},
        {"name", R"("Grand piano")"},
        {"category", R"("keys")"},
        {"description", R"("A piano")"},
        {"sizeBytes", "1000"},
        {"source", R"("Studio")"},
        {"license", R"("CC0")"},
        {"licenseUrl", R"("https://example.org/l")"},
        {"sourceUrl", R"("https://example.org/s")"},
        {"recommended", "true"},
        {"highlight", R"("New")"},
        {"bundle", R"({"path": "bundles/grand-piano.tar.zst", "url": "https://example.org/g.tar.zst",
                      "bytes": 900, "sha256": ")" + digest + R"("})"},
    };

    // Replaces a member in place, keeping its position, or appends an unknown key at the end.
    EntryText& set(const std::string& key, std::string value) {
        for (auto& [name, text] : members)
            if (name == key) {
                text = std::move(value);
                return *this;
            }
        members.emplace_back(key, std::move(value));
        return *this;
    }
    // Removes every member with the key; removing one that is absent changes nothing.
    EntryText& erase(const std::string& key) {
        std::erase_if(members, [&](const auto& m) { return m.first == key; });
        return *this;
    }
    // The arguments are JSON text: "null" gives a JSON null, strings must come quoted, and extra
    // members can be slipped in after the digest. `bytes` is always 900.
    EntryText& bundle(const std::string& path, const std::string& url, const std::string& sha256) {
        return set("bundle", R"({"path": )" + path + R"(, "url": )" + url + R"(, "bytes": 900, "sha256": )" +
                                 sha256 + "}");
    }
    std::string text() const {
        std::string out = "{";
        for (const auto& [name, value] : members) {
            // The text is longer than "{" only after the first member, so that first member gets
            // no leading separator.
            if (out.size() > 1) out += ", ";
            out += "\"" + name + "\": " + value;
        }
        return out + "}";
    }
};

// The header is member text without braces. With no entries the result is an object holding the
// two default header members and an empty `instruments` array.
std::string catalogue_of(const std::vector<std::string>& entries, const std::string& header = R"("format": 1, "oldestReaderFormat": 1)") {
    std::string out = "{" + header + R"(, "instruments": [)";
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
    return out + "]}";
}

// The written form of the failure, or "accepted".
std::string outcome(const std::string& text) {
    // describe here is the FormatError's written form, which adds the "not a valid instrument
    // file: " or "invalid instrument: " prefix.
    auto read = parse_catalog(text);
    return read ? "accepted" : describe(read.error());
}

TEST(Catalogue, ReadsEveryMemberOfAnEntry) {
    auto read = parse_catalog(catalogue_of({EntryText{}.text()}));
    ASSERT_TRUE(read) << describe(read.error());
    ASSERT_EQ(read->size(), 1u);
    const CatalogEntry& e = read->front();
    EXPECT_EQ(e.number, 1u);
    EXPECT_EQ(e.folder, "grand-piano");
    EXPECT_EQ(e.name, "Grand piano");
    EXPECT_EQ(e.category, formats::InstrumentCategory::Keys);
    EXPECT_EQ(e.description, "A piano");
    EXPECT_EQ(e.size_bytes, 1000u);
    EXPECT_EQ(e.source, "Studio");
    EXPECT_EQ(e.license, "CC0");
    EXPECT_EQ(e.license_url, "https://example.org/l");
    EXPECT_EQ(e.source_url, "https://example.org/s");
    EXPECT_TRUE(e.recommended);
    EXPECT_EQ(e.highlight, std::optional<std::string>("New"));
    ASSERT_TRUE(e.bundle);
    EXPECT_EQ(e.bundle->path, "bundles/grand-piano.tar.zst");
    EXPECT_EQ(e.bundle->url, std::optional<std::string>("https://example.org/g.tar.zst"));
    EXPECT_EQ(e.bundle->bytes, 900u);
    // The expected bytes are the digest's hex pairs read high digit first.
    const std::array<std::uint8_t, 32> bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
                                             0xbb, 0xcc, 0xdd, 0xee, 0xff, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                                             0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    EXPECT_EQ(e.bundle->sha256, bytes);

    // Upper-case digits give the same bytes.
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The bundle is rebuilt with the upper-case digest and a JSON null url, which must read as a
    // missing url.
    auto shouted = parse_catalog(catalogue_of({EntryText{}.bundle(R"("b")", "null", "\"" + upper + "\"").text()}));
    ASSERT_TRUE(shouted) << describe(shouted.error());
    EXPECT_EQ(shouted->front().bundle->sha256, bytes);
    EXPECT_EQ(shouted->front().bundle->url, std::nullopt);
}

TEST(Catalogue, TheHeaderDecidesBeforeTheEntries) {
    const struct {
        std::string text;
        std::string outcome;
    } cases[] = {
        {"", "not a valid instrument file: EOF while parsing a value at line 1 column 0"},
        {" \n\t ", "not a valid instrument file: EOF while parsing a value at line 2 column 2"},
        {catalogue_of({}), "accepted"},
        {catalogue_of({}, R"("format": 1, "oldestReaderFormat": 0)"),
         "not a valid instrument file: no catalogue format 1 readable from format 0 ever existed"},
        {catalogue_of({}, R"("format": 0, "oldestReaderFormat": 1)"),
         "not a valid instrument file: no catalogue format 0 readable from format 1 ever existed"},
        // A newer catalogue whose entries changed shape is newer, not malformed.
        {catalogue_of({"[1, 2]", R"("x")"}, R"("format": 3, "oldestReaderFormat": 2)"),
         "the catalogue needs a reader of format 2, newer than this build"},
        // Not JSON at all is malformed even when its header would be newer.
        {catalogue_of({"[1, 2"}, R"("format": 3, "oldestReaderFormat": 2)"),
         "not a valid instrument file: expected `,` or `]` at line 1 column 62"},
        {catalogue_of({}) + " x", "not a valid instrument file: trailing characters at line 1 column 59"},
        {"[1, 1, []]", "not a valid instrument file: invalid type: sequence, expected struct RawCatalogHeader at "
                       "line 1 column 1"},
        {R"({"format": 1, "oldestReaderFormat": 1})",
         "not a valid instrument file: missing field `instruments` at line 1 column 38"},
        {R"({"format": 1, "format": 1, "oldestReaderFormat": 1, "instruments": []})",
         "not a valid instrument file: duplicate field `format` at line 1 column 23"},
        {R"({"format": -1, "oldestReaderFormat": 1, "instruments": []})",
         "not a valid instrument file: invalid value: integer `-1`, expected u32 at line 1 column 13"},
    };
    // Each failed comparison is shown together with the text that produced it.
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.outcome) << c.text;

    // Checks the error value itself rather than its text; the entry "{}", which lacks every
    // required member, is never read.
    const auto newer = parse_catalog(catalogue_of({"{}"}, R"("format": 3, "oldestReaderFormat": 2)"));
    ASSERT_FALSE(newer);
    EXPECT_EQ(newer.error(), (FormatError{FormatError::Newer{2}}));
}

TEST(Catalogue, ALaterFormatIsReadSkippingWhatThisReaderDoesNotKnow) {
    // Unknown members at three levels: in the entry, in the bundle (a list injected after the
    // digest through the sha256 argument) and in the header. Format 7 is accepted because its
    // oldest reader format is 1.
    auto entry = EntryText{}.set("rating", R"({"stars": [5, {"deep": null}]})").bundle(
        R"("b.tar.zst")", R"("https://e.org/b")", R"(")" + digest + R"(", "mirror": ["x"])");
    const std::string text =
        catalogue_of({entry.text()}, R"("format": 7, "oldestReaderFormat": 1, "publishedAt": "2026-01-01")");
    auto read = parse_catalog(text);
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->front().bundle->path, "b.tar.zst");
}

TEST(Catalogue, MembersOfTheWrongShapeAreMalformed) {
    const std::string m = "not a valid instrument file: ";
    auto read = [](const EntryText& entry) { return outcome(catalogue_of({entry.text()})); };
    auto contains = [](const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    };
    // 4294967295 is the largest u32 and is accepted; each text in the loop is one above it,
    // negative, fractional, in exponent form, null or a string, and each is refused.
    EXPECT_EQ(read(EntryText{}.set("number", "4294967295")), "accepted");
    for (const char* number : {"4294967296", "-1", "1.5", "1e0", "null", R"("1")"}) {
        const std::string text = read(EntryText{}.set("number", number));
        EXPECT_TRUE(text.starts_with(m + "invalid")) << number << ": " << text;
    }
    // The same bound for u64: 18446744073709551615 reads and one more fails.
    EXPECT_EQ(read(EntryText{}.set("sizeBytes", "18446744073709551615")), "accepted");
    EXPECT_TRUE(contains(read(EntryText{}.set("sizeBytes", "18446744073709551616")), "expected u64"));

    // Only highlight, bundle and url may be null; recommended may be left out.
    auto plain = parse_catalog(catalogue_of(
        {EntryText{}.erase("recommended").set("highlight", "null").set("bundle", "null").text(),
         EntryText{}.set("number", "2").set("folder", R"("b")").erase("recommended").erase("highlight").erase("bundle")
             .text()}));
    ASSERT_TRUE(plain) << describe(plain.error());
    for (const CatalogEntry& e : *plain) {
        EXPECT_FALSE(e.recommended);
        EXPECT_EQ(e.highlight, std::nullopt);
        EXPECT_EQ(e.bundle, std::nullopt);
    }
    EXPECT_TRUE(contains(read(EntryText{}.set("recommended", "null")), "invalid type: null, expected a boolean"));
    EXPECT_TRUE(contains(read(EntryText{}.set("name", "null")), "invalid type: null, expected a string"));
    // A null bundle path is refused, although a null url is accepted elsewhere.
    EXPECT_TRUE(contains(read(EntryText{}.bundle("null", "null", "\"" + digest + "\"")), "invalid type: null"));
    EXPECT_TRUE(contains(read(EntryText{}.erase("folder")), "missing field `folder`"));
    EXPECT_TRUE(contains(read(EntryText{}.set("bundle", R"({"path": "b", "bytes": 1})")),
                         "missing field `sha256`"));
    EXPECT_TRUE(contains(read(EntryText{}.set("bundle", R"("b")")),
                         "invalid type: string \"b\", expected struct RawBundle"));
    EXPECT_TRUE(contains(outcome(catalogue_of({"7"})), "invalid type: integer `7`, expected struct RawEntry"));
    EXPECT_TRUE(contains(read(EntryText{}.set("category", R"("synth")")),
                         "unknown variant `synth`, expected one of `keys`, `strings`, `woodwinds`, `brass`, "
                         "`mallets`, `plucked`, `percussion`, `drums`"));
    // A category may also come as an object naming it with a null value, and it reads as the same
    // enumerator.
    auto drums = parse_catalog(catalogue_of({EntryText{}.set("category", R"({"drums": null})").text()}));
    ASSERT_TRUE(drums) << describe(drums.error());
    EXPECT_EQ(drums->front().category, formats::InstrumentCategory::Drums);
}

TEST(Catalogue, EntriesAndBundlesMayBeArraysOfAllTheirValues) {
    const std::string bundle =
        R"(["bundles/grand-piano.tar.zst", "https://example.org/g.tar.zst", 900, ")" + digest + R"("])";
    const std::string values = R"(1, "grand-piano", "Grand piano", "keys", "A piano", 1000, "Studio", "CC0",
        "https://example.org/l", "https://example.org/s", true, "New")";
    auto as_array = parse_catalog(catalogue_of({"[" + values + ", " + bundle + "]"}));
    // The same bundle, given in array form inside an entry object, must equal both the all-array
    // entry and the plain object entry.
    auto as_object = parse_catalog(catalogue_of({EntryText{}.set("bundle", bundle).text()}));
    ASSERT_TRUE(as_array) << describe(as_array.error());
    ASSERT_TRUE(as_object) << describe(as_object.error());
    EXPECT_EQ(*as_array, *as_object);
    EXPECT_EQ(*as_object, *parse_catalog(catalogue_of({EntryText{}.text()})));

    const std::string m = "not a valid instrument file: ";
    const struct {
        std::string entry;
        std::string outcome;
    } cases[] = {
        {"[" + values + "]", m + "invalid length 12, expected struct RawEntry with 13 elements"},
        {"[" + values.substr(0, values.rfind(',')) + "]",
         m + "invalid length 11, expected struct RawEntry with 13 elements"},
        {"[" + values + ", null, 1]", m + "trailing characters"},
        {EntryText{}.set("bundle", R"(["b", null, 900])").text(),
         m + "invalid length 3, expected struct RawBundle with 4 elements"},
        // The url takes its default before the missing bytes are found.
        {EntryText{}.set("bundle", R"(["b"])").text(), m + "invalid length 2, expected struct RawBundle with 4 elements"},
    };
    for (const auto& c : cases) {
        const std::string text = outcome(catalogue_of({c.entry}));
        // Compared by prefix, because the messages end with a position.
        EXPECT_TRUE(text.starts_with(c.outcome)) << c.entry << ": " << text;
    }
}

TEST(Catalogue, EveryBrokenRuleOfEveryEntryIsCollectedInOrder) {
    auto entry = [](int number, const std::string& folder) {
        return EntryText{}.set("number", std::to_string(number)).set("folder", folder);
    };
    // Returns the Invalid problem list, "accepted" on success, or the written form of any other
    // failure.
    auto problems = [](const std::vector<EntryText>& entries) -> std::vector<std::string> {
        std::vector<std::string> texts;
        for (const auto& e : entries) texts.push_back(e.text());
        auto read = parse_catalog(catalogue_of(texts));
        if (read) return {"accepted"};
        if (auto* invalid = std::get_if<FormatError::Invalid>(&read.error().error)) return invalid->problems;
        return {describe(read.error())};
    };
    using List = std::vector<std::string>;
    const std::string ok = "\"" + digest + "\"";
    const struct {
        std::vector<EntryText> entries;
        List problems;
    } cases[] = {
        {{entry(5, R"("a")"), entry(5, R"("b")"), entry(5, R"("c")")},
         {"catalog: 5 is listed twice", "catalog: 5 is listed twice"}},
        {{entry(0, R"("a")"), entry(0, R"("b")")},
         {"catalog: an instrument is numbered from 1", "catalog: an instrument is numbered from 1",
          "catalog: 0 is listed twice"}},
        {{entry(1, R"("a")"), entry(2, R"("a")")}, {"catalog: 2: the folder a is listed twice"}},
        {{entry(1, R"("")"), entry(2, R"(".")"), entry(3, R"("..")"), entry(4, R"("a/b")"), entry(5, R"("a\\b")"),
          entry(6, R"("..\u0000")")},
         {"catalog: 1: folder", "catalog: 2: folder", "catalog: 3: folder", "catalog: 4: folder",
          "catalog: 5: folder", "catalog: 6: folder"}},
        {{entry(1, R"("a")").bundle(R"("b")", "null", "\"" + digest.substr(1) + "\""),
          entry(2, R"("b")").bundle(R"("b")", "null", "\"" + digest.substr(1) + "g\""),
          entry(3, R"("c")").bundle(R"("b")", "null", "\"" + digest + "0\"")},
         {"catalog: 1: bundle digest", "catalog: 2: bundle digest", "catalog: 3: bundle digest"}},
        {{entry(1, R"("a")").bundle(R"("/b")", "null", ok), entry(2, R"("b")").bundle(R"("a\\b")", "null", ok),
          entry(3, R"("c")").bundle(R"("a//b")", "null", ok), entry(4, R"("d")").bundle(R"("./b")", "null", ok),
          entry(5, R"("e")").bundle(R"("a/..")", "null", ok), entry(6, R"("f")").bundle(R"("")", "null", ok),
          entry(7, R"("g")").bundle(R"("b\u0000")", "null", ok), entry(8, R"("h")").bundle(R"("a/b")", "null", ok)},
         {"catalog: 1: bundle path", "catalog: 2: bundle path", "catalog: 3: bundle path", "catalog: 4: bundle path",
          "catalog: 5: bundle path", "catalog: 6: bundle path", "catalog: 7: bundle path"}},
        {{entry(1, R"("a")").bundle(R"("b")", R"("http://e.org/b")", ok),
          entry(2, R"("b")").bundle(R"("b")", R"("HTTPS://e.org/b")", ok),
          entry(3, R"("c")").bundle(R"("b")", R"("https:/")", ok),
          entry(4, R"("d")").bundle(R"("b")", R"("https://")", ok)},
         {"catalog: 1: a bundle address must be https", "catalog: 2: a bundle address must be https",
          "catalog: 3: a bundle address must be https"}},
        {{entry(3, R"("x/y")"), entry(0, R"("../z")").bundle(R"("b")", R"("ftp://e.org/b")", ok)},
         {"catalog: 3: folder", "catalog: an instrument is numbered from 1", "catalog: 0: folder",
          "catalog: 0: a bundle address must be https"}},
    };
    for (const auto& c : cases) EXPECT_EQ(problems(c.entries), c.problems) << c.problems.front();

    // Nothing of a catalogue with a broken entry is given, and its written
    // form joins the texts.
    EXPECT_EQ(outcome(catalogue_of({entry(1, R"("a")").text(), entry(0, R"("b")").text()})),
              "invalid instrument: catalog: an instrument is numbered from 1");
}

TEST(Catalogue, DescribesReaderErrorsWithTheirPlace) {
    // A known position is appended as line and column; without one, the text is left as it is.
    EXPECT_EQ(describe_json_error({"expected value", platform::json::Position{3, 7}}),
              "expected value at line 3 column 7");
    EXPECT_EQ(describe_json_error({"expected value", std::nullopt}), "expected value");
}

TEST(FormatError, DebugFormQuotesAndEscapesItsTexts) {
    EXPECT_EQ(debug_form(FormatError{FormatError::Malformed{"missing field `x` at line 1 column 2"}}),
              R"(Malformed("missing field `x` at line 1 column 2"))");
    EXPECT_EQ(debug_form(FormatError{FormatError::Malformed{"say \"hi\" \\ \0\n\r\t\x01\x7f é"s}}),
              R"(Malformed("say \"hi\" \\ \0\n\r\t\u{1}\u{7f} é"))");
    EXPECT_EQ(debug_form(FormatError{FormatError::Invalid{{"catalog: 1: folder", "a \"b\""}}}),
              R"(Invalid(["catalog: 1: folder", "a \"b\""]))");
    EXPECT_EQ(debug_form(FormatError{FormatError::Newer{2}}), "Newer(2)");
}

}  // namespace
}  // namespace morvalet::catalogue
