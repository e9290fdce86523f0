/*
 * Tests the JSON writer's output byte for byte and also through independent readers. Small helpers
 * render a single float through the free appenders. Table cases pin down the float layout for both
 * widths and both exponent styles, the escape set, the integer extremes, and the exact compact and
 * pretty forms of one shared sample document built by write_sample. Two outside checks follow: a
 * million random bit patterns must read back identical through the project's Reader, and Python's
 * json module must parse both styles and recover every character and number.
 */
#include "platform/json/writer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/json/reader.hpp"

namespace morvalet::platform::json {
namespace {

std::string f64_text(double value, FloatLayout layout = FloatLayout::signed_exponent) {
    std::string out;
    append_f64(out, value, layout);
    return out;
}

std::string f32_text(float value, FloatLayout layout = FloatLayout::signed_exponent) {
    std::string out;
    append_f32(out, value, layout);
    return out;
}

TEST(JsonWriter, LaysFloatsOutByTheirWidth) {
    struct Case {
        double value;
        std::string signed_exponent;
        std::string bare_exponent;
    };
    // These cases sit at the edges of the plain range: 0.00001 is still plain while 1e-6 takes an
    // exponent, and 9999999999999998.0, just below 1e16, stays plain while 1e16 does not.
    const std::vector<Case> f64_cases = {
        {120.0, "120.0", "120.0"},
        {0.5, "0.5", "0.5"},
        {-12.0, "-12.0", "-12.0"},
        {0.00001, "0.00001", "0.00001"},
        {0.0, "0.0", "0.0"},
        {-0.0, "-0.0", "-0.0"},
        {1e-6, "1e-6", "1e-6"},
        {1.5e-7, "1.5e-7", "1.5e-7"},
        {1e16, "1e+16", "1e16"},
        {9999999999999998.0, "9999999999999998.0", "9999999999999998.0"},
        {12345678.5, "12345678.5", "12345678.5"},
        {2.5e300, "2.5e+300", "2.5e300"},
        {-1.2345678901234568e17, "-1.2345678901234568e+17", "-1.2345678901234568e17"},
        {0.1, "0.1", "0.1"},
        {std::numeric_limits<double>::denorm_min(), "5e-324", "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1.7976931348623157e308"},
        {std::numeric_limits<double>::infinity(), "null", "null"},
        {-std::numeric_limits<double>::infinity(), "null", "null"},
        {std::nan(""), "null", "null"},
    };
    // Each case runs in both layouts. The layout only changes the sign of a positive exponent, so
    // plain texts and negative-exponent texts are the same in both columns.
    for (const auto& c : f64_cases) {
        EXPECT_EQ(f64_text(c.value), c.signed_exponent);
        EXPECT_EQ(f64_text(c.value, FloatLayout::bare_exponent), c.bare_exponent);
    }
    // The 32-bit plain range differs from the 64-bit one: 1e-6f stays plain here although 1e-6 did
    // not for doubles, and 1e12f is plain while 1e13f is not.
    const std::vector<Case> f32_cases = {
        // The shortest digits of the 32-bit value, not of its widening.
        {0.1f, "0.1", "0.1"},
        {0.85f, "0.85", "0.85"},
        {1e-6f, "0.000001", "0.000001"},
        {1e-7f, "1e-7", "1e-7"},
        {1e12f, "1000000000000.0", "1000000000000.0"},
        {1e13f, "1e+13", "1e13"},
        {16777216.0f, "16777216.0", "16777216.0"},
        {-60.0f, "-60.0", "-60.0"},
        {std::numeric_limits<float>::infinity(), "null", "null"},
    };
    for (const auto& c : f32_cases) {
        // A float widened to double and narrowed back is exact, so each case writes exactly the
        // float literal in its table entry.
        EXPECT_EQ(f32_text(static_cast<float>(c.value)), c.signed_exponent);
        EXPECT_EQ(f32_text(static_cast<float>(c.value), FloatLayout::bare_exponent), c.bare_exponent);
    }
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequires) {
    std::string out;
    // The input mixes quotes, a backslash, the named escapes, 0x01 and 0x1f, a two-byte UTF-8
    // letter, a solidus and DEL (0x7f). The last three must come out unchanged.
    append_string(out, "say \"hi\"\x01 caf\xc3\xa9 a/b \\ \b\t\n\f\r\x1f\x7f");
    EXPECT_EQ(out, "\"say \\\"hi\\\"\\u0001 caf\xc3\xa9 a/b \\\\ \\b\\t\\n\\f\\r\\u001f\x7f\"");
    std::string zero;
    append_string(zero, std::string_view("\0", 1));
    EXPECT_EQ(zero, "\"\\u0000\"");
}

TEST(JsonWriter, WritesIntegersInPlainDecimal) {
    std::string out;
    Writer writer(out);
    // Covers the extremes of both 64-bit types. The uint8_t goes through append_unsigned, so it
    // prints as the digit 0 rather than as a character; the plain int literal takes the signed
    // path.
    writer.begin_array()
        .write_integer(std::numeric_limits<std::int64_t>::min())
        .write_integer(std::numeric_limits<std::uint64_t>::max())
        .write_integer(std::uint8_t{0})
        .write_integer(-7)
        .end_array();
    EXPECT_EQ(out, "[-9223372036854775808,18446744073709551615,0,-7]");
}

// One document that uses every writer call, empty nested containers and a raw value. Both style
// checks share it, so their outputs differ only in layout.
void write_sample(Writer& writer) {
    writer.begin_object()
        .key("name").write_string("a \"take\"")
        .key("gain").write_f32(0.5f)
        .key("tempo").write_f64(1e16)
        .key("muted").write_bool(false)
        .key("state").write_null()
        .key("order").begin_array().write_integer(127).write_integer(64).end_array()
        .key("empty").begin_array().end_array()
        .key("nothing").begin_object().end_object()
        .key("id").write_raw("{\"replica\":1,\"sequence\":2}")
        .end_object();
}

TEST(JsonWriter, WritesCompactAndPrettyForms) {
    std::string compact;
    Writer compact_writer(compact);
    write_sample(compact_writer);
    EXPECT_EQ(compact,
              "{\"name\":\"a \\\"take\\\"\",\"gain\":0.5,\"tempo\":1e+16,\"muted\":false,\"state\":null,"
              "\"order\":[127,64],\"empty\":[],\"nothing\":{},\"id\":{\"replica\":1,\"sequence\":2}}");

    std::string pretty;
    // Uses pretty style with bare exponents, so tempo appears as 1e16. The raw id stays compact
    // inside the indented output, and the empty [] and {} each stay on one line.
    Writer pretty_writer(pretty, Style::pretty, FloatLayout::bare_exponent);
    write_sample(pretty_writer);
    EXPECT_EQ(pretty,
              "{\n"
              "  \"name\": \"a \\\"take\\\"\",\n"
              "  \"gain\": 0.5,\n"
              "  \"tempo\": 1e16,\n"
              "  \"muted\": false,\n"
              "  \"state\": null,\n"
              "  \"order\": [\n"
              "    127,\n"
              "    64\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"nothing\": {},\n"
              "  \"id\": {\"replica\":1,\"sequence\":2}\n"
              "}");
}

// Write then read gives the same bits, for a million values of each width,
// drawn over all bit patterns so that subnormals and extremes come up.
TEST(JsonWriter, FloatsReadBackBitIdentical) {
    // A fixed seed makes any failure repeatable, and each assertion streams the offending text
    // into its message.
    std::mt19937_64 random(7);
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) {
        // Alternates the layouts so that both exponent forms are read back.
        const auto layout = i % 2 ? FloatLayout::signed_exponent : FloatLayout::bare_exponent;
        const std::uint64_t bits = random();
        const double wide = std::bit_cast<double>(bits);
        // The low 32 bits of the same draw give the float pattern, so one draw tests both widths.
        const float narrow = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Non-finite patterns are skipped because they are written as null and have no bits to
        // compare.
        if (std::isfinite(wide)) {
            text.clear();
            append_f64(text, wide, layout);
            Reader reader(text);
            const auto back = reader.read_f64();
            // reader.end() requires the whole text to be consumed, so trailing characters would
            // also fail.
            ASSERT_TRUE(back && reader.end()) << text;
            // Comparing bit patterns rather than values tells -0.0 from 0.0, which compare equal
            // as doubles.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), bits) << text;
        }
        if (std::isfinite(narrow)) {
            text.clear();
            append_f32(text, narrow, layout);
            Reader reader(text);
            const auto back = reader.read_f32();
            ASSERT_TRUE(back && reader.end()) << text;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(narrow)) << text;
        }
    }
}

// Python's own JSON reader judges the output: it must parse both forms and
// find every character and number the writer was given.
TEST(JsonWriter, OutputIsAcceptedByPython) {
    std::string every_character;
    // All 128 ASCII codes, NUL and every control character included, followed by one two-byte, one
    // three-byte and one four-byte UTF-8 character.
    for (int c = 0; c < 0x80; ++c) every_character.push_back(static_cast<char>(c));
    every_character += "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5";
    const std::vector<double> numbers = {120.0, 1e-7, 1e16, -0.0, 2.5e300, 5e-324, 0.1, 12345678.5};

    // The process id in the name keeps concurrent runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("json-writer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Style style : {Style::compact, Style::pretty}) {
        std::string out;
        Writer writer(out, style);
        writer.begin_object().key("text").write_string(every_character).key("numbers").begin_array();
        for (const double n : numbers) writer.write_f64(n);
        writer.end_array().key("small").write_f32(0.1f).key("list").begin_array();
        writer.begin_object().key("a").begin_array().write_null().write_bool(true).end_array().end_object();
        writer.end_array().end_object();
        const auto file = dir / "out.json";
        std::ofstream(file, std::ios::binary) << out;

        // json.tool exits non-zero on a parse error, so this step checks syntax only.
        EXPECT_EQ(std::system(("python3 -m json.tool " + file.string() + " > /dev/null").c_str()), 0) << out;
        // The script checks content: the decoded string must equal the raw input, and the numbers
        // compare as Python floats, which are doubles.
        const std::string check =
            "import json,sys\n"
            "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
            "assert d['text']==''.join(map(chr,range(128)))+'\\u00e9\\u20ac\\U0001F3B5'\n"
            "assert d['numbers']==[120.0,1e-7,1e16,-0.0,2.5e300,5e-324,0.1,12345678.5]\n"
            "assert d['small']==0.1 and d['list']==[{'a':[None,True]}]\n";
        std::ofstream(dir / "check.py") << check;
        EXPECT_EQ(std::system(("python3 " + (dir / "check.py").string() + " " + file.string()).c_str()), 0) << out;
    }
    // Removes the directory with both files once both styles have been checked.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morvalet::platform::json
