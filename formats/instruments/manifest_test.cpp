/*
 * Tests manifest reading and validation by building manifest text with `ManifestText`, running
 * `validate_manifest` and comparing the `describe` output as one string. Malformed JSON fails with
 * "not a valid instrument file: " and the reader's message before any rule is applied. Broken
 * rules are all collected instead, as "invalid instrument: " followed by one "id: problem" entry
 * per rule, joined with "; ". Other tests check the installed form against real files in a
 * temporary folder, the relative path rule, and the raw reader used by the loading module.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "formats/instruments/manifest.hpp"
#include "formats/instruments/raw_manifest.hpp"
#include "formats/instruments/safe_relative_path.hpp"

namespace morvalet::formats {
namespace {

using Files = std::set<std::string, std::less<>>;

// A manifest as its fields' JSON texts in file order; tests change, add or
// take out fields and write it out.
struct ManifestText {
    // The defaults form a manifest that passes every rule with `all_files` and the folder
    // "grand-piano". Keys are not in the reader's order and the second note's members are
    // shuffled, so the tests also show that object order is free. The second layer starts just
    // above 0.5 because layers that share the bound 0.5 count as overlapping.
    std::vector<std::pair<std::string, std::string>> fields{
        {"id", R"("grand-piano")"},
        {"name", R"("Grand piano")"},
        {"category", R"("keys")"},
        {"description", R"("A piano")"},
        {"source", R"("Studio")"},
        {"license", R"("CC0")"},
        {"licenseUrl", R"("https://example.org/l")"},
        {"sourceUrl", R"("https://example.org/s")"},
        {"sampleRate", "48000"},
        {"layers", R"([{"lowestVelocity": 0, "highestVelocity": 0.5, "gain": 1},
                       {"lowestVelocity": 0.5000001, "highestVelocity": 1, "gain": 1.5}])"},
        {"notes", R"([{"file": "C4-soft.flac", "pitch": 60, "layer": 0},
                      {"layer": 1, "pitch": 60, "file": "C4-loud.flac"}])"},
        {"pitchMapping", R"("nearest")"},
        {"articulation", R"({"firstUndampedPitch": 89, "kind": "piano"})"},
        {"releases", R"([{"file": "rel/C4.flac", "pitch": 60}])"},
        {"chokeGroups", "[[36, 38], [42, 44, 46]]"},
        {"pedalDown", R"(["pedal-down.flac"])"},
        {"pedalUp", R"(["pedal-up.flac", "C4-soft.flac"])"},
        {"lowestPitch", "21"},
        {"highestPitch", "108"},
        {"gain", "0.75"},
    };

    // Replaces the first field with this key in place, so its position in the text is kept. A key
    // that is not present yet is appended at the end.
    ManifestText& set(const std::string& key, std::string value) {
        for (auto& [name, text] : fields)
            if (name == key) {
                text = std::move(value);
                return *this;
            }
        fields.emplace_back(key, std::move(value));
        return *this;
    }
    // Appends even when the key already exists, which is how the tests produce duplicate keys.
    ManifestText& add(const std::string& key, std::string value) {
        fields.emplace_back(key, std::move(value));
        return *this;
    }
    // Removes every field with this key, which lets optional fields be left out or required ones
    // go missing.
    ManifestText& erase(const std::string& key) {
        std::erase_if(fields, [&](const auto& field) { return field.first == key; });
        return *this;
    }
    // Values are pasted in verbatim, so a test can put any text there, including malformed JSON.
    // Each field starts on a new line, which is what the line numbers in the reader's error
    // positions count.
    std::string text() const {
        std::string out = "{";
        for (const auto& [name, value] : fields) {
            // The size is above 1 only once a field has been written after the opening brace, so
            // no comma comes before the first field.
            if (out.size() > 1) out += ",\n";
            out += "\"" + name + "\": " + value;
        }
        return out + "}";
    }
};

// Every file the default manifest names. "manifest.json" is deliberately absent, so a note naming
// it is reported as missing.
const Files all_files{"C4-soft.flac", "C4-loud.flac", "rel/C4.flac", "pedal-down.flac", "pedal-up.flac"};

// Collapses success into the word "accepted", so each case can compare a single string whether it
// passes or fails.
std::string failure(const std::string& text, std::string_view folder = "grand-piano",
                    const Files& files = all_files) {
    auto manifest = validate_manifest(text, folder, files);
    if (manifest) return "accepted";
    return describe(manifest.error());
}

// Pitches are MIDI numbers in the text and cents in the result. For example, note pitch 60 gives
// 6000, firstUndampedPitch 89 gives 8900 and choke group member 36 gives 3600.
TEST(Manifest, ConvertsEveryField) {
    auto manifest = validate_manifest(ManifestText{}.text(), "grand-piano", all_files);
    ASSERT_TRUE(manifest) << describe(manifest.error());
    EXPECT_EQ(manifest->id, "grand-piano");
    EXPECT_EQ(manifest->name, "Grand piano");
    EXPECT_EQ(manifest->description, "A piano");
    EXPECT_EQ(manifest->source, "Studio");
    EXPECT_EQ(manifest->license, "CC0");
    EXPECT_EQ(manifest->license_url, "https://example.org/l");
    EXPECT_EQ(manifest->source_url, "https://example.org/s");
    EXPECT_EQ(manifest->category, InstrumentCategory::Keys);
    EXPECT_EQ(manifest->layers, (std::vector<ManifestLayer>{{0.f, 0.5f, 1.f}, {0.5000001f, 1.f, 1.5f}}));
    EXPECT_EQ(manifest->notes,
              (std::vector<ManifestNote>{{"C4-soft.flac", 0, 6000}, {"C4-loud.flac", 1, 6000}}));
    EXPECT_EQ(manifest->releases, (std::vector<ManifestRelease>{{"rel/C4.flac", 6000}}));
    EXPECT_EQ(manifest->choke_groups,
              (std::vector<std::vector<std::int32_t>>{{3600, 3800}, {4200, 4400, 4600}}));
    EXPECT_EQ(manifest->pedal_down, std::vector<std::string>{"pedal-down.flac"});
    EXPECT_EQ(manifest->pedal_up, (std::vector<std::string>{"pedal-up.flac", "C4-soft.flac"}));
    EXPECT_EQ(manifest->articulation, Articulation{Articulation::Piano{8900}});
    EXPECT_EQ(manifest->sample_rate, 48000u);
    EXPECT_EQ(manifest->lowest_pitch, 2100);
    EXPECT_EQ(manifest->highest_pitch, 10800);
    EXPECT_EQ(manifest->gain, 0.75f);
    EXPECT_EQ(manifest->pitch_mapping, PitchMapping::Nearest);

    // C4-soft.flac is named by a note and by pedalUp but appears once. The names sort by bytes, so
    // "C4-loud" comes before "C4-soft" and "pedal-up" before "rel/C4".
    auto names = manifest_file_names(*manifest);
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              (std::vector<std::string_view>{"C4-loud.flac", "C4-soft.flac", "pedal-down.flac",
                                             "pedal-up.flac", "rel/C4.flac"}));
}

// Category and pitch mapping also accept the one-key object form with a null value. Unknown keys
// such as "comment" are ignored both at the top level and inside the articulation object. Optional
// lists that are left out come back empty.
TEST(Manifest, ReadsTheOtherNamedValuesAndLeavesOptionalListsEmpty) {
    auto text = ManifestText{}
                    .set("category", R"({"drums": null})")
                    .set("pitchMapping", R"({"exact": null})")
                    .set("articulation", R"({"kind": "decaying", "releaseSeconds": 0.25, "comment": [1]})")
                    .erase("releases")
                    .erase("chokeGroups")
                    .erase("pedalDown")
                    .erase("pedalUp")
                    .set("comment", R"({"anything": [true]})")
                    .text();
    auto manifest = validate_manifest(text, "grand-piano", all_files);
    ASSERT_TRUE(manifest) << describe(manifest.error());
    EXPECT_EQ(manifest->category, InstrumentCategory::Drums);
    EXPECT_EQ(manifest->pitch_mapping, PitchMapping::Exact);
    EXPECT_EQ(manifest->articulation, Articulation{Articulation::Decaying{0.25}});
    EXPECT_TRUE(manifest->releases.empty());
    EXPECT_TRUE(manifest->choke_groups.empty());
    EXPECT_TRUE(manifest->pedal_down.empty() && manifest->pedal_up.empty());

    // The "one-shot" case accepts a string releaseSeconds because only the field its kind needs is
    // ever read; any other field is just passed over. The array form lists the kind and then that
    // one field.
    for (auto [articulation, expected] : std::vector<std::pair<std::string, Articulation>>{
             {R"({"kind": "sustained", "releaseSeconds": 2})", {Articulation::Sustained{2.0}}},
             {R"({"kind": "one-shot", "releaseSeconds": "ignored"})", {Articulation::OneShot{}}},
             {R"(["piano", 60])", {Articulation::Piano{6000}}},
             {R"(["one-shot"])", {Articulation::OneShot{}}},
         }) {
        auto read = validate_manifest(ManifestText{}.set("articulation", articulation).text(),
                                      "grand-piano", all_files);
        ASSERT_TRUE(read) << articulation << ": " << describe(read.error());
        EXPECT_EQ(read->articulation, expected) << articulation;
    }
}

// The whole manifest as an array, with values in the reader's field order and each record as an
// array of its own. Empty lists stand in for the optional fields. Release pitch 61 gives 6100.
TEST(Manifest, ReadsTheArrayForms) {
    std::string text = R"([
        "grand-piano", "Grand piano", "keys", "d", "s", "l", "lu", "su", 48000,
        [[0, 1, 1]], [["C4-soft.flac", 60, 0]], "exact", ["sustained", 1.5],
        [["rel/C4.flac", 61]], [], [], [], 60, 60, 1])";
    auto manifest = validate_manifest(text, "grand-piano", all_files);
    ASSERT_TRUE(manifest) << describe(manifest.error());
    EXPECT_EQ(manifest->notes, (std::vector<ManifestNote>{{"C4-soft.flac", 0, 6000}}));
    EXPECT_EQ(manifest->releases, (std::vector<ManifestRelease>{{"rel/C4.flac", 6100}}));
    EXPECT_EQ(manifest->articulation, Articulation{Articulation::Sustained{1.5}});
}

// These are failures of the JSON reading itself, so no validation rule runs. Each message starts
// with the prefix and carries the reader's own text.
TEST(Manifest, MalformedTextStopsBeforeAnyRule) {
    const std::string prefix = "not a valid instrument file: ";
    struct Case {
        std::string text;
        std::string contains;
    };
    // "48000.0" and "6e1" are refused because integers must be written as integers. Both -1 and
    // 2^32 are outside the 32-bit unsigned sample rate. An optional list given as null is an error
    // rather than empty. 128 nested brackets inside an unknown field still hit the recursion
    // limit.
    const std::vector<Case> cases{
        {ManifestText{}.erase("name").erase("gain").text(), "missing field `name`"},
        {ManifestText{}.set("articulation", R"({"releaseSeconds": 1})").text(), "missing field `kind`"},
        {ManifestText{}.set("articulation", R"({"kind": "sustained"})").text(),
         "missing field `releaseSeconds`"},
        {ManifestText{}.set("articulation", R"({"kind": "piano", "kind": "piano", "firstUndampedPitch": 1})").text(),
         "duplicate field `kind`"},
        {ManifestText{}.set("articulation", R"({"kind": {"piano": null}, "firstUndampedPitch": 1})").text(),
         "invalid type"},
        {ManifestText{}.set("articulation", R"({"kind": "bowed"})").text(), "unknown variant `bowed`"},
        {ManifestText{}.text() + ",\"gain\": 1", "trailing characters"},
        {ManifestText{}.add("gain", "2").text(), "duplicate field `gain`"},
        {ManifestText{}.set("sampleRate", "48000.0").text(), "invalid type"},
        {ManifestText{}.set("sampleRate", "-1").text(), "invalid value"},
        {ManifestText{}.set("sampleRate", "4294967296").text(), "invalid value"},
        {ManifestText{}.set("lowestPitch", "6e1").text(), "invalid type"},
        {ManifestText{}.set("releases", "null").text(), "invalid type: null"},
        {ManifestText{}.set("name", "1").text(), "invalid type"},
        {ManifestText{}.set("category", R"("Keys")").text(),
         "unknown variant `Keys`, expected one of `keys`, `strings`, `woodwinds`, `brass`, "
         "`mallets`, `plucked`, `percussion`, `drums`"},
        {ManifestText{}.set("pitchMapping", R"("linear")").text(), "expected `nearest` or `exact`"},
        {ManifestText{}.set("layers", R"([{"lowestVelocity": 0, "highestVelocity": 1}])").text(),
         "missing field `gain`"},
        {ManifestText{}.set("notes", R"([{"file": "a", "pitch": 60.5, "layer": 0}])").text(), "invalid type"},
        {ManifestText{}.set("comment", std::string(128, '[') + std::string(128, ']')).text(),
         "recursion limit exceeded"},
    };
    for (const auto& c : cases) {
        auto text = failure(c.text);
        EXPECT_TRUE(text.starts_with(prefix) && text.find(c.contains) != std::string::npos)
            << c.contains << " not in: " << text;
    }
    // Trailing whitespace after the document is allowed; only other trailing characters fail.
    EXPECT_TRUE(failure(ManifestText{}.text() + " \t\r\n") == "accepted");
    // The reader's position follows its text.
    EXPECT_EQ(failure("{\n  \"id\": 1}"),
              "not a valid instrument file: invalid type: integer `1`, expected a string at line 2 column 9");
}

// Every broken rule is reported, not just the first, in a fixed order. The checks run on the id,
// name and sourceUrl, then sample rate, gain, pitch range, articulation, choke groups, layers,
// notes, per-pitch coverage, releases, unsafe paths and missing files. Each entry starts with the
// manifest's own id, not the folder's name.
TEST(Manifest, ReportsEveryBrokenRuleInOrder) {
    auto text = ManifestText{}
                    .set("id", R"("grand-piano-2")")
                    .set("name", R"("")")
                    .set("sourceUrl", R"("")")
                    .set("sampleRate", "44100")
                    .set("gain", "8")
                    .set("lowestPitch", "200")
                    .set("highestPitch", "100")
                    .set("articulation", R"({"kind": "piano", "firstUndampedPitch": 128})")
                    .set("chokeGroups", "[[36], [], [36, 128], [1, 2]]")
                    .set("layers", R"([{"lowestVelocity": 0.1, "highestVelocity": 0.5, "gain": 0},
                                       {"lowestVelocity": 0.5, "highestVelocity": 0.4, "gain": 1},
                                       {"lowestVelocity": 0.6, "highestVelocity": 1.5, "gain": 1}])")
                    .set("notes", R"([{"file": "C4-soft.flac", "pitch": 60, "layer": 0},
                                      {"file": "C4-soft.flac", "pitch": 200, "layer": 3},
                                      {"file": "../a.ogg", "pitch": -1, "layer": -1}])")
                    .set("releases", R"([{"file": "a\\b.ogg", "pitch": 128}])")
                    .set("pedalDown", R"(["/a.ogg", "a//b.ogg", "absent.flac"])")
                    .text();
    // Derivations behind some entries: 200 is out of range and also above highestPitch 100, so two
    // pitch entries appear. A choke group needs at least two in-range members, so [1, 2] passes.
    // Layer 1 starts at 0.5 where layer 0 ends, so they overlap. 1.5 is out of range and does not
    // end at 1. Coverage runs over every note pitch in ascending order (-1, 60, 200) against all
    // three layers, and pitch 60 has a recording only for layer 0. The four unsafe names appear in
    // byte order and are not also reported as missing; only the safe "absent.flac" is.
    EXPECT_EQ(failure(text, "grand-piano"),
              "invalid instrument: "
              "grand-piano-2: id does not match its folder grand-piano; "
              "grand-piano-2: id is not kebab-case; "
              "grand-piano-2: name is empty; "
              "grand-piano-2: sourceUrl is empty; "
              "grand-piano-2: sample rate 44100; "
              "grand-piano-2: gain 8; "
              "grand-piano-2: pitch range; "
              "grand-piano-2: pitch range is inverted; "
              "grand-piano-2: articulation; "
              "grand-piano-2: choke group [36]; "
              "grand-piano-2: choke group []; "
              "grand-piano-2: choke group [36, 128]; "
              "grand-piano-2: layers 0 and 1 overlap; "
              "grand-piano-2: layer 0 gain; "
              "grand-piano-2: layer 1 is inverted; "
              "grand-piano-2: layer 2 range; "
              "grand-piano-2: layers do not start at 0; "
              "grand-piano-2: layers do not end at 1; "
              "grand-piano-2: note pitch 200; "
              "grand-piano-2: note layer 3; "
              "grand-piano-2: note pitch -1; "
              "grand-piano-2: note layer -1; "
              "grand-piano-2: pitch -1 has no recording for layer 0; "
              "grand-piano-2: pitch -1 has no recording for layer 1; "
              "grand-piano-2: pitch -1 has no recording for layer 2; "
              "grand-piano-2: pitch 60 has no recording for layer 1; "
              "grand-piano-2: pitch 60 has no recording for layer 2; "
              "grand-piano-2: pitch 200 has no recording for layer 0; "
              "grand-piano-2: pitch 200 has no recording for layer 1; "
              "grand-piano-2: pitch 200 has no recording for layer 2; "
              "grand-piano-2: release pitch 128; "
              "grand-piano-2: file ../a.ogg points outside the instrument; "
              "grand-piano-2: file /a.ogg points outside the instrument; "
              "grand-piano-2: file a//b.ogg points outside the instrument; "
              "grand-piano-2: file a\\b.ogg points outside the instrument; "
              "grand-piano-2: missing file absent.flac");
}

// Shows the edges of each rule. A name of one space is not empty. Gain must be above 0 and below
// 8. A decaying release of 0 is refused. Gaps between layers are allowed but shared bounds are
// not. Kebab-case refuses capitals, leading, trailing and doubled hyphens. An empty id only
// mismatches a non-empty folder. With no layers, each note's layer 0 is reported, once per note,
// and no coverage entries follow.
TEST(Manifest, SingleRuleCases) {
    struct Case {
        ManifestText manifest;
        std::string folder;
        std::string expected;  // after "invalid instrument: ", or "accepted"
    };
    auto problem = [](std::string text) { return "invalid instrument: " + text; };
    const std::vector<Case> cases{
        {ManifestText{}.set("name", R"(" ")"), "grand-piano", "accepted"},
        {ManifestText{}.set("gain", "7.99"), "grand-piano", "accepted"},
        {ManifestText{}.set("gain", "0"), "grand-piano", problem("grand-piano: gain 0")},
        {ManifestText{}.set("gain", "0.000001"), "grand-piano", "accepted"},
        {ManifestText{}.set("gain", "-0.000001"), "grand-piano", problem("grand-piano: gain -0.000001")},
        {ManifestText{}.set("gain", "8.5"), "grand-piano", problem("grand-piano: gain 8.5")},
        {ManifestText{}.set("lowestPitch", "60").set("highestPitch", "40"), "grand-piano",
         problem("grand-piano: pitch range is inverted")},
        {ManifestText{}.set("articulation", R"({"kind": "decaying", "releaseSeconds": 0})"), "grand-piano",
         problem("grand-piano: articulation")},
        {ManifestText{}.set("layers", R"([[0, 0.5, 1], [0.5, 1, 1]])"), "grand-piano",
         problem("grand-piano: layers 0 and 1 overlap")},
        {ManifestText{}.set("layers", R"([[0, 0.49, 1], [0.5, 1, 1]])"), "grand-piano", "accepted"},
        {ManifestText{}.set("id", R"("Grand-piano")"), "Grand-piano", problem("Grand-piano: id is not kebab-case")},
        {ManifestText{}.set("id", R"("-piano")"), "-piano", problem("-piano: id is not kebab-case")},
        {ManifestText{}.set("id", R"("piano-")"), "piano-", problem("piano-: id is not kebab-case")},
        {ManifestText{}.set("id", R"("grand--piano")"), "grand--piano",
         problem("grand--piano: id is not kebab-case")},
        {ManifestText{}.set("id", R"("")"), "grand-piano",
         problem(": id does not match its folder grand-piano; : id is not kebab-case")},
        {ManifestText{}.set("id", R"("")"), "", problem(": id is not kebab-case")},
        {ManifestText{}.set("layers", "[]").set("notes", R"([["C4-soft.flac", 60, 0], ["C4-soft.flac", 61, 0]])"),
         "grand-piano",
         problem("grand-piano: no layers; grand-piano: layers do not start at 0; "
                 "grand-piano: layers do not end at 1; grand-piano: note layer 0; grand-piano: note layer 0")},
        {ManifestText{}.set("notes", R"([["manifest.json", 60, 0], ["C4-loud.flac", 60, 1]])"), "grand-piano",
         problem("grand-piano: missing file manifest.json")},
    };
    // The manifest text goes into the failure message so a failing case shows what was read.
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.manifest.text(), c.folder), c.expected) << c.manifest.text();
}

// The installed form looks at the real folder: a regular file counts as present, and a symbolic
// link counts as present through its target. A folder with a note's name counts as missing.
TEST(Manifest, InstalledFilesMustBeRegularFilesFollowingLinks) {
    base::testing::TemporaryFolder folder;
    const auto root = folder.path();
    std::filesystem::create_directories(root / "rel");
    for (auto name : {"C4-soft.flac", "rel/C4.flac", "pedal-down.flac", "target.flac"})
        std::ofstream(root / name) << "x";
    std::filesystem::create_symlink("target.flac", root / "pedal-up.flac");
    std::filesystem::create_directory(root / "C4-loud.flac");  // a folder counts as missing

    auto manifest = instruments::validate_manifest(ManifestText{}.text(), "grand-piano", root);
    ASSERT_FALSE(manifest);
    EXPECT_EQ(describe(manifest.error()), "invalid instrument: grand-piano: missing file C4-loud.flac");

    // Replacing the folder with a regular file of the same name makes the whole manifest valid.
    std::filesystem::remove(root / "C4-loud.flac");
    std::ofstream(root / "C4-loud.flac") << "x";
    EXPECT_TRUE(instruments::validate_manifest(ManifestText{}.text(), "grand-piano", root));

    // A link whose target is gone is missing too.
    std::filesystem::remove(root / "target.flac");
    // After the link's target is removed, only pedal-up.flac is reported. The other names still
    // resolve to regular files.
    manifest = instruments::validate_manifest(ManifestText{}.text(), "grand-piano", root);
    ASSERT_FALSE(manifest);
    EXPECT_EQ(describe(manifest.error()), "invalid instrument: grand-piano: missing file pedal-up.flac");
}

// Names holding a NUL are refused as unsafe even when the set of bundle names holds them exactly,
// as it does for "a\0.flac" here. The two entries appear in byte order, so "..\0" comes before
// "a\0.flac".
TEST(Manifest, AFileNameHoldingANulPointsOutside) {
    using namespace std::string_literals;
    // The JSON escape gives a real NUL, which every system call would take
    // as the name's end: "..\0" would be looked up as "..".
    const auto text = ManifestText{}.set("pedalDown", R"(["a\u0000.flac", "..\u0000"])").text();
    const Files files{"C4-soft.flac", "C4-loud.flac", "rel/C4.flac", "pedal-up.flac", "a\0.flac"s};
    EXPECT_EQ(failure(text, "grand-piano", files),
              "invalid instrument: grand-piano: file ..\0 points outside the instrument; "
              "grand-piano: file a\0.flac points outside the instrument"s);

    // The loading module reads with the same reader.
    auto raw = instruments::read_raw_manifest(text);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->pedal_down, (std::vector<std::string>{"a\0.flac"s, "..\0"s}));
}

// Refused: empty names, absolute names, backslashes, empty segments (a trailing or doubled slash),
// and any "." or ".." segment. Any NUL is refused too, wherever it stands.
TEST(SafeRelativePath, RefusesNamesThatLeaveTheFolder) {
    for (auto name : {"", "/a", "a\\b", "a/", "a//b", ".", "./a", "a/..", "..", "a/./b"})
        EXPECT_FALSE(instruments::is_safe_relative_path(name)) << name;
    using namespace std::string_view_literals;
    // The size is printed instead of the name because these names hold NUL bytes.
    for (auto name : {"..\0"sv, "a\0.flac"sv, "\0"sv, "a/\0/b"sv})
        EXPECT_FALSE(instruments::is_safe_relative_path(name)) << name.size();
    // "..." is an ordinary name rather than a parent reference. Spaces, dots inside a segment and
    // non-ASCII bytes are all allowed.
    for (auto name : {"a", "a/b", "...", "a b/c..d", "\xc3\xa9t\xc3\xa9"})
        EXPECT_TRUE(instruments::is_safe_relative_path(name)) << name;
}

}  // namespace
}  // namespace morvalet::formats
