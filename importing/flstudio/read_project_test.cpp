/*
 * Tests the reader of FL Studio projects from bytes built by the shared test helpers: the header
 * and events-chunk checks, single events through read_event, text decoding by version, channels,
 * patterns, notes, markers, tempo, playlist items, arrangements and mixer inserts. Each test
 * writes events with an EventWriter, wraps them with project_bytes and checks either the read
 * project or the described error.
 */
#include "importing/flstudio/read_project.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "importing/flstudio/flp_bytes_for_tests.hpp"

namespace morvalet::flp {
namespace read_project_test {

using ::testing::ElementsAre;
using namespace testing;

// Returns "read" on success and the error's description otherwise, so each failing case is checked
// against one string.
std::string failure(const Bytes& bytes) {
    const auto read = read_project(bytes);
    return read ? "read" : document::describe(read.error());
}

// The EXPECT records a failure without stopping the test, and the default project lets the later
// checks fail instead of crashing.
FlpProject read_ok(const Bytes& bytes) {
    auto read = read_project(bytes);
    EXPECT_TRUE(read.has_value()) << (read ? "" : document::describe(read.error()));
    return read.value_or(FlpProject{});
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each case alters a well-formed project at one byte: the header's length at byte 4, a zero at
// bytes 12 and 13, the tag that begins at byte 14, or the events length at byte 18 raised by one,
// so that it claims a byte past the end.
TEST(ReadFlpProject, ChecksTheHeaderAndTheEventsChunk) {
    const std::string past = "the file is damaged: its events run past its end";
    Bytes short_header = project_bytes({});
    short_header[4] = 5;
    Bytes no_time = project_bytes({});
    no_time[12] = no_time[13] = 0;
    Bytes too_long = project_bytes({0x00, 0x01});
    too_long[18] += 1;
    Bytes no_events = project_bytes({});
    no_events[14] = 'X';
    const Bytes whole = project_bytes({});
    const Bytes header_only(whole.begin(), whole.begin() + 14);
    const std::vector<std::pair<Bytes, std::string>> cases{
        {{'F', 'L', 'h', 'd', 0, 0, 0}, past},
        {short_header, "the file is damaged: its header is too short"},
        {no_time, "the file is damaged: its header counts no time"},
        {too_long, past},
        {no_events, "the file is damaged: it has no events"},
        {header_only, "the file is damaged: it has no events"},
        {project_bytes({0xC0, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01}),
         past},                               // a fifth length byte that goes on
        {project_bytes({0x40, 0x01}), past},  // a 16-bit value cut off
        {concat({project_bytes({0x00, 0x01}), {1, 2, 3}}),
         "read"},  // bytes after the events are ignored
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(failure(bytes), expected);
}

// Event 192 has the length 128, from the bytes 0x80 0x01, followed by its data. The four bytes
// after event 172 read as one value under version 24, but under 25 the event splits them
// differently, so the same stream yields different events.
TEST(ReadFlpEvent, ReadsValuesAndLengthPrefixedData) {
    Bytes events{0xC0, 0x80, 0x01};
    events.resize(events.size() + 128, 7);
    events.insert(events.end(), {0xAC, 1, 2, 3, 0x01, 0x05});
    for (const std::uint32_t major : {24u, 25u}) {
        EventCursor cursor{events, 0, 0, major};
        auto first = read_event(cursor);
        ASSERT_TRUE(std::holds_alternative<FlpEvent>(first));
        EXPECT_EQ(std::get<FlpEvent>(first).data.size(), 128u);
        const auto wide = std::get<FlpEvent>(read_event(cursor));
        EXPECT_EQ(wide.id, 172);
        const auto next = read_event(cursor);
        if (major == 25) {
            // Three bytes after 172, then event 1 with the value 5.
            EXPECT_EQ(wide.value, 0u);
            EXPECT_EQ(std::get<FlpEvent>(next).id, 1);
            EXPECT_EQ(std::get<FlpEvent>(next).value, 5u);
            EXPECT_TRUE(std::holds_alternative<EndOfEvents>(read_event(cursor)));
        } else {
            // Little-endian: the bytes 1, 2, 3, 1 give 0x01030201, and the lone 0x05 is then read
            // as event 5, which has no value byte left.
            EXPECT_EQ(wide.value, 0x01030201u);
            EXPECT_TRUE(
                std::holds_alternative<document::ImportError>(next));  // event 5 without its byte
        }
    }
}

// Event 199 may come after the channel name, so the name's decoding has to follow the version of
// the whole project and not the events read so far; with no version the major number stays 0 and
// names are read as Latin-1.
TEST(ReadFlpProject, ReadsTheVersionAndDecodesNamesByIt) {
    struct Case {
        const char* version;
        std::uint32_t major;
        std::uint32_t minor;
        bool wide;
    };
    for (const Case& c : std::vector<Case>{{"20.8.4.2576", 20, 8, true},
                                           {"11.5", 11, 5, true},
                                           {"11.4", 11, 4, false},
                                           {nullptr, 0, 0, false}}) {
        EventWriter w;
        w.word(64, 3);
        if (c.wide)
            w.wide(192, "Bass");
        else
            w.text(192, "B\xE4ss");
        if (c.version)
            w.text(199, std::string(c.version) + '\0');  // the version may come after the names
        const FlpProject project = read_ok(project_bytes(w.events));
        EXPECT_EQ(project.version, c.version ? c.version : "");
        EXPECT_EQ(project.version_major, c.major);
        EXPECT_EQ(project.version_minor, c.minor);
        // Latin-1 0xE4 becomes the UTF-8 bytes C3 A4.
        EXPECT_EQ(project.channels.at(3).name, c.wide ? "Bass" : "B\xC3\xA4ss")
            << (c.version ? c.version : "none");
    }
    // The UTF-16 unit 0xD800 with no partner becomes U+FFFD, and the odd final byte is dropped
    // without a second replacement.
    EXPECT_EQ(decode_text(Bytes{'A', 0, 0x00, 0xD8, 'B'}, 20, 0),
              "A\xEF\xBF\xBD");  // lone surrogate, odd byte
}

// Covers the channel, pattern, marker and tempo events in one stream; event 64 selects channel 0
// and event 65 selects pattern 1, so the events after each apply to that channel or pattern.
TEST(ReadFlpProject, ReadsPatternNotesChannelsAndMarkers) {
    EventWriter w;
    w.text(199, "20.8");
    w.word(64, 0).wide(203, "Kick").wide(201, "").byte(0, 0).byte(21, 2).word(89, 5);
    w.data(219, concat({Bytes(8, 0), {25, 0, 0, 0}}));
    w.word(65, 1).wide(193, "Verse").dword(164, 384).byte(26, 1).data(223, {1});
    // Only the first and the fourth records come out as notes; the second has key 128 and is
    // counted as too high, the fourth's flag 1 << 3 counts it as a slide, and the tail of 23 zero
    // bytes adds no note.
    w.data(224, concat({note_record(0, 0, 96, 60, 100), note_record(96, 0, 0, 128, 100),
                        note_record(192, 0, 48, 62, 0), note_record(288, 0, 48, 64, 90, 1 << 3, 10),
                        Bytes(23, 0)}));
    // A marker whose position has bit 27 set is counted as a time signature and kept out of the
    // markers.
    w.dword(148, (1u << 27) | 5).wide(205, "3/4");
    w.dword(148, 384).wide(205, "Chorus");
    // 128500 thousandths is 128.5 beats per minute, and 0xFFEC as a signed 16-bit number is -20
    // cents.
    w.dword(156, 128500)
        .word(66, 90)
        .word(93, 250)
        .byte(17, 3)
        .byte(18, 4)
        .byte(11, 1)
        .word(80, 0xFFEC);
    const FlpProject project = read_ok(project_bytes(w.events));
    const FlpChannel& kick = project.channels.at(0);
    EXPECT_EQ(kick.name, "Kick");
    EXPECT_FALSE(kick.plugin_name.has_value());
    EXPECT_FALSE(kick.enabled);
    EXPECT_EQ(kick.kind, 2u);
    EXPECT_EQ(kick.timing_offset, 5u);
    EXPECT_EQ(kick.tuning, 25u);
    const FlpPattern& verse = project.patterns.at(1);
    EXPECT_EQ(verse.name, "Verse");
    EXPECT_EQ(verse.length, 384);
    EXPECT_TRUE(verse.looping && verse.has_curves);
    EXPECT_THAT(verse.notes, ElementsAre(FlpNote{0, 96, 0, 60, 100}, FlpNote{288, 48, 0, 64, 90}));
    EXPECT_EQ(project.notes_read, 2u);
    EXPECT_EQ(project.notes_too_high, 1u);
    EXPECT_EQ(project.slide_notes, 1u);
    EXPECT_EQ(project.notes_with_settings, 1u);
    EXPECT_THAT(project.markers, ElementsAre(FlpMarker{384, "Chorus"}));
    EXPECT_EQ(project.signature_markers, 1u);
    EXPECT_EQ(project.fine_tempo, 128500u);
    EXPECT_EQ(project.coarse_tempo, 90u);
    EXPECT_EQ(project.tempo_fraction, 250u);
    EXPECT_EQ(project.numerator, 3u);
    EXPECT_EQ(project.main_pitch, 0xFFECu);
}

// Under 20.0, records of 32 or 60 bytes both read. 100 bytes divide evenly by neither size, so
// that data is cut short. An item number of 20481 reads as pattern 1.
TEST(ReadFlpProject, SizesPlaylistItemsByVersionAndLength) {
    struct Case {
        const char* version;
        Bytes playlist;
        std::size_t items;
    };
    const std::vector<Case> cases{
        {"20.0", concat({playlist_record(32, 0, 20481, 96), playlist_record(32, 96, 20482, 96)}),
         2},
        {"20.0", concat({playlist_record(60, 0, 20481, 96), playlist_record(60, 96, 20482, 96)}),
         2},
        {"25.0", concat({playlist_record(80, 0, 20481, 96)}), 1},
        {"20.0", Bytes(100, 0), 0},
    };
    for (const Case& c : cases) {
        EventWriter w;
        w.text(199, c.version).data(233, c.playlist);
        const auto read = read_project(project_bytes(w.events));
        if (c.items == 0) {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(document::describe(read.error()),
                      "the file is damaged: its playlist is cut short");
            continue;
        }
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->playlist.size(), c.items);
        EXPECT_EQ(read->playlist[0].kind, FlpPlaylistItem::Kind::Pattern);
        EXPECT_EQ(read->playlist[0].index, 1);
    }

    // A second arrangement is counted; switched-off tracks follow the kept one.
    Bytes channel_item = playlist_record(32, 0, 0, 96, 3, 0, true);
    EventWriter w;
    w.text(199, "20.0").word(99, 0).data(233, channel_item);
    w.data(238, concat({{7, 0, 0, 0}, Bytes(8, 0), {0}})).word(99, 0).data(233, channel_item);
    w.data(238, concat({{8, 0, 0, 0}, Bytes(8, 0), {0}}));
    const FlpProject project = read_ok(project_bytes(w.events));
    ASSERT_EQ(project.playlist.size(), 1u);
    EXPECT_EQ(project.playlist[0].kind, FlpPlaylistItem::Kind::Channel);
    EXPECT_TRUE(project.playlist[0].muted);
    EXPECT_EQ(project.further_arrangements, 1u);
    EXPECT_THAT(project.switched_off_tracks, ElementsAre(7u));
}

// Wrapper data here is 4 leading bytes and then records, each a 4-byte identifier, an 8-byte
// length and its bytes: 50 for the kind, 52 for a 16-byte identifier and 54 for the name.
Bytes wrapped_plugin(std::string_view name, std::uint32_t kind, bool with_id) {
    Bytes d(4, 0);
    const auto record = [&](std::uint32_t id, const Bytes& bytes) {
        put_le(d, id, 4);
        put_le(d, bytes.size(), 8);
        d.insert(d.end(), bytes.begin(), bytes.end());
    };
    Bytes k;
    put_le(k, kind, 4);
    record(50, k);
    if (with_id) record(52, {0xAB, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xFF});
    record(54, Bytes(name.begin(), name.end()));
    return d;
}

// Event 236 begins the mixer, and each event 147 closes one insert. An unnamed first insert is
// called "Master". The second, with neither name nor effects, is left out but still numbered, so
// the fourth becomes "Insert 3".
TEST(ReadFlpProject, ListsTheEffectsOfMixerInserts) {
    EventWriter w;
    w.text(199, "20.0").data(236, {});  // the mixer's events begin
    w.wide(201, "Fruity Wrapper")
        .data(213, wrapped_plugin("X", 8, true))
        .word(98, 0)
        .dword(147, 0);  // unnamed: Master
    w.dword(147, 0);     // no effects
    w.wide(204, "Drums")
        .wide(201, "Fruity Limiter")
        .wide(201, "Fruity Wrapper")
        .data(213, {1, 2})
        .dword(147, 0);
    w.wide(201, "Reverb").dword(147, 0);  // "Insert 3"
    const FlpProject project = read_ok(project_bytes(w.events));
    EXPECT_THAT(project.inserts, ElementsAre(FlpInsert{"Master", {"X"}},
                                             FlpInsert{"Drums", {"Fruity Limiter", "Plugin"}},
                                             FlpInsert{"Insert 3", {"Reverb"}}));

    // Kind 8 marks VST3, and the 16 identifier bytes become 32 uppercase hexadecimal digits. With
    // kind 6 the identifier is dropped, and an empty, unreadable or cut-off name gives no plug-in.
    EXPECT_EQ(read_wrapped_plugin(wrapped_plugin("Synth", 8, true)),
              (FlpWrappedPlugin{"Synth", "AB0102030405060708090A0B0C0D0EFF", true}));
    EXPECT_EQ(read_wrapped_plugin(wrapped_plugin("Synth", 6, true)),
              (FlpWrappedPlugin{"Synth", std::nullopt, false}));
    EXPECT_EQ(read_wrapped_plugin(wrapped_plugin("", 8, true)), std::nullopt);
    EXPECT_EQ(read_wrapped_plugin(wrapped_plugin("\xFF", 8, true)), std::nullopt);
    Bytes cut = wrapped_plugin("Synth", 8, false);
    cut.pop_back();
    EXPECT_EQ(read_wrapped_plugin(cut), std::nullopt);
}

// Selecting channels 0 through most_channels makes most_channels + 1 distinct channels, one over
// the limit.
TEST(ReadFlpProject, TooManyChannelsIsTooLarge) {
    EventWriter w;
    for (std::uint16_t i = 0; i <= most_channels; ++i) w.word(64, i);
    EXPECT_EQ(failure(project_bytes(w.events)), "the file holds more than a song can");
}

}  // namespace read_project_test
}  // namespace morvalet::flp
