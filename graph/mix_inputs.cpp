#include <emmintrin.h>

#include <algorithm>

#include "graph/routing.hpp"

namespace morvalet::routing {

namespace {

// Plain sums over contiguous samples, four at a time. Written with SSE2
// itself: at -O2 the compiler leaves a loop whose count it does not know
// scalar. Each sample gets the same single-precision sum (and product) as
// one at a time.
void add(std::span<const float> from, std::span<float> into, std::size_t frames) noexcept {
    const float* source = from.data();
    float* target = into.data();
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4)
        _mm_storeu_ps(target + i, _mm_add_ps(_mm_loadu_ps(target + i), _mm_loadu_ps(source + i)));
    for (; i < frames; ++i) target[i] += source[i];
}

void add_scaled(std::span<const float> from, std::span<float> into, std::size_t begin,
                std::size_t end, float gain) noexcept {
    const float* source = from.data();
    float* target = into.data();
    const __m128 gains = _mm_set1_ps(gain);
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4)
        _mm_storeu_ps(target + i, _mm_add_ps(_mm_loadu_ps(target + i),
                                             _mm_mul_ps(_mm_loadu_ps(source + i), gains)));
    for (; i < end; ++i) target[i] += source[i] * gain;
}

}  // namespace

void mix_inputs(Routing& routing, std::size_t step, std::span<float> left,
                std::span<float> right) noexcept {
    mix_inputs(routing, step, routing.buffers, left, right, routing.scratch_left, routing.scratch_right);
}

void mix_inputs(Routing& routing, std::size_t step, std::span<const StereoBuffer> buffers, std::span<float> left,
                std::span<float> right, std::span<float> scratch_left, std::span<float> scratch_right) noexcept {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    if (step >= routing.steps.size()) return;
    const std::size_t block = left.size();
    const std::size_t right_frames = std::min(block, right.size());

    for (RoutingInput& input : routing.steps[step].inputs) {
        if (input.port > 1 || input.buffer >= buffers.size()) continue;
        const StereoBuffer& buffer = buffers[input.buffer];
        if (buffer.left.size() < block || buffer.right.size() < block) continue;
        std::span<const float> signal_left(buffer.left.data(), block);
        std::span<const float> signal_right(buffer.right.data(), block);
        if (input.delay_lines) {
            if (scratch_left.size() < block || scratch_right.size() < block) continue;
            std::span<float> delayed_left(scratch_left.data(), block);
            std::span<float> delayed_right(scratch_right.data(), block);
            input.delay_lines->left.push_block(signal_left, delayed_left);
            input.delay_lines->right.push_block(signal_right, delayed_right);
            signal_left = delayed_left;
            signal_right = delayed_right;
        }
        if (!input.send) {
            add(signal_left, left, block);
            add(signal_right, right, right_frames);
            continue;
        }
        // A send glides to a new level frame by frame; the gain of a frame is
        // the ramp's value after advancing it. Once the glide is over the
        // gain is a constant and the rest is a plain multiply-add.
        std::size_t i = 0;
        for (; i < block && !input.gain.is_idle(); ++i) {
            const float gain = input.gain.next();
            left[i] += signal_left[i] * gain;
            if (i < right_frames) right[i] += signal_right[i] * gain;
        }
        if (i == block) continue;
        const float gain = input.gain.next();  // idle: the value, unchanged
        add_scaled(signal_left, left, i, block, gain);
        add_scaled(signal_right, right, std::min(i, right_frames), right_frames, gain);
    }
}

}  // namespace morvalet::routing
