/*
 * Checks the protocol's line readers and writers against fixed lines. Each case table pairs a line
 * with the message it must read as, or with none when the line must be refused, and a loop
 * compares the two. Example messages are written and compared byte for byte, and a full loaded
 * reply is written and read back. Further cases cover refusing non-UTF-8 paths and non-finite
 * numbers when writing requests, the null the reply writer puts in place of a non-finite number,
 * scan answers, and the hexadecimal state text.
 */
#include "plugins/protocol/protocol.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace morvalet::protocol {
namespace {

// The same descriptor as text and as a value. write_scan_outcome is later expected to produce
// exactly this text, so its member order and spacing must match the writer's.
const std::string descriptor_json =
    R"({"format":"vst3","id":"d1","name":"Synth","vendor":"Acme","version":"1.2","instrument":true})";
const PluginDescriptor descriptor{PluginFormat::vst3, "d1", "Synth", "Acme", "1.2", true};
// The line carries no "steps" member, yet reading it must give this value with steps at 0, so a
// missing steps reads as 0.
const std::string parameter_json =
    R"({"id":7,"name":"Gain","module":"","minimum":-60.0,"maximum":6.0,"default":0.0,"stepped":false,"automatable":true,"hidden":false})";
const PluginParameter parameter{7, "Gain", "", -60.0, 6.0, 0.0, false, true, false};

// Splices tail just before the two closing braces, so a case can add members to the loaded object.
// With an empty tail, sidechain is absent and must read as false.
std::string loaded_json(const std::string& tail) {
    return R"({"loaded":{"descriptor":)" + descriptor_json + R"(,"parameters":[)" + parameter_json +
           R"(],"values":[0.5],"latency":64,"stateful":true,"windowed":false)" + tail + "}}";
}

// Fields follow Reply::Loaded's order: descriptor, the one parameter, values {0.5}, latency 64,
// stateful true, windowed false, then sidechain.
Reply loaded(bool sidechain) { return {Reply::Loaded{descriptor, {parameter}, {0.5}, 64, true, false, sidechain}}; }

// Covers blanks and a trailing carriage return around the value, and anything after it. It also
// covers top values that are neither a string nor an object, unknown tags, and a fielded variant
// sent bare. Member order, skipped nested unknown members, and doubled or missing fields are
// checked too. So are integers written with a fraction, the uint32 bounds (4294967295 reads,
// 4294967296 does not), and a second tag beside the first.
TEST(Protocol, ReadsRepliesOrFindsTheLineIsNone) {
    struct Case {
        std::string line;
        // nullopt means the line must be refused.
        std::optional<Reply> reply;  // none: not a message
    };
    const Case cases[] = {
        {R"("done")", Reply{Reply::Done{}}},
        {"\"done\"\r", Reply{Reply::Done{}}},
        {" \t\"changed\" \r", Reply{Reply::Changed{}}},
        {R"("done"x)", std::nullopt},
        {R"("done" "done")", std::nullopt},
        {"", std::nullopt},
        {"[\"done\"]", std::nullopt},
        {"7", std::nullopt},
        {R"("undone")", std::nullopt},
        {R"("failed")", std::nullopt},  // a variant with fields as a bare string
        {R"({"moved":{"parameter":7,"value":0.25}})", Reply{Reply::Moved{7, 0.25}}},
        {R"( { "moved" : { "value" : 7 , "parameter" : 7 } } )", Reply{Reply::Moved{7, 7.0}}},
        {R"({"moved":{"parameter":7,"value":0.25,"extra":{"a":[1,{"b":null}]}}})", Reply{Reply::Moved{7, 0.25}}},
        {R"({"moved":{"parameter":7,"parameter":8,"value":0.25}})", std::nullopt},
        {R"({"moved":{"parameter":7}})", std::nullopt},
        {R"({"moved":{"parameter":7.0,"value":1}})", std::nullopt},
        {R"({"moved":{"parameter":-1,"value":1}})", std::nullopt},
        {R"({"moved":{"parameter":4294967296,"value":1}})", std::nullopt},
        {R"({"moved":{"parameter":4294967295,"value":1}})", Reply{Reply::Moved{4294967295u, 1.0}}},
        {R"({"moved":{"parameter":1,"value":null}})", std::nullopt},
        {R"({"moved":{"parameter":1,"value":"1"}})", std::nullopt},
        {R"({"moved":{"parameter":1,"value":1},"gesture":{}})", std::nullopt},
        {R"({"moved":{"parameter":1,"value":1}}})", std::nullopt},
        {R"({"moved":{"parameter":1,"value":1})", std::nullopt},
        {R"({"gesture":{"parameter":7,"begun":true}})", Reply{Reply::Gesture{7, true}}},
        {R"({"failed":{"reason":"No plugin is loaded."}})", Reply{Reply::Failed{"No plugin is loaded."}}},
        {R"({"knob-texts":{"texts":["0.0 dB",null]}})", Reply{Reply::KnobTexts{{"0.0 dB", std::nullopt}}}},
        {R"({"knob-texts":{"texts":[]}})", Reply{Reply::KnobTexts{}}},
        {R"({"state":{"state":"0a1bff"}})", Reply{Reply::State{"0a1bff"}}},
        {loaded_json(R"(,"sidechain":true)"), loaded(true)},
        {loaded_json(""), loaded(false)},
        {loaded_json(R"(,"sidechain":true,"unknown":[[],{}])"), loaded(true)},
    };
    for (const Case& c : cases) {
        const auto reply = read_reply(c.line);
        if (c.reply) {
            // ASSERT stops the test at the first good line that fails to read, printing the
            // reader's own description of why.
            ASSERT_TRUE(reply) << c.line << ": " << describe(reply.error());
            EXPECT_EQ(*reply, *c.reply) << c.line;
        } else {
            EXPECT_FALSE(reply) << c.line;
        }
    }
    // A descriptor or a parameter with a doubled, missing or ill-typed field
    // spoils the whole loaded reply; so does a missing list of values.
    for (const std::string& spoiled : {
             // Each find locates the literal in a fresh copy, and the count equals that literal's
             // length, so exactly it is swapped. For example, "values":[0.5], is 15 characters.
             // The five cases are a missing values list, a doubled hidden, a missing vendor, an
             // unknown format and a null default.
             loaded_json("").replace(loaded_json("").find(R"("values":[0.5],)"), 15, ""),
             loaded_json("").replace(loaded_json("").find(R"("hidden":false)"), 14, R"("hidden":false,"hidden":true)"),
             loaded_json("").replace(loaded_json("").find(R"("vendor":"Acme",)"), 16, ""),
             loaded_json("").replace(loaded_json("").find(R"("vst3")"), 6, R"("au")"),
             loaded_json("").replace(loaded_json("").find(R"("default":0.0)"), 13, R"("default":null)"),
         })
        EXPECT_FALSE(read_reply(spoiled)) << spoiled;
}

// Reply tags are refused as requests, and an absent above reads the same as null. An integer is
// taken where a double is expected (scale 2 gives 2.0), but not the reverse: block 256.0 is
// refused. above accepts the full uint64 range.
TEST(Protocol, ReadsRequests) {
    struct Case {
        std::string line;
        std::optional<Request> request;
    };
    const Case cases[] = {
        {R"("quit")", Request{Request::Quit{}}},
        {R"("load")", std::nullopt},
        {R"("moved")", std::nullopt},  // a reply's tag
        {R"({"show-window":{"title":"Synth","scale":1.0,"above":null}})", Request{Request::ShowWindow{"Synth", 1.0, {}}}},
        {R"({"show-window":{"title":"Synth","scale":2}})", Request{Request::ShowWindow{"Synth", 2.0, {}}}},
        {R"({"show-window":{"title":"S","scale":1,"above":18446744073709551615}})",
         Request{Request::ShowWindow{"S", 1.0, 18446744073709551615ull}}},
        {R"({"knob-texts":{"parameter":7,"values":[0.0,0.5,7]}})", Request{Request::KnobTexts{7, {0.0, 0.5, 7.0}}}},
        {R"({"knob-texts":{"parameter":7}})", std::nullopt},
        {R"({"load-state":{"state":"0a1bff"}})", Request{Request::LoadState{"0a1bff"}}},
        {R"({"load":{"format":"clap","path":"/p/Synth.clap","id":"s","rate":48000,"block":256,"region":"/dev/shm/r"}})",
         Request{Request::Load{PluginFormat::clap, "/p/Synth.clap", "s", 48000.0, 256, "/dev/shm/r"}}},
        {R"({"load":{"format":"clap","path":"/p","id":"s","rate":48000,"block":256.0,"region":"/r"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto request = read_request(c.line);
        if (c.request) {
            ASSERT_TRUE(request) << c.line << ": " << describe(request.error());
            EXPECT_EQ(*request, *c.request) << c.line;
        } else {
            EXPECT_FALSE(request) << c.line;
        }
    }
}

TEST(Protocol, WritesTheExampleLinesExactly) {
    EXPECT_EQ(*write_request({Request::Quit{}}), "\"quit\"\n");
    EXPECT_EQ(*write_request({Request::HideWindow{}}), "\"hide-window\"\n");
    EXPECT_EQ(*write_request({Request::SaveState{}}), "\"save-state\"\n");
    EXPECT_EQ(*write_request({Request::KnobTexts{7, {0.0, 0.5}}}),
              "{\"knob-texts\":{\"parameter\":7,\"values\":[0.0,0.5]}}\n");
    // state_text turns the bytes 10, 27 and 255 into "0a1bff", two lowercase digits a byte.
    EXPECT_EQ(*write_request({Request::LoadState{state_text(std::vector<std::uint8_t>{10, 27, 255})}}),
              "{\"load-state\":{\"state\":\"0a1bff\"}}\n");
    EXPECT_EQ(*write_request({Request::ShowWindow{"Synth", 1.0, {}}}),
              "{\"show-window\":{\"title\":\"Synth\",\"scale\":1.0,\"above\":null}}\n");
    EXPECT_EQ(*write_request({Request::Load{PluginFormat::vst3, "/p/a\"b", "x", 48000.0, 256, "/r\n"}}),
              "{\"load\":{\"format\":\"vst3\",\"path\":\"/p/a\\\"b\",\"id\":\"x\",\"rate\":48000.0,\"block\":256,"
              "\"region\":\"/r\\n\"}}\n");
    EXPECT_EQ(reply_line({Reply::KnobTexts{{"0.0 dB", std::nullopt}}}), "{\"knob-texts\":{\"texts\":[\"0.0 dB\",null]}}\n");
    EXPECT_EQ(reply_line({Reply::Gesture{7, true}}), "{\"gesture\":{\"parameter\":7,\"begun\":true}}\n");
    EXPECT_EQ(reply_line({Reply::Failed{"No plugin is loaded."}}), "{\"failed\":{\"reason\":\"No plugin is loaded.\"}}\n");
    EXPECT_EQ(reply_line({Reply::Done{}}), "\"done\"\n");
    EXPECT_EQ(reply_line({Reply::WindowClosed{}}), "\"window-closed\"\n");
    EXPECT_EQ(reply_line({Reply::Moved{1, 1e-7}}), "{\"moved\":{\"parameter\":1,\"value\":1e-7}}\n");
    EXPECT_EQ(reply_line({Reply::Failed{std::string("a\x01\tb", 4)}}), "{\"failed\":{\"reason\":\"a\\u0001\\tb\"}}\n");
    // Every written line reads back as the same message.
    const Reply full = loaded(true);
    const std::string line = reply_line(full);
    // The first line feed found is the last character, so the line holds exactly one, at its end.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(*read_reply(std::string_view(line).substr(0, line.size() - 1)), full);
}

// A lone 0xff byte is never valid UTF-8, so the path is refused with path_not_text. The second
// case shows the region is checked as well: 0xc3 alone is a truncated two-byte sequence. Only the
// failure is asserted for that case, not its kind.
TEST(Protocol, APathThatIsNotTextIsNotSent) {
    const auto bad_path = write_request({Request::Load{PluginFormat::clap, "/p/\xff.clap", "x", 48000.0, 256, "/r"}});
    ASSERT_FALSE(bad_path);
    EXPECT_EQ(bad_path.error().kind, ProtocolError::Kind::path_not_text);
    EXPECT_FALSE(write_request({Request::Load{PluginFormat::clap, "/p", "x", 48000.0, 256, "/r\xc3"}}));
}

// The host would drop a line with null in place of a number: a request
// holding a number that is not finite is not written at all.
TEST(Protocol, ARequestWithANumberThatIsNotFiniteIsNotSent) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Request requests[] = {
        {Request::KnobTexts{7, {0.5, nan}}},
        {Request::KnobTexts{7, {-INFINITY}}},
        {Request::ShowWindow{"Gain", nan, std::nullopt}},
        {Request::Load{PluginFormat::clap, "/p", "x", INFINITY, 256, "/r"}},
    };
    // Every request here must fail with not_finite, whether the number is a list element, the
    // scale or the rate. NaN and both infinities are covered.
    for (const Request& request : requests) {
        const auto written = write_request(request);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().kind, ProtocolError::Kind::not_finite);
    }
    // Negative finite values still pass, so only non-finite ones are refused.
    EXPECT_TRUE(write_request({Request::KnobTexts{7, {0.5, -60.0}}}));
}

// Unlike write_request, reply_line does not fail on a non-finite number; it writes null. The
// reader then refuses that null wherever a number is due, including a parameter's maximum nested
// inside a loaded reply.
TEST(Protocol, ANonFiniteNumberIsWrittenAsNullAndThatLineIsRefused) {
    const std::string line = reply_line({Reply::Moved{3, std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_EQ(line, "{\"moved\":{\"parameter\":3,\"value\":null}}\n");
    EXPECT_FALSE(read_reply(std::string_view(line).substr(0, line.size() - 1)));
    PluginParameter unbounded = parameter;
    unbounded.maximum = INFINITY;
    const std::string loaded_line = reply_line({Reply::Loaded{descriptor, {unbounded}, {0.0}, 0, false, false, false}});
    EXPECT_FALSE(read_reply(std::string_view(loaded_line).substr(0, loaded_line.size() - 1)));
}

// The payload is the member's value itself: "failed" holds a string, not an object with a reason,
// and a bare tag string is refused. Both members together are refused, as is anything after the
// value. A trailing carriage return is accepted.
TEST(Protocol, ScanOutcomes) {
    struct Case {
        std::string line;
        std::optional<ScanOutcome> outcome;
    };
    const Case cases[] = {
        {R"({"plugins":[]})", ScanOutcome{ScanOutcome::Plugins{}}},
        {R"({"plugins":[)" + descriptor_json + "]}\r", ScanOutcome{ScanOutcome::Plugins{{descriptor}}}},
        {R"({"failed":"The file is damaged."})", ScanOutcome::failed("The file is damaged.")},
        {R"({"plugins":[], "failed":"x"})", std::nullopt},
        {R"({"other":[]})", std::nullopt},
        {R"("plugins")", std::nullopt},
        {R"("failed")", std::nullopt},
        {R"([])", std::nullopt},
        {R"({"plugins":[]} x)", std::nullopt},
        {R"({"failed":{"reason":"x"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto outcome = read_scan_outcome(c.line);
        if (c.outcome) {
            ASSERT_TRUE(outcome) << c.line << ": " << describe(outcome.error());
            EXPECT_EQ(*outcome, *c.outcome) << c.line;
        } else {
            EXPECT_FALSE(outcome) << c.line;
        }
    }
    // Scan answers are written compact and without a line feed, unlike request and reply lines.
    EXPECT_EQ(write_scan_outcome(ScanOutcome{ScanOutcome::Plugins{}}), R"({"plugins":[]})");
    EXPECT_EQ(write_scan_outcome(ScanOutcome{ScanOutcome::Plugins{{descriptor}}}), R"({"plugins":[)" + descriptor_json + "]}");
    EXPECT_EQ(write_scan_outcome(ScanOutcome::failed("No.")), R"({"failed":"No."})");
}

// Reading accepts either case ("0A1bFF"), while writing always gives lowercase. An empty text
// gives no bytes. Every refusal has kind damaged_state.
TEST(Protocol, StateTextBothWays) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::uint8_t>> bytes;
    };
    const Case cases[] = {
        {"0A1bFF", std::vector<std::uint8_t>{10, 27, 255}},
        {"", std::vector<std::uint8_t>{}},
        {"0a1", std::nullopt},
        {"zz", std::nullopt},
        {"0g", std::nullopt},
        {"\xc3\xa9", std::nullopt},  // two bytes, one character outside ASCII
        {"00\xc3\xa9", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto bytes = state_bytes(c.text);
        if (c.bytes) {
            ASSERT_TRUE(bytes) << c.text;
            EXPECT_EQ(*bytes, *c.bytes) << c.text;
        } else {
            ASSERT_FALSE(bytes) << c.text;
            EXPECT_EQ(bytes.error().kind, ProtocolError::Kind::damaged_state);
        }
    }
    // The trailing zero byte becomes "00", so the text is always twice the byte count.
    EXPECT_EQ(state_text(std::vector<std::uint8_t>{10, 27, 255, 0}), "0a1bff00");
    EXPECT_EQ(state_text({}), "");
}

}  // namespace
}  // namespace morvalet::protocol
