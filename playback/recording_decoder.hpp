#pragma once
// The recording decoder: a short-lived "recording decoder" thread per
// recording the feeder needs. It reads the recording out of the store,
// decodes it, reduces it to the waveform overview, finds its analysis (kept
// in the store, else worked out and kept), and reports back: the overview to
// the studio's list, the samples or one line of failure to the feeder.
#include <filesystem>
#include <memory>
#include <string>

#include "base/result.hpp"
#include "devices/sample_data.hpp"
#include "document/recordings/analysis_record.hpp"
#include "dsp/peak_reduction.hpp"
#include "formats/audio/decoded_audio.hpp"
#include "playback/feeder_state.hpp"
#include "units/content_hash.hpp"

namespace morvalet::processes {
class Process;
}

namespace morvalet::feeder {

// Everything one decode gives.
struct DecodedRecording {
    devices::SampleData samples;  // float32, one or two channels of `frames` samples
    dsp::PeakOverview peaks;
    analysis::Record analysis;
};

// Reads, decodes and analyses the recording; fails with one line of text
// ("the store: its folder is gone", "reading it: …", "NoChannels", …).
base::Result<DecodedRecording, std::string> decode_recording(const std::filesystem::path& store_folder,
                                                             const units::ContentHash& recording);

// The steps after decoding: peaks and analysis of at most two channels, then
// their layout check. The analysis is worked out and kept even when the
// channels then make no recording.
base::Result<DecodedRecording, std::string> finish_decoding(const std::filesystem::path& store_folder,
                                                            const units::ContentHash& recording,
                                                            decode::DecodedAudio audio);

// The body of a decoder's thread: decodes, appends the overview, sends
// RecordingDecoded or RecordingFailed (dropped when the feeder has ended),
// and ends `process` without a failure text.
void recording_decoder_main(DecoderJob job, std::shared_ptr<processes::Process> process);

// The same for a thread someone else started: registers its own process.
void run_recording_decoder(DecoderJob job);

// Registers the decoder's process (never shown) and starts its thread; when
// no thread starts, the process fails with "no thread to run it on: {}" and
// that text goes to the feeder as RecordingFailed.
void spawn_recording_decoder(DecoderJob job, const ThreadStarter& start_thread = start_named_thread);

}  // namespace morvalet::feeder
