/*
 * Tests that a report writes as one exact indented JSON text and that the reader takes the stored
 * variants and refuses damaged ones. They also check that a report file keeps its bytes, and that
 * masking hides the home folder and cuts by characters. Reading cases edit the sample text with
 * replaced, one change at a time, and mostly check only whether a report comes back; a few follow
 * up with the values read.
 */
#include "diagnostics/crash_report.hpp"

#include <gtest/gtest.h>

#include "diagnostics/crash_json.hpp"
#include "diagnostics/home_mask.hpp"
#include "diagnostics/testing_folder.hpp"

namespace morvalet::diagnostics {
namespace {
namespace fs = std::filesystem;

BuildIdentity sample_build() { return {"0.5.1", "abc123", "x86_64-unknown-linux-gnu", "deb", "release"}; }

// Touches the writer's edge cases: a quoted vendor, control and non-ASCII characters in the
// message, a null graphics and location, and the largest 64-bit offset.
CrashReport sample_plugin_report() {
    CrashReport report;
    report.occurred = "2026-03-05T07:08:09Z";
    report.crashed = Crashed::plugin_host({"Glow", "Acme \"Audio\"", "1.2", "clap", "com.acme.glow"}, "killed");
    report.build = sample_build();
    report.system = System{"linux", "debian 12", "x86_64", std::nullopt};
    report.seconds_running = 42;
    report.message = "line\nbreak\ttab\x01 é /";
    report.thread = "engine feeder";
    report.stack = {{"morvalet", "0a1b", 31}, {"unknown", std::nullopt, 18446744073709551615u}};
    report.output = {"first", "second"};
    return report;
}

constexpr std::string_view sample_text = R"({
  "format": 1,
  "occurred": "2026-03-05T07:08:09Z",
  "crashed": {
    "process": "plugin-host",
    "plugin": {
      "name": "Glow",
      "vendor": "Acme \"Audio\"",
      "version": "1.2",
      "standard": "clap",
      "identifier": "com.acme.glow"
    },
    "ended": "killed"
  },
  "build": {
    "version": "0.5.1",
    "commit": "abc123",
    "target": "x86_64-unknown-linux-gnu",
    "package": "deb",
    "profile": "release"
  },
  "system": {
    "os": "linux",
    "os_version": "debian 12",
    "architecture": "x86_64",
    "graphics": null
  },
  "seconds_running": 42,
  "message": "line\nbreak\ttab\u0001 é /",
  "location": null,
  "thread": "engine feeder",
  "stack": [
    {
      "module": "morvalet",
      "identity": "0a1b",
      "offset": 31
    },
    {
      "module": "unknown",
      "identity": null,
      "offset": 18446744073709551615
    }
  ],
  "output": [
    "first",
    "second"
  ]
})";

TEST(CrashReportText, IsIndentedJsonInMemberOrder) {
    EXPECT_EQ(crash::report_text(sample_plugin_report()), sample_text);

    CrashReport bare = CrashReport::create(Crashed::unknown(), sample_build(), System{}, 0);
    const auto text = crash::report_text(bare);
    ASSERT_TRUE(text);
    // An unknown crash writes only its process tag, with no plugin or ended members.
    EXPECT_NE(text->find("\"crashed\": {\n    \"process\": \"unknown\"\n  },"), std::string::npos);
    EXPECT_NE(text->find("\"location\": null,\n  \"thread\": null,\n  \"stack\": [],\n  \"output\": []\n}"),
              std::string::npos);
    EXPECT_EQ(crash::parse_report(*text), bare);
}

TEST(CrashReportText, RefusesTextsLongerThanOneMebibyte) {
    CrashReport report = CrashReport::create(Crashed::application(), sample_build(), System{}, 0);
    const std::size_t empty_size = crash::report_text(report)->size();
    // The message gets max_report_bytes minus the empty report's size in x's, one byte each, so
    // the text lands exactly on the limit.
    report.message.assign(max_report_bytes - empty_size, 'x');
    EXPECT_EQ(crash::report_text(report)->size(), max_report_bytes);
    report.message += 'x';
    // One byte over gives TooLarge instead of a text.
    EXPECT_FALSE(crash::report_text(report));
    EXPECT_EQ(describe(TooLarge{}), "the report is larger than 1048576 bytes");
}

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
    std::string out(text);
    const std::size_t at = out.find(from);
    // A pattern that is missing fails the test, so no case silently runs against the unchanged
    // sample.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

TEST(CrashReportReading, TakesTheStoredFormsAndPassesOverDamagedOnes) {
    const CrashReport sample = sample_plugin_report();
    ASSERT_EQ(crash::parse_report(sample_text), sample);
    const std::string process = "\"process\": \"plugin-host\",\n";
    // Moves the process tag behind ended, so read_crashed has to hold the plugin and ended values
    // until the kind is known.
    const std::string moved_process = replaced(replaced(sample_text, process, ""), "\"ended\": \"killed\"",
                                               "\"ended\": \"killed\", \"process\": \"plugin-host\"");
    struct Case {
        std::string name;
        std::string text;
        bool read;
    };
    // The extra members case adds unknown keys at the top, inside crashed and inside a frame, and
    // all are ignored. The records as arrays case turns the first frame into a three-element
    // array. The array of ten leaves out one of the nullable places and is refused, while the
    // array of eleven reads. The crashed member stays an object in both, since read_crashed takes
    // no array.
    const Case cases[] = {
        {"no location member", replaced(sample_text, "\"location\": null,", ""), true},
        {"extra members", replaced(replaced(replaced(sample_text, "{\n  \"format\"", "{\"comment\": [1, {}],\n\"format\""),
                                            process, process + "\"comment\": null,"),
                                   "\"offset\": 31", "\"offset\": 31, \"comment\": \"x\""),
         true},
        {"process last", moved_process, true},
        {"blank around", " \r\n\t" + std::string(sample_text) + "\n ", true},
        {"records as arrays",
         replaced(sample_text, R"({
      "module": "morvalet",
      "identity": "0a1b",
      "offset": 31
    })", R"(["morvalet", "0a1b", 31])"),
         true},
        {"no message", replaced(sample_text, "\"message\": \"line\\nbreak\\ttab\\u0001 é /\",", ""), false},
        {"null message", replaced(sample_text, "\"line\\nbreak\\ttab\\u0001 é /\"", "null"), false},
        {"format 2", replaced(sample_text, "\"format\": 1", "\"format\": 2"), false},
        {"format 0", replaced(sample_text, "\"format\": 1", "\"format\": 0"), false},
        {"format twice", replaced(sample_text, "\"format\": 1,", "\"format\": 1, \"format\": 1,"), false},
        {"capital kind", replaced(sample_text, "plugin-host", "Plugin-host"), false},
        {"process twice", replaced(sample_text, process, process + process), false},
        {"no ended", replaced(sample_text, ",\n    \"ended\": \"killed\"", ""), false},
        {"hexadecimal offset", replaced(sample_text, "\"offset\": 31", "\"offset\": \"0x1f\""), false},
        {"fraction", replaced(sample_text, "\"seconds_running\": 42", "\"seconds_running\": 42.0"), false},
        {"exponent", replaced(sample_text, "\"seconds_running\": 42", "\"seconds_running\": 4e1"), false},
        {"negative", replaced(sample_text, "\"seconds_running\": 42", "\"seconds_running\": -1"), false},
        {"beyond 64 bits", replaced(sample_text, "18446744073709551615", "18446744073709551616"), false},
        {"trailing text", std::string(sample_text) + " x", false},
        {"empty", "", false},
        {"a number", "1", false},
        {"not UTF-8", replaced(sample_text, "é", "\xC3"), false},
        {"array of ten", "[1, \"t\", {\"process\": \"unknown\"}, [\"v\", \"c\", \"t\", \"p\", \"r\"], "
                         "[\"linux\", null, \"x86_64\", null], 0, \"\", null, [], []]",
         false},
        {"array of eleven", "[1, \"t\", {\"process\": \"unknown\"}, [\"v\", \"c\", \"t\", \"p\", \"r\"], "
                            "[\"linux\", null, \"x86_64\", null], 0, \"\", null, null, [], []]",
         true},
        {"deep extra member", replaced(sample_text, "{\n  \"format\"", "{\"deep\": " + std::string(200, '[') +
                                                                       std::string(200, ']') + ",\n\"format\""),
         false},
    };
    for (const Case& c : cases) {
        const auto read = crash::parse_report(c.text);
        EXPECT_EQ(read.has_value(), c.read) << c.name;
    }
    // Moving process must give back the very same report, not just some report.
    EXPECT_EQ(crash::parse_report(moved_process), sample);
    // A left-out nullable member reads as no value.
    EXPECT_EQ(crash::parse_report(replaced(sample_text, "\"location\": null,", ""))->location, std::nullopt);
}

TEST(CrashReportReading, ReadsAFileWithItsTextUnchanged) {
    testing::TemporaryFolder folder;
    // The trailing newline is not JSON content, but it must survive in the text read.
    const std::string text = std::string(sample_text) + "\n";
    testing::write_file(folder / "r.json", text);
    const auto read = crash::read_report_file(folder / "r.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, text);
    EXPECT_EQ(read->report, sample_plugin_report());
    // A missing file and a folder both give nothing.
    EXPECT_FALSE(crash::read_report_file(folder / "missing.json"));
    EXPECT_FALSE(crash::read_report_file(folder.path()));
}

TEST(CrashReportMasking, MasksTheHomeAndCutsToThreeHundredCharacters) {
    set_home_text("/home/user");
    EXPECT_EQ(crash::mask_home("/home/user/a.so"), "~/a.so");
    // After ~/ takes two characters, 297 a's and one b fill the 300, so cd is cut.
    const std::string long_text = "/home/user/" + std::string(297, 'a') + "bcd";
    EXPECT_EQ(crash::mask_home(long_text), "~/" + std::string(297, 'a') + "b");
    // Characters, not bytes: a two-byte character is never split.
    std::string accents;
    for (int i = 0; i < 301; ++i) accents += "é";
    // 301 two-byte é's cut to 300 characters leave 600 bytes.
    EXPECT_EQ(crash::mask_home(accents).size(), 600u);
    // The lone FF byte becomes U+FFFD, written as the bytes EF BF BD.
    EXPECT_EQ(crash::mask_home("bad \xFF byte"), "bad \xEF\xBF\xBD byte");
}

TEST(CrashReportMasking, PluginHostReportsKeepTheLastTwentyLinesMasked) {
    set_home_text("/home/user");
    const auto lines = [](int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back("/home/user line " + std::to_string(i));
        return out;
    };
    const PluginDescription plugin{"Glow", "Acme", "1.2", "clap", "/home/user/id"};
    const auto with = [&](int n) {
        return CrashReport::for_plugin_host(plugin, "ended in /home/user", lines(n), sample_build(), System{}, 7);
    };
    const CrashReport report = with(25);
    ASSERT_EQ(report.output.size(), 20u);
    EXPECT_EQ(report.output.front(), "~ line 6");
    EXPECT_EQ(report.output.back(), "~ line 25");
    EXPECT_EQ(report.crashed.ended, "ended in ~");
    EXPECT_EQ(report.crashed.plugin, plugin);  // carried unmasked
    EXPECT_EQ(report.seconds_running, 7u);
    EXPECT_TRUE(report.message.empty());
    EXPECT_EQ(with(3).output.size(), 3u);
    // With no output lines at all, the member is still written, as an empty array.
    EXPECT_NE(crash::report_text(with(0))->find("\"output\": []"), std::string::npos);
}

}  // namespace
}  // namespace morvalet::diagnostics
