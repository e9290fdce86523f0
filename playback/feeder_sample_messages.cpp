#include "playback/feeder_sample_messages.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "playback/feeder.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::feeder {

namespace {

// A decoder reports once per start; a report the count did not expect
// leaves it at zero, and the queue moves on either way.
void decoder_ended(FeederState& state) {
    if (state.decoders_running > 0) --state.decoders_running;
    start_decoders(state);
}

// The engine gets its own share; the feeder keeps one beside it.
void hold_sample(FeederState& state, std::uint64_t id, engine::SharedAudio audio) {
    state.outbox.push_back(engine::message::PutAudio{audio, id});
    state.engine_samples[id] = std::move(audio);
}

}  // namespace

void handle_recording_decoded(FeederState& state, message::RecordingDecoded received) {
    decoder_ended(state);
    // The analysis calls sharply peaked recordings not rhythmic: those are
    // the ones the rhythmic stretch suits.
    state.tables.stretch_modes[received.recording] =
        received.rhythmic ? plan::StretchMode::Tonal : plan::StretchMode::Rhythmic;
    const std::uint32_t rate = received.audio ? received.audio->rate : 0;
    state.tables.recordings[received.recording] = RecordingEntry{true, rate, false};
    hold_sample(state, plan::recording_source(received.recording), std::move(received.audio));
    state.rebuild_needed = true;
}

void handle_recording_failed(FeederState& state, message::RecordingFailed received) {
    decoder_ended(state);
    state.tables.recordings[received.recording] = RecordingEntry{false, 0, true};
    // A song waiting for its recordings may now be whole without this one.
    if (state.engine_song != state.song_number) state.rebuild_needed = true;
    state.mailboxes.notices->append(fmt::format("a recording could not be played: {}", received.failure));
}

void handle_fitting_ready(FeederState& state, message::FittingReady received) {
    auto found = state.tables.prepared.find(received.key);
    // Forgotten while the job ran: nobody wants it any more.
    if (found == state.tables.prepared.end()) return;
    found->second = PreparedEntry{true, false, nullptr};
    hold_sample(state, plan::prepared_source(received.key), std::move(received.audio));
    state.rebuild_needed = true;
}

void handle_fitting_ended(FeederState& state, message::FittingEnded received) {
    auto found = state.tables.prepared.find(received.key);
    if (received.failure && found != state.tables.prepared.end()) {
        found->second = PreparedEntry{false, true, nullptr};
        state.mailboxes.notices->append(fmt::format(
            "a recording could not be fitted to the tempo and plays as recorded: {}", *received.failure));
    } else if (found != state.tables.prepared.end() && !found->second.ready && !found->second.failed) {
        // A stopped job: what it was making is not wanted. A ready or
        // failed entry is an answer already given and stays.
        state.tables.prepared.erase(found);
    }
    // A place for another fitting came free.
    if (!state.next_fitting_check) state.next_fitting_check = state.services.now();
}

void handle_samples_loaded(FeederState& state, message::SamplesLoaded received) {
    // The instrument that plays them comes later, and asks the rebuild then.
    hold_sample(state, received.id, std::move(received.samples));
}

void handle_instrument(FeederState& state, message::Instrument received) {
    if (!received.instrument) return;
    state.tables.instruments.insert_or_assign(received.number, std::move(*received.instrument));
    state.rebuild_needed = true;
}

void handle_instrument_removed(FeederState& state, const message::InstrumentRemoved& received) {
    auto found = state.tables.instruments.find(received.number);
    if (found == state.tables.instruments.end()) return;
    const devices::SampledInstrument removed = std::move(found->second);
    state.tables.instruments.erase(found);

    std::vector<std::uint64_t> ids;
    for (const devices::SampleZone& zone : removed.zones) ids.push_back(zone.sample);
    for (const devices::SampleZone& zone : removed.release_zones) ids.push_back(zone.sample);
    ids.insert(ids.end(), removed.pedal_down.begin(), removed.pedal_down.end());
    ids.insert(ids.end(), removed.pedal_up.begin(), removed.pedal_up.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (std::uint64_t id : ids) forget_sample(state, id);
    state.rebuild_needed = true;
}

}  // namespace morvalet::feeder
