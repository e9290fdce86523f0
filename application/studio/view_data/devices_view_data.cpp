/*
 * Gathers what the devices panel shows for the current song: the shown track's effects and then
 * the master's, their equalizer curves, and, when an audio output is open, values read from its
 * meter snapshot. Those values are track and master levels, per-device meters and loads, analyser
 * spectra and loudness figures. Each device is matched to snapshot entries through its place in
 * the playback plan. The helpers turn that place into the audio thread's metered item and test it
 * against the analyser's selection.
 */
#include "views/view_model/devices_view_data.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <variant>

#include "application/studio/record/studio.hpp"
#include "devices/catalogue/catalogue.hpp"
#include "model/device.hpp"
#include "playback/audio_output.hpp"
#include "playback/plan/devices.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::studio {

namespace devices_view_data {

// The device's entry as the audio thread names it in its meter and load
// lists.
engine::MeterReading metered_item(const plan::DevicePlace& place) {
    // An instrument is identified by its track with index 0, and an effect by its track and index;
    // the value field starts at 0.
    if (const auto* instrument = std::get_if<plan::place::Instrument>(&place))
        return {engine::MeteredKind::instrument, instrument->track, 0, 0.0f};
    if (const auto* effect = std::get_if<plan::place::Effect>(&place))
        return {engine::MeteredKind::track_device, effect->track, effect->index, 0.0f};
    // A place that is neither an instrument nor a track effect is read as a master effect, with
    // track 0 and its index.
    return {engine::MeteredKind::master_device, 0, std::get<plan::place::MasterEffect>(place).index, 0.0f};
}

// Whether the analyser's selection names this place.
bool selection_names(const engine::MeterSelection& selection, const plan::DevicePlace& place) {
    // Only effects can be selected: kind 1 must match an effect's track and index, and kind 2 a
    // master effect's index. An instrument place never matches.
    if (const auto* effect = std::get_if<plan::place::Effect>(&place))
        return selection.kind == 1 && selection.first == effect->track && selection.second == effect->index;
    if (const auto* master = std::get_if<plan::place::MasterEffect>(&place))
        return selection.kind == 2 && selection.first == master->index;
    return false;
}

// The first of the first `count` entries that names the item.
const engine::MeterReading* find_reading(std::span<const engine::MeterReading> entries, std::uint32_t count,
                                         const engine::MeterReading& item) {
    // A count beyond the buffer is clamped: count 5 over 3 entries scans 3, and count 0 finds
    // nothing.
    const std::size_t used = std::min<std::size_t>(count, entries.size());
    for (std::size_t i = 0; i < used; ++i)
        if (audio::same_item(entries[i], item)) return &entries[i];
    return nullptr;
}

// A record with plugin data is an effect unless that plugin is an instrument. A plugin-kind record
// without such data is not shown. Any other kind asks the catalogue, and a kind the catalogue does
// not know counts as no effect.
bool is_panel_effect(const model::DeviceRecord& device) {
    if (device.plugin) return !device.plugin->instrument;
    if (device.kind == model::DeviceKind::plugin) return false;
    return devices::catalogue::is_effect(static_cast<devices::catalogue::DeviceKind>(device.kind)).value_or(false);
}

void append_effects(const model::ProjectRecord& song, model::ObjectId track,
                    std::vector<const model::DeviceRecord*>& list) {
    // Devices are kept in the order devices_on_track gives them.
    for (const model::DeviceRecord* device : model::devices_on_track(song, track))
        if (is_panel_effect(*device)) list.push_back(device);
}

// NaN and the infinities become no figure rather than a number the panel would print.
std::optional<float> finite_figure(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace devices_view_data

DevicesViewData Studio::devices_view_data() const {
    DevicesViewData data;
    const model::ProjectRecord* song_in_use = song();
    // Without a song the panel gets empty data and the curve cache is left as it was.
    if (!song_in_use) return data;
    const model::ProjectRecord& song = *song_in_use;

    std::vector<const model::DeviceRecord*> panel;
    // With no shown track, only the master's effects are listed.
    if (shown_track) devices_view_data::append_effects(song, *shown_track, panel);
    devices_view_data::append_effects(song, song.master, panel);

    const audio::AudioOutput* open = output && output->output ? &*output->output : nullptr;
    // When no stream is open, curves are drawn at 48000 Hz.
    const std::uint32_t rate = open && open->stream ? open->stream->sample_rate() : 48000;
    EqualizerCurveCache drawn;
    for (const model::DeviceRecord* device : panel)
        if (const auto& curve = equalizer_curve_drawn(equalizer_curves_drawn, drawn, *device, rate))
            data.equalizer_curves.insert_or_assign(device->id, *curve);
    equalizer_curves_drawn = std::move(drawn);
    // With no open output only the curves are filled; levels, meters, loads and figures stay
    // empty.
    if (!open) return data;
    const audio::MeterSnapshot& snapshot = open->snapshot;

    // Only the first track_peak_count entries are current, and that count is clamped to the
    // array's size.
    const std::size_t levels = std::min<std::size_t>(snapshot.track_peak_count, snapshot.track_peaks.size());
    for (const auto& [id, track] : song.tracks) {
        const std::uint64_t key = plan::track_key(id);
        // Each song track scans the peaks for its plan key. The first match wins, and a track with
        // no reading gets no level.
        for (std::size_t i = 0; i < levels; ++i)
            if (snapshot.track_peaks[i].track == key) {
                data.track_levels.emplace(id, std::pair{snapshot.track_peaks[i].left, snapshot.track_peaks[i].right});
                break;
            }
    }

    const std::set<model::ObjectId> running = audio::running_plugins(*output);
    // Places are worked out with the set of plugins the output is running.
    const plan::StudioPlanSource resources(std::vector<model::ObjectId>(running.begin(), running.end()));

    // The places of the panel's effects, one walk of each chain.
    std::vector<model::ObjectId> tracks;
    if (shown_track) tracks.push_back(*shown_track);
    tracks.push_back(song.master);
    std::map<model::ObjectId, plan::DevicePlace> effect_places;
    for (const model::ObjectId track : tracks)
        for (auto& [device, place] : plan::effect_places(song, track, resources)) effect_places.emplace(device, place);
    const auto place_of_effect = [&effect_places](model::ObjectId device) -> std::optional<plan::DevicePlace> {
        const auto found = effect_places.find(device);
        if (found == effect_places.end()) return std::nullopt;
        return found->second;
    };

    // Loads are gathered only when technical details are on, and they cover each listed track's
    // instrument as well as its effects.
    if (settings.technical_details) {
        for (const model::ObjectId track : tracks) {
            std::vector<std::pair<model::ObjectId, std::optional<plan::DevicePlace>>> devices;
            if (const model::DeviceRecord* instrument = model::track_instrument(song, track))
                devices.emplace_back(instrument->id, plan::device_place(song, *instrument, resources));
            std::vector<const model::DeviceRecord*> effects;
            devices_view_data::append_effects(song, track, effects);
            for (const model::DeviceRecord* effect : effects) devices.emplace_back(effect->id, place_of_effect(effect->id));
            for (const auto& [device, place] : devices) {
                // A device the plan gives no place gets no load entry.
                if (!place) continue;
                if (const auto* load = devices_view_data::find_reading(snapshot.loads, snapshot.load_count, devices_view_data::metered_item(*place)))
                    data.device_loads.insert_or_assign(device, load->value);
            }
        }
    }

    // Spectra start from the stored ones. Only the effect the analyser has selected has its entry
    // replaced by this snapshot's device spectrum.
    data.device_spectra = spectra;
    for (const model::DeviceRecord* device : panel) {
        const auto place = place_of_effect(device->id);
        if (!place) continue;
        if (const auto* meter = devices_view_data::find_reading(snapshot.meters, snapshot.meter_count, devices_view_data::metered_item(*place)))
            data.device_meters.insert_or_assign(device->id, meter->value);
        if (devices_view_data::selection_names(snapshot.selection, *place))
            data.device_spectra.insert_or_assign(device->id, spectrum_of(snapshot.device_spectrum));
    }

    data.spectrum = spectrum_of(snapshot.master_spectrum);
    data.momentary = devices_view_data::finite_figure(snapshot.momentary);
    data.short_term = devices_view_data::finite_figure(snapshot.short_term);
    data.integrated = devices_view_data::finite_figure(snapshot.integrated);
    data.true_peak = devices_view_data::finite_figure(snapshot.peak);
    data.master_levels = {snapshot.master_peak_left, snapshot.master_peak_right};
    data.overs = snapshot.clips;
    return data;
}

}  // namespace morvalet::studio
