/*
 * Unit tests of the base helpers: Result with early return through MORVALET_TRY, panic with and
 * without a hook (as death tests), thread names and their shortened kernel form, UTF-8 validation,
 * lossy repair, encoding, UTF-16 conversion and cutting by code point, Unicode white-space
 * trimming, percent decoding and encoding, and escaping text for a terminal. Most tests are
 * table-driven and print the case's input when a check fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/panic.hpp"
#include "base/result.hpp"
#include "base/text.hpp"
#include "base/thread_name.hpp"
#include "base/utf8.hpp"

namespace morvalet::base {
namespace {

using namespace std::string_literals;

// Fails with a message for anything outside '0' to '9'; otherwise gives the digit's value, so '7'
// gives 7.
Result<int, std::string> parse_digit(char c) {
    if (c < '0' || c > '9') return fail("not a digit"s);
    return c - '0';
}

// MORVALET_TRY returns the first error from this function, so with 'x' as the first argument the
// second character is never parsed.
Result<int, std::string> sum_of_digits(char a, char b) {
    const int x = MORVALET_TRY(parse_digit(a));
    const int y = MORVALET_TRY(parse_digit(b));
    return x + y;
}

TEST(Result, TryPassesValuesAndReturnsTheFirstError) {
    EXPECT_EQ(sum_of_digits('3', '4'), 7);
    EXPECT_EQ(sum_of_digits('x', '4').error(), "not a digit");
    EXPECT_EQ(sum_of_digits('3', 'y').error(), "not a digit");
}

// Prints the panic text and the calling function's name, so the death test's pattern can prove the
// hook received both.
void hook_writes_marker(std::string_view text, const std::source_location& where) {
    std::fprintf(stderr, "hook saw [%.*s] from %s\n", static_cast<int>(text.size()), text.data(),
                 where.function_name());
}

// The hook is set inside the death statement, so it takes effect only in the process that dies and
// not in later tests.
TEST(PanicDeathTest, RunsTheHookThenAborts) {
    EXPECT_DEATH(
        {
            set_panic_hook(hook_writes_marker);
            panic("rational addition overflowed");
        },
        "hook saw \\[rational addition overflowed\\] from .*TestBody");
}

// With the hook cleared, the message still appears with a "panic: " prefix, which the pattern
// matches.
TEST(PanicDeathTest, AbortsWithoutAHook) {
    EXPECT_DEATH(
        {
            set_panic_hook(nullptr);
            panic("broken");
        },
        "panic: broken");
}

TEST(ThreadName, KeepsTheFullNameAndCutsTheKernelNameAtACodePoint) {
    EXPECT_EQ(kernel_thread_name("engine feeder"), "engine feeder");
    // Linux keeps at most 15 bytes of a thread's name plus its terminator, so
    // "process-synchronising" becomes its first 15 bytes, "process-synchro".
    EXPECT_EQ(kernel_thread_name("process-synchronising"), "process-synchro");
    // "é" takes bytes 15-16: the cut must not split it.
    EXPECT_EQ(kernel_thread_name("abcdefghijklmn\xc3\xa9xyz"), "abcdefghijklmn");
    std::string seen, seen_kernel;
    // The name is set on a fresh thread, so the test thread's own name is left unchanged.
    std::thread([&] {
        name_this_thread("process-synchronising");
        seen = this_thread_name();
        // 32 bytes is more than the kernel's 16-byte name needs, so the read is not cut short.
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        seen_kernel = buffer;
    }).join();
    EXPECT_EQ(seen, "process-synchronising");
    EXPECT_EQ(seen_kernel, "process-synchro");
}

struct Utf8Case {
    std::string input;
    bool valid;
    std::string lossy;
};

// Each invalid maximal subpart becomes one U+FFFD: the overlong pair gives two, the encoded
// surrogate three, the truncated E2 82 one, and the value above U+10FFFF four.
TEST(Utf8, ValidatesAndReplacesMaximalSubparts) {
    const Utf8Case cases[] = {
        {"plain", true, "plain"},
        {"caf\xc3\xa9", true, "caf\xc3\xa9"},
        {"\xf0\x9f\x8e\xb9", true, "\xf0\x9f\x8e\xb9"},
        {"\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},          // overlong
        {"\xed\xa0\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
        {"a\xe2\x82", false, "a\xef\xbf\xbd"},                    // cut short
        {"\xf4\x90\x80\x80", false, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // > U+10FFFF
        {"\xff" "b", false, "\xef\xbf\xbd" "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.input), c.valid) << c.input;
        EXPECT_EQ(lossy_utf8(c.input), c.lossy) << c.input;
    }
}

// A stray byte or a code point anywhere in a long run of ASCII, at every
// distance from the run's start: the valid prefix ends exactly at the stray.
TEST(Utf8, FindsTheFaultAtEveryPlaceOfALongText) {
    // Places the two-byte é at each of the 21 offsets, 0 to 20, of a 21-byte ASCII run, including
    // the very start and the very end.
    for (std::size_t at = 0; at <= 20; ++at) {
        std::string text(21, 'a');
        text.insert(at, "\xc3\xa9");
        EXPECT_TRUE(is_valid_utf8(text)) << at;
        // The lead byte C3 is now followed by 'b', so the valid prefix stops at the lead byte,
        // exactly at offset `at`.
        text[at + 1] = 'b';  // a lead byte without its continuation
        EXPECT_EQ(valid_utf8_prefix(text), at);
        // A lone continuation byte at the same place must end the prefix there too.
        text[at] = '\x80';
        EXPECT_EQ(valid_utf8_prefix(text), at);
    }
}

TEST(Utf8, EncodeDecodeRoundTripsEveryScalarValue) {
    // Every code point below 0x3000, then every 97th above it, so encodings of one to four bytes
    // are all covered without walking the whole range.
    for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x3000 ? 1 : 97)) {
        // Surrogates are not scalar values and have no UTF-8 encoding, so they are skipped.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string encoded;
        append_utf8(encoded, c);
        std::size_t at = 0;
        // ASSERT stops at the first failing value rather than reporting thousands.
        ASSERT_EQ(next_code_point(encoded, at), c);
        ASSERT_EQ(at, encoded.size());
    }
}

TEST(Utf8, ConvertsUtf16BothWaysReplacingWhatCannotBeEncoded) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {u"Gain", "Gain"},
        {u"\u00e9\u4e2d", "\xc3\xa9\xe4\xb8\xad"},
        {u"\U0001F3B9", "\xf0\x9f\x8e\xb9"},  // a surrogate pair
        {std::u16string(u"a\xD800", 2), "a\xef\xbf\xbd"},      // high surrogate at the end
        {std::u16string(u"\xDC00" "b", 2), "\xef\xbf\xbd" "b"},  // lone low surrogate
        {std::u16string(u"\xD800\xD800\xDC00", 3), "\xef\xbf\xbd\xf0\x90\x80\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(lossy_utf8_from_utf16(c.utf16), c.utf8) << c.utf8;
    // Only cases without a replacement character can convert back; in the replaced ones the
    // original code units are gone.
    for (const auto& c : cases) {
        if (c.utf8.find("\xef\xbf\xbd") == std::string::npos) {
            EXPECT_EQ(utf16_from_lossy_utf8(c.utf8), c.utf16);
        }
    }
    // In this direction an invalid byte also becomes U+FFFD.
    EXPECT_EQ(utf16_from_lossy_utf8("x\xff"), u"x\uFFFD");
    EXPECT_EQ(utf16_from_lossy_utf8("Morvalet"), u"Morvalet");
}

TEST(Utf8, CountsAndCutsByCodePoint) {
    EXPECT_EQ(code_point_count("a\xc3\xa9z"), 3u);
    // Counts code points, so two keeps 'a' and the whole two-byte é.
    EXPECT_EQ(first_code_points("a\xc3\xa9z", 2), "a\xc3\xa9");
    // Asking for more code points than there are returns the text unchanged.
    EXPECT_EQ(first_code_points("ab", 5), "ab");
}

TEST(Text, EveryWhiteSpaceCodePointIsTrimmed) {
    const char32_t white[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680,
                              0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                              0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F,
                              0x205F, 0x3000};
    int count = 0;
    // Scans everything below 0x11000; exactly the 25 listed values may count as white space.
    for (char32_t c = 0; c < 0x11000; ++c) count += is_white_space(c);
    EXPECT_EQ(count, 25);
    for (char32_t c : white) {
        std::string s;
        append_utf8(s, c);
        // White space at both ends and in the middle checks that only the ends are removed and the
        // inner one stays.
        const std::string padded = s + "Bass " + s + "line" + s;
        EXPECT_EQ(trim_white_space(padded), "Bass " + s + "line") << int(c);
    }
    // Zero-width space and BOM are not White_Space.
    EXPECT_EQ(trim_white_space("\xe2\x80\x8b" "x"), "\xe2\x80\x8b" "x");
    EXPECT_EQ(trim_white_space(" \t "), "");
    // An invalid byte is kept as it is, not replaced, while the spaces around it are removed.
    EXPECT_EQ(trim_white_space(" \xff "), "\xff");
}

}  // namespace
// Without BadEscapes::keep, a malformed or truncated escape makes the whole decode fail with
// nullopt; with it, the bad sequence is copied through as written. Hex digits are accepted in
// either case, and %00 decodes to a NUL byte.
TEST(Text, PercentEscapesDecodedOrRefusedOrKept) {
    struct Case {
        std::string_view text;
        std::optional<std::string> refused_form, kept_form;
    };
    const Case cases[] = {
        {"My%20Song", "My Song", "My Song"},
        {"%2f%2F%ff", "//\xff", "//\xff"},
        {"a%zz", std::nullopt, "a%zz"},
        {"a%4", std::nullopt, "a%4"},
        {"a%", std::nullopt, "a%"},
        {"%00", std::string(1, '\0'), std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percent_decoded(c.text), c.refused_form) << c.text;
        EXPECT_EQ(percent_decoded(c.text, BadEscapes::keep), c.kept_form) << c.text;
    }
}

// Only digits, ASCII letters and - _ ~ pass through; every other byte, dots and slashes included,
// becomes upper-case %XX, so ".." becomes %2E%2E and "50% off" becomes 50%25%20off.
TEST(Text, PercentEncodedSegmentKeepsOnlyUnreservedBytes) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"0123abcdefABC-_~", "0123abcdefABC-_~"},
        {"a/../b", "a%2F%2E%2E%2Fb"},
        {"..", "%2E%2E"},
        {"?x=1#y", "%3Fx%3D1%23y"},
        {"50% off", "50%25%20off"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(percent_encoded_segment(text), encoded) << text;
        // Decoding each encoded form must give back the input, the empty string included.
        EXPECT_EQ(percent_decoded(percent_encoded_segment(text)), std::string(text));
    }
}

// What a file names can neither steer a terminal nor forge a line: every
// control, C1 character and direction or line mark becomes visible.
TEST(Text, TerminalTextEscapesWhatWouldSteerTheTerminal) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Bass \u2014 Lead", "Bass \u2014 Lead"},
        {"\x1b[2J\x1b[HClean", "\\u{1b}[2J\\u{1b}[HClean"},
        {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
        {std::string_view("a\0b", 3), "a\\0b"},
        {"bell\x07 del\x7f", "bell\\u{7} del\\u{7f}"},
        {"c1 \xc2\x9b" "31m", "c1 \\u{9b}31m"},
        {"\u202Egnp.exe", "\\u{202e}gnp.exe"},
        {"line\u2028sep", "line\\u{2028}sep"},
        {"back\\slash", "back\\slash"},
        {"bad \xff byte", "bad \uFFFD byte"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(terminal_text(text), shown) << shown;
    // A report's own line feeds stay; those inside a name do not.
    EXPECT_EQ(terminal_lines("Name: A\x1b]0;t\x07\nTracks: 2\n"), "Name: A\\u{1b}]0;t\\u{7}\nTracks: 2\n");
}

}  // namespace morvalet::base
