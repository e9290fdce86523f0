/*
 * Tests read_instrument_bundle and read_tar_zst on bundles made by the system's tar and zstd, by
 * python's tarfile, and by tar_of from raw ustar headers, so names no real tar would write can be
 * fed in. failure() turns each result into describe's text or "accepted". zstd, tar and python3
 * must be on the path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "formats/archive/tar_writer.hpp"
#include "formats/instruments/instrument_bundle.hpp"
#include "formats/instruments/tar_zst.hpp"

namespace morvalet::archive {
namespace {

namespace fs = std::filesystem;
using base::testing::TemporaryFolder;

void write_file(const fs::path& path, const std::string& bytes) {
    // Parent folders are made first so nested names such as grand-piano/low/A0.flac can be
    // written.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int run(const std::string& command) { return std::system(command.c_str()); }

// Compresses with the system's zstd.
std::string zstd(const std::string& bytes) {
    // zstd runs as a shell command, so input and output pass through files in a temporary folder.
    TemporaryFolder folder;
    write_file(folder / "in", bytes);
    EXPECT_EQ(run("zstd -q -c '" + (folder / "in").string() + "' > '" + (folder / "out").string() + "'"), 0);
    return read_file(folder / "out");
}

// Sets a header's type flag; the checksum counts it, so it is made anew.
void retype(TarBlock& header, char type) {
    header[156] = type;
    // While the sum is taken, the checksum field, bytes 148 to 155, counts as eight spaces, as the
    // ustar format requires.
    std::fill(header.begin() + 148, header.begin() + 156, ' ');
    unsigned sum = 0;
    for (char c : header) sum += static_cast<unsigned char>(c);
    // Six octal digits and a NUL fill bytes 148 to 154, and byte 155 stays a space. A sum of 4000,
    // for example, is written as 007640.
    std::snprintf(header.data() + 148, 8, "%06o", sum);
}

// A plain ustar archive of regular files with whatever names are given, the
// unsafe ones included; `type` overrides the type flag of every member.
std::string tar_of(const std::vector<std::pair<std::string, std::string>>& files, char type = '0') {
    std::string out;
    for (const auto& [name, content] : files) {
        // If ustar_file_header cannot encode a name, the test fails but the loop goes on, so the
        // archive is built from the other members.
        auto header = ustar_file_header(name, content.size());
        EXPECT_TRUE(header) << name;
        if (!header) continue;
        if (type != '0') retype(*header, type);
        out.append(header->data(), header->size());
        out += content;
        out.append(tar_padding(content.size()), '\0');
    }
    out.append(tar_end_marker_size, '\0');
    return out;
}

// The manifest names two notes, one in a subfolder, and lists C4-soft.flac again under pedalUp, so
// the tests expect exactly those two files back.
constexpr std::string_view manifest_json = R"({
  "id": "grand-piano", "name": "Grand piano", "category": "keys", "description": "d",
  "source": "s", "license": "l", "licenseUrl": "lu", "sourceUrl": "su", "sampleRate": 48000,
  "layers": [[0, 1, 1]],
  "notes": [["C4-soft.flac", 60, 0], ["low/A0.flac", 21, 0]],
  "pitchMapping": "nearest", "articulation": {"kind": "one-shot"},
  "pedalUp": ["C4-soft.flac"],
  "lowestPitch": 21, "highestPitch": 108, "gain": 1})";

// A bundle made by the system's tar from a real folder, with folder members.
std::string system_bundle(const std::string& extra_tar_options = "") {
    TemporaryFolder folder;
    write_file(folder / "grand-piano/manifest.json", std::string(manifest_json));
    write_file(folder / "grand-piano/C4-soft.flac", "soft");
    write_file(folder / "grand-piano/low/A0.flac", "low");
    write_file(folder / "grand-piano/README", "dropped");
    auto out = folder / "bundle.tar.zst";
    EXPECT_EQ(run("tar --zstd -cf '" + out.string() + "' -C '" + folder.path().string() + "' " +
                  extra_tar_options + " grand-piano"),
              0);
    return read_file(out);
}

// A success gives "accepted", so one comparison checks both the outcome and the exact wording.
std::string failure(const std::string& bundle, std::string_view folder = "grand-piano") {
    auto read = read_instrument_bundle(bundle, folder);
    return read ? "accepted" : describe(read.error());
}

TEST(InstrumentBundle, GivesTheManifestItsTextAndOnlyTheNamedFiles) {
    auto read = read_instrument_bundle(system_bundle(), "grand-piano");
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->manifest.id, "grand-piano");
    EXPECT_EQ(read->manifest_text, manifest_json);
    // README and manifest.json are both absent; only the named files remain, keyed by their path
    // inside the folder.
    EXPECT_EQ(read->files, (std::map<std::string, std::string>{{"C4-soft.flac", "soft"}, {"low/A0.flac", "low"}}));
}

TEST(InstrumentBundle, RefusesMembersOutsideTheFolderOrOfOtherKinds) {
    // With folder "piano" the prefix is "piano/", so grand-piano/manifest.json, the member named,
    // lies outside it and the whole bundle is refused.
    EXPECT_EQ(failure(system_bundle(), "piano"),
              "the instrument file was refused: grand-piano/manifest.json is outside piano/");

    TemporaryFolder folder;
    write_file(folder / "grand-piano/target.flac", "x");
    fs::create_symlink("target.flac", folder / "grand-piano/link.flac");
    auto out = folder / "links.tar.zst";
    ASSERT_EQ(run("tar --zstd -cf '" + out.string() + "' -C '" + folder.path().string() +
                  "' grand-piano/link.flac"),
              0);
    EXPECT_EQ(failure(read_file(out)), "the instrument file was refused: grand-piano/link.flac is not a plain file");

    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected;
    };
    const std::string refused = "the instrument file was refused: ";
    // Absolute names, a trailing slash, and names holding ".", ".." or an empty segment all leave
    // the archive. A backslash is an ordinary character, so grand-piano/a\b is kept and the
    // missing manifest fails instead. A manifest of {} reaches the JSON reader and fails on its
    // first missing field.
    const std::vector<Case> cases{
        {{{"grand-piano", "x"}}, refused + "grand-piano is outside grand-piano/"},
        {{{"grand-piano/", "x"}}, refused + "grand-piano/ leaves the archive"},
        {{{"grand-piano/../x.flac", "x"}}, refused + "grand-piano/../x.flac leaves the archive"},
        {{{"/grand-piano/x.flac", "x"}}, refused + "/grand-piano/x.flac leaves the archive"},
        {{{"grand-piano//x.flac", "x"}}, refused + "grand-piano//x.flac leaves the archive"},
        {{{"grand-piano/./x.flac", "x"}}, refused + "grand-piano/./x.flac leaves the archive"},
        {{{"grand-piano/\xff.flac", "x"}}, refused + "a file name that is not text"},
        // The folder check comes only after the whole archive was read.
        {{{"other/a", "x"}, {"grand-piano/..", "x"}}, refused + "grand-piano/.. leaves the archive"},
        {{{"grand-piano/a\\b", "x"}}, "not a valid instrument file: no manifest.json"},
        {{{"grand-piano/manifest.json", "{}"}}, "not a valid instrument file: missing field `id` at line 1 column 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(zstd(tar_of(c.files))), c.expected) << c.files[0].first;

    // The ustar hard link, symlink, character device, block device, FIFO and contiguous types, and
    // the GNU S and V types, are all refused as not plain.
    for (char type : {'1', '2', '3', '4', '6', '7', 'S', 'V'})
        EXPECT_EQ(failure(zstd(tar_of({{"grand-piano/a", ""}}, type))), refused + "grand-piano/a is not a plain file")
            << type;
}

TEST(InstrumentBundle, APaxGlobalHeaderIsRefusedAsNotAPlainFile) {
    TemporaryFolder folder;
    write_file(folder / "manifest.json", std::string(manifest_json));
    // The script writes the same three members in PAX format, with or without a global header
    // holding a comment, so only that header differs between the two runs.
    const std::string script = R"(
import io, sys, tarfile
def add(t, name, data):
    i = tarfile.TarInfo(name); i.size = len(data); t.addfile(i, io.BytesIO(data))
extra = {'pax_headers': {'comment': 'x'}} if sys.argv[2] == 'global' else {}
with tarfile.open(sys.argv[1], 'w', format=tarfile.PAX_FORMAT, **extra) as t:
    add(t, 'grand-piano/manifest.json', open(sys.argv[3], 'rb').read())
    add(t, 'grand-piano/C4-soft.flac', b'soft')
    add(t, 'grand-piano/low/A0.flac', b'low')
)";
    write_file(folder / "make.py", script);
    for (const std::string kind : {"global", "plain"}) {
        const auto tar = folder / (kind + ".tar");
        ASSERT_EQ(run("python3 '" + (folder / "make.py").string() + "' '" + tar.string() + "' " + kind + " '" +
                      (folder / "manifest.json").string() + "'"),
                  0);
        const std::string expected =
            kind == "global" ? "the instrument file was refused: ././@PaxHeader is not a plain file" : "accepted";
        EXPECT_EQ(failure(zstd(read_file(tar))), expected) << kind;
    }
}

TEST(InstrumentBundle, ManifestRulesAndTheLastOfDoubledMembers) {
    std::string manifest(manifest_json);
    // Only C4-soft.flac is present, so validation reports low/A0.flac as missing, prefixed by the
    // folder.
    EXPECT_EQ(failure(zstd(tar_of({{"grand-piano/manifest.json", manifest}, {"grand-piano/C4-soft.flac", "soft"}}))),
              "invalid instrument: grand-piano: missing file low/A0.flac");

    std::string names_itself = manifest;
    // 11 is the length of "low/A0.flac", so the name is replaced by "manifest.json".
    names_itself.replace(names_itself.find("low/A0.flac"), 11, "manifest.json");
    EXPECT_EQ(failure(zstd(tar_of({{"grand-piano/manifest.json", names_itself}, {"grand-piano/C4-soft.flac", "s"}}))),
              "invalid instrument: grand-piano: missing file manifest.json");

    // Both manifest.json and C4-soft.flac appear twice. The later member wins each time, so the
    // "broken" manifest is never validated.
    auto read = read_instrument_bundle(zstd(tar_of({{"grand-piano/C4-soft.flac", "first"},
                                                    {"grand-piano/manifest.json", "broken"},
                                                    {"grand-piano/low/A0.flac", "low"},
                                                    {"grand-piano/manifest.json", manifest},
                                                    {"grand-piano/C4-soft.flac", "last"}})),
                                       "grand-piano");
    ASSERT_TRUE(read) << describe(read.error());
    EXPECT_EQ(read->files.at("C4-soft.flac"), "last");
    EXPECT_EQ(read->manifest_text, manifest);
}

TEST(InstrumentBundle, DamagedStreams) {
    const std::string damaged = "the instrument file is damaged: ";
    auto tar = tar_of({{"grand-piano/manifest.json", std::string(manifest_json)}});
    // An uncompressed tar is not a zstd stream, so it counts as damaged.
    EXPECT_TRUE(failure(tar).starts_with(damaged)) << failure(tar);
    auto compressed = zstd(tar);
    EXPECT_TRUE(failure(compressed.substr(0, compressed.size() / 2)).starts_with(damaged));
    EXPECT_TRUE(failure("").starts_with(damaged)) << failure("");
    // Whole zstd, but the archive inside ends inside a member.
    EXPECT_TRUE(failure(zstd(tar.substr(0, 700))).starts_with(damaged)) << failure(zstd(tar.substr(0, 700)));
}

TEST(TarZst, DeclaredSizesUpToTheLimitPass) {
    const std::string a(600, 'a');
    // The declared sizes 600 and 400 add up to exactly the limit of 1000, which passes. With 401
    // the total is 1001, and the read is refused.
    auto fits = read_tar_zst(zstd(tar_of({{"a", a}, {"d/b", std::string(400, 'b')}})), 1000);
    ASSERT_TRUE(fits) << fits.error().text;
    ASSERT_EQ(fits->size(), 2u);
    EXPECT_EQ((*fits)[0].name, "a");
    EXPECT_EQ((*fits)[0].content, a);
    EXPECT_EQ((*fits)[1].name, "d/b");

    auto over = read_tar_zst(zstd(tar_of({{"a", a}, {"d/b", std::string(401, 'b')}})), 1000);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), (ArchiveReadError{ArchiveReadError::Kind::Refused, "more data than this kind of file holds"}));
}

TEST(TarZst, StopsReadingAStreamThatInflatesPastItsRoom) {
    // Far more folder members than any archive within the limit needs: the
    // stream is cut off before the end marker.
    std::string tar;
    auto header = ustar_file_header("d/", 0);
    ASSERT_TRUE(header);
    // Type '5' makes a folder member with declared size 0, so only the archive's structure grows.
    retype(*header, '5');
    // The headers alone go 4096 bytes past tar_structure_allowance, so the reader cuts the stream
    // before the end marker and reports Damaged.
    for (std::uint64_t at = 0; at < tar_structure_allowance + 4096; at += tar_block_size)
        tar.append(header->data(), header->size());
    tar.append(tar_end_marker_size, '\0');
    auto read = read_tar_zst(zstd(tar), 10);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, ArchiveReadError::Kind::Damaged);
}

TEST(InstrumentBundle, DeclaredSizesAboveTheBundleLimitAreRefusedFromTheHeader) {
    // Only the header is needed: the refusal comes before any content is read.
    auto header = ustar_file_header("grand-piano/big.flac", instrument_bundle_limit + 1);
    ASSERT_TRUE(header);
    EXPECT_EQ(failure(zstd(std::string(header->data(), header->size()) + std::string(tar_end_marker_size, '\0'))),
              "the instrument file was refused: more data than this kind of file holds");
}

TEST(InstrumentFileError, WrittenForms) {
    // read_instrument_bundle never produces Mismatch or WrongSize, so their sentences are checked
    // directly.
    EXPECT_EQ(describe(InstrumentFileError{InstrumentFileError::Mismatch{}}),
              "the instrument file does not match the catalogue");
    // WrongSize takes received first and expected second: 10 bytes arrived, and the catalogue
    // lists 12.
    EXPECT_EQ(describe(InstrumentFileError{InstrumentFileError::WrongSize{10, 12}}),
              "the instrument file is 10 bytes, the catalogue says 12");
}

}  // namespace
}  // namespace morvalet::archive
