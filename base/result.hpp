#pragma once
// Failures are values: every fallible operation returns std::expected with the
// module's own error type. These helpers keep call sites short.
#include <expected>
#include <utility>

namespace morvalet::base {

template <class T, class E>
using Result = std::expected<T, E>;

template <class E>
using Status = std::expected<void, E>;

template <class E>
[[nodiscard]] constexpr std::unexpected<std::decay_t<E>> fail(E&& error) {
    return std::unexpected<std::decay_t<E>>(std::forward<E>(error));
}

}  // namespace morvalet::base

// Returns the error of `expr` from the enclosing function, converted to its
// error type, or yields the value.  Usage: auto x = MORVALET_TRY(read(...));
#define MORVALET_TRY(expr)                                                   \
    ({                                                                       \
        auto&& morvalet_try_result_ = (expr);                                \
        if (!morvalet_try_result_) [[unlikely]]                              \
            return std::unexpected(std::move(morvalet_try_result_).error()); \
        std::move(morvalet_try_result_).value();                             \
    })

// The same for results without a value.
#define MORVALET_CHECK(expr)                                                 \
    do {                                                                     \
        auto&& morvalet_check_result_ = (expr);                              \
        if (!morvalet_check_result_) [[unlikely]]                            \
            return std::unexpected(std::move(morvalet_check_result_).error()); \
    } while (false)
