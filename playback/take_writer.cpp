/*
 * Records an audio take to disk on a thread of its own. create_take makes a uniquely named WAV
 * file whose header gives zero data bytes, writes the take's record beside it, starts the writer
 * and passes it the capture end through WriterShared. The writer drains the capture ring and turns
 * every block of rate/200 frames into a Peak. It appends float samples through an 8192-byte buffer
 * and flushes and syncs once a second. finish_take sets stop and joins the thread, after the
 * writer has rewritten the header with the final size, then takes back the writer's message and
 * capture end.
 */
#include "playback/take_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "base/thread_name.hpp"
#include "base/unique_fd.hpp"
#include "document/whole_file.hpp"

namespace morvalet::takes {

// What the writer leaves for finish_take: its first error or limit message, if any, and the
// capture end it held.
struct WriterResult {
    std::optional<std::string> message;
    capture::Consumer capture;
};

struct WriterShared {
    // Set by finish_take; the writer reads it at the top of each pass and ends after finishing
    // that pass.
    std::atomic<bool> stop{false};
    // Frames appended so far, stored by the writer after each successful append and read by
    // frames_written without a lock.
    std::atomic<std::uint64_t> frames{0};
    std::mutex peaks_lock;
    // Every completed peak block since the take began, appended by the writer and copied out by
    // take_peaks under peaks_lock.
    std::vector<Peak> peaks;

    // The one-message hand-over of the capture end, which tells the sender
    // when the writer is gone.
    std::mutex handover_lock;
    std::condition_variable handed;
    std::optional<capture::Consumer> incoming;
    // Set by the writer thread as it ends, whether run_writer returned or threw; create_take hands
    // the capture end over only while this is false.
    bool writer_gone = false;

    // Set by the writer just before it ends; read after the join.
    std::optional<WriterResult> result;
    // Joined by finish_take, or by create_take when the hand-over finds the writer gone;
    // joinable() lets finish_take refuse a take finished before.
    std::thread thread;
};

namespace {

using namespace std::chrono_literals;

constexpr std::size_t write_buffer_bytes = 8192;
constexpr auto idle_sleep = 15ms;
// The longest time between a flush plus fdatasync, which bounds how much written audio a crash can
// leave off the disk.
constexpr auto sync_interval = 1s;

std::string system_text(int code) { return std::error_code(code, std::system_category()).message(); }

// Writes all of `bytes` at the file's position; 0 or the errno.
int write_all(int fd, const std::uint8_t* bytes, std::size_t size) {
    // Loops over partial writes and retries a write interrupted by a signal; a write of zero bytes
    // counts as EIO so the loop cannot spin.
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// whole selects fsync, which also syncs metadata, over fdatasync; a call interrupted by a signal
// is retried.
int sync_data(int fd, bool whole) {
    int result = 0;
    do {
        result = whole ? ::fsync(fd) : ::fdatasync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Gathers many small appends into one 8192-byte buffer; bytes reach the file only when the buffer
// fills or on flush.
class BufferedFile {
public:
    explicit BufferedFile(base::UniqueFd file) : file_(std::move(file)) {}

    int fd() const { return file_.get(); }
    int append(const std::uint8_t* bytes, std::size_t size) {
        while (size > 0) {
            if (used_ == buffer_.size())
                if (int error = flush()) return error;
            const std::size_t taken = std::min(size, buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes, taken);
            used_ += taken;
            bytes += taken;
            size -= taken;
        }
        return 0;
    }
    int flush() {
        const int error = write_all(file_.get(), buffer_.data(), used_);
        // used_ is reset even when the write fails, so after a failed flush the buffer is empty.
        used_ = 0;
        return error;
    }

private:
    base::UniqueFd file_;
    std::array<std::uint8_t, write_buffer_bytes> buffer_{};
    std::size_t used_ = 0;
};

struct WriterSetup {
    std::uint64_t data_limit = wav_data_limit;
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;  // for the header
};

// Runs on the writer thread: waits until create_take hands over the capture end, then loops until
// a pass begins with stop set. Each pass copies what the ring holds, reduces it to peaks, appends
// it to the file and syncs on schedule.
void run_writer(WriterShared& shared, base::UniqueFd fd, const WriterSetup& setup) {
    std::optional<capture::Consumer> capture;
    {
        std::unique_lock lock(shared.handover_lock);
        shared.handed.wait(lock, [&] { return shared.incoming.has_value(); });
        capture = std::move(shared.incoming);
        shared.incoming.reset();
    }
    BufferedFile file(std::move(fd));
    // A channel count of 0 counts as 1, so the divisions below stay defined. A block is about 5
    // ms: at 48000 Hz it is 48000 / 200 = 240 frames, so one second yields 200 peaks.
    const std::size_t channels = std::max<std::size_t>(setup.channels, 1);
    // Without a rate no block ever completes.
    const std::uint64_t block =
        setup.rate == 0 ? std::numeric_limits<std::uint64_t>::max() : std::max<std::uint64_t>(setup.rate / 200, 1);
    Peak accumulator;
    std::uint64_t in_block = 0;
    std::uint64_t bytes = 0;
    std::optional<std::string> message;
    auto last_sync = std::chrono::steady_clock::now();
    std::vector<float> samples;
    samples.reserve(capture->ring().capacity());
    std::vector<Peak> new_peaks;

    while (true) {
        // Read before taking samples, so that this pass's samples are still written.
        const bool stopping = shared.stop.load(std::memory_order_acquire);
        samples.clear();
        const std::size_t frames = capture::copy_input(*capture, samples);

        new_peaks.clear();
        for (std::size_t f = 0; f < frames; ++f) {
            // The bound on samples.size() keeps a short last frame from reading past the copied
            // samples.
            for (std::size_t c = 0; c < channels && f * channels + c < samples.size(); ++c) {
                const float sample = samples[f * channels + c];
                accumulator.low = std::min(accumulator.low, sample);
                accumulator.high = std::max(accumulator.high, sample);
            }
            // Counts frames, not samples, so a block spans the same time for any channel count.
            if (++in_block >= block) {
                new_peaks.push_back(accumulator);
                // Restarts from a default Peak; as the tests show, a block of only positive
                // samples still reports a low of 0.
                accumulator = {};
                in_block = 0;
            }
        }
        // Peaks are gathered locally first, so peaks_lock is held for one insert per pass.
        if (!new_peaks.empty()) {
            std::lock_guard guard(shared.peaks_lock);
            shared.peaks.insert(shared.peaks.end(), new_peaks.begin(), new_peaks.end());
        }

        // After the first message no more samples are written, but peaks keep being made.
        if (!message && !samples.empty()) {
            const std::uint64_t left = setup.data_limit > bytes ? setup.data_limit - bytes : 0;
            // Only whole frames that fit: with a limit of 1004 bytes and two channels, 1004 / 4 =
            // 251 samples, / 2 * 2 = 250, so 1000 bytes or 125 frames.
            const std::uint64_t room = left / 4 / channels * channels;
            const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(samples.size(), room));
            // Samples are kept little-endian, as the machine holds them.
            if (int error = file.append(reinterpret_cast<const std::uint8_t*>(samples.data()), count * 4)) {
                message = fmt::format("the take could not be written: {}", system_text(error));
            } else {
                bytes += std::uint64_t{count} * 4;
                // Counts appended bytes, not flushed ones, so it can run ahead of the file's size
                // by up to one buffer.
                shared.frames.store(bytes / 4 / channels, std::memory_order_release);
                // Fewer samples fit than arrived, so the limit is reached; this message also stops
                // later writes.
                if (count < samples.size()) message = "the take is as long as a WAV file can be";
            }
        }

        if (!message && std::chrono::steady_clock::now() - last_sync >= sync_interval) {
            last_sync = std::chrono::steady_clock::now();
            int error = file.flush();
            if (!error) error = sync_data(file.fd(), false);
            if (error) message = fmt::format("the take could not be written: {}", system_text(error));
        }

        // The last pass: buffered bytes go out, the header at offset 0 is rewritten with the real
        // data size, and fsync makes both durable before the result is set.
        if (stopping) {
            int error = file.flush();
            if (!error && ::lseek(file.fd(), 0, SEEK_SET) != 0) error = errno;
            if (!error) {
                const WavHeader header = wav_header(setup.channels, setup.rate, bytes);
                error = write_all(file.fd(), header.data(), header.size());
            }
            if (!error) error = sync_data(file.fd(), true);
            if (error && !message) message = fmt::format("the take could not be completed: {}", system_text(error));
            // finish_take reads this only after join, which orders the two.
            shared.result = WriterResult{std::move(message), std::move(*capture)};
            return;
        }
        // Sleeps only after an empty pass, so a busy ring is drained without delay.
        if (frames == 0) std::this_thread::sleep_for(idle_sleep);
    }
}

std::uint64_t milliseconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

// The project text becomes part of a file name: it must stay one name
// inside the takes folder.
bool usable_in_a_name(std::string_view project) {
    // Rejects empty text, a leading dot (which covers "." and ".."), any slash and an embedded
    // NUL.
    return !project.empty() && project.front() != '.' && project.find('/') == std::string_view::npos &&
           project.find('\0') == std::string_view::npos;
}

std::string nowhere(std::string_view why) { return fmt::format("the take has nowhere to be written: {}", why); }

struct CreatedFile {
    std::filesystem::path path;
    base::UniqueFd fd;
};

// The first free name, created so that nothing already there is touched.
std::expected<CreatedFile, std::string> create_wav(const std::filesystem::path& folder, std::string_view project,
                                                   std::uint64_t ms) {
    // Tries the plain name, then counters 1, 2 and on: with song-1234.wav and song-1234-1.wav
    // taken and song-1234-2.wav present, the next take becomes song-1234-3.wav.
    for (std::uint64_t n = 0; n <= std::numeric_limits<std::uint32_t>::max(); ++n) {
        const std::string name =
            n == 0 ? fmt::format("{}-{}.wav", project, ms) : fmt::format("{}-{}-{}.wav", project, ms, n);
        std::filesystem::path path = folder / name;
        // O_EXCL fails with EEXIST instead of opening an existing file, and O_NOFOLLOW keeps a
        // symbolic link at the name from being followed.
        base::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd) return CreatedFile{std::move(path), std::move(fd)};
        if (errno != EEXIST) return std::unexpected(nowhere(system_text(errno)));
    }
    return std::unexpected(nowhere(system_text(EEXIST)));
}

}  // namespace

// Steps run so that a readable take is on disk before the writer starts: name check, folder, file,
// a header of zero data bytes synced, then the record written atomically.
std::expected<TakeWriter, CreateFailure> create_take(const std::filesystem::path& folder, const TakeRecord& record,
                                                     capture::Consumer capture, const TakeOptions& options) {
    // Moves the capture end into CreateFailure so the caller gets it back; this holds only while
    // capture has not been handed over.
    auto fail = [&](std::string text) { return std::unexpected(CreateFailure{std::move(text), std::move(capture)}); };
    // Checked before create_directories, so a refused name creates nothing on disk.
    if (!usable_in_a_name(record.project)) return fail(nowhere("the project's name cannot be part of a file name"));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail(nowhere(error.message()));
    auto created = create_wav(folder, record.project, options.milliseconds.value_or(milliseconds_now()));
    if (!created) return fail(std::move(created).error());
    // A header for zero data bytes, so a file left by a crash is already well formed; only the
    // writer's last pass writes the real size.
    const WavHeader header = wav_header(record.channels, record.rate, 0);
    if (int code = write_all(created->fd.get(), header.data(), header.size())) return fail(nowhere(system_text(code)));
    if (int code = sync_data(created->fd.get(), true)) return fail(nowhere(system_text(code)));
    if (auto written = document::write_file_atomically(record_path(created->path), write_take_record(record));
        !written)
        return fail(nowhere(written.error().text));

    auto shared = std::make_shared<WriterShared>();
    const WriterSetup setup{options.data_limit, record.rate, record.channels};
    auto could_not_start = [&](std::string why) {
        remove_take_files(created->path);
        return fail(fmt::format("the take could not start being written: {}", why));
    };
    try {
        // The thread shares ownership of WriterShared, so that state lives as long as the thread
        // even if the TakeWriter is dropped.
        shared->thread = std::thread([shared, fd = std::move(created->fd), setup]() mutable {
            base::name_this_thread("take writer");
            try {
                run_writer(*shared, std::move(fd), setup);
            } catch (...) {
                // Ends without a result; the finishing side reports it.
            }
            // Set under handover_lock, so create_take sees the writer either still running or
            // already ended, never in between.
            std::lock_guard guard(shared->handover_lock);
            shared->writer_gone = true;
        });
    } catch (const std::system_error& e) {
        return could_not_start(e.code().message());
    }
    bool handed = false;
    {
        std::lock_guard guard(shared->handover_lock);
        // Hands over only to a writer still running; otherwise the capture end stays here for fail
        // to return.
        if (!shared->writer_gone) {
            shared->incoming.emplace(std::move(capture));
            handed = true;
        }
    }
    if (!handed) {
        shared->thread.join();
        return could_not_start("its writer stopped at once");
    }
    // The wait uses a predicate, so the writer also sees a value stored before it began waiting.
    shared->handed.notify_one();
    return TakeWriter{created->path, std::move(shared)};
}

std::uint64_t frames_written(const TakeWriter& writer) {
    return writer.shared ? writer.shared->frames.load(std::memory_order_acquire) : 0;
}

std::vector<Peak> take_peaks(const TakeWriter& writer, std::size_t first) {
    if (!writer.shared) return {};
    std::lock_guard guard(writer.shared->peaks_lock);
    const auto& peaks = writer.shared->peaks;
    // An index at or past the end gives nothing; passing the count already held returns only new
    // peaks.
    if (first >= peaks.size()) return {};
    return {peaks.begin() + static_cast<std::ptrdiff_t>(first), peaks.end()};
}

std::expected<Take, StartFailure> start_take(audio::AudioInput input, const std::filesystem::path& folder,
                                             std::string_view project, model::ObjectId track,
                                             units::RationalParts start, double count_in_seconds,
                                             const TakeOptions& options) {
    // No capture end means a take already holds it; the input goes back unchanged.
    if (!input.capture)
        return std::unexpected(StartFailure{"a take is already being recorded from this input", std::move(input)});
    capture::Consumer capture = std::move(*input.capture);
    input.capture.reset();
    {
        // What waited from before the take is not part of it.
        std::vector<float> earlier;
        capture::copy_input(capture, earlier);
    }
    // Without a stream the rate is 0, and the writer then never completes a peak block.
    TakeRecord record{std::string(project), track, start, input.stream ? input.stream->sample_rate() : 0,
                      input.channels};
    // Taken after draining, so finish_take counts only frames lost during the take.
    const std::uint64_t dropped = capture.ring().lost_frames();
    auto writer = create_take(folder, record, std::move(capture), options);
    if (!writer) {
        // On failure the capture end is put back, so the input returns as it came.
        input.capture.emplace(std::move(writer.error().capture));
        return std::unexpected(StartFailure{std::move(writer.error().text), std::move(input)});
    }
    // Capturing turns on only once the writer runs and holds the capture end.
    input.capturing->store(true, std::memory_order_release);
    return Take{std::move(*writer), std::move(record), std::move(input), dropped, count_in_seconds};
}

std::expected<FinishedTake, std::string> finish_take(Take take) {
    // Capturing stops before the writer does, so no new chunks arrive during its last pass.
    take.input.capturing->store(false, std::memory_order_release);
    std::optional<double> latency;
    // A latency of 0 ns means none was reported; 5000000 ns becomes 0.005 s.
    if (take.input.stream)
        if (const std::uint64_t ns = take.input.stream->status()->latency_ns.load(std::memory_order_relaxed); ns != 0)
            latency = static_cast<double>(ns) / 1e9;
    WriterShared* shared = take.writer.shared.get();
    if (!shared || !shared->thread.joinable()) return std::unexpected(std::string("the take was already finished"));
    shared->stop.store(true, std::memory_order_release);
    shared->thread.join();
    // No result means run_writer ended by throwing; the capture end is then not returned.
    if (!shared->result) return std::unexpected(std::string("the take's writer stopped unexpectedly"));
    WriterResult result = std::move(*shared->result);
    shared->result.reset();

    FinishedTake finished;
    finished.input_latency = latency;
    const std::uint64_t lost = result.capture.ring().lost_frames();
    // Losses during the take, clamped at 0: 12 lost now with 10 at start gives 2.
    finished.frames_dropped = lost > take.dropped_at_start ? lost - take.dropped_at_start : 0;
    finished.file = {take.writer.path,
                     take.record.project,
                     take.record.track,
                     rational::from_parts(take.record.start).value_or(units::Rational()),
                     take.record.rate,
                     take.record.channels,
                     std::move(result.message),
                     shared->frames.load(std::memory_order_acquire)};
    finished.count_in_seconds = take.count_in_seconds;
    take.input.capture.emplace(std::move(result.capture));
    finished.input = std::move(take.input);
    return finished;
}

}  // namespace morvalet::takes
