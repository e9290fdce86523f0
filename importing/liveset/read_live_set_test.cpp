/*
 * Drives read_live_set with gzipped XML built by the fixture helpers. The tests check the
 * described errors, the exact sequence of remark kinds, tempo, signature, the tracks' mixer and
 * grouping, clip layout, markers, loop, and the limits on nesting, nodes, attributes and tracks.
 * error_text, kinds, remark and read_ok turn results into values a test can compare. One test
 * forks a child so that it measures only the memory the reading adds. The last test reads the fuzz
 * target's seed files from the test data directory.
 */
#include "importing/liveset/read_live_set.hpp"

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/benchmark_measures.hpp"
#include "importing/liveset/live_set_fixture_for_tests.hpp"
#include "importing/liveset/live_set_text.hpp"

namespace morvalet::live_set {
namespace read_live_set_test {

using document::ImportError;
using document::ImportRemark;
using document::ImportRemarkKind;
using document::ImportedSong;
using testing::gzip;
using testing::live_set_bytes;
using testing::midi_track;
using testing::SetParts;

// Gives "read" on success and the error's description otherwise, so one string comparison covers
// both outcomes.
std::string error_text(const std::expected<ImportedSong, ImportError>& read) {
    return read ? std::string("read") : document::describe(read.error());
}

// The remark kinds in their order, so a test can compare the whole sequence, duplicates included.
std::vector<ImportRemarkKind> kinds(const ImportedSong& song) {
    std::vector<ImportRemarkKind> found;
    for (const ImportRemark& remark : song.remarks) found.push_back(remark.kind);
    return found;
}

// Only the first remark of a kind is returned, or null when there is none.
const ImportRemark* remark(const ImportedSong& song, ImportRemarkKind kind) {
    for (const ImportRemark& r : song.remarks)
        if (r.kind == kind) return &r;
    return nullptr;
}

// Records a failure but still returns an empty song, so the test goes on and its own checks then
// fail.
ImportedSong read_ok(const SetParts& parts) {
    auto read = read_live_set(live_set_bytes(parts));
    if (!read) ADD_FAILURE() << document::describe(read.error());
    return read.value_or(ImportedSong{});
}

TEST(LiveSetDocument, RefusesWhatIsNotAWholeLiveSet) {
    const std::string one_track = "<Tracks>" + midi_track("A") + "</Tracks>";
    const std::string main = "<MainTrack><DeviceChain><Mixer/></DeviceChain></MainTrack>";
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The smallest set that reads: one MIDI track and a main track whose DeviceChain holds a
    // Mixer.
    const std::string valid = gzip("<Ableton><LiveSet>" + one_track + main + "</LiveSet></Ableton>");
    // In order: a foreign root, no LiveSet, no main track, a main chain without a Mixer, no
    // Tracks, and only a return track. Then a byte that is not UTF-8, a document type declaration,
    // empty text, and mismatched tags reported with the parser's line and column. Last come a
    // stream missing its final 6 bytes, two bytes alone, and a header followed by a block zlib
    // refuses.
    const Case cases[] = {
        {gzip("<Other/>"), "not a format this studio reads"},
        {gzip("<Ableton/>"), "the file is damaged: it holds no Live Set"},
        {gzip("<Ableton><LiveSet>" + one_track + "</LiveSet></Ableton>"), "the file is damaged: it has no main track"},
        {gzip("<Ableton><LiveSet>" + one_track + "<MainTrack><DeviceChain/></MainTrack></LiveSet></Ableton>"),
         "the file is damaged: it has no main track"},
        {gzip("<Ableton><LiveSet>" + main + "</LiveSet></Ableton>"), "the file is damaged: it lists no tracks"},
        {gzip("<Ableton><LiveSet><Tracks><ReturnTrack/></Tracks>" + main + "</LiveSet></Ableton>"),
         "the file holds nothing to bring over"},
        {gzip("<Ableton>\xff</Ableton>"), "the file is damaged: its text is not UTF-8"},
        {gzip("<!DOCTYPE x [<!ENTITY a \"b\">]><Ableton/>"), "the file is damaged: it declares a document type, which is refused"},
        {gzip(""), "the file is damaged: no document element found"},
        {gzip("<Ableton>\n<LiveSet></Ableton>"), "the file is damaged: start-end tags mismatch at line 2, column 12"},
        {valid.substr(0, valid.size() - 6), "the file is damaged: its compressed data is cut short"},
        {std::string("\x1f\x8b"), "the file is damaged: its compressed data is cut short"},
        {std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff", 13), "the file is damaged: its compressed data is damaged (invalid block type)"},
    };
    // Each case's description must match exactly, and the whole set must still read.
    for (const Case& c : cases) EXPECT_EQ(error_text(read_live_set(c.bytes)), c.text);
    EXPECT_EQ(error_text(read_live_set(valid)), "read");
}

TEST(LiveSetDocument, NestsAtMost512ElementsDeep) {
    // nested(n) puts n <a> elements around one <b/>. The comment holding "<a>" and the attribute
    // value holding ">" are there so that the depth count has to skip both.
    const auto nested = [](int depth) {
        std::string text = "<?xml version=\"1.0\"?><!-- <a> -->";
        for (int i = 0; i < depth; ++i) text += "<a x='>'>";
        text += "<b/>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    // The limit sits between n = 512, which passes, and n = 513, which is refused by check_nesting
    // alone and through read_live_set.
    EXPECT_TRUE(check_nesting(nested(512)));
    EXPECT_EQ(document::describe(check_nesting(nested(513)).error()), "the file is damaged: its elements nest without end");
    EXPECT_EQ(error_text(read_live_set(gzip(nested(513)))), "the file is damaged: its elements nest without end");
    // The root is not a Live Set, but the depth is accepted.
    EXPECT_EQ(error_text(read_live_set(gzip(nested(511)))), "not a format this studio reads");
}

TEST(LiveSetDocument, ABoundedInflationRefusesMoreThanASongCan) {
    // Many small elements give far more nodes than a set may hold.
    std::string many;
    // Four characters per "<a/>", plus room for the root's tags.
    many.reserve(4 * max_nodes + 32);
    many += "<Ableton>";
    // max_nodes empty elements plus the root make 8,000,001 elements, at or over the max_nodes
    // limit, so the read is refused as too much.
    for (std::size_t i = 0; i < max_nodes; ++i) many += "<a/>";
    many += "</Ableton>";
    EXPECT_EQ(error_text(read_live_set(gzip(many))), "the file holds more than a song can");
}

// The gzip stream of `head`, `repeat` copies of `piece`, then `tail`, made
// without holding the whole text.
std::string gzip_repeated(std::string_view head, std::string_view piece, std::size_t repeat, std::string_view tail) {
    z_stream stream{};
    // Window bits of 16 + MAX_WBITS make deflate write a gzip wrapper, which is what read_live_set
    // expects.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    std::string out;
    std::string block;
    // The block of 65536 pieces is built once and fed in slices, so the whole text is never held
    // in memory.
    for (std::size_t i = 0; i < 65536; ++i) block += piece;
    // The usual zlib drain loop: the output buffer is emptied until deflate leaves room in it.
    // Room left means all input was taken and, with Z_FINISH, the stream has ended.
    const auto feed = [&](std::string_view bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        stream.avail_in = static_cast<uInt>(bytes.size());
        char buffer[1 << 16];
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    // Full blocks, then a shorter last slice. For 20,000,000 pieces that is 305 blocks of 65536
    // (19,988,480 pieces) and then 11,520 pieces.
    for (std::size_t done = 0; done < repeat; done += 65536)
        feed(std::string_view(block).substr(0, piece.size() * std::min<std::size_t>(65536, repeat - done)), Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// An element of twenty million empty attributes, from a file of some
// hundred kilobytes, is refused while its text is scanned: the reader, run
// in a child of its own, stays far below the gigabyte its attributes would
// take as a tree.
TEST(LiveSetDocument, AttributesWithoutEndAreRefusedBeforeTheyAreParsed) {
    // Twenty million copies of a 5-byte attribute make some 100 MB of text. At 5 units each that
    // is 100,000,000 tree units, against max_tree_units of 8 × 8,000,000 = 64,000,000.
    const std::string bytes = gzip_repeated("<Ableton><LiveSet", " a=\"\"", 20000000, "/></Ableton>");
    EXPECT_LT(bytes.size(), 1u << 20);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The child does the reading, so the parent's own memory does not count in the measure.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // What the reading adds to what the child started with (all that
        // the test program held when it forked).
        ::close(report[0]);
        const long start = bench::status_kb("VmRSS:");
        bench::take_peak_kb();
        const std::string said = error_text(read_live_set(bytes));
        // The child reports two lines, kibibytes and then the error text. _exit skips atexit
        // handlers and the test framework's teardown in the child.
        const std::string told = fmt::format("{}\n{}", bench::take_peak_kb() - start, said);
        (void)!::write(report[1], told.data(), told.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string told;
    char buffer[256];
    // Reads until end of file, which comes once the child's write end closes; the parent closed
    // its own copy first so that it does not hold the pipe open.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A crash or a kill, such as for lack of memory, fails here rather than in the report.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::size_t line = told.find('\n');
    ASSERT_NE(line, std::string::npos) << told;
    EXPECT_EQ(told.substr(line + 1), "the file holds more than a song can");
    // Reading must add under 256 × 1024 KiB, a quarter of the gigabyte the attributes would take
    // as a tree.
    EXPECT_LT(std::stol(told.substr(0, line)), 256L * 1024) << "kibibytes at the most";
}

TEST(LiveSetDocument, TheCreatorNamesTheSourceAndNewerVersionsAreRemarked) {
    struct Case {
        const char* creator;
        bool remarked;
    };
    // An empty creator is present, so it stays empty rather than taking the fallback, and it gets
    // no "newer" remark.
    for (const Case c : {Case{"Ableton Live 12.1.5", false}, Case{"Ableton Live 13.0", true}, Case{"", false}}) {
        const ImportedSong song = read_ok({.tracks = midi_track("A"), .creator = c.creator});
        EXPECT_EQ(song.source.program, document::ImportSource::Program::LiveSet);
        EXPECT_EQ(song.source.text, c.creator);
        const ImportRemark* newer = remark(song, ImportRemarkKind::newer);
        EXPECT_EQ(newer != nullptr, c.remarked) << c.creator;
        if (newer) {
            EXPECT_EQ(newer->version, c.creator);
        }
    }
    // No Creator attribute, and the older MasterTrack and MasterChain tags, which find_frame still
    // accepts.
    auto bare = read_live_set(gzip("<Ableton><LiveSet><Tracks>" + midi_track("A") +
                                   "</Tracks><MasterTrack><MasterChain><Mixer/></MasterChain></MasterTrack></LiveSet></Ableton>"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->source.text, "Ableton Live");
    // 4294967296 is 2^32, one more than a uint32 can hold, so it gives no version. Leading digits
    // alone, as in "12beta", still give 12.
    EXPECT_EQ(creator_major_version("Live 4294967296"), std::nullopt);
    EXPECT_EQ(creator_major_version("12beta"), 12u);
}

// A Tempo element with the given manual value and arrangement breakpoints.
std::string tempo_mixer(std::string_view manual, std::string_view events) {
    return "<Tempo><Manual Value=\"" + std::string(manual) + "\"/><ArrangerAutomation><Events>" + std::string(events) +
           "</Events></ArrangerAutomation></Tempo>";
}

TEST(LiveSetDocument, TempoRampsBecomeStepsOfOneBeat) {
    using Changes = std::vector<document::ImportedTempoChange>;
    struct Case {
        std::string mixer;
        double tempo;
        Changes changes;
        std::vector<ImportRemarkKind> remarks;
    };
    // 500 falls back to 120 with a remark. 1e999 overflows to infinity and falls back silently. A
    // ramp from 100 to 120 over 4 beats rises (120 − 100) / 4 = 5 per beat, giving 105, 110, 115
    // and 120. Two breakpoints at the same time make one jump without a glide remark. A lone 900
    // with no manual value gives two tempo_not_kept remarks.
    const Case cases[] = {
        {tempo_mixer("90", ""), 90, {}, {}},
        {tempo_mixer("500", ""), 120, {}, {ImportRemarkKind::tempo_not_kept}},
        // Too large for a double: infinite, so not a tempo at all (never 0).
        {tempo_mixer("1e999", ""), 120, {}, {}},
        // Breakpoints whose time or value is not finite are skipped.
        {tempo_mixer("100", "<FloatEvent Time=\"1e999\" Value=\"120\"/><FloatEvent Time=\"2\" Value=\"1e999\"/>"),
         100,
         {},
         {}},
        {tempo_mixer("100", "<FloatEvent Time=\"0\" Value=\"100\"/><FloatEvent Time=\"4\" Value=\"120\"/>"),
         100,
         {{rational::exact(1, 1), 105}, {rational::exact(2, 1), 110}, {rational::exact(3, 1), 115}, {rational::exact(4, 1), 120}},
         {ImportRemarkKind::tempo_glides}},
        {tempo_mixer("100", "<FloatEvent Time=\"4\" Value=\"100\"/><FloatEvent Time=\"4\" Value=\"120\"/>"),
         100,
         {{rational::exact(4, 1), 120}},
         {}},
        {"<Tempo><ArrangerAutomation><Events><FloatEvent Time=\"2\" Value=\"900\"/></Events></ArrangerAutomation></Tempo>",
         120,
         {},
         {ImportRemarkKind::tempo_not_kept, ImportRemarkKind::tempo_not_kept}},
    };
    for (const Case& c : cases) {
        const ImportedSong song = read_ok({.tracks = midi_track("A"), .main_mixer = c.mixer});
        EXPECT_EQ(song.tempo, c.tempo) << c.mixer;
        EXPECT_EQ(song.tempo_changes, c.changes) << c.mixer;
        EXPECT_EQ(kinds(song), c.remarks) << c.mixer;
    }
    // A hostile ramp ends with the walk's budget.
    const ImportedSong long_ramp = read_ok(
        {.tracks = midi_track("A"), .main_mixer = tempo_mixer("100", "<FloatEvent Time=\"100000000\" Value=\"120\"/>")});
    // A ramp out to beat 100,000,000 would take one step per beat; the changes stop at
    // max_tempo_steps, 4096.
    EXPECT_EQ(long_ramp.tempo_changes.size(), max_tempo_steps);
}

TEST(LiveSetDocument, TimeSignaturesUnpackFromTheirValue) {
    struct Case {
        const char* value;
        std::uint8_t beats;
        units::NoteValue unit;
        bool remarked;
    };
    using units::NoteValue;
    // "201" gives 4/4 and "302" gives 6/8. "501" and "214" fall back to 4/4 with a remark, while
    // "3168" and "-1" fall back without one.
    for (const Case c : {Case{"201", 4, NoteValue::quarter, false}, Case{"302", 6, NoteValue::eighth, false},
                         Case{"501", 4, NoteValue::quarter, true}, Case{"214", 4, NoteValue::quarter, true},
                         Case{"3168", 4, NoteValue::quarter, false}, Case{"-1", 4, NoteValue::quarter, false}}) {
        const ImportedSong song = read_ok(
            {.tracks = midi_track("A"), .main_mixer = std::string("<TimeSignature><Manual Value=\"") + c.value + "\"/></TimeSignature>"});
        EXPECT_EQ(song.signature.beats_per_bar, c.beats) << c.value;
        EXPECT_EQ(song.signature.beat_unit, c.unit) << c.value;
        EXPECT_EQ(remark(song, ImportRemarkKind::signature_not_kept) != nullptr, c.remarked) << c.value;
    }
    // Breakpoints at beats 0 and 8 with different values give one change, which is counted in a
    // signature_changes remark.
    const ImportedSong changing = read_ok(
        {.tracks = midi_track("A"),
         .main_mixer = "<TimeSignature><Manual Value=\"201\"/><ArrangerAutomation><Events><EnumEvent Time=\"0\" Value=\"201\"/>"
                       "<EnumEvent Time=\"8\" Value=\"302\"/></Events></ArrangerAutomation></TimeSignature>"});
    ASSERT_NE(remark(changing, ImportRemarkKind::signature_changes), nullptr);
    EXPECT_EQ(remark(changing, ImportRemarkKind::signature_changes)->count, 1u);
}

TEST(LiveSetDocument, TracksKeepTheirMixerGroupsAndSwitches) {
    // Manual volume 0 with automation target 11, pan 1.5, speaker off and solo on; the envelope
    // below points at target 11.
    const std::string mixer_a =
        "<Mixer><Volume><Manual Value=\"0\"/><AutomationTarget Id=\"11\"/></Volume>"
        "<Pan><Manual Value=\"1.5\"/></Pan><Speaker><Manual Value=\"false\"/></Speaker><SoloSink Value=\"true\"/></Mixer>";
    // The second breakpoint has a curve control, so the curve is kept straight and track A is
    // named in curves_straightened.
    const std::string envelope =
        "<AutomationEnvelopes><Envelopes><AutomationEnvelope><EnvelopeTarget><PointeeId Value=\"11\"/></EnvelopeTarget>"
        "<Automation><Events><FloatEvent Time=\"0\" Value=\"0\"/><FloatEvent Time=\"2\" Value=\"1\" CurveControl1X=\"0.2\"/>"
        "</Events></Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes>";
    // Group Band (Id 5), track A in group 5, an audio track in group 8 that comes later, a return
    // track, group 8 naming itself, and a PreHearTrack that is skipped: four tracks are imported.
    const std::string tracks =
        "<GroupTrack Id=\"5\"><Name><EffectiveName Value=\"Band\"/></Name><DeviceChain/></GroupTrack>"
        "<MidiTrack Id=\"6\"><TrackGroupId Value=\"5\"/><Name><UserName Value=\"A\"/></Name>" + envelope +
        "<DeviceChain>" + mixer_a + "</DeviceChain></MidiTrack>"
        "<AudioTrack Id=\"7\"><TrackGroupId Value=\"8\"/><DeviceChain><Mixer><Pan><Manual Value=\"-0.5\"/></Pan>"
        "<Speaker><Manual Value=\"true\"/></Speaker></Mixer></DeviceChain></AudioTrack>"
        "<ReturnTrack><Name><UserName Value=\"A-Reverb\"/></Name></ReturnTrack>"
        "<GroupTrack Id=\"8\"><TrackGroupId Value=\"8\"/><DeviceChain/></GroupTrack><PreHearTrack/>";
    const ImportedSong song = read_ok({.tracks = tracks});
    ASSERT_EQ(song.tracks.size(), 4u);
    EXPECT_EQ(song.tracks[0].name, "Band");
    EXPECT_TRUE(song.tracks[0].is_group);
    EXPECT_FALSE(song.tracks[0].muted);  // no speaker switch at all

    const document::ImportedTrack& a = song.tracks[1];
    EXPECT_EQ(a.group, 0u);
    // Manual volume 0 is expected as −120 dB, and pan 1.5 as no pan at all. The envelope's points
    // become −60 dB at beat 0 and 0 dB at beat 2.
    EXPECT_EQ(a.volume, -120.0f);
    EXPECT_EQ(a.pan, std::nullopt);
    EXPECT_TRUE(a.muted);
    EXPECT_TRUE(a.soloed);
    ASSERT_EQ(a.curves.size(), 1u);
    EXPECT_EQ(a.curves[0].target, document::ImportedCurve::Target::Volume);
    EXPECT_EQ(a.curves[0].points, (std::vector<document::ImportedPoint>{{units::Rational{}, -60.0}, {rational::exact(2, 1), 0.0}}));

    EXPECT_EQ(song.tracks[2].name, "Audio");
    EXPECT_EQ(song.tracks[2].group, std::nullopt);  // its group comes later
    EXPECT_EQ(song.tracks[2].pan, -0.5f);
    EXPECT_EQ(song.tracks[3].group, std::nullopt);  // never its own group

    ASSERT_NE(remark(song, ImportRemarkKind::returns), nullptr);
    EXPECT_EQ(remark(song, ImportRemarkKind::returns)->names, std::vector<std::string>{"A-Reverb"});
    ASSERT_NE(remark(song, ImportRemarkKind::curves_straightened), nullptr);
    EXPECT_EQ(remark(song, ImportRemarkKind::curves_straightened)->names, std::vector<std::string>{"A"});
}

TEST(LiveSetDocument, NamesTracksWhoseMixingCannotBeKept) {
    // Track delay, a pan mode, a crossfade state, send automation, an external output and a take
    // lane, so each mixing remark names only "Odd".
    const std::string odd =
        "<MidiTrack><Name><UserName Value=\"Odd\"/></Name><TrackDelay><Value Value=\"5\"/></TrackDelay><DeviceChain>"
        "<Mixer><PanMode Value=\"1\"/><CrossFadeState><Manual Value=\"0\"/></CrossFadeState>"
        "<Sends><Send><ArrangerAutomation><Events><E/><E/></Events></ArrangerAutomation></Send></Sends></Mixer>"
        "<AudioOutputRouting><Target Value=\"AudioOut/External/S0\"/></AudioOutputRouting></DeviceChain>"
        "<TakeLanes><TakeLanes><TakeLane><ClipAutomation><Events><AudioClip/></Events></ClipAutomation></TakeLane>"
        "</TakeLanes></TakeLanes></MidiTrack>";
    // Volume automation, the main output and no MIDI out give no remark, so "Plain" appears in
    // none of the lists.
    const std::string plain =
        "<MidiTrack><Name><UserName Value=\"Plain\"/></Name><DeviceChain><Mixer><Volume><ArrangerAutomation><Events><E/><E/>"
        "</Events></ArrangerAutomation></Volume></Mixer><AudioOutputRouting><Target Value=\"AudioOut/Main\"/>"
        "</AudioOutputRouting><MidiOutputRouting><Target Value=\"MidiOut/None\"/></MidiOutputRouting></DeviceChain></MidiTrack>";
    // The main mixer's crossfader value and pan bring the crossfader and main_pan remarks.
    const std::string cross = "<CrossFade><Manual Value=\"0.5\"/></CrossFade><Pan><Manual Value=\"0.25\"/></Pan>";
    const ImportedSong song = read_ok({.tracks = odd + plain, .main_mixer = cross});
    const std::vector<std::string> odd_only = {"Odd"};
    for (const ImportRemarkKind kind : {ImportRemarkKind::device_curves, ImportRemarkKind::timing_offset,
                                        ImportRemarkKind::split_pan, ImportRemarkKind::routing, ImportRemarkKind::takes,
                                        ImportRemarkKind::crossfader}) {
        const ImportRemark* found = remark(song, kind);
        ASSERT_NE(found, nullptr) << static_cast<int>(kind);
        EXPECT_EQ(found->names, odd_only) << static_cast<int>(kind);
    }
    EXPECT_NE(remark(song, ImportRemarkKind::main_pan), nullptr);

    // Without the main crossfader in use the tracks' crossfade settings say nothing.
    EXPECT_EQ(remark(read_ok({.tracks = odd}), ImportRemarkKind::crossfader), nullptr);
}

TEST(LiveSetDocument, TheMainTracksEffectsAreNamed) {
    SetParts parts{.tracks = midi_track("A")};
    std::string xml = testing::live_set_xml(parts);
    const std::string devices =
        "<DeviceChain><Devices><Eq8/><PluginDevice><PluginDesc><VstPluginInfo><PlugName Value=\"Glue\"/></VstPluginInfo>"
        "</PluginDesc></PluginDevice><PluginDevice/></Devices></DeviceChain>";
    // 34 is the length of "</Mixer></DeviceChain></MainTrack>" (8 + 14 + 12), which is replaced so
    // the devices sit in the main track's chain after the Mixer.
    xml.replace(xml.find("</Mixer></DeviceChain></MainTrack>"), 34, "</Mixer>" + devices + "</DeviceChain></MainTrack>");
    auto song = read_live_set(gzip(xml));
    ASSERT_TRUE(song);
    const ImportRemark* effects = remark(*song, ImportRemarkKind::effects);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->track, "Main");
    // The EQ device gets its display name, a plugin gets its PlugName, and an unnamed plugin is
    // called "Plugin Device", all under the track name "Main".
    EXPECT_EQ(effects->names, (std::vector<std::string>{"EQ Eight", "Glue", "Plugin Device"}));
}

TEST(LiveSetDocument, ReadsArrangementClipsAndSessionClipsOnlyWithoutThem) {
    // A MIDI clip from beat 0 to `length`, looped over the same span.
    const auto clip = [](double length) {
        return "<MidiClip Time=\"0\"><CurrentStart Value=\"0\"/><CurrentEnd Value=\"" + std::to_string(length) +
               "\"/><Loop><LoopStart Value=\"0\"/><LoopEnd Value=\"" + std::to_string(length) + "\"/></Loop></MidiClip>";
    };
    // Three slots, the first with its clip wrapped in a nested ClipSlot, so the search must go
    // below a slot's direct children.
    const auto slots = [&](std::string_view a, std::string_view b, std::string_view c) {
        return "<MainSequencer><ClipSlotList><ClipSlot><ClipSlot>" + std::string(a) + "</ClipSlot></ClipSlot><ClipSlot>" +
               std::string(b) + "</ClipSlot><ClipSlot>" + std::string(c) + "</ClipSlot></ClipSlotList>";
    };
    const std::string scenes = "<Scenes><Scene><IsTempoEnabled Value=\"true\"/></Scene><Scene/></Scenes>";
    // Scene 0 holds clips of 4 and 8 beats, so it is 8 long. Scene 1 is empty and takes no time,
    // so scene 2 starts at 8. Three clips are laid out, and one scene has its tempo enabled.
    const ImportedSong session = read_ok({.tracks = midi_track("A", slots(clip(4), "", clip(2)) + "</MainSequencer>") +
                                                    midi_track("B", slots(clip(8), "", "") + "</MainSequencer>"),
                                          .set_extra = scenes});
    ASSERT_EQ(session.tracks.size(), 2u);
    ASSERT_EQ(session.tracks[0].clips.size(), 2u);
    EXPECT_EQ(session.tracks[0].clips[0].start, units::Rational{});
    EXPECT_EQ(session.tracks[0].clips[1].start, rational::exact(8, 1));
    EXPECT_EQ(session.tracks[1].clips.at(0).length, rational::exact(8, 1));
    ASSERT_NE(remark(session, ImportRemarkKind::session_laid_out), nullptr);
    EXPECT_EQ(remark(session, ImportRemarkKind::session_laid_out)->count, 3u);
    EXPECT_EQ(remark(session, ImportRemarkKind::scene_tempos)->count, 1u);

    // substr(15) drops the slots' leading "<MainSequencer>" (15 characters), so the slot list
    // lands inside the same MainSequencer as the arrangement.
    const std::string arranged = "<MainSequencer><ClipTimeable><ArrangerAutomation><Events>" + clip(4) + clip(2) +
                                 "</Events></ArrangerAutomation></ClipTimeable>" +
                                 slots(clip(1), clip(1), clip(1)).substr(15) + "</MainSequencer>";
    const ImportedSong both = read_ok({.tracks = midi_track("A", arranged) + midi_track("B", slots(clip(1), clip(1), "") + "</MainSequencer>")});
    EXPECT_EQ(both.tracks[0].clips.size(), 2u);
    EXPECT_TRUE(both.tracks[1].clips.empty());
    ASSERT_NE(remark(both, ImportRemarkKind::session_left_out), nullptr);
    // A's three session clips and B's two are counted, and none are imported, because A has
    // arrangement clips.
    EXPECT_EQ(remark(both, ImportRemarkKind::session_left_out)->count, 5u);
}

TEST(LiveSetDocument, LocatorsAndTheLoopNeedPositionsFromTheStart) {
    // A locator at beat 4 named Verse and an unnamed one at 0.5 are kept, while those at −1 and
    // "abc" are dropped. The loop starting at 8 with length −4 is expected as the span 4 to 8,
    // switched on.
    const std::string extra =
        "<Locators><Locators><Locator><Time Value=\"4\"/><Name Value=\"Verse\"/></Locator><Locator><Time Value=\"-1\"/></Locator>"
        "<Locator><Time Value=\"abc\"/></Locator><Locator><Time Value=\"0.5\"/></Locator></Locators></Locators>"
        "<Transport><LoopOn Value=\"true\"/><LoopStart Value=\"8\"/><LoopLength Value=\"-4\"/></Transport>";
    const ImportedSong song = read_ok({.tracks = midi_track("A"), .set_extra = extra});
    EXPECT_EQ(song.markers, (std::vector<document::ImportedMarker>{{"Verse", rational::exact(4, 1)}, {"", rational::exact(1, 2)}}));
    EXPECT_EQ(song.loop_range, (document::ImportedLoop{rational::exact(4, 1), rational::exact(8, 1), true}));
    // Length 0 without LoopOn gives no loop at all.
    const ImportedSong no_loop = read_ok(
        {.tracks = midi_track("A"), .set_extra = "<Transport><LoopStart Value=\"8\"/><LoopLength Value=\"0\"/></Transport>"});
    EXPECT_EQ(no_loop.loop_range, std::nullopt);
}

TEST(LiveSetDocument, KeepsAtMost2000Tracks) {
    std::string tracks;
    // Bare tracks at the limit all read, and one audio track more fails the whole set.
    for (int i = 0; i < 2000; ++i) tracks += "<MidiTrack/>";
    EXPECT_EQ(read_ok({.tracks = tracks}).tracks.size(), 2000u);
    EXPECT_EQ(error_text(read_live_set(live_set_bytes({.tracks = tracks + "<AudioTrack/>"}))),
              "the file holds more than a song can");
}

TEST(LiveSetDocument, SongWideCountsBecomeRemarksInTheirOrder) {
    // One disabled clip, and one clip using groove 1 with a note at chance 0.2.
    const std::string clips =
        "<MainSequencer><ClipTimeable><ArrangerAutomation><Events>"
        "<MidiClip><Disabled Value=\"true\"/></MidiClip>"
        "<MidiClip Time=\"0\"><CurrentStart Value=\"0\"/><CurrentEnd Value=\"4\"/><Loop><LoopStart Value=\"0\"/>"
        "<LoopEnd Value=\"4\"/></Loop><GrooveSettings><GrooveId Value=\"1\"/></GrooveSettings><Notes><KeyTracks><KeyTrack>"
        "<MidiKey Value=\"60\"/><Notes><MidiNoteEvent Time=\"0\" Duration=\"1\" Velocity=\"90\" Probability=\"0.2\"/>"
        "</Notes></KeyTrack></KeyTracks></Notes></MidiClip></Events></ArrangerAutomation></ClipTimeable></MainSequencer>";
    const ImportedSong song = read_ok({.tracks = midi_track("A", clips),
                                       .set_extra = "<GroovePool><Grooves><Groove/></Grooves></GroovePool>"});
    // Grooves, chance and muted clips come in the order read_live_set adds them, and the disabled
    // clip is not among the imported clips.
    EXPECT_EQ(kinds(song), (std::vector{ImportRemarkKind::grooves, ImportRemarkKind::chance, ImportRemarkKind::muted_clips}));
    ASSERT_EQ(song.tracks.at(0).clips.size(), 1u);
}

}  // namespace read_live_set_test
}  // namespace morvalet::live_set

namespace morvalet::live_set {
namespace read_live_set_test {

TEST(LiveSetDocument, TheFuzzSeedsAreLiveSetsWithClips) {
    // Each seed of the fuzz target must read, hold at least one clip, and have tempo 100.
    for (const char* seed : {"arrangement.als", "session.als", "master.als"}) {
        std::ifstream in(std::string(MORVALET_TESTDATA) + "/read_live_set_fuzz/" + seed, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto song = read_live_set(bytes);
        ASSERT_TRUE(song) << seed << ": " << error_text(song);
        std::size_t clips = 0;
        for (const auto& track : song->tracks) clips += track.clips.size();
        EXPECT_GT(clips, 0u) << seed;
        EXPECT_EQ(song->tempo, 100.0) << seed;
    }
}

}  // namespace read_live_set_test
}  // namespace morvalet::live_set
