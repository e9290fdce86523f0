/*
 * Opens a live set held as gzip-compressed XML in three steps: inflate_live_set decompresses it
 * under the max_text_bytes cap, check_nesting scans the raw text for element depth and count
 * before any parser sees it, and open_live_set runs both and then parses the text with pugixml
 * into the caller's tree. Parsing happens in place, so the caller's string must outlive the tree
 * and ends up holding zero bytes. Failures come back as ImportError: Damaged with a lower-case
 * reason for broken data, or TooMuch when the text or the node count passes its limit.
 */
#include "formats/liveset/live_set_text.hpp"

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

// zlib's own message is preferred; when there is none, the numeric status is reported.
std::string zlib_reason(const z_stream& stream, int status) {
    if (stream.msg != nullptr) return fmt::format("its compressed data is damaged ({})", stream.msg);
    return fmt::format("its compressed data is damaged (zlib status {})", status);
}

// Lines and columns of a parse fault, counted from 1.
std::string position_text(std::string_view text, std::ptrdiff_t offset) {
    // The offset is clamped into the text, so a negative or oversized offset reports the start or
    // the end. Every byte other than a newline adds one column, so after "é" (two bytes) a fault
    // falls at column 3.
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
    std::size_t consumed = 0;
    int status = Z_OK;
    char buffer[1 << 16];
    while (status != Z_STREAM_END) {
        // Input is handed over in pieces no larger than zlib's uInt can count, so a longer input
        // goes in several steps.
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
        // Z_BUF_ERROR after producing output only means the call ran out of input or room, so
        // reading goes on. With nothing produced it means the input ended before the stream did,
        // and it is reported as cut short.
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && produced > 0)) {
            std::string reason = status == Z_BUF_ERROR ? std::string("its compressed data is cut short")
                                                       : zlib_reason(stream, status);
            inflateEnd(&stream);
            return std::unexpected(text_damaged(std::move(reason)));
        }
        // Checked before appending, so text never grows past max_text_bytes and an oversized
        // stream stops early with TooMuch.
        if (text.size() + produced > max_text_bytes) {
            inflateEnd(&stream);
            return std::unexpected(document::ImportError{document::ImportError::TooMuch{}});
        }
        text.append(buffer, produced);
        // Once all input has been handed over, a call that produces nothing without reaching the
        // stream end means no later call can either, so this ends the loop.
        if (status != Z_STREAM_END && produced == 0 && stream.avail_in == 0 && consumed == bytes.size()) {
            inflateEnd(&stream);
            return std::unexpected(text_damaged("its compressed data is cut short"));
        }
    }
    inflateEnd(&stream);
    return text;
}

// A rough scan rather than a parse, so that deep or huge documents are refused before a tree is
// built. It jumps from each "<" to the next ">" outside quotes and classifies the tag by its first
// and last characters: "<!" and "<?" count for nothing, "</" lowers the depth, "<a/>" adds an
// element, and any other tag adds an element and a level.
std::expected<void, document::ImportError> check_nesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t elements = 0;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::size_t begin = at + 1;
        // A "<" as the very last byte has nothing to classify and ends the scan.
        if (begin >= text.size()) break;
        std::size_t end = begin;
        char quote = 0;
        while (end < text.size()) {
            const char c = text[end];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
            ++end;
        }
        const char first = text[begin];
        const char last = end > begin ? text[end - 1] : first;
        if (first == '!' || first == '?') {
            // declarations, comments and instructions
        } else if (first == '/') {
            // Depth stays at zero or above, so stray closing tags cannot build up room for deeper
            // nesting later.
            if (depth > 0) --depth;
        } else if (last == '/' && end > begin) {
            ++elements;
        } else {
            ++elements;
            if (++depth > max_nesting) return std::unexpected(text_damaged("its elements nest without end"));
        }
        // Resuming at the ">", or at the end, skips quoted text, so a "<" inside an attribute
        // value is not taken as a tag.
        at = end;
    }
    if (elements >= max_nodes) return std::unexpected(document::ImportError{document::ImportError::TooMuch{}});
    return {};
}

std::expected<void, document::ImportError> open_live_set(std::string_view bytes, std::string& text,
                                                         pugi::xml_document& tree) {
    auto inflated = inflate_live_set(bytes);
    if (!inflated) return std::unexpected(inflated.error());
    text = std::move(*inflated);
    // Checked here because the parse below is told the text is UTF-8 rather than detecting its
    // encoding.
    if (!base::is_valid_utf8(text)) return std::unexpected(text_damaged("its text is not UTF-8"));
    // Empty text skips the scan and is left to the parser to refuse.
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
        // The first letter is lowered so the description reads like the other reasons here.
        if (!description.empty()) description[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(description[0])));
        // A missing document element has no useful position, so it is reported without one.
        if (parsed.status == pugi::status_no_document_element) return std::unexpected(text_damaged(description));
        return std::unexpected(text_damaged(fmt::format("{} at {}", description, position_text(text, parsed.offset))));
    }
    // Counts each node the walk visits and notes any doctype. for_each returns false once the
    // count reaches max_nodes, which stops the traversal early.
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
    // Comes after the count, so a tree that is both oversized and declares a doctype is reported
    // as TooMuch.
    if (doctype) return std::unexpected(text_damaged("it declares a document type, which is refused"));
    return {};
}

}  // namespace morvalet::live_set
