/*
 * Stores session transactions as JSON and reads them back. append_transaction writes the five
 * members in a fixed order. write_json then reads the text it just appended with read_transaction.
 * If that read fails, it truncates `out` to where the write started and returns a malformed
 * HistoryError, so a write appends either readable text or nothing. read_transaction picks one of
 * two field tables by peeking whether the value is an array.
 */
#include "versioning/transaction_json.hpp"

#include "platform/json/record.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/field_json.hpp"
#include "versioning/operation_json.hpp"
#include "versioning/stamp_json.hpp"

namespace morvalet::versioning {

using session::Transaction;

namespace {

void append_transaction(const Transaction& transaction, std::string& out) {
    MemberWriter members(out);
    write_json(transaction.id, members.key("id"));
    write_json(transaction.kind, members.key("kind"));
    std::string& operations = members.key("operations");
    // A comma goes before each element after the first, so an empty list is written as [].
    operations.push_back('[');
    for (std::size_t i = 0; i < transaction.operations.size(); ++i) {
        if (i > 0) operations.push_back(',');
        write_json(transaction.operations[i], operations);
    }
    operations.push_back(']');
    write_json(transaction.seen, members.key("seen"));
    std::string& undoes = members.key("undoes");
    if (transaction.undoes)
        write_json(*transaction.undoes, undoes);
    else
        undoes += "null";
    members.finish();
}

// The object form lets "undoes" be left out; the array form does not.
const json::RecordFields<Transaction>& transaction_fields(bool undoes_required) {
    // The two tables differ only in whether "undoes" may be absent. Both refuse unknown members,
    // and the error names the five members expected.
    auto table = [](json::Presence undoes) {
        return json::RecordFields<Transaction>{
            "struct Transaction",
            {
                json::required("id", &Transaction::id, read_json<commands::Timestamp>),
                json::required("kind", &Transaction::kind, read_json<command::EditKind>),
                json::required("operations", &Transaction::operations, read_operations),
                json::required("seen", &Transaction::seen, read_json<commands::Covers>),
                json::nullable("undoes", &Transaction::undoes, read_json<commands::Timestamp>, undoes),
            },
            json::UnknownFields::refuse};
    };
    // Both tables are static locals built on the first call, so choosing one per read builds
    // nothing.
    static const auto object_form = table(json::Presence::defaulted);
    static const auto array_form = table(json::Presence::required);
    return undoes_required ? array_form : object_form;
}

}  // namespace

base::Status<HistoryError> write_json(const Transaction& transaction, std::string& out) {
    // Remembering the start lets the check read only this transaction and lets a failure cut off
    // exactly its text. Earlier content of `out`, such as the test's leading "[", is kept.
    const std::size_t start = out.size();
    append_transaction(transaction, out);
    // Reading back what was just written is what keeps the rule: the writer
    // never stores what its reader refuses.
    const std::string_view written = std::string_view(out).substr(start);
    auto read =
        json::read_document(written, [](json::Reader& reader) { return read_transaction(reader); });
    if (!read) {
        out.resize(start);
        return base::fail(malformed("the transaction " + debug_text(transaction.id) +
                                    " would not read back: " + json::describe(read.error())));
    }
    return {};
}

json::Result<Transaction> read_transaction(json::Reader& reader) {
    // Only the kind of the next value is peeked. An array gets the table that needs "undoes", and
    // anything else gets the table that lets it default.
    return transaction_fields(reader.peek() == json::Kind::array).read(reader);
}

template <>
json::Result<Transaction> read_json<Transaction>(json::Reader& reader) {
    // Delegates, so generic read_json callers make the same form choice.
    return read_transaction(reader);
}

}  // namespace morvalet::versioning
