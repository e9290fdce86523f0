#pragma once
// One owned reference on a VST3 object: released when dropped, never twice.
#include <utility>

#include "plugins/host/vst3_interface.hpp"

namespace morvalet::plugin_host::vst3 {

template <class Interface>
class Reference {
public:
    Reference() = default;
    // Takes over a reference the caller already holds (a factory's answer,
    // a queryInterface result).
    static Reference adopt(Interface* object) { return Reference(object); }

    Reference(Reference&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Reference& operator=(Reference&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference() { reset(); }

    void reset() noexcept {
        if (object_) std::exchange(object_, nullptr)->release();
    }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit Reference(Interface* object) : object_(object) {}
    Interface* object_ = nullptr;
};

// The object's `Wanted` interface with a reference of its own, or nothing.
template <class Wanted>
Reference<Wanted> query(FUnknown* object, const Uid& iid) {
    void* answer = nullptr;
    if (!object || object->queryInterface(uid_bytes(iid), &answer) != kResultOk || !answer) return {};
    return Reference<Wanted>::adopt(static_cast<Wanted*>(answer));
}

}  // namespace morvalet::plugin_host::vst3
