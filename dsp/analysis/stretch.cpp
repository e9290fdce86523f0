/*
 * Checks a stretch request and sends it to one of two engines. The checks run in a fixed order:
 * equal channel lengths, then cents within ±2400, then length × ratio no larger than
 * longest_stretch; the output length is that product rounded. Without the tonal mode, a pitch
 * change is made by a rhythmic stretch to a length scaled by the pitch ratio and a sinc resampling
 * of each channel back to the length asked for. The tonal engine takes the pitch ratio itself.
 * Whenever either engine gives no result, the error is Cancelled.
 */
#include "dsp/analysis/stretch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dsp/analysis/rhythmic_stretch.hpp"
#include "dsp/analysis/tonal_stretch.hpp"
#include "dsp/resample.hpp"

namespace morvalet::stretch {
namespace {

// round(value) halves away from zero, limited to 0 … 1e15 samples.
std::uint64_t sample_count(double value) {
    // NaN and negative values fail the `> 0.0` test and give 0, and the cap keeps the cast in
    // range. For example, 0.4 gives 0 and 24001.5 gives 24002.
    const double rounded = std::round(value);
    if (!(rounded > 0.0)) return 0;
    return static_cast<std::uint64_t>(std::min(rounded, 1e15));
}

}  // namespace

// The last return covers a value outside the four enumerators, which a cast can produce.
std::string_view describe(StretchError error) {
    switch (error) {
        case StretchError::ChannelsDiffer:
            return "the channels of the recording differ in length";
        case StretchError::PitchOutOfRange:
            return "the pitch can be moved by at most two octaves";
        case StretchError::Cancelled:
            return "stretching was cancelled";
        case StretchError::TooLong:
            return "the stretched recording would be too long";
    }
    return "stretching failed";
}

base::Result<std::vector<std::vector<float>>, StretchError> stretch(
    std::span<const std::span<const float>> channels, std::uint32_t sample_rate,
    const StretchSettings& settings, const Progress& progress) {
    // With no channels the length is 0, so the later checks pass and out_len is 0.
    const std::uint64_t len = channels.empty() ? 0 : channels[0].size();
    for (const auto& channel : channels)
        if (channel.size() != len) return base::fail(StretchError::ChannelsDiffer);
    // This test comes after the length test, so mismatched channels are reported even when the
    // cents are out of range.
    if (std::abs(settings.cents) > 2400) return base::fail(StretchError::PitchOutOfRange);
    // Also refuses a ratio that is not a number.
    if (!(static_cast<double>(len) * settings.ratio <= longest_stretch))
        return base::fail(StretchError::TooLong);
    // The test above bounds the product to at most 1e9. A negative ratio rounds here to 0 samples.
    const std::uint64_t out_len = sample_count(static_cast<double>(len) * settings.ratio);
    // 1200 cents is one octave. For example, +300 cents gives 2^0.25 ≈ 1.189, and −2400 gives
    // 0.25.
    const double pitch = std::exp2(static_cast<double>(settings.cents) / 1200.0);

    if (!settings.tonal) {
        // With no transposition, the rhythmic result is already the right length and is returned
        // as it is.
        if (settings.cents == 0) {
            auto result = stretch_rhythmic(channels, sample_rate, out_len, progress);
            if (!result) return base::fail(StretchError::Cancelled);
            return std::move(*result);
        }
        // Lengthened by the pitch ratio, then squeezed back to the length
        // asked for: the squeeze raises the pitch by that ratio.
        auto longer = stretch_rhythmic(
            channels, sample_rate, sample_count(pitch * static_cast<double>(out_len)), progress);
        // The intermediate length is round(pitch × out_len). For example, 24000 samples at +300
        // cents gives 28541.
        if (!longer) return base::fail(StretchError::Cancelled);
        // Each channel is resampled to exactly out_len, so the length asked for holds whatever the
        // pitch is.
        for (auto& channel : *longer) channel = resample::resample_sinc(channel, out_len);
        return std::move(*longer);
    }

    // This applies to the tonal mode only: with no channels, empty channels or a zero output, the
    // result is out_len zeros per channel and stretch_tonal is never called.
    if (channels.empty() || out_len == 0 || len == 0)
        return std::vector<std::vector<float>>(channels.size(), std::vector<float>(out_len, 0.0f));
    // A frame too long to transform also comes back from here as Cancelled, as the test at 20 MHz
    // shows.
    auto result = stretch_tonal(channels, sample_rate, out_len, pitch, progress);
    if (!result) return base::fail(StretchError::Cancelled);
    return std::move(*result);
}

}  // namespace morvalet::stretch
