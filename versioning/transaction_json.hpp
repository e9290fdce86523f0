#pragma once
// A recorded edit as the history stores it: one object of the five members
// id, kind, operations, seen and undoes, always written all five in this
// order.
#include <string>

#include "base/result.hpp"
#include "session/transaction.hpp"
#include "versioning/history_error.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning {

// Appends the transaction's compact JSON to `out`. A transaction whose text
// would not read back (a volume that is not a number is written as null,
// which the reader refuses) is not written: `out` is left as it was and the
// write fails as malformed, so one bad edit never makes a history unopenable.
base::Status<HistoryError> write_json(const session::Transaction& transaction, std::string& out);

// A member not among the five fails; "undoes" may be absent or null in the
// object form, but the array form needs all five.
json::Result<session::Transaction> read_transaction(json::Reader& reader);
template <> json::Result<session::Transaction> read_json<session::Transaction>(json::Reader& reader);

}  // namespace morvalet::versioning
