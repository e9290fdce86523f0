#pragma once
// What a request into the hosted plug-in failed with: the sentence the
// failed reply carries to the studio, shown to a person unchanged.
#include <string>

#include "base/result.hpp"

namespace morvalet::plugin_host {

struct HostFailure {
    std::string reason;
    friend bool operator==(const HostFailure&, const HostFailure&) = default;
};

inline const std::string& describe(const HostFailure& failure) { return failure.reason; }

template <class T>
using HostResult = base::Result<T, HostFailure>;
using HostStatus = base::Status<HostFailure>;

inline std::unexpected<HostFailure> host_failure(std::string reason) {
    return std::unexpected(HostFailure{std::move(reason)});
}

}  // namespace morvalet::plugin_host
