/*
 * Chooses how to open a device: only configurations with the requested channel count are
 * candidates. The rate is the first of the preferred rate, the device's default and 48000 that
 * some candidate's range holds, and the first candidate holding it is taken. When no range holds
 * any of them, the candidate whose range clamps the target nearest wins. The buffer size is then
 * clamped into the chosen configuration's range.
 */
#include "hardware/stream_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace morvalet::hardware {
namespace {

constexpr std::uint32_t usual_rate = 48000;

// A range whose ends arrive the wrong way round is read as the range between
// them, so that clamping into it is always defined.
struct Span {
    std::uint32_t lowest;
    std::uint32_t highest;
    bool contains(std::uint32_t value) const { return lowest <= value && value <= highest; }
    std::uint32_t clamp(std::uint32_t value) const { return std::clamp(value, lowest, highest); }
};

Span span_of(std::uint32_t a, std::uint32_t b) { return {std::min(a, b), std::max(a, b)}; }
Span rates_of(const SupportedConfig& config) { return span_of(config.lowest_rate, config.highest_rate); }

}  // namespace

std::expected<StreamConfig, std::string> choose_stream_config(std::span<const SupportedConfig> supported,
                                                              const StreamRequest& request,
                                                              std::optional<std::uint32_t> default_rate) {
    // Indices, not copies, so the result can name its place in `supported`.
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < supported.size(); ++i)
        if (supported[i].channels == request.channels) candidates.push_back(i);
    if (candidates.empty())
        return std::unexpected(fmt::format("no {}-channel floating-point format", request.channels));

    auto first_containing = [&](std::uint32_t rate) -> std::optional<std::size_t> {
        for (std::size_t i : candidates)
            if (rates_of(supported[i]).contains(rate)) return i;
        return std::nullopt;
    };

    std::optional<std::size_t> chosen;
    std::uint32_t rate = 0;
    if (request.preferred_sample_rate != 0 && (chosen = first_containing(request.preferred_sample_rate))) {
        rate = request.preferred_sample_rate;
    } else if (default_rate && (chosen = first_containing(*default_rate))) {
        rate = *default_rate;
    } else if ((chosen = first_containing(usual_rate))) {
        rate = usual_rate;
    } else {
        // The device default is no target here; e.g. ranges 8000–22050 and 96000–192000 with a
        // preference of 80000 clamp to 22050 (57950 away) and 96000 (16000 away), so the second
        // wins at 96000.
        const std::uint32_t target = request.preferred_sample_rate != 0 ? request.preferred_sample_rate : usual_rate;
        std::uint64_t best_distance = UINT64_MAX;
        for (std::size_t i : candidates) {
            const std::uint32_t clamped = rates_of(supported[i]).clamp(target);
            const std::uint64_t distance = clamped > target ? clamped - target : target - clamped;
            // Strictly less keeps the first candidate on a tie, and since candidates is not empty
            // the first one always sets chosen.
            if (distance < best_distance) {
                best_distance = distance;
                chosen = i;
                rate = clamped;
            }
        }
    }
    // A range of 0 to 0 clamps any target to 0 on the nearest-rate path.
    if (rate == 0) return std::unexpected(std::string("the device reports a rate of zero"));

    StreamConfig config{*chosen, rate, std::nullopt};
    const auto& buffers = supported[*chosen].buffer_sizes;
    // Without a requested size or a range from the device, the layer's default stays.
    if (request.buffer_size && buffers)
        config.buffer_size = span_of(buffers->lowest, buffers->highest).clamp(*request.buffer_size);
    return config;
}

}  // namespace morvalet::hardware
