#pragma once
// The parsed form of a Fluent message file: messages and terms with their
// patterns, variants and attributes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvalet::localization::fluent {

struct Expression;

struct Pattern;

struct Variant {
    bool is_number_key = false;
    double number_key = 0;
    std::string key;  // the identifier key, or the number key as written
    std::unique_ptr<Pattern> value;
    bool is_default = false;
};

struct VariableReference {
    std::string name;
};
struct StringLiteral {
    std::string value;
};
struct NumberLiteral {
    double value = 0;
};
struct MessageReference {
    std::string id;
    std::string attribute;
};
struct TermReference {
    std::string id;
    std::string attribute;
};  // id without the "-"
struct SelectExpression {
    std::unique_ptr<Expression> selector;
    std::vector<Variant> variants;
};
struct Placeable {
    std::unique_ptr<Expression> expression;
};

struct Expression {
    std::variant<VariableReference, StringLiteral, NumberLiteral, MessageReference, TermReference,
                 SelectExpression, Placeable>
        value;
};

using PatternElement = std::variant<std::string, Placeable>;

struct Pattern {
    std::vector<PatternElement> elements;
};

struct Attribute {
    std::string id;
    Pattern value;
};

struct Entry {
    bool is_term = false;
    std::string id;                  // a term's id is written with its leading "-"
    std::unique_ptr<Pattern> value;  // none for a message of attributes only
    std::vector<Attribute> attributes;
};

struct Resource {
    std::vector<Entry> entries;
    // Byte offsets where each syntax error begins, in source order.
    std::vector<std::size_t> error_offsets;
};

// Parses Fluent syntax 1.0 (messages, terms, attributes, variables, literals,
// message and term references, select expressions). Entries with an error
// are dropped and reported by offset; parsing goes on at the next entry.
Resource parse_resource(std::string_view source);

}  // namespace morvalet::localization::fluent
