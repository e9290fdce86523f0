/*
 * Parses catalogue text in two passes over the same string. The first pass reads only `format` and
 * `oldestReaderFormat` and skips every other member, so a header no reader could use, or one that
 * needs a newer reader, ends parsing before any entry is interpreted. The second pass reads the
 * whole document into raw records through the JSON record framework. Every raw entry is then
 * checked against the catalogue rules, with problems collected across all entries. Only when none
 * is found are the raw entries moved into CatalogEntry values, with each bundle digest turned from
 * hex text into bytes.
 */
#include "formats/instruments/catalogue.hpp"

#include <limits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "formats/instruments/safe_relative_path.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"

namespace morvalet::catalogue {
namespace {

namespace json = platform::json;
using formats::FormatError;
using json::Reader;

struct RawCatalogHeader {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
};

struct RawBundle {
    std::string path;
    std::optional<std::string> url;
    std::uint64_t bytes = 0;
    std::string sha256;
};

// Fields follow the order of the field list in read_entry, which is also the element order of an
// entry's array form; `recommended` is the eleventh field, hence index 10.
struct RawEntry {
    std::uint32_t number = 0;
    std::string folder;
    std::string name;
    formats::InstrumentCategory category = formats::InstrumentCategory::Keys;
    std::string description;
    std::uint64_t size_bytes = 0;
    std::string source;
    std::string license;
    std::string license_url;
    std::string source_url;
    bool recommended = false;
    std::optional<std::string> highlight;
    std::optional<RawBundle> bundle;
};

struct RawCatalog {
    std::uint32_t format = 0;
    std::uint32_t oldest_reader_format = 0;
    std::vector<RawEntry> instruments;
};

// Thin wrappers so that each reader method can be passed as a plain function to the field
// descriptors below.
json::Result<std::string> read_text(Reader& reader) { return reader.read_string(); }
json::Result<std::uint32_t> read_u32(Reader& reader) { return reader.read_u32(); }
json::Result<std::uint64_t> read_u64(Reader& reader) { return reader.read_u64(); }
json::Result<bool> read_bool(Reader& reader) { return reader.read_bool(); }

// read_named_value yields an index into instrument_category_names, and the cast turns that index
// into the enumerator, so the name table must list categories in enumerator order.
json::Result<formats::InstrumentCategory> read_category(Reader& reader) {
    const std::size_t index = MORVALET_TRY(json::read_named_value(reader, formats::instrument_category_names));
    return static_cast<formats::InstrumentCategory>(index);
}

// The number of elements of the array at the reader's position, read on a
// copy of the reader; the most a count can be when the array does not read
// (the real reading then reports why).
std::size_t element_count(Reader probe) {
    constexpr std::size_t unknown = std::numeric_limits<std::size_t>::max();
    if (!probe.begin_array("an array")) return unknown;
    std::size_t count = 0;
    for (;;) {
        auto more = probe.next_element();
        // Any failure inside the array gives `unknown`, which is never below a record size, so
        // read_whole_record raises no length error and the real read reports the fault instead.
        if (!more) return unknown;
        if (!*more) return count;
        // skip_value passes over a nested value whole, so an element that is itself an array or
        // object counts as one.
        if (!probe.skip_value()) return unknown;
        ++count;
    }
}

// A record whose array form must hold every value, also those that its
// object form may leave out (a short array fails with "invalid length N,
// expected {record} with {size} elements"). `defaulted_in_array` is the one
// field that a short array may still leave out, when one does.
template <class Record>
json::Result<Record> read_whole_record(Reader& reader, const json::RecordFields<Record>& fields,
                                       std::size_t size, std::optional<std::size_t> defaulted_in_array) {
    // The count is taken before reading because fields.read moves the reader past the value. The
    // object form gets `size`, so the length check below never fires for objects.
    const std::size_t count = reader.peek() == json::Kind::array ? element_count(reader) : size;
    // Reading runs first, so a bad element is reported before any length problem; the check below
    // is reached only when the framework accepted a short array.
    auto record = MORVALET_TRY(fields.read(reader));
    if (count < size) {
        // A short array that stops right before the defaulted field reports one more element,
        // counting the default as given. An entry array of 10 values (ending at sourceUrl) has
        // count 10, equal to recommended_index, so the message says length 11; an array of 12
        // values says 12.
        const std::size_t missing = count == defaulted_in_array ? count + 1 : count;
        return reader.fail(json::invalid_length_text(missing, json::length_text(fields.expected(), size)));
    }
    return record;
}

constexpr std::string_view bundle_expected = "struct RawBundle";
constexpr std::string_view entry_expected = "struct RawEntry";
// The field counts of RawBundle and RawEntry, which an array form must reach.
constexpr std::size_t bundle_size = 4;
constexpr std::size_t entry_size = 13;
constexpr std::size_t recommended_index = 10;

json::Result<RawBundle> read_bundle(Reader& reader) {
    // Built once on first use; the field order here is the element order of the bundle's array
    // form.
    static const json::RecordFields<RawBundle> fields{bundle_expected, {
        json::required("path", &RawBundle::path, read_text),
        json::nullable("url", &RawBundle::url, read_text),
        json::required("bytes", &RawBundle::bytes, read_u64),
        json::required("sha256", &RawBundle::sha256, read_text),
    }};
    // No bundle field may be left out of its array form, so nothing is defaulted.
    return read_whole_record(reader, fields, bundle_size, std::nullopt);
}

json::Result<RawEntry> read_entry(Reader& reader) {
    static const json::RecordFields<RawEntry> fields{entry_expected, {
        json::required("number", &RawEntry::number, read_u32),
        json::required("folder", &RawEntry::folder, read_text),
        json::required("name", &RawEntry::name, read_text),
        json::required("category", &RawEntry::category, read_category),
        json::required("description", &RawEntry::description, read_text),
        json::required("sizeBytes", &RawEntry::size_bytes, read_u64),
        json::required("source", &RawEntry::source, read_text),
        json::required("license", &RawEntry::license, read_text),
        json::required("licenseUrl", &RawEntry::license_url, read_text),
        json::required("sourceUrl", &RawEntry::source_url, read_text),
        json::with_default("recommended", &RawEntry::recommended, read_bool, false),
        json::nullable("highlight", &RawEntry::highlight, read_text),
        json::nullable("bundle", &RawEntry::bundle, read_bundle),
    }};
    return read_whole_record(reader, fields, entry_size, recommended_index);
}

// The top level is an object in both readings; the record framework would
// take an array too.
template <class Record>
json::Result<Record> read_top_level(std::string_view text, const json::RecordFields<Record>& fields) {
    return json::read_document(text, [&](Reader& reader) -> json::Result<Record> {
        // peek leaves the reader in place, so fields.read still sees the whole object; an array is
        // refused with the record's expected name, as in "expected struct RawCatalogHeader".
        if (reader.peek() == json::Kind::array) return reader.invalid_type(fields.expected());
        return fields.read(reader);
    });
}

json::Result<RawCatalogHeader> read_header(std::string_view text) {
    // `instruments` and every other member are skipped unread here, so that
    // the header decides before the entries are interpreted.
    static const json::RecordFields<RawCatalogHeader> fields{"struct RawCatalogHeader", {
        json::required("format", &RawCatalogHeader::format, read_u32),
        json::required("oldestReaderFormat", &RawCatalogHeader::oldest_reader_format, read_u32),
    }};
    return read_top_level(text, fields);
}

json::Result<RawCatalog> read_catalog(std::string_view text) {
    static const json::RecordFields<RawCatalog> fields{"struct RawCatalog", {
        json::required("format", &RawCatalog::format, read_u32),
        json::required("oldestReaderFormat", &RawCatalog::oldest_reader_format, read_u32),
        json::required("instruments", &RawCatalog::instruments,
                       [](Reader& reader) { return json::read_list(reader, read_entry); }),
    }};
    // Rereads the text from the start; the header members are read again here along with the
    // entries.
    return read_top_level(text, fields);
}

std::optional<std::uint8_t> hex_digit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// 64 hexadecimal digits of either case; pair k gives byte k.
std::optional<std::array<std::uint8_t, 32>> decode_digest(std::string_view text) {
    std::array<std::uint8_t, 32> digest{};
    // Exactly 64 characters: 63 or 65 characters fail before any digit is examined.
    if (text.size() != 2 * digest.size()) return std::nullopt;
    for (std::size_t k = 0; k < digest.size(); ++k) {
        const auto high = hex_digit(text[2 * k]);
        const auto low = hex_digit(text[2 * k + 1]);
        if (!high || !low) return std::nullopt;
        // The first character of a pair is the high half of the byte: "a1" gives 10 << 4 | 1 =
        // 161.
        digest[k] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return digest;
}

// Appends the broken rules of one entry, in rule order. The sets hold the
// numbers and folders of the entries checked before it.
void check_entry(const RawEntry& entry, std::set<std::uint32_t>& numbers, std::set<std::string>& folders,
                 std::vector<std::string>& problems) {
    // Every message starts with "catalog: ", and the later messages also name the entry's number.
    const auto problem = [&](std::string text) { problems.push_back("catalog: " + std::move(text)); };
    const std::uint32_t n = entry.number;
    if (n == 0) problem("an instrument is numbered from 1");
    // The number is recorded even when it is 0, so a second 0 is also reported as listed twice;
    // the first entry with a given number never reports itself.
    if (!numbers.insert(n).second) problem(fmt::format("{} is listed twice", n));
    if (!folders.insert(entry.folder).second) problem(fmt::format("{}: the folder {} is listed twice", n, entry.folder));
    // A bundle path may hold '/', but a folder is refused for one, which keeps a folder to a
    // single component.
    if (entry.folder.find('/') != std::string::npos || !instruments::is_safe_relative_path(entry.folder))
        problem(fmt::format("{}: folder", n));
    if (entry.bundle) {
        const RawBundle& bundle = *entry.bundle;
        // The digest is validated only here, and convert depends on that.
        if (!decode_digest(bundle.sha256)) problem(fmt::format("{}: bundle digest", n));
        if (!instruments::is_safe_relative_path(bundle.path)) problem(fmt::format("{}: bundle path", n));
        if (bundle.url && !bundle.url->starts_with("https://"))
            problem(fmt::format("{}: a bundle address must be https", n));
    }
}

// Only called once every rule passed.
CatalogEntry convert(RawEntry raw) {
    // Takes the raw entry by value so that its strings can be moved rather than copied.
    CatalogEntry entry{
        .number = raw.number,
        .folder = std::move(raw.folder),
        .name = std::move(raw.name),
        .category = raw.category,
        .description = std::move(raw.description),
        .size_bytes = raw.size_bytes,
        .source = std::move(raw.source),
        .license = std::move(raw.license),
        .license_url = std::move(raw.license_url),
        .source_url = std::move(raw.source_url),
        .recommended = raw.recommended,
        .highlight = std::move(raw.highlight),
        .bundle = std::nullopt,
    };
    if (raw.bundle) {
        entry.bundle = CatalogBundle{
            .path = std::move(raw.bundle->path),
            .url = std::move(raw.bundle->url),
            .bytes = raw.bundle->bytes,
            .sha256 = *decode_digest(raw.bundle->sha256),
        };
    }
    return entry;
}

FormatError malformed(std::string text) { return FormatError{FormatError::Malformed{std::move(text)}}; }

}  // namespace

std::string describe_json_error(const platform::json::ReadError& error) { return json::describe(error); }

base::Result<std::vector<CatalogEntry>, FormatError> parse_catalog(std::string_view text) {
    const auto header = read_header(text);
    // A syntax error anywhere in the text fails this pass, since skipped members must still be
    // valid JSON; such a catalogue is Malformed even when its header would be newer.
    if (!header) return base::fail(malformed(describe_json_error(header.error())));
    // A format range that cannot exist: oldest 0, or oldest above the current format (format 0
    // with oldest 1).
    if (header->oldest_reader_format == 0 || header->oldest_reader_format > header->format)
        return base::fail(malformed(fmt::format("no catalogue format {} readable from format {} ever existed",
                                                header->format, header->oldest_reader_format)));
    // Format 3 with oldest 2 gives Newer{2} without any entry being read; format 7 with oldest 1
    // goes on.
    if (header->oldest_reader_format > known_format)
        return base::fail(FormatError{FormatError::Newer{header->oldest_reader_format}});

    // Entries are interpreted only now, so an entry of the wrong shape is Malformed only in a
    // catalogue this reader may read.
    auto raw = read_catalog(text);
    if (!raw) return base::fail(malformed(describe_json_error(raw.error())));

    std::vector<std::string> problems;
    std::set<std::uint32_t> numbers;
    std::set<std::string> folders;
    // The sets are shared across entries, so duplicates are found against earlier entries;
    // problems come in entry order, and within an entry in rule order.
    for (const RawEntry& entry : raw->instruments) check_entry(entry, numbers, folders, problems);
    // Any single problem refuses the whole catalogue.
    if (!problems.empty()) return base::fail(FormatError{FormatError::Invalid{std::move(problems)}});

    std::vector<CatalogEntry> entries;
    entries.reserve(raw->instruments.size());
    // Moves each raw entry into its converted form, keeping the order of `instruments`.
    for (RawEntry& entry : raw->instruments) entries.push_back(convert(std::move(entry)));
    return entries;
}

}  // namespace morvalet::catalogue
