#pragma once
// The shared reference count of a host object handed to a VST3 plug-in.
// One allocation may carry several interface tables; all of them answer
// addRef and release through the one count, and the object frees itself
// when the count reaches 0.
#include <atomic>
#include <cstdint>

#include "plugins/host/vst3_interface.hpp"

namespace morvalet::plugin_host::vst3 {

// Whether a plug-in passed a null pointer where the interface declares a
// reference. The address is read back through a volatile so that the
// compiler cannot assume a reference is never null and drop the check.
template <class T>
bool is_null_reference(T& reference) {
    const void* volatile address = &reference;
    return address == nullptr;
}

template <class Self>
class HostObject {
protected:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    std::uint32_t add_reference() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }

    std::uint32_t drop_reference() {
        const std::uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }

    // Hands out `table` with an added reference, or answers kNoInterface.
    tresult answer_query(void* table, void** obj) {
        if (!obj) return kInvalidArgument;
        *obj = table;
        if (!table) return kNoInterface;
        add_reference();
        return kResultOk;
    }

private:
    // Made with the reference of whoever made the object.
    std::atomic<std::uint32_t> count_{1};
};

}  // namespace morvalet::plugin_host::vst3
