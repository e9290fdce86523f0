#pragma once
// One running instance of a device, driven by the audio engine. Everything
// but its construction runs on the audio thread: no operation may allocate,
// lock or wait.
#include <chrono>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "devices/kernel_value.hpp"
#include "devices/note_event.hpp"
#include "devices/process_context.hpp"

namespace morvalet::devices {

// The identity of a concrete type, compared to tell whether two kernels (or
// two blueprints) are of one kind.
using TypeIdentity = std::type_index;

// A non-owning reference to a callable taking (note id, end position); it
// costs no allocation, unlike std::function.
class SoundingNoteVisitor {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, SoundingNoteVisitor> &&
                 std::is_invocable_v<F&, std::uint64_t, double>)
    SoundingNoteVisitor(F&& visit)  // NOLINT: converts from any such callable
        : object_(const_cast<void*>(static_cast<const void*>(&visit))),
          call_([](void* object, std::uint64_t note_id, double end) {
              (*static_cast<std::remove_reference_t<F>*>(object))(note_id, end);
          }) {}

    void operator()(std::uint64_t note_id, double end) const { call_(object_, note_id, end); }

private:
    void* object_;
    void (*call_)(void*, std::uint64_t, double);
};

class Kernel {
public:
    virtual ~Kernel() = default;

    // Frames of delay the kernel adds to its signal.
    virtual std::int64_t latency() const { return 0; }

    // Applies one parameter under its catalogue number: true when the
    // number is this kernel's and the value was accepted; otherwise false
    // and nothing changed.
    virtual bool set_parameter(std::uint32_t /*number*/, KernelValue /*value*/) { return false; }

    // As set_parameter, for a value the song sets anew where playback starts
    // or the position jumps: a kernel that passes over a value equal to the
    // one it applied last takes this one all the same, since what it drives
    // (a bridged plug-in) may have moved away from it on its own.
    virtual bool renew_parameter(std::uint32_t number, KernelValue value) { return set_parameter(number, value); }

    // The device's meter (a gain reduction in dB), or none.
    virtual std::optional<float> meter() const { return std::nullopt; }

    // Processing time spent for this kernel outside process since the last
    // call (a bridged plug-in's time in its host process).
    virtual std::chrono::nanoseconds reported_time() { return std::chrono::nanoseconds::zero(); }

    // A live event for an instrument.
    virtual void note_event(const NoteEvent& /*event*/, EventContext& /*context*/) {}

    // Calls `visit` for every sounding voice started by a sequenced note
    // without a fixed length, with its note id and end position.
    virtual void for_each_sounding_note(SoundingNoteVisitor /*visit*/) {}

    // Renders or transforms one stretch of frames in place.
    virtual void process(ProcessContext& context) = 0;

    // Back to the running state of a freshly built kernel; parameters kept.
    virtual void reset() = 0;

    // When `old` is of this concrete type, moves its running state into this
    // kernel (keeping this kernel's parameters) and answers true; otherwise
    // answers false and changes nothing. The owner drops `old` afterwards.
    virtual bool take_over(Kernel& old) = 0;

    virtual TypeIdentity as_any() const = 0;

protected:
    Kernel() = default;
    Kernel(const Kernel&) = default;
    Kernel& operator=(const Kernel&) = default;
};

// `other` as a `T` when it is exactly of that concrete type, else nullptr.
template <class T>
T* same_type_as(Kernel& other) {
    return other.as_any() == TypeIdentity(typeid(T)) ? static_cast<T*>(&other) : nullptr;
}

}  // namespace morvalet::devices
