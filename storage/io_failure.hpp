#pragma once
// An I/O failure as the store meets it: the operating system's error number,
// a failure made here with its own text, or "invalid data" carrying the store
// error that a stored file's reader found.
#include <memory>
#include <string>

namespace morvalet::store {

struct StoreError;

struct IoFailure {
    enum class Kind {
        os,            // `code` is the errno value
        invalid_data,  // `inner` says what is wrong with a stored file
        write_zero,    // a write took no bytes
        other,
    };
    Kind kind = Kind::other;
    int code = 0;
    std::string text;                         // for failures made here
    std::shared_ptr<const StoreError> inner;  // for invalid data from a reader
};

IoFailure io_failure_from_errno(int code);
IoFailure io_failure_from_store_error(StoreError error);
IoFailure io_failure(IoFailure::Kind kind, std::string text);

// The failure's own text: for an operating-system error the system's message
// followed by " (os error N)"; for invalid data, the store error's text.
std::string describe_io_failure(const IoFailure& failure);

// Its diagnostic form, naming the kind and the fields.
std::string io_failure_diagnostic(const IoFailure& failure);

}  // namespace morvalet::store
