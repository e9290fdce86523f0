#include "playback/recording_decoder.hpp"

#include <sys/stat.h>

#include <fmt/format.h>

#include <utility>

#include "document/recordings/analyse_recording.hpp"
#include "playback/load_recording.hpp"
#include "playback/sample_buffer.hpp"
#include "processes/process_list.hpp"

namespace morvalet::feeder {
namespace {

// Not listed: a decode is too short and too frequent to show.
std::shared_ptr<processes::Process> register_decoder(const std::shared_ptr<processes::ProcessList>& list) {
    processes::ProcessLabel label{"process-decoding-recording", {}};
    if (!list) return std::make_shared<processes::Process>(std::move(label), processes::ProcessFlags{});
    return processes::ProcessList::start(list, std::move(label), processes::ProcessFlags{}).process;
}

bool folder_is_there(const std::filesystem::path& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

analysis::Record analysis_of(const std::filesystem::path& store_folder, const units::ContentHash& recording,
                             const std::vector<std::vector<float>>& channels, std::uint32_t rate) {
    if (auto kept = analysis::read_record(store_folder, recording)) return *kept;
    analysis::Record record = analysis::analyse_recording(channels, rate);
    // A cache that cannot be written costs only the time of working it out
    // again. Writing would make the store folder again had it gone meanwhile.
    if (folder_is_there(store_folder)) (void)analysis::write_record(store_folder, recording, record);
    return record;
}

}  // namespace

base::Result<DecodedRecording, std::string> finish_decoding(const std::filesystem::path& store_folder,
                                                            const units::ContentHash& recording,
                                                            decode::DecodedAudio audio) {
    if (audio.channels.size() > 2) audio.channels.resize(2);
    dsp::PeakOverview peaks = dsp::reduce_peaks(audio.channels, audio.sample_rate);
    analysis::Record analysis = analysis_of(store_folder, recording, audio.channels, audio.sample_rate);
    auto samples = playback::from_channels(audio.sample_rate, std::move(audio.channels));
    if (!samples) return base::fail(std::string(playback::describe(samples.error())));
    return DecodedRecording{std::move(*samples), std::move(peaks), analysis};
}

base::Result<DecodedRecording, std::string> decode_recording(const std::filesystem::path& store_folder,
                                                             const units::ContentHash& recording) {
    auto audio = playback::read_recording(store_folder, recording);
    if (!audio) return base::fail(std::move(audio).error());
    return finish_decoding(store_folder, recording, std::move(*audio));
}

void recording_decoder_main(DecoderJob job, std::shared_ptr<processes::Process> process) {
    auto decoded = decode_recording(job.store_folder, job.recording);
    // A feeder that has ended takes no message; what it would carry goes here.
    if (!decoded) {
        (void)job.sender.send(message::RecordingFailed{std::move(decoded).error(), job.recording});
    } else {
        if (job.overviews)
            job.overviews->append(RecordingOverview{std::move(decoded->peaks), decoded->analysis, job.recording});
        const bool rhythmic = decoded->analysis.rhythmic;
        auto audio = std::make_shared<const devices::SampleData>(std::move(decoded->samples));
        (void)job.sender.send(message::RecordingDecoded{std::move(audio), job.recording, rhythmic});
    }
    job = DecoderJob{};
    // A failed decode is told to the feeder; the process itself ends clean.
    if (process) process->finish(std::nullopt);
}

void run_recording_decoder(DecoderJob job) {
    auto process = register_decoder(job.processes);
    recording_decoder_main(std::move(job), std::move(process));
}

void spawn_recording_decoder(DecoderJob job, const ThreadStarter& start_thread) {
    std::shared_ptr<processes::Process> process = register_decoder(job.processes);
    // Kept aside: the body, and the job in it, are dropped when no thread starts.
    const FeederSender sender = job.sender;
    const units::ContentHash recording = job.recording;
    const bool started = start_thread("recording decoder", [job = std::move(job), process]() mutable {
        recording_decoder_main(std::move(job), std::move(process));
    });
    if (started) return;
    process->finish(fmt::format("no thread to run it on: {}", thread_failure_reason()));
    if (auto text = process->outcome()) (void)sender.send(message::RecordingFailed{std::move(*text), recording});
}

}  // namespace morvalet::feeder
