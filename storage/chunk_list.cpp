/*
 * Writes and reads the text form of a chunk list. format_chunk_list writes the header, the file
 * hash, the length, then one line per chunk. parse_chunk_list splits the text into lines and
 * checks the header, the file line and the length line at fixed places. It then reads every later
 * line as a chunk, keeping a running sum that must not overflow and must equal the length.
 * check_chunk_lengths applies the same length rules, in the same order, to a list already in
 * memory, so it gives the parser's reasons.
 */
#include "storage/chunk_list.hpp"

#include <fmt/format.h>

#include <optional>

#include "storage/store_error.hpp"

namespace morvalet::store {
namespace {

// An unsigned 64-bit decimal: an optional "+", then one or more digits and
// nothing else.
std::optional<std::uint64_t> parse_u64(std::string_view text) {
    // A lone "+" leaves an empty text, which is refused next.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // This keeps value * 10 + digit within 64 bits. For "18446744073709551616", the last step
        // has value 1844674407370955161 and digit 6, and (MAX - 6) / 10 is 1844674407370955160, so
        // the text is refused; with a last digit of 5 the two are equal and the maximum is
        // accepted.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Splits after each line feed, dropping it and one carriage return before
// it; text after the last line feed is a last line.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Empty text gives no lines, and a text ending in a line feed gives no empty last line,
        // because the loop stops once nothing is left.
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // Only a carriage return right before a line feed goes; one at the very end of a text with
        // no line feed stays in the line.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return lines;
}

// Splits at every single space, so "h  10" gives three parts with an empty one between, and a
// trailing space gives an empty last part; the parser refuses both because it wants exactly two
// parts.
std::vector<std::string_view> split_blanks(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t blank = text.find(' ');
        parts.push_back(text.substr(0, blank));
        if (blank == std::string_view::npos) return parts;
        text.remove_prefix(blank + 1);
    }
}

std::optional<std::string_view> after_prefix(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return line.substr(prefix.size());
}

}  // namespace

std::string format_chunk_list(const ChunkList& list) {
    std::string text;
    // Only a capacity hint; the string grows if the lines run longer.
    text.reserve(100 + list.chunks.size() * 90);
    text += chunk_list_header;
    text += "\nfile ";
    text += units::content_hash_to_hex(list.file);
    text += fmt::format("\nlength {}\n", list.length);
    for (const ChunkEntry& chunk : list.chunks)
        text += fmt::format("chunk {} {}\n", units::content_hash_to_hex(chunk.hash), chunk.length);
    return text;
}

base::Result<ChunkList, std::string> parse_chunk_list(std::string_view text) {
    const auto lines = split_lines(text);
    if (lines.empty() || lines[0] != chunk_list_header)
        return base::fail(std::string("it does not start with the chunk list header"));

    ChunkList list;
    // A missing second line and a malformed one give the same reason.
    const auto file_text = lines.size() > 1 ? after_prefix(lines[1], "file ") : std::nullopt;
    const auto file = file_text ? units::content_hash_from_hex(*file_text) : std::nullopt;
    if (!file) return base::fail(std::string("the file hash is missing or malformed"));
    list.file = *file;

    const auto length_text = lines.size() > 2 ? after_prefix(lines[2], "length ") : std::nullopt;
    const auto length = length_text ? parse_u64(*length_text) : std::nullopt;
    if (!length) return base::fail(std::string("the length is missing or malformed"));
    list.length = *length;

    std::uint64_t sum = 0;
    // Every line from the fourth on must be a chunk line, so a blank line in the middle is
    // refused.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const auto rest = after_prefix(lines[i], "chunk ");
        const auto parts = rest ? split_blanks(*rest) : std::vector<std::string_view>{};
        if (parts.size() != 2) return base::fail(quoted_text(lines[i]) + " is not a chunk line");
        const auto hash = units::content_hash_from_hex(parts[0]);
        if (!hash) return base::fail(quoted_text(parts[0]) + " is not a hash");
        const auto chunk_length = parse_u64(parts[1]);
        if (!chunk_length) return base::fail(quoted_text(parts[1]) + " is not a length");
        if (*chunk_length == 0) return base::fail(std::string("a chunk cannot be empty"));
        // The overflow is checked before adding, so sum never wraps.
        if (sum > UINT64_MAX - *chunk_length)
            return base::fail(std::string("the lengths overflow"));
        sum += *chunk_length;
        list.chunks.push_back(ChunkEntry{*hash, *chunk_length});
    }
    // A list with no chunks passes only when its length is 0.
    if (sum != list.length)
        return base::fail(fmt::format("the chunks add up to {} bytes, not {}", sum, list.length));
    return list;
}

// The checks run in the parser's order, so the first rule broken gives the parser's wording.
base::Status<std::string> check_chunk_lengths(const ChunkList& list) {
    std::uint64_t sum = 0;
    for (const ChunkEntry& chunk : list.chunks) {
        if (chunk.length == 0) return base::fail(std::string("a chunk cannot be empty"));
        if (sum > UINT64_MAX - chunk.length) return base::fail(std::string("the lengths overflow"));
        sum += chunk.length;
    }
    if (sum != list.length)
        return base::fail(fmt::format("the chunks add up to {} bytes, not {}", sum, list.length));
    return {};
}

}  // namespace morvalet::store
