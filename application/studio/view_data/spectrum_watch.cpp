/*
 * Picks which device's spectrum the engine analyses. It cycles one call at a time through the
 * shown track's enabled effects that have a spectrum meter, and keeps each device's last measured
 * bands in `spectra`. `spectrum_candidates` builds the ordered list from the song and the plug-ins
 * the output runs. `watch_spectrum` then drops cached spectra of devices no longer listed. It
 * stores the engine's latest bands under the device watched so far, before moving to the next
 * candidate. It sends a SelectMeterSource message only when the new target differs from the last
 * one sent.
 */
#include "application/studio/view_data/spectrum_watch.hpp"

#include <algorithm>
#include <chrono>
#include <set>

#include "application/studio/record/studio.hpp"
#include "devices/catalogue/description.hpp"
#include "model/device.hpp"
#include "playback/audio_output.hpp"
#include "playback/plan/devices.hpp"

namespace morvalet::studio {

namespace spectrum_watch {

// From the job results pass the watch moves on at most this often.
constexpr auto hold = std::chrono::milliseconds(250);

// True when the catalogue record for `kind` lists at least one SpectrumMeter; a kind with no
// record gives false.
bool shows_spectrum(model::DeviceKind kind) {
    const devices::catalogue::DeviceDescription* description = device::kind_record(kind);
    if (!description) return false;
    return std::any_of(description->meters.begin(), description->meters.end(), [](const auto& meter) {
        return std::holds_alternative<devices::catalogue::SpectrumMeter>(meter);
    });
}

// Track effects map to selection kind 1 with track and index, and master effects to kind 2 with
// index and a zero second field. Any other place gives nullopt, so that device never becomes a
// candidate.
std::optional<engine::MeterSelection> target_of(const plan::DevicePlace& place) {
    if (const auto* effect = std::get_if<plan::place::Effect>(&place)) return engine::MeterSelection{1, effect->track, effect->index};
    if (const auto* master = std::get_if<plan::place::MasterEffect>(&place)) return engine::MeterSelection{2, master->index, 0};
    return std::nullopt;
}

// Linear search; the returned pointer points into `candidates` and stays valid only while that
// vector is unchanged.
const SpectrumCandidate* find(const std::vector<SpectrumCandidate>& candidates, model::ObjectId device) {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [device](const SpectrumCandidate& c) { return c.device == device; });
    return found == candidates.end() ? nullptr : &*found;
}

}  // namespace spectrum_watch

// Field-by-field equality, used against both the snapshot's selection and the last target sent.
bool same_target(const engine::MeterSelection& a, const engine::MeterSelection& b) {
    return a.kind == b.kind && a.first == b.first && a.second == b.second;
}

std::vector<SpectrumCandidate> spectrum_candidates(const model::ProjectRecord& song, model::ObjectId track,
                                                   const plan::PlanSource& source) {
    std::vector<SpectrumCandidate> candidates;
    // Kept in the order `devices_on_track` yields; devices that are disabled, lack a spectrum
    // meter or get no effect place under `source` are skipped.
    for (const model::DeviceRecord* device : model::devices_on_track(song, track)) {
        if (!device->enabled || !spectrum_watch::shows_spectrum(device->kind)) continue;
        const std::optional<plan::DevicePlace> place = plan::effect_place(song, device->id, source);
        if (!place) continue;
        if (const auto target = spectrum_watch::target_of(*place)) candidates.push_back({device->id, *target});
    }
    return candidates;
}

void Studio::watch_spectrum(bool window_pass) {
    using spectrum_watch::find;
    // Read once, so the hold check and `watched_since` use the same instant.
    const Instant now = clocks.monotonic();
    std::vector<SpectrumCandidate> candidates;
    const model::ProjectRecord* current = song();
    // Without a song or shown track the list stays empty, which below clears `spectra` and the
    // watched device and sends `no_spectrum_target`.
    if (current && shown_track) {
        std::vector<model::ObjectId> running;
        if (output) {
            const std::set<model::ObjectId> devices = audio::running_plugins(*output);
            running.assign(devices.begin(), devices.end());
        }
        candidates = spectrum_candidates(*current, *shown_track, plan::StudioPlanSource(std::move(running)));
    }

    // Removes cached spectra of devices that left the list, for example after a bypass or when
    // another track is shown.
    std::erase_if(spectra, [&](const auto& entry) { return find(candidates, entry.first) == nullptr; });

    // Null when the previously watched device is no longer a candidate; the step below then
    // restarts at the front.
    const SpectrumCandidate* watched = watched_device ? find(candidates, *watched_device) : nullptr;
    // Job passes wait out the hold, and with one candidate they never go on. Example: 200 ms after
    // the last move with three candidates this returns; at 250 ms it goes on.
    if (!window_pass && watched && (candidates.size() < 2 || now - watched_since < spectrum_watch::hold)) return;

    const bool open = output && output->output;
    // Bands are kept only when the engine's report answers the watched device's target, so a
    // report still about an earlier target is not filed under this device.
    if (open && watched && same_target(watched->target, output->output->snapshot.selection)) {
        const engine::SpectrumLevels& bands = output->output->snapshot.device_spectrum;
        spectra.insert_or_assign(watched->device, Spectrum{std::vector<float>(bands.begin(), bands.end()),
                                                           spectrum_lowest_hz, spectrum_highest_hz});
    }

    if (candidates.empty()) {
        watched_device.reset();
    } else if (!watched) {
        watched_device = candidates.front().device;
    } else {
        // Index from the pointer difference; with 3 candidates and the watched one at 2, (2 + 1) %
        // 3 wraps back to 0.
        const auto at = static_cast<std::size_t>(watched - candidates.data());
        watched_device = candidates[(at + 1) % candidates.size()].device;
    }
    watched_since = now;

    // With no open output the new choice is kept but nothing is sent.
    if (!open) return;
    const engine::MeterSelection target =
        watched_device ? find(candidates, *watched_device)->target : no_spectrum_target;
    // A target equal to the last one sent is not sent again; a single candidate is therefore
    // announced once.
    if (output->last_live_setting && same_target(*output->last_live_setting, target)) return;
    output->last_live_setting = target;
    audio::send_message(*output, engine::message::SelectMeterSource{target});
}

}  // namespace morvalet::studio
