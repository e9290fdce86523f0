/*
 * Turns an equaliser device's stored band parameters into the dB response its panel draws. band_of
 * reads the five parameters of one band, checks that each has the expected kind, and maps the
 * shape name to its index in shape_keys. equalizer_curve gathers every band this way, gives none
 * if any band fails, then asks response_db for the response at 96 log-spaced frequencies.
 */
#include "playback/plan/equalizer_curve.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "devices/equaliser.hpp"
#include "model/device.hpp"

namespace morvalet::plan {
namespace {

namespace equalizer = devices::equalizer;

// In the order of the shape numbers the equaliser takes.
constexpr std::array<std::string_view, 5> shape_keys{"bell", "low-shelf", "high-shelf", "low-cut",
                                                     "high-cut"};

std::optional<equalizer::EqualizerBandSettings> band_of(const model::DeviceRecord& device,
                                                        std::size_t index) {
    // The names come in the order on, shape, frequency, gain, width; a missing parameter, or one
    // of the wrong kind, gives none.
    const auto names = device::equalizer_band_parameters(index);
    const model::ParameterValue* on = device::parameter(device, names[0]);
    const model::ParameterValue* shape = device::parameter(device, names[1]);
    const model::ParameterValue* frequency = device::parameter(device, names[2]);
    const model::ParameterValue* gain = device::parameter(device, names[3]);
    const model::ParameterValue* width = device::parameter(device, names[4]);
    if (!on || !shape || !frequency || !gain || !width) return std::nullopt;
    if (!on->as_toggle() || !shape->as_choice() || !frequency->as_number() || !gain->as_number() ||
        !width->as_number())
        return std::nullopt;

    equalizer::EqualizerBandSettings band;
    std::size_t shape_number = 0;
    // Linear search over the five names; an unmatched name runs shape_number up to 5, and the band
    // is refused.
    while (shape_number < shape_keys.size() && shape_keys[shape_number] != *shape->as_choice())
        ++shape_number;
    if (shape_number == shape_keys.size()) return std::nullopt;
    band.shape = static_cast<std::uint32_t>(shape_number);
    band.on = *on->as_toggle();
    band.frequency = *frequency->as_number();
    band.gain = static_cast<float>(*gain->as_number());
    band.width = *width->as_number();
    return band;
}

}  // namespace

std::optional<std::vector<float>> equalizer_curve(const model::DeviceRecord& device,
                                                  std::uint32_t sample_rate) {
    if (device.kind != model::DeviceKind::equalizer) return std::nullopt;
    equalizer::EqualizerSettings settings;
    for (std::size_t b = 0; b < equalizer::band_count; ++b) {
        const auto band = band_of(device, b);
        if (!band) return std::nullopt;
        settings.bands[b] = *band;
    }
    std::array<double, equalizer_curve_points> frequencies{};
    for (std::size_t i = 0; i < equalizer_curve_points; ++i)
        frequencies[i] = 20.0 * std::pow(1000.0, static_cast<double>(i) / 95.0);
    std::vector<float> curve(equalizer_curve_points);
    equalizer::response_db(settings, sample_rate, frequencies, curve);
    return curve;
}

}  // namespace morvalet::plan
