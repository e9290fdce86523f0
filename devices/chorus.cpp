/*
 * Runs a stereo chorus one frame at a time. process steps five ramps and one oscillator phase
 * shared by both channels, then calls chorus_sample for each channel at the same write index.
 * chorus_sample reads a swept, interpolated point from that channel's line, then stores input plus
 * feedback in the slot. apply only moves ramp targets and the phase increment, so settings glide
 * instead of jumping. silence clears the lines, the write position and the phase, and settles the
 * ramps.
 */
#include "devices/chorus.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices::chorus {

namespace {

// Holds the longest delay: a 0.03 s centre times 1.9 at full sweep and depth is 0.057 s. Eight
// spare slots are added, giving 2744 at 48 kHz.
std::size_t line_length(std::uint32_t rate) {
    return static_cast<std::size_t>(std::round(0.057 * rate)) + 8;
}

dsp::Ramp ramp_at(float value, double seconds, std::uint32_t rate) {
    return dsp::Ramp(value, dsp::ramp_length(seconds, rate));
}

// One channel's swept read for an oscillator value `sweep` (−1..1), then
// the write of its input; gives the channel's output.
float chorus_sample(std::vector<float>& line, std::size_t write, double sweep, double centre,
                    double depth, double feedback, double mix, float input) {
    const std::size_t length = line.size();
    // Delay in samples, never under one, so the newest point read has already been written. For
    // example, centre 576, depth 0.4 and sweep 1 give 783.36.
    const double delay = std::max(1.0, (sweep * 0.9 * depth + 1.0) * centre);
    const double whole = std::floor(delay);
    // The clamp keeps k + 2 inside the line and behind the slot about to be written.
    const std::size_t k =
        static_cast<std::size_t>(std::min(whole, static_cast<double>(length - 4)));
    // u is 1 at a whole delay and falls toward 0 as the fraction grows, so 783.36 gives k = 783
    // and u = 0.64.
    const float u = static_cast<float>(whole - delay + 1.0);
    // The sample `back` places behind the one about to be written.
    auto back = [&](std::size_t places) { return line[(write + length - places) % length]; };
    const float p1 = back(k);
    const float p0 = back(k + 1);
    const float pm = back(k + 2);
    // The current sample is not written yet, so the newest point is one back.
    const float p2 = back(k == 1 ? 1 : k - 1);
    const float c1 = (p1 - pm) / 2.0f;
    const float c3 = (p2 - p0) / 2.0f + (p1 - pm) / 2.0f + 2.0f * (p0 - p1);
    const float c2 = -(p0 - p1 + c1 + c3);
    // The cubic gives p1 = back(k) at u = 1 and p0 = back(k + 1) at u = 0, with slopes taken from
    // the outer points pm and p2.
    const double y = ((c3 * u + c2) * u + c1) * u + p0;

    const double x = dsp::read_sample(input);
    // With feedback 1 the loop gain is 0.9, so repeated passes die away.
    line[write] = dsp::write_sample(dsp::flush_tiny(x + 0.9 * feedback * y));
    // Mix 0 returns the input exactly; mix 1 returns only the swept read.
    return dsp::write_sample(x + (y - x) * mix);
}

}  // namespace

ChorusKernel::ChorusKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel(
          {}, Chorus{std::vector<float>(line_length(rate), 0.0f),
                     std::vector<float>(line_length(rate), 0.0f), 0, 0.0, 0.0,
                     ramp_at(0.0f, 0.2, rate), ramp_at(0.0f, 0.02, rate), ramp_at(0.0f, 0.02, rate),
                     ramp_at(0.0f, 0.02, rate), ramp_at(0.0f, 0.02, rate), rate}) {
    start();
}

std::span<const EffectParameter<ChorusSettings>> ChorusKernel::parameters() {
    // 1201 sets rate, 1202 depth, 1203 feedback and 1204 mix.
    static constexpr EffectParameter<ChorusSettings> table[] = {
        {1201, KernelValueKind::number,
         [](ChorusSettings& s, const KernelValue& v) { s.rate = v.number; }},
        {1202, KernelValueKind::number,
         [](ChorusSettings& s, const KernelValue& v) { s.depth = static_cast<float>(v.number); }},
        {1203, KernelValueKind::number,
         [](ChorusSettings& s, const KernelValue& v) {
             s.feedback = static_cast<float>(v.number);
         }},
        {1204, KernelValueKind::number,
         [](ChorusSettings& s, const KernelValue& v) { s.mix = static_cast<float>(v.number); }},
    };
    return table;
}

bool ChorusKernel::valid(const ChorusSettings& s) {
    // Both ends of each range are accepted.
    return within(s.rate, 0.01, 10.0) && within(s.delay, 0.0005, 0.03) &&
           within(s.depth, 0.0, 1.0) && within(s.feedback, 0.0, 1.0) && within(s.mix, 0.0, 1.0);
}

void ChorusKernel::apply(const ChorusSettings& s) {
    Chorus& c = state_;
    // The rate changes at once: the phase goes on from where it is, so there
    // is nothing to smooth.
    c.increment = s.rate / c.rate;
    // Centre in samples: 0.012 s at 48 kHz is 576.
    c.centre.set_target(static_cast<float>(s.delay * c.rate));
    c.depth.set_target(s.depth);
    c.feedback.set_target(s.feedback);
    c.spread.set_target(s.spread);
    c.mix.set_target(s.mix);
}

void ChorusKernel::silence() {
    Chorus& c = state_;
    std::fill(c.left.begin(), c.left.end(), 0.0f);
    std::fill(c.right.begin(), c.right.end(), 0.0f);
    c.write = 0;
    c.phase = 0.0;
    // The ramps are settled so nothing is still gliding when sound resumes.
    for (dsp::Ramp* ramp : {&c.centre, &c.depth, &c.feedback, &c.spread, &c.mix}) ramp->settle();
}

void ChorusKernel::process(ProcessContext& context) {
    Chorus& c = state_;
    const std::size_t n = context.frames();
    const std::size_t length = c.left.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double centre = c.centre.next();
        const double depth = c.depth.next();
        const double feedback = c.feedback.next();
        const double spread = c.spread.next();
        const double mix = c.mix.next();
        // The phase advances before it is used, so the first frame reads at one increment. One
        // subtraction is enough because the increment is at most 10 Hz over the sample rate.
        c.phase += c.increment;
        if (c.phase >= 1.0) c.phase -= 1.0;
        const double turn = 2.0 * std::numbers::pi;
        context.left[i] = chorus_sample(c.left, c.write, std::sin(turn * c.phase), centre, depth,
                                        feedback, mix, context.left[i]);
        context.right[i] =
            chorus_sample(c.right, c.write, std::sin(turn * (c.phase + spread / 4.0)), centre,
                          depth, feedback, mix, context.right[i]);
        // Both channels share this index, and it moves only after both have read and written.
        c.write = c.write + 1 == length ? 0 : c.write + 1;
    }
}

}  // namespace morvalet::devices::chorus
