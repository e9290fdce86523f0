#include "importing/liveset/live_set_text.hpp"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "base/utf8.hpp"

namespace morvalet::live_set {

namespace {

document::ImportError text_damaged(std::string reason) { return {document::ImportError::Damaged{std::move(reason)}}; }

std::string zlib_reason(const z_stream& stream, int status) {
    if (stream.msg != nullptr) return fmt::format("its compressed data is damaged ({})", stream.msg);
    return fmt::format("its compressed data is damaged (zlib status {})", status);
}

// Lines and columns of a parse fault, counted from 1.
std::string position_text(std::string_view text, std::ptrdiff_t offset) {
    const std::size_t at = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace

std::expected<std::string, document::ImportError> inflate_live_set(std::string_view bytes) {
    z_stream stream{};
    // 16 + the largest window: gzip framing only.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::unexpected(text_damaged("it cannot be decompressed"));
    std::string text;
    // A gzip stream ends with its text's length (modulo 4 GiB): taken as a
    // hint, within the limit, it spares the text the copies of its growing,
    // which would hold up to twice it at once.
    if (bytes.size() >= 18) {
        const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[bytes.size() - 4 + i])}; };
        const std::uint32_t length = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        text.reserve(std::min<std::size_t>(length, max_text_bytes));
    }
    std::size_t consumed = 0;
    int status = Z_OK;
    char buffer[1 << 16];
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && consumed < bytes.size()) {
            const std::size_t step = std::min<std::size_t>(bytes.size() - consumed, std::numeric_limits<uInt>::max());
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + consumed));
            stream.avail_in = static_cast<uInt>(step);
            consumed += step;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && produced > 0)) {
            std::string reason = status == Z_BUF_ERROR ? std::string("its compressed data is cut short")
                                                       : zlib_reason(stream, status);
            inflateEnd(&stream);
            return std::unexpected(text_damaged(std::move(reason)));
        }
        if (text.size() + produced > max_text_bytes) {
            inflateEnd(&stream);
            return std::unexpected(document::ImportError{document::ImportError::TooMuch{}});
        }
        text.append(buffer, produced);
        if (status != Z_STREAM_END && produced == 0 && stream.avail_in == 0 && consumed == bytes.size()) {
            inflateEnd(&stream);
            return std::unexpected(text_damaged("its compressed data is cut short"));
        }
    }
    inflateEnd(&stream);
    return text;
}

std::expected<void, document::ImportError> check_nesting(std::string_view text) {
    std::size_t depth = 0;
    // The tree the parser would build, counted as the text is scanned so that
    // nothing is allocated for a text that holds too much: elements (the
    // reader's node limit), and, at their share of its memory, the attributes
    // and the runs of text that become nodes too.
    std::size_t elements = 0;
    std::uint64_t tree_units = 0;
    const auto too_much = [] { return std::unexpected(document::ImportError{document::ImportError::TooMuch{}}); };
    std::size_t at = 0;
    std::size_t text_from = 0;  // where the text after the last tag begins
    while ((at = text.find('<', at)) != std::string_view::npos) {
        // Text between two tags that is not all white space is one node.
        const std::string_view between = text.substr(text_from, at - text_from);
        if (between.find_first_not_of(" \t\r\n") != std::string_view::npos) tree_units += node_units;
        const std::size_t begin = at + 1;
        if (begin >= text.size()) break;
        std::size_t end = begin;
        std::size_t equals = 0;
        char quote = 0;
        while (end < text.size()) {
            const char c = text[end];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++equals;
            } else if (c == '>') {
                break;
            }
            ++end;
        }
        const char first = text[begin];
        const char last = end > begin ? text[end - 1] : first;
        if (first == '!' || first == '?') {
            // Declarations, comments and instructions; a CDATA section is
            // a node of its own.
            if (text.substr(begin).starts_with("![CDATA[")) tree_units += node_units;
        } else if (first == '/') {
            if (depth > 0) --depth;
        } else {
            ++elements;
            // Each attribute has its one "=" outside quotes.
            tree_units += node_units + attribute_units * equals;
            if (!(last == '/' && end > begin) && ++depth > max_nesting)
                return std::unexpected(text_damaged("its elements nest without end"));
        }
        if (elements >= max_nodes || tree_units >= max_tree_units) return too_much();
        at = end;
        text_from = std::min(end + 1, text.size());
    }
    return {};
}

std::expected<void, document::ImportError> open_live_set(std::string_view bytes, std::string& text,
                                                         pugi::xml_document& tree) {
    auto inflated = inflate_live_set(bytes);
    if (!inflated) return std::unexpected(inflated.error());
    text = std::move(*inflated);
    if (!base::is_valid_utf8(text)) return std::unexpected(text_damaged("its text is not UTF-8"));
    if (!text.empty()) {
        if (auto nested = check_nesting(text); !nested) return nested;
    }
    // Document type declarations are kept as nodes only so that they can be
    // refused; the parser never expands entities beyond the five of XML.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    // Parsing in place ends names and values with zero bytes but keeps the
    // line breaks, so a fault's line and column are still counted on it.
    const pugi::xml_parse_result parsed = tree.load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        std::string description = parsed.description();
        if (!description.empty()) description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
        if (parsed.status == pugi::status_no_document_element) return std::unexpected(text_damaged(description));
        return std::unexpected(text_damaged(fmt::format("{} at {}", description, position_text(text, parsed.offset))));
    }
    std::size_t nodes = 0;
    bool doctype = false;
    struct Counter : pugi::xml_tree_walker {
        std::size_t* nodes;
        bool* doctype;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_doctype) *doctype = true;
            return ++*nodes < max_nodes;
        }
    } counter;
    counter.nodes = &nodes;
    counter.doctype = &doctype;
    tree.traverse(counter);
    if (nodes >= max_nodes) return std::unexpected(document::ImportError{document::ImportError::TooMuch{}});
    if (doctype) return std::unexpected(text_damaged("it declares a document type, which is refused"));
    return {};
}

}  // namespace morvalet::live_set
