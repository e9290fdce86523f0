/*
 * Lists ALSA's PCM devices from its name hints, opens one for playback or capture, probes what it
 * accepts, and configures it for interleaved 32-bit float. supported_configs and configure both
 * take a PCM from open_pcm, which closes it through PcmCloser when the Pcm is dropped. Hardware
 * and software parameter blocks are held in unique_ptrs with ALSA's free functions, so every early
 * return releases them. ALSA error codes become DeviceError values: missing devices, refusals and
 * system problems apart.
 */
#include "hardware/alsa_pcm.hpp"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>

namespace morvalet::hardware::alsa {
namespace {

// Devices claim absurd channel counts (the null device takes any); nobody
// plays more than this through a studio's output.
constexpr unsigned most_channels = 64;

struct HwParamsFree {
    void operator()(snd_pcm_hw_params_t* p) const { snd_pcm_hw_params_free(p); }
};
using HwParams = std::unique_ptr<snd_pcm_hw_params_t, HwParamsFree>;
struct SwParamsFree {
    void operator()(snd_pcm_sw_params_t* p) const { snd_pcm_sw_params_free(p); }
};
using SwParams = std::unique_ptr<snd_pcm_sw_params_t, SwParamsFree>;

HwParams new_hw_params() {
    snd_pcm_hw_params_t* p = nullptr;
    if (snd_pcm_hw_params_malloc(&p) < 0) return nullptr;
    return HwParams(p);
}

// The hint string is allocated for the caller, who frees it; a missing field gives an empty
// string.
std::string hint_value(void* hint, const char* id) {
    char* value = snd_device_name_get_hint(hint, id);
    if (value == nullptr) return {};
    std::string text(value);
    std::free(value);
    return text;
}

// Hints describe a device over several lines ("card, device\nsubdevice").
std::string one_line(std::string text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            if (!out.empty()) out += ", ";
            out.append(text, start, end - start);
        }
        start = end + 1;
    }
    return out;
}

// Clamped so frame counts past 32 bits are held at the largest value instead of wrapping.
std::uint32_t to_u32(unsigned long value) { return static_cast<std::uint32_t>(std::min<unsigned long>(value, UINT32_MAX)); }

}  // namespace

void PcmCloser::operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }

std::string error_text(int code) { return snd_strerror(code); }

std::expected<std::vector<DeviceDescription>, DeviceError> enumerate_devices() {
    void** hints = nullptr;
    // Card -1 asks for hints from every card.
    if (int err = snd_device_name_hint(-1, "pcm", &hints); err < 0) return std::unexpected(system_problem(error_text(err)));
    std::vector<DeviceDescription> devices;
    // The hint array ends with a null entry.
    for (void** hint = hints; *hint != nullptr; ++hint) {
        std::string name = hint_value(*hint, "NAME");
        // Hints without a name are skipped, and so is the default device name.
        if (name.empty() || name == default_device_name) continue;
        std::string display = one_line(hint_value(*hint, "DESC"));
        // A device with no description shows its name.
        if (display.empty()) display = name;
        devices.push_back({std::move(name), std::move(display)});
    }
    snd_device_name_free_hint(hints);
    return devices;
}

std::expected<Pcm, DeviceError> open_pcm(const std::string& name, Direction direction, bool nonblocking) {
    snd_pcm_t* pcm = nullptr;
    const auto stream = direction == Direction::output ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE;
    const int err = snd_pcm_open(&pcm, name.c_str(), stream, nonblocking ? SND_PCM_NONBLOCK : 0);
    if (err < 0) {
        // These codes are taken to mean the device is absent; for the default name that means no
        // device at all, otherwise the named one is gone.
        if (err == -ENOENT || err == -ENODEV || err == -ENXIO || err == -EINVAL)
            return std::unexpected(name == default_device_name ? no_device() : device_gone(name));
        return std::unexpected(system_problem(error_text(err)));
    }
    return Pcm(pcm);
}

std::vector<SupportedConfig> supported_configs(snd_pcm_t* pcm) {
    std::vector<SupportedConfig> configs;
    HwParams all = new_hw_params();
    HwParams one = new_hw_params();
    // Any failure while probing gives an empty list, not an error.
    if (!all || !one) return configs;
    if (snd_pcm_hw_params_any(pcm, all.get()) < 0) return configs;
    if (snd_pcm_hw_params_set_access(pcm, all.get(), SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return configs;
    if (snd_pcm_hw_params_set_format(pcm, all.get(), SND_PCM_FORMAT_FLOAT) < 0) return configs;
    unsigned lowest = 0, highest = 0;
    if (snd_pcm_hw_params_get_channels_min(all.get(), &lowest) < 0) return configs;
    if (snd_pcm_hw_params_get_channels_max(all.get(), &highest) < 0) return configs;
    // At least one channel and at most most_channels, so the loop stays short even when a device
    // accepts any count.
    lowest = std::max(lowest, 1u);
    highest = std::min(highest, most_channels);
    for (unsigned channels = lowest; channels <= highest; ++channels) {
        // Each channel count narrows a fresh copy of the float, interleaved space, so one count's
        // limits never carry over to the next.
        snd_pcm_hw_params_copy(one.get(), all.get());
        if (snd_pcm_hw_params_set_channels(pcm, one.get(), channels) < 0) continue;
        unsigned rate_low = 0, rate_high = 0;
        if (snd_pcm_hw_params_get_rate_min(one.get(), &rate_low, nullptr) < 0) continue;
        if (snd_pcm_hw_params_get_rate_max(one.get(), &rate_high, nullptr) < 0) continue;
        // buffer_sizes stays empty when the period range cannot be read.
        SupportedConfig config{static_cast<std::uint16_t>(channels), rate_low, rate_high, std::nullopt};
        snd_pcm_uframes_t period_low = 0, period_high = 0;
        if (snd_pcm_hw_params_get_period_size_min(one.get(), &period_low, nullptr) >= 0 &&
            snd_pcm_hw_params_get_period_size_max(one.get(), &period_high, nullptr) >= 0)
            config.buffer_sizes = FrameRange{to_u32(std::max<snd_pcm_uframes_t>(period_low, 1)), to_u32(period_high)};
        configs.push_back(config);
    }
    return configs;
}

std::expected<Configured, DeviceError> configure(snd_pcm_t* pcm, std::uint16_t channels, std::uint32_t sample_rate,
                                                 std::optional<std::uint32_t> period_frames) {
    HwParams hw = new_hw_params();
    if (!hw) return std::unexpected(system_problem(error_text(-ENOMEM)));
    auto refuse = [](int err) { return std::unexpected(unsupported(error_text(err))); };
    int err = 0;
    if ((err = snd_pcm_hw_params_any(pcm, hw.get())) < 0) return refuse(err);
    if ((err = snd_pcm_hw_params_set_access(pcm, hw.get(), SND_PCM_ACCESS_RW_INTERLEAVED)) < 0) return refuse(err);
    if ((err = snd_pcm_hw_params_set_format(pcm, hw.get(), SND_PCM_FORMAT_FLOAT)) < 0) return refuse(err);
    if ((err = snd_pcm_hw_params_set_channels(pcm, hw.get(), channels)) < 0) return refuse(err);
    if ((err = snd_pcm_hw_params_set_rate(pcm, hw.get(), sample_rate, 0)) < 0) return refuse(err);
    // The device may pick a different period than asked for; the committed value is read back
    // below.
    snd_pcm_uframes_t period = period_frames.value_or(default_period_frames);
    if ((err = snd_pcm_hw_params_set_period_size_near(pcm, hw.get(), &period, nullptr)) < 0) return refuse(err);
    // The ring buffer asks for periods_per_buffer periods of the period just chosen.
    snd_pcm_uframes_t buffer = period * periods_per_buffer;
    if ((err = snd_pcm_hw_params_set_buffer_size_near(pcm, hw.get(), &buffer)) < 0) return refuse(err);
    if ((err = snd_pcm_hw_params(pcm, hw.get())) < 0) return refuse(err);
    if ((err = snd_pcm_hw_params_get_period_size(hw.get(), &period, nullptr)) < 0)
        return std::unexpected(system_problem(error_text(err)));

    snd_pcm_sw_params_t* sw_raw = nullptr;
    if ((err = snd_pcm_sw_params_malloc(&sw_raw)) < 0) return std::unexpected(system_problem(error_text(err)));
    SwParams sw(sw_raw);
    // The stream wakes its user when a period of frames is available and starts once a period has
    // been reached.
    if ((err = snd_pcm_sw_params_current(pcm, sw.get())) < 0 ||
        (err = snd_pcm_sw_params_set_avail_min(pcm, sw.get(), period)) < 0 ||
        (err = snd_pcm_sw_params_set_start_threshold(pcm, sw.get(), period)) < 0 ||
        (err = snd_pcm_sw_params(pcm, sw.get())) < 0 || (err = snd_pcm_prepare(pcm)) < 0)
        return std::unexpected(system_problem(error_text(err)));
    // A reported period of 0 is raised to 1.
    return Configured{sample_rate, to_u32(std::max<snd_pcm_uframes_t>(period, 1))};
}

}  // namespace morvalet::hardware::alsa
