/*
 * Builds IoFailure values of each kind and turns them into text two ways: describe_io_failure
 * gives a message to read, and io_failure_diagnostic gives a debug form that names the kind and
 * every field. An invalid_data failure made from a StoreError defers to that error's own
 * describe_error and diagnostic.
 */
#include "storage/io_failure.hpp"

#include <fmt/format.h>

#include <cstring>

#include "storage/store_error.hpp"

namespace morvalet::store {

// Only the number is kept; both renderings look its message up again through system_message.
IoFailure io_failure_from_errno(int code) {
    IoFailure f;
    f.kind = IoFailure::Kind::os;
    f.code = code;
    return f;
}

IoFailure io_failure_from_store_error(StoreError error) {
    IoFailure f;
    f.kind = IoFailure::Kind::invalid_data;
    // Held by pointer because io_failure.hpp only declares StoreError; copies of the IoFailure
    // share the one error.
    f.inner = std::make_shared<const StoreError>(std::move(error));
    return f;
}

IoFailure io_failure(IoFailure::Kind kind, std::string text) {
    IoFailure f;
    f.kind = kind;
    f.text = std::move(text);
    return f;
}

namespace {

// The returned pointer is copied into the std::string before buffer goes out of scope.
std::string system_message(int code) {
    char buffer[256];
    // The GNU strerror_r gives a pointer that may or may not be the buffer.
    return strerror_r(code, buffer, sizeof buffer);
}

}  // namespace

std::string describe_io_failure(const IoFailure& failure) {
    switch (failure.kind) {
        case IoFailure::Kind::os:
            // For errno 2 this gives the system's message followed by " (os error 2)".
            return fmt::format("{} (os error {})", system_message(failure.code), failure.code);
        case IoFailure::Kind::invalid_data:
            if (failure.inner) return describe_error(*failure.inner);
            return failure.text;
        case IoFailure::Kind::write_zero:
        case IoFailure::Kind::other:
            return failure.text;
    }
    // Reached only by a kind value outside the enumerators.
    return failure.text;
}

std::string io_failure_diagnostic(const IoFailure& failure) {
    switch (failure.kind) {
        case IoFailure::Kind::os:
            // Braces are doubled because fmt treats single ones as replacement fields; the message
            // is quoted.
            return fmt::format("Os {{ code: {}, message: {} }}", failure.code,
                               quoted_text(system_message(failure.code)));
        case IoFailure::Kind::invalid_data:
            return fmt::format(
                "Custom {{ kind: InvalidData, error: {} }}",
                failure.inner ? diagnostic(*failure.inner) : quoted_text(failure.text));
        case IoFailure::Kind::write_zero:
            return fmt::format("Custom {{ kind: WriteZero, error: {} }}",
                               quoted_text(failure.text));
        case IoFailure::Kind::other:
            return fmt::format("Custom {{ kind: Other, error: {} }}", quoted_text(failure.text));
    }
    return quoted_text(failure.text);
}

}  // namespace morvalet::store
