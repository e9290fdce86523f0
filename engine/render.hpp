#pragma once
// Rendering one stretch of frames: the routing's steps in schedule order
// (each track's source and strip, then the master), then the output stage.
// On the audio thread: never allocates, locks or waits.
#include <cstddef>
#include <optional>
#include <span>

#include "engine/engine.hpp"

namespace morvalet::engine {

// Renders left.size() frames into the two slices, which have one length.
void render_sub_block(Engine& engine, std::span<float> left, std::span<float> right);

// Runs a chain without sidechains: each device is timed into its
// accumulator (when it has one), its non-finite samples become 0, and the
// device at `selected` feeds `analyser` when one is given. `clock` is read
// before and after each device.
void run_device_timed(std::span<KernelPointer> devices, std::span<TimeAccumulator> times,
                      std::span<float> left, std::span<float> right, devices::EventContext& context,
                      std::optional<std::size_t> selected, spectrum::Analyser* analyser,
                      DeviceClock clock = monotonic_now);

// Adds one clip's frames within `span` to the first n frames of the pair.
void render_clip(const Engine& engine, const RenderSpan& span, const AudioClip& clip,
                 std::span<float> left, std::span<float> right);

// Every sample that is infinite or not a number becomes 0.
void replace_non_finite(std::span<float> samples) noexcept;

}  // namespace morvalet::engine
