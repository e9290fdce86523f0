/*
 * Parses Fluent-style message source into a Resource of entries plus the byte offsets where failed
 * entries begin. parse_resource first refuses text that is not UTF-8, reporting the offset of the
 * first bad byte. It then runs a recursive-descent Parser that walks the source with a single
 * position. A malformed construct throws SyntaxError, which parse catches per entry: it records
 * the entry's start and skips to the next line that can begin an entry, so later entries still
 * parse. Patterns are collected as raw text, indent and placeable pieces first, and only then lose
 * their common indent and have neighbouring texts merged.
 */
#include "localization/fluent_syntax.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "base/utf8.hpp"

namespace morvalet::localization::fluent {
namespace {

// Thrown inside the parser only; parse_resource turns it into a reported
// error and never lets it out.
struct SyntaxError {
    // The offset where the failure was found; parse reports the entry's start instead, so this
    // value goes unused there.
    std::size_t at;
};

// Deeply nested placeables in a hostile file would otherwise exhaust the stack;
// a select expression's variants count as nested in its placeable.
constexpr int max_nesting = 64;

// ASCII only, so a line starting with a non-ASCII character cannot begin an entry and is junk.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) { return is_alpha(c) || is_digit(c) || c == '_' || c == '-'; }

// One piece of a pattern before its common indent is removed.
struct RawElement {
    enum class Kind { Text, Indent, Placeable } kind;
    std::string text;        // Text; for Indent the line breaks followed by the spaces
    std::size_t indent = 0;  // Indent: the number of spaces
    // Set only for Placeable pieces; Text and Indent leave it empty.
    Placeable placeable;
};

// The parser is meant to be used once. parse walks s_ from position 0 to the end, and every helper
// reads and advances the same pos_.
class Parser {
public:
    explicit Parser(std::string_view source) : s_(source) {}

    // Blank lines between entries are skipped and comments produce nothing; any other first
    // character makes the entry junk. For example, a line starting with '=' throws at once, its
    // offset is recorded, and skip_junk moves to the next line starting with a letter, '-' or '#'.
    Resource parse() {
        Resource resource;
        while (pos_ < s_.size()) {
            if (skip_blank_line()) continue;
            const char c = s_[pos_];
            const std::size_t entry_start = pos_;
            try {
                if (c == '#') {
                    parse_comment();
                } else if (is_alpha(c) || c == '-') {
                    resource.entries.push_back(parse_entry());
                } else {
                    throw SyntaxError{pos_};
                }
            } catch (const SyntaxError& error) {
                // An error is reported where its entry begins.
                (void)error;
                resource.error_offsets.push_back(entry_start);
                // Rewinding first means junk always starts at the entry's first line, however deep
                // the throw came from.
                pos_ = entry_start;
                skip_junk();
            }
        }
        return resource;
    }

private:
    bool at_end() const { return pos_ >= s_.size(); }
    // Returns '\0' past the end, so lookahead never reads out of range; callers that could take
    // '\0' as content also check at_end.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }
    [[noreturn]] void fail() const { throw SyntaxError{pos_}; }
    void expect(char c) {
        // The at_end check stops `expect('\0')` from passing at the end, where peek also returns
        // '\0'.
        if (peek() != c || at_end()) fail();
        ++pos_;
    }
    // A lone '\r' is not a line end; only "\r\n" is.
    bool at_line_end() const {
        return at_end() || peek() == '\n' || (peek() == '\r' && peek(1) == '\n');
    }
    void skip_line_end() {
        if (peek() == '\r') ++pos_;
        if (peek() == '\n') ++pos_;
    }
    void skip_blank_inline() {
        while (peek() == ' ' && !at_end()) ++pos_;
    }
    // Blanks and line breaks.
    void skip_blank() {
        while (!at_end() &&
               (peek() == ' ' || peek() == '\n' || (peek() == '\r' && peek(1) == '\n')))
            ++pos_;
    }

    // A line of nothing but spaces: consumed, true.
    bool skip_blank_line() {
        // Only spaces followed by a line break, or by the end of the source, count. The position
        // moves past the break, clamped to the size on the last line. On a line such as "  a"
        // nothing is consumed and false is returned.
        std::size_t at = pos_;
        while (at < s_.size() && s_[at] == ' ') ++at;
        if (at < s_.size() && s_[at] == '\r' && at + 1 < s_.size() && s_[at + 1] == '\n') ++at;
        if (at < s_.size() && s_[at] != '\n') return false;
        pos_ = std::min(at + 1, s_.size());
        return true;
    }

    // Junk runs from its entry's first line to the next line that can start
    // an entry.
    void skip_junk() {
        // The position always moves to at least the next line, so skipping ends even when the
        // failed line itself starts with a letter.
        while (!at_end()) {
            const std::size_t line_end = s_.find('\n', pos_);
            if (line_end == std::string_view::npos) {
                pos_ = s_.size();
                return;
            }
            pos_ = line_end + 1;
            const char c = peek();
            if (is_alpha(c) || c == '-' || c == '#') return;
        }
    }

    // One to three '#' followed by either the line end or a space and text. A fourth '#' is
    // consumed only to be rejected, and "#bad" fails for lacking the space.
    void parse_comment() {
        std::size_t hashes = 0;
        while (peek() == '#' && hashes < 4) {
            ++pos_;
            ++hashes;
        }
        if (hashes > 3) fail();
        if (!at_line_end()) {
            if (peek() != ' ') fail();
            while (!at_line_end()) ++pos_;
        }
        skip_line_end();
    }

    std::string parse_identifier() {
        if (!is_alpha(peek())) fail();
        const std::size_t start = pos_;
        while (is_identifier_char(peek()) && !at_end()) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // A term's id keeps its '-', so `-t` and `t` are distinct. The value may be absent only on a
    // message with attributes; a term always needs one. Attributes are looked for across blank
    // lines, and the position is restored when none follows, so parse skips those lines itself.
    Entry parse_entry() {
        Entry entry;
        if (peek() == '-') {
            entry.is_term = true;
            ++pos_;
        }
        entry.id = (entry.is_term ? "-" : "") + parse_identifier();
        skip_blank_inline();
        expect('=');
        skip_blank_inline();
        if (auto value = parse_pattern(0))
            entry.value = std::make_unique<Pattern>(std::move(*value));
        while (true) {
            const std::size_t before = pos_;
            skip_blank();
            if (peek() != '.' || at_end()) {
                pos_ = before;
                break;
            }
            ++pos_;
            Attribute attribute;
            attribute.id = parse_identifier();
            skip_blank_inline();
            expect('=');
            skip_blank_inline();
            auto value = parse_pattern(0);
            if (!value) fail();
            attribute.value = std::move(*value);
            entry.attributes.push_back(std::move(attribute));
        }
        if (!entry.value && (entry.is_term || entry.attributes.empty())) fail();
        if (!at_line_end()) fail();
        skip_line_end();
        return entry;
    }

    // Stops at braces and line ends; a lone '\r' stays in the text.
    std::string parse_text_run() {
        const std::size_t start = pos_;
        while (!at_end() && peek() != '{' && peek() != '}' && peek() != '\n' &&
               !(peek() == '\r' && peek(1) == '\n'))
            ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // After a line break: the indent of a continuation line, or none (and the
    // position unchanged) where the pattern ends.
    std::optional<RawElement> parse_indent() {
        // A continuation line must start with at least one space, unless it starts with '{'. A
        // line whose first non-blank is '.', '[', '*' or '}' ends the pattern, leaving that
        // character for the caller. For "a =\n\n    x" the piece is "\n\n    " with an indent of
        // 4. Only '\n' is written, so CRLF breaks become LF.
        const std::size_t start = pos_;
        skip_blank();
        const char c = peek();
        if (at_end() || c == '.' || c == '[' || c == '*' || c == '}' ||
            (c != '{' && (pos_ == start || s_[pos_ - 1] != ' '))) {
            pos_ = start;
            return std::nullopt;
        }
        RawElement indent{RawElement::Kind::Indent, {}, 0, {}};
        // Lines of blanks become bare line breaks; the spaces of the last
        // line are the indent.
        std::size_t at = start;
        while (at < pos_) {
            const std::size_t newline = s_.find('\n', at);
            if (newline == std::string_view::npos || newline >= pos_) break;
            indent.text += '\n';
            at = newline + 1;
        }
        indent.indent = pos_ - at;
        indent.text.append(indent.indent, ' ');
        return indent;
    }

    // `depth` is the nesting of the placeable the pattern is in (0 at the top).
    std::optional<Pattern> parse_pattern(int depth) {
        // Returns nullopt only when nothing follows on the '=' line and no continuation line
        // follows, which marks an absent value. The common indent is known only after the last
        // line, hence the two passes. In "inline = Starts here\n  and goes on   " the only indent,
        // 2, is the minimum, so "\n  " shrinks to "\n". The final text loses its trailing spaces,
        // giving "Starts here\nand goes on".
        std::vector<RawElement> raw;
        std::size_t common_indent = std::numeric_limits<std::size_t>::max();
        std::string first = parse_text_run();
        if (!first.empty()) raw.push_back({RawElement::Kind::Text, std::move(first), 0, {}});
        // An empty first run before '{' or '}' means the pattern starts with a placeable or hits a
        // stray brace; only otherwise is the next line tried.
        if (raw.empty() && peek() != '{' && peek() != '}') {
            auto indent = parse_indent();
            if (!indent) return std::nullopt;
            // A pattern that starts on the next line starts with that line's text.
            indent->text.erase(0, indent->text.find_first_not_of('\n'));
            // The first line's indent counts toward the minimum like any other, so "block =" with
            // four spaces there removes four from every line.
            common_indent = indent->indent;
            raw.push_back(std::move(*indent));
        }
        while (true) {
            if (!at_end() && peek() == '{') {
                raw.push_back({RawElement::Kind::Placeable, {}, 0, parse_placeable(depth)});
                continue;
            }
            // A '}' on the pattern's own line is always an error. A select's closing brace is
            // accepted only at the start of a later line, where parse_indent ends the pattern
            // before it.
            if (!at_end() && peek() == '}') fail();
            if (at_line_end()) {
                if (at_end()) break;
                auto indent = parse_indent();
                if (!indent) break;
                common_indent = std::min(common_indent, indent->indent);
                raw.push_back(std::move(*indent));
                continue;
            }
            std::string text = parse_text_run();
            raw.push_back({RawElement::Kind::Text, std::move(text), 0, {}});
        }
        // Only the final text is trimmed; a pattern ending in a placeable keeps the spaces before
        // it.
        if (!raw.empty() && raw.back().kind == RawElement::Kind::Text) {
            std::string& last = raw.back().text;
            last.erase(last.find_last_not_of(' ') + 1);
        }
        Pattern pattern;
        for (RawElement& element : raw) {
            if (element.kind == RawElement::Kind::Placeable) {
                pattern.elements.emplace_back(std::move(element.placeable));
                continue;
            }
            std::string text = std::move(element.text);
            // Each indent piece keeps its line breaks and loses the common indent's worth of
            // spaces. For example, "\n      " with indent 6 and a common indent of 4 becomes "\n
            // ".
            if (element.kind == RawElement::Kind::Indent)
                text.resize(text.size() -
                            std::min(text.size(), std::min(common_indent, element.indent)));
            // A piece reduced to nothing, such as the first line's bare indent, adds no element.
            if (text.empty()) continue;
            // Neighbouring texts are one element, so a plain value is one text.
            if (!pattern.elements.empty())
                if (auto* previous = std::get_if<std::string>(&pattern.elements.back())) {
                    *previous += text;
                    continue;
                }
            pattern.elements.emplace_back(std::move(text));
        }
        return pattern;
    }

    // Depth is checked before anything is read, so over-deep nesting fails at its opening brace. A
    // message reference and a term without an attribute cannot be selectors. After the variants,
    // blanks and line breaks are skipped so the closing brace can stand on its own line.
    Placeable parse_placeable(int depth) {
        if (depth > max_nesting) fail();
        expect('{');
        skip_blank();
        Expression inline_expression = parse_inline_expression(depth);
        skip_blank();
        Placeable placeable;
        // Because skip_blank ran, "->" may follow the selector after spaces or even line breaks.
        if (peek() == '-' && peek(1) == '>') {
            if (std::holds_alternative<MessageReference>(inline_expression.value)) fail();
            if (auto* term = std::get_if<TermReference>(&inline_expression.value);
                term && term->attribute.empty())
                fail();
            pos_ += 2;
            skip_blank_inline();
            SelectExpression select;
            select.selector = std::make_unique<Expression>(std::move(inline_expression));
            select.variants = parse_variants(depth + 1);
            placeable.expression = std::make_unique<Expression>(Expression{std::move(select)});
            skip_blank();
        } else {
            placeable.expression = std::make_unique<Expression>(std::move(inline_expression));
        }
        expect('}');
        return placeable;
    }

    // Variants must start on the line after "->". A key is a number, kept both as parsed value and
    // as its source spelling such as "-1.50", or an identifier. Exactly one '*' default is
    // required: a second one fails at once and none fails at the end.
    std::vector<Variant> parse_variants(int depth) {
        if (!at_line_end()) fail();
        std::vector<Variant> variants;
        bool has_default = false;
        while (true) {
            const std::size_t before = pos_;
            skip_blank();
            if (peek() != '[' && peek() != '*') {
                pos_ = before;
                break;
            }
            Variant variant;
            if (peek() == '*') {
                if (has_default) fail();
                variant.is_default = has_default = true;
                ++pos_;
            }
            expect('[');
            skip_blank();
            if (is_digit(peek()) || peek() == '-') {
                variant.is_number_key = true;
                const std::size_t start = pos_;
                variant.number_key = parse_number();
                variant.key = std::string(s_.substr(start, pos_ - start));
            } else {
                variant.key = parse_identifier();
            }
            skip_blank();
            expect(']');
            skip_blank_inline();
            auto value = parse_pattern(depth);
            if (!value) fail();
            variant.value = std::make_unique<Pattern>(std::move(*value));
            variants.push_back(std::move(variant));
        }
        if (!has_default) fail();
        return variants;
    }

    // An optional '-', digits, then optionally '.' and digits; "1." fails, and from_chars must
    // consume the whole run, so an out-of-range value fails too.
    double parse_number() {
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        if (!is_digit(peek())) fail();
        while (is_digit(peek()) && !at_end()) ++pos_;
        if (peek() == '.' && !at_end()) {
            ++pos_;
            if (!is_digit(peek())) fail();
            while (is_digit(peek()) && !at_end()) ++pos_;
        }
        double value = 0;
        const auto text = s_.substr(start, pos_ - start);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) fail();
        return value;
    }

    // An empty string means no attribute, which cannot be confused with a real one because
    // parse_identifier never returns empty.
    std::string parse_attribute_accessor() {
        if (peek() != '.' || at_end()) return {};
        ++pos_;
        return parse_identifier();
    }

    std::string parse_string_literal() {
        expect('"');
        std::string value;
        while (true) {
            if (at_line_end()) fail();
            const char c = s_[pos_++];
            if (c == '"') return value;
            if (c != '\\') {
                value += c;
                continue;
            }
            const char escaped = peek();
            if (escaped == '\\' || escaped == '"') {
                value += escaped;
                ++pos_;
                continue;
            }
            // The digit count and the bounds are both checked before from_chars reads, so an
            // escape at the end never reads past the source. from_chars also accepts fewer digits,
            // hence the end check.
            const std::size_t digits = escaped == 'u' ? 4 : escaped == 'U' ? 6 : 0;
            if (digits == 0 || pos_ + 1 + digits > s_.size()) fail();
            std::uint32_t code_point = 0;
            const char* first = s_.data() + pos_ + 1;
            const auto [end, error] = std::from_chars(first, first + digits, code_point, 16);
            if (error != std::errc() || end != first + digits) fail();
            pos_ += 1 + digits;
            // Surrogates and values past the last code point are not text.
            if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
                code_point = base::replacement_character;
            base::append_utf8(value, static_cast<char32_t>(code_point));
        }
    }

    // Tried in order: a nested placeable one level deeper, a string, a number, a variable, a term,
    // then a message.
    Expression parse_inline_expression(int depth) {
        const char c = peek();
        if (c == '{') return Expression{parse_placeable(depth + 1)};
        if (c == '"') return Expression{StringLiteral{parse_string_literal()}};
        // A '-' counts as a number only before a digit, so "-1.50" is a literal while "-brand" is
        // a term.
        if (is_digit(c) || (c == '-' && is_digit(peek(1))))
            return Expression{NumberLiteral{parse_number()}};
        if (c == '$') {
            ++pos_;
            return Expression{VariableReference{parse_identifier()}};
        }
        if (c == '-') {
            ++pos_;
            TermReference term{parse_identifier(), {}};
            term.attribute = parse_attribute_accessor();
            // Terms with arguments are not supported by this formatter.
            skip_blank();
            if (peek() == '(') fail();
            return Expression{std::move(term)};
        }
        MessageReference message{parse_identifier(), {}};
        // Function calls are outside what the message files use.
        if (peek() == '(') fail();
        // An attribute access is read after the '(' check, so "a.b(" fails later, when
        // parse_placeable expects '}' and finds '('.
        message.attribute = parse_attribute_accessor();
        return Expression{std::move(message)};
    }

    // A view of the caller's text, which must outlive the parser.
    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

// The whole text is checked before parsing, so one bad byte anywhere discards even the entries
// before it. The result then has no entries and one error offset, the length of the valid prefix.
Resource parse_resource(std::string_view source) {
    // Message files are UTF-8; a file that is not is refused where it goes wrong.
    const std::size_t valid = base::valid_utf8_prefix(source);
    if (valid != source.size()) {
        Resource resource;
        resource.error_offsets.push_back(valid);
        return resource;
    }
    return Parser(source).parse();
}

}  // namespace morvalet::localization::fluent
