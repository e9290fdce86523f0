/*
 * A stereo echo with feedback, built on two circular lines long enough for six seconds. apply
 * turns settings into targets: a change of delay starts a crossfade from the current read point to
 * the new one, and a further change during a crossfade waits as pending until that crossfade ends.
 * process reads the lines once per frame, feeds a band-limited, scaled copy of the echo back in
 * (crossed over between channels when stereo is on), writes the new frame and blends the echo into
 * the input by the mix ramp. silence jumps every ramp and delay to its final value and empties the
 * lines and filters.
 */
#include "devices/delay.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices::delay {

namespace {

constexpr double longest_seconds = 6.0;

// At 48 kHz this is 288001 slots; the extra slot lets a delay of 288000 frames, the most apply
// allows, read a frame that has not yet been overwritten.
std::size_t line_length(std::uint32_t rate) {
    return static_cast<std::size_t>(std::round(longest_seconds * rate)) + 1;
}

EchoSettings defaults_for(std::uint32_t rate) {
    EchoSettings settings;
    settings.high_cut = high_cut_of(settings.tone);
    // 288000/48000 gives a longest time of exactly 6 s, and the same holds at any rate where
    // 6·rate is a whole number.
    settings.longest_time = static_cast<double>(line_length(rate) - 1) / rate;
    return settings;
}

dsp::Ramp ramp_at(float value, double seconds, std::uint32_t rate) {
    return dsp::Ramp(value, dsp::ramp_length(seconds, rate));
}

// A rounded sample count; times are validated first, so only the bounds of
// the line remain to hold.
std::size_t delay_samples(double seconds, std::uint32_t rate, std::size_t longest) {
    const double samples = std::round(seconds * rate);
    std::size_t d = samples > 0.0
                        ? static_cast<std::size_t>(std::min(samples, static_cast<double>(longest)))
                        : 0;
    if (d == 0) d = 1;
    return std::min(d, longest);
}

double one_pole(double hz, std::uint32_t rate) {
    // The one-pole coefficient 1 − exp(−2π·hz/rate): 1000 Hz at 48 kHz gives about 0.1227.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate);
}

}  // namespace

// Tone maps exponentially to two octaves per half step: 0 gives 1000 Hz, 0.5 gives 4000 Hz and 1
// gives 16000 Hz, inside the 500 to 20000 Hz that valid accepts.
double high_cut_of(float tone) { return 1000.0 * std::exp2(4.0 * static_cast<double>(tone)); }

DelayKernel::DelayKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel(defaults_for(rate), Echo{std::vector<float>(line_length(rate), 0.0f),
                                            std::vector<float>(line_length(rate), 0.0f),
                                            0,
                                            0,
                                            0,
                                            ramp_at(0.0f, 0.03, rate),
                                            std::nullopt,
                                            {},
                                            {},
                                            0.0,
                                            0.0,
                                            ramp_at(0.0f, 0.02, rate),
                                            ramp_at(0.0f, 0.02, rate),
                                            ramp_at(0.0f, 0.02, rate),
                                            rate}) {
    start();
}

std::span<const EffectParameter<EchoSettings>> DelayKernel::parameters() {
    static constexpr EffectParameter<EchoSettings> table[] = {
        {801, KernelValueKind::number,
         [](EchoSettings& s, const KernelValue& v) { s.time = v.number; }},
        {802, KernelValueKind::number,
         [](EchoSettings& s, const KernelValue& v) { s.feedback = static_cast<float>(v.number); }},
        {803, KernelValueKind::number,
         [](EchoSettings& s, const KernelValue& v) { s.mix = static_cast<float>(v.number); }},
        {804, KernelValueKind::number,
         [](EchoSettings& s, const KernelValue& v) {
             // The high cut is recomputed in the same step, so valid always sees a cut that
             // follows the tone.
             s.tone = static_cast<float>(v.number);
             s.high_cut = high_cut_of(s.tone);
         }},
        {805, KernelValueKind::toggle,
         [](EchoSettings& s, const KernelValue& v) { s.stereo = v.toggle; }},
    };
    return table;
}

bool DelayKernel::valid(const EchoSettings& s) {
    // The low cut must stay below the high cut, so the feedback filter keeps a band between them.
    return within(s.time, 0.001, s.longest_time) && within(s.low_cut, 20.0, 2000.0) &&
           within(s.high_cut, 500.0, 20000.0) && s.low_cut < s.high_cut &&
           within(s.tone, 0.0, 1.0) && within(s.feedback, 0.0, 1.0) && within(s.mix, 0.0, 1.0);
}

void DelayKernel::apply(const EchoSettings& s) {
    Echo& e = state_;
    const std::size_t d = delay_samples(s.time, e.rate, e.left.size() - 1);
    // During a crossfade only one change waits: a request for the delay already being faded to
    // drops any pending change, and any other request replaces it.
    if (!e.crossfade.is_idle()) {
        if (d == e.target_delay) {
            e.pending.reset();
        } else {
            e.pending = d;
        }
    } else if (d != e.current_delay) {
        e.target_delay = d;
        e.crossfade.set_target(1.0f);
    }
    // Filter coefficients take effect at once; feedback, stereo and mix glide to their targets.
    e.a_lp = one_pole(s.high_cut, e.rate);
    e.a_hp = one_pole(s.low_cut, e.rate);
    e.feedback.set_target(s.feedback);
    e.stereo.set_target(s.stereo ? 1.0f : 0.0f);
    e.mix.set_target(s.mix);
}

void DelayKernel::silence() {
    Echo& e = state_;
    // A pending change is honoured as if its crossfade had already run.
    if (e.pending) e.target_delay = *e.pending;
    e.pending.reset();
    e.current_delay = e.target_delay;
    e.crossfade = dsp::Ramp(0.0f, e.crossfade.length());
    e.feedback.settle();
    e.stereo.settle();
    e.mix.settle();
    std::fill(e.left.begin(), e.left.end(), 0.0f);
    std::fill(e.right.begin(), e.right.end(), 0.0f);
    e.low_pass = {};
    e.high_pass_reference = {};
    e.write = 0;
}

void DelayKernel::process(ProcessContext& context) {
    Echo& e = state_;
    const std::size_t n = context.frames();
    const std::size_t length = e.left.size();
    // A delay of d frames reads the frame written d calls earlier, because each frame is read
    // before its own slot is written.
    auto read_back = [&](const std::vector<float>& line, std::size_t delay) {
        return static_cast<double>(line[(e.write + length - delay) % length]);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const double x_left = dsp::read_sample(context.left[i]);
        const double x_right = dsp::read_sample(context.right[i]);

        const double c = e.crossfade.next();
        double y_left = read_back(e.left, e.current_delay);
        double y_right = read_back(e.right, e.current_delay);
        // The crossfade starts at 0, so this branch runs only while a change of delay is in
        // progress.
        if (c > 0.0) {
            y_left += (read_back(e.left, e.target_delay) - y_left) * c;
            y_right += (read_back(e.right, e.target_delay) - y_right) * c;
            // Once the crossfade's last step has been taken, the target becomes the current delay
            // and the ramp is rebuilt at 0 with the same length; a pending delay that differs then
            // starts the next crossfade straight away.
            if (e.crossfade.remaining() == 0) {
                e.current_delay = e.target_delay;
                e.crossfade = dsp::Ramp(0.0f, e.crossfade.length());
                if (e.pending && *e.pending != e.current_delay) {
                    e.target_delay = *e.pending;
                    e.crossfade.set_target(1.0f);
                }
                e.pending.reset();
            }
        }

        // Below 1 so the loop always decays, whatever the filters pass.
        const double f = e.feedback.next() * 0.98;
        const double s = e.stereo.next();
        const double y[2] = {y_left, y_right};
        double band[2];
        for (std::size_t ch = 0; ch < 2; ++ch) {
            double& lp = e.low_pass[ch];
            double& ref = e.high_pass_reference[ch];
            // The low-pass follows the echo at the high cut, and the reference follows that
            // low-pass at the low cut, so their difference keeps only the band between the two
            // cuts.
            lp = dsp::flush_tiny(lp + (y[ch] - lp) * e.a_lp);
            ref = dsp::flush_tiny(ref + (lp - ref) * e.a_hp);
            band[ch] = f * (lp - ref);
        }
        const double own_left = x_left + band[0];
        const double own_right = x_right + band[1];
        // Stereo off: each line feeds itself. Stereo on: the mono sum enters
        // the left line and the lines feed each other, so repeats alternate.
        const double into_left = own_left + s * (((x_left + x_right) / 2.0 + band[1]) - own_left);
        // With s at 1 the right line receives only the left channel's echo, so fresh input enters
        // the right line only after passing through the left.
        const double into_right = own_right + s * (band[0] - own_right);
        e.left[e.write] = dsp::write_sample(dsp::flush_tiny(into_left));
        e.right[e.write] = dsp::write_sample(dsp::flush_tiny(into_right));
        // The write index wraps to 0 after the last slot and never reaches the line's length.
        e.write = e.write + 1 == length ? 0 : e.write + 1;

        const double m = e.mix.next();
        // The wet part is the line's output before the feedback filters, so the tone and low cut
        // shape only the repeats that follow.
        context.left[i] = dsp::write_sample(x_left + (y_left - x_left) * m);
        context.right[i] = dsp::write_sample(x_right + (y_right - x_right) * m);
    }
}

}  // namespace morvalet::devices::delay
