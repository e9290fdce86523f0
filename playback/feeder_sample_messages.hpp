#pragma once
// The feeder's handling of what the recording decoders, the tempo fitters
// and the instrument jobs finished, and of instruments the studio removes.
#include "playback/feeder_state.hpp"

namespace morvalet::feeder {

void handle_recording_decoded(FeederState& state, message::RecordingDecoded received);
void handle_recording_failed(FeederState& state, message::RecordingFailed received);
void handle_fitting_ready(FeederState& state, message::FittingReady received);
void handle_fitting_ended(FeederState& state, message::FittingEnded received);
void handle_samples_loaded(FeederState& state, message::SamplesLoaded received);
void handle_instrument(FeederState& state, message::Instrument received);
void handle_instrument_removed(FeederState& state, const message::InstrumentRemoved& received);

}  // namespace morvalet::feeder
