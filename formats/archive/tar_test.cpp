/*
 * Tests the tar writer and reader together. Archives built with ustar_file_header are listed and
 * unpacked by the system tar. Archives written by Python's tarfile in pax and GNU forms are read
 * back. Hand-made headers check that damage is refused with a set text. archive_of and read_all
 * convert between file lists and archive bytes. with_checksum and header_with build single headers
 * of a chosen type and size, and the damage and pax tests follow them with their own bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/archive/archive_test_support.hpp"
#include "formats/archive/tar_reader.hpp"
#include "formats/archive/tar_writer.hpp"

namespace morvalet::archive {
namespace {

using testing::read_bytes;
using testing::run;
using testing::TemporaryFolder;
using testing::write_bytes;

struct File {
    std::string name;
    std::string content;
};

// A header that fails is recorded as a test failure and its file is left out, so the archive stays
// well formed. Each content is padded to a block, and two zero blocks end the archive.
std::string archive_of(const std::vector<File>& files) {
    std::string archive;
    for (const auto& f : files) {
        auto header = ustar_file_header(f.name, f.content.size());
        EXPECT_TRUE(header) << f.name;
        if (!header) continue;
        archive.append(header->data(), header->size());
        archive += f.content;
        archive.append(tar_padding(f.content.size()), '\0');
    }
    archive.append(tar_end_marker_size, '\0');
    return archive;
}

// files and types grow together, one element each per entry; error holds the first failure, after
// which nothing more is read.
struct Read {
    std::vector<File> files;  // content read for every entry
    std::vector<char> types;
    std::optional<ArchiveError> error;
};

Read read_all(std::string_view archive) {
    Read result;
    MemorySource source(archive);
    TarReader reader(source);
    for (;;) {
        auto entry = reader.next();
        if (!entry) {
            result.error = entry.error();
            return result;
        }
        if (!*entry) return result;
        // Each entry's content is read to its end through a 1000-byte buffer, so content longer
        // than that is read in pieces.
        File file{(*entry)->name, {}};
        std::byte buffer[1000];
        for (;;) {
            auto got = reader.content().read(buffer);
            if (!got) {
                result.error = got.error();
                return result;
            }
            if (*got == 0) break;
            file.content.append(reinterpret_cast<const char*>(buffer), *got);
        }
        result.files.push_back(std::move(file));
        result.types.push_back((*entry)->type);
    }
}

// At 211 bytes this is too long for the name field alone, so the writer splits it into a 120-byte
// prefix and a 90-byte name.
const std::string long_name = std::string(120, 'p') + "/" + std::string(90, 'n');

TEST(TarWriter, SystemTarListsFixedMetadataAndSameContent) {
    TemporaryFolder folder;
    std::vector<File> files = {{"objects/aa", "first"},
                               {"objects/bb", std::string(512, 'x')},
                               {"empty", ""},
                               {long_name, std::string(1500, 'y')}};
    write_bytes(folder / "a.tar", archive_of(files));

    auto listing =
        run("tar -tvf '" + (folder / "a.tar").native() + "' --numeric-owner --full-time");
    ASSERT_EQ(listing.status, 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < listing.output.size();) {
        auto end = listing.output.find('\n', at);
        lines.push_back(listing.output.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Mode 0644 appears as -rw-r--r--, and time 0 appears as the Unix epoch.
        EXPECT_EQ(lines[i].rfind("-rw-r--r-- 0/0 ", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(" 1970-01-01 00:00:00 " + files[i].name), std::string::npos)
            << lines[i];
    }

    ASSERT_EQ(run("cd '" + folder.path().native() + "' && mkdir x && tar -xf a.tar -C x").status,
              0);
    for (const auto& f : files)
        EXPECT_EQ(read_bytes(folder / ("x/" + f.name)), f.content) << f.name;
}

TEST(TarWriter, RefusesWhatUstarCannotHold) {
    EXPECT_FALSE(ustar_file_header(std::string(101, 'n'), 1));         // no "/" to split at
    // The only "/" is at index 156, outside the first 156 bytes searched, so no prefix of at most
    // 155 bytes exists.
    EXPECT_FALSE(ustar_file_header(std::string(156, 'p') + "/n", 1));  // prefix too long
    EXPECT_FALSE(ustar_file_header("p/" + std::string(101, 'n'), 1));  // name part too long
    EXPECT_FALSE(ustar_file_header("objects/a", largest_ustar_size + 1));
    EXPECT_TRUE(ustar_file_header(std::string(100, 'n'), largest_ustar_size));
    // This is exactly at the limits: a 155-byte prefix, the "/" and a 100-byte name.
    EXPECT_TRUE(ustar_file_header(std::string(155, 'p') + "/" + std::string(100, 'n'), 0));
}

TEST(TarReader, ReadsWhatItWrites) {
    std::vector<File> files = {
        {"objects/aa", "first"}, {long_name, std::string(70000, 'z')}, {"empty", ""}};
    auto read = read_all(archive_of(files));
    ASSERT_FALSE(read.error) << read.error->text;
    ASSERT_EQ(read.files.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read.files[i].name, files[i].name);
        EXPECT_EQ(read.files[i].content, files[i].content);
    }
}

TEST(TarReader, ReadsPaxAndGnuArchivesOfOtherWriters) {
    TemporaryFolder folder;
    // Names that need a pax path record or a GNU long-name record, a folder
    // and a symbolic link.
    std::string script = R"(
import io, sys, tarfile
def add(t, name, data):
    i = tarfile.TarInfo(name); i.size = len(data); t.addfile(i, io.BytesIO(data))
for fmt, path in ((tarfile.PAX_FORMAT, sys.argv[1]), (tarfile.GNU_FORMAT, sys.argv[2])):
    with tarfile.open(path, 'w', format=fmt) as t:
        d = tarfile.TarInfo('dir'); d.type = tarfile.DIRTYPE; t.addfile(d)
        add(t, 'dir/' + 'l' * 300, b'long')
        add(t, 'dir/caf\u00e9', b'accent')
        s = tarfile.TarInfo('link'); s.type = tarfile.SYMTYPE; s.linkname = 'x' * 200; t.addfile(s)
)";
    write_bytes(folder / "make.py", script);
    ASSERT_EQ(run("python3 '" + (folder / "make.py").native() + "' '" +
                  (folder / "pax.tar").native() + "' '" + (folder / "gnu.tar").native() + "'")
                  .status,
              0);
    // Both archives must give the same four entries: the folder, the long name, the accented name
    // and the link, whose content reads empty.
    for (const char* name : {"pax.tar", "gnu.tar"}) {
        auto read = read_all(read_bytes(folder / name));
        ASSERT_FALSE(read.error) << name << ": " << read.error->text;
        ASSERT_EQ(read.files.size(), 4u) << name;
        EXPECT_EQ(read.types[0], '5');
        EXPECT_EQ(read.files[1].name, "dir/" + std::string(300, 'l')) << name;
        EXPECT_EQ(read.files[1].content, "long");
        EXPECT_EQ(read.files[2].name, "dir/caf\u00e9") << name;
        EXPECT_EQ(read.files[2].content, "accent");
        EXPECT_EQ(read.types[3], '2');
        EXPECT_EQ(read.files[3].content, "");
    }
}

// The header block with its checksum made right again.
std::string with_checksum(std::string block) {
    // This is the same sum the writer uses: the field is blanked first, then six octal digits and
    // a NUL go over its first seven bytes, leaving the eighth a blank.
    std::memset(block.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (char c : block) sum += static_cast<unsigned char>(c);
    std::snprintf(block.data() + 148, 8, "%06o", sum);
    return block;
}

// A header of `type` whose size field says `size`.
std::string header_with(char type, std::uint64_t size, std::string_view name = "n") {
    // Built from a zero-size file header, so only the type, size and checksum differ from it.
    auto block = *ustar_file_header(name, 0);
    block[156] = type;
    // Size in the base-256 form so that any 64-bit value fits.
    std::memset(block.data() + 124, 0, 12);
    block[124] = static_cast<char>(0x80);
    // The value goes big-endian into bytes 128 to 135. Bytes 125 to 127 stay zero, and the reader
    // takes all eleven bytes after the 0x80.
    for (int i = 0; i < 8; ++i) block[135 - i] = static_cast<char>(size >> (8 * i));
    return with_checksum(std::string(block.data(), block.size()));
}

TEST(TarReader, RefusesDamageWithoutTrustingLengths) {
    // Layout: a 512-byte header, 600 content bytes, 424 padding bytes and a 1024-byte end marker,
    // 2560 bytes in all; the cut cases below fall in each part.
    auto good = archive_of({{"objects/aa", std::string(600, 'c')}});
    auto bad_checksum = good;
    bad_checksum[0] = 'X';
    auto bad_magic = good;
    bad_magic[257] = 'X';
    // Re-summed so that the magic check, not the checksum check, is what fails.
    bad_magic.replace(0, 512, with_checksum(bad_magic.substr(0, 512)));

    struct Case {
        const char* what;
        std::string archive;
        std::string text;
    };
    // Cuts at 612 and 1212 fall in the content and in the padding; a cut at 1536 ends right after
    // the padding, so the next header read finds nothing. The 1<<60 file passes every cap and
    // fails only when its content runs out. One pax case claims a length of 99 when the record has
    // only 12 bytes; the other gives a record of length 4 that ends in = rather than a newline.
    const Case cases[] = {
        {"cut in a header", good.substr(0, 300), "the archive ends inside a header"},
        {"cut in content", good.substr(0, 512 + 100), "the archive ends inside an entry"},
        {"cut in padding", good.substr(0, 512 + 700), "the archive ends inside an entry"},
        {"no end marker", good.substr(0, 512 + 1024), "the archive has no end marker"},
        {"empty", "", "the archive has no end marker"},
        {"checksum", bad_checksum, "an entry header has a wrong checksum"},
        {"magic", bad_magic, "an entry header is not in the ustar format"},
        {"huge long name", header_with('L', std::uint64_t{1} << 62),
         "a long name is larger than any such record is"},
        {"long name over cap", header_with('L', long_name_cap + 1),
         "a long name is larger than any such record is"},
        {"huge pax", header_with('x', ~std::uint64_t{0}),
         "a pax header is larger than any such record is"},
        {"huge global pax", header_with('g', pax_record_cap + 1),
         "a pax header is larger than any such record is"},
        {"huge file", header_with('0', std::uint64_t{1} << 60), "the archive ends inside an entry"},
        {"pax record too long", header_with('x', 12) + "99 path=abc\n" + std::string(500, '\0'),
         "a pax record is malformed"},
        {"pax without end", header_with('x', 4) + "4 a=" + std::string(508, '\0'),
         "a pax record is malformed"},
        {"long name then end", header_with('L', 3) + "abc" + std::string(509 + 1024, '\0'),
         "the archive ends inside an entry"},
    };
    for (const auto& c : cases) {
        auto read = read_all(c.archive);
        ASSERT_TRUE(read.error) << c.what;
        EXPECT_EQ(read.error->kind, ArchiveError::Kind::Damaged) << c.what;
        EXPECT_EQ(read.error->text, c.text) << c.what;
    }
}

TEST(TarReader, GivesAPaxGlobalHeaderAsAnEntryOfItsOwn) {
    // Its values (a path among them) are applied to nothing: the file after
    // it keeps its own name.
    std::string records = "17 path=new/name\n";
    // The global header carries a path record that must not rename the file after it, and its
    // entry is given out with no content.
    auto archive = header_with('g', records.size(), "pax_global_header") + records +
                   std::string(tar_padding(records.size()), '\0');
    auto file = *ustar_file_header("old", 3);
    archive.append(file.data(), file.size());
    archive += "abc" + std::string(tar_padding(3), '\0') + std::string(1024, '\0');
    auto read = read_all(archive);
    ASSERT_FALSE(read.error) << read.error->text;
    ASSERT_EQ(read.files.size(), 2u);
    EXPECT_EQ(read.types, (std::vector<char>{'g', '0'}));
    EXPECT_EQ(read.files[0].name, "pax_global_header");
    EXPECT_EQ(read.files[0].content, "");
    EXPECT_EQ(read.files[1].name, "old");
    EXPECT_EQ(read.files[1].content, "abc");
}

TEST(TarReader, PaxSizeAndPathOverrideTheHeader) {
    // The size record ("12 size=700" and a newline) is exactly 12 bytes, and it makes the reader
    // take 700 content bytes even though the header says 1.
    std::string records = "17 path=new/name\n12 size=700\n";
    auto archive =
        header_with('x', records.size()) + records + std::string(tar_padding(records.size()), '\0');
    auto file = *ustar_file_header("old", 1);
    archive.append(file.data(), file.size());
    // The 700 bytes and 324 bytes of padding fill two blocks, then the end marker follows.
    archive +=
        std::string(700, 'q') + std::string(tar_padding(700), '\0') + std::string(1024, '\0');
    auto read = read_all(archive);
    ASSERT_FALSE(read.error) << read.error->text;
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0].name, "new/name");
    EXPECT_EQ(read.files[0].content, std::string(700, 'q'));
}

}  // namespace
}  // namespace morvalet::archive
