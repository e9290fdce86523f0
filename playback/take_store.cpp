#include "playback/take_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "document/recordings/recorded_clip.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "playback/take_writer.hpp"
#include "storage/byte_source.hpp"

namespace morvalet::takes {

namespace take_store {

std::string kept_as(const std::filesystem::path& wav) { return fmt::format("it is kept as {}", wav.string()); }

// The descriptor closes with the scope, whatever way it is left.
struct OpenTake {
    int fd = -1;
    ~OpenTake() {
        if (fd >= 0) ::close(fd);
    }
};

// Giving back the blocks of a long take can take about as long as writing
// them did, on a disk that is told of freed blocks at once: closing the last
// descriptor of the removed file does it, away from the caller.
void close_in_background(int fd) {
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

std::string take_name(const model::ProjectRecord& song, model::ObjectId track) {
    std::uint64_t audio_clips = 0;
    for (const model::ClipRecord* clip : model::clips_on_track(song, track)) {
        const model::ContentRecord* content = model::find_content(song, clip->content);
        if (content && content->audio()) ++audio_clips;
    }
    return model::trim_name(fmt::format("Take {}", audio_clips + 1)).value_or("Take");
}

// max(seconds, 0) × rate to the nearest frame, halves away from zero,
// held to the signed 64-bit range; 0 when it is not finite.
std::uint64_t skip_frames(double seconds, std::uint32_t rate) {
    const double frames = std::round((seconds > 0.0 ? seconds : 0.0) * static_cast<double>(rate));
    if (!std::isfinite(frames)) return 0;
    constexpr double largest = 9223372036854775807.0;
    if (frames >= largest) return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::uint64_t>(frames);
}

}  // namespace take_store

TakeToStore to_store(const FinishedTake& take) {
    return TakeToStore{take.file, take.count_in_seconds, take.input_latency, take.frames_dropped};
}

std::expected<StoredTake, std::string> read_take_into_store(const TakeToStore& take, const store::Store& store,
                                                            const model::ProjectRecord& song,
                                                            std::optional<double> extra_delay) {
    const TakeFile& file = take.file;
    if (file.rate == 0) return std::unexpected(std::string("the take has no usable rate"));
    if (file.frames == 0) {
        remove_take_files(file.path);
        return std::unexpected(file.note.value_or("nothing was recorded"));
    }

    take_store::OpenTake wav{::open(file.path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (wav.fd < 0)
        return std::unexpected(fmt::format("the take could not be read back: {}; {}",
                                           std::error_code(errno, std::system_category()).message(),
                                           take_store::kept_as(file.path)));

    // The store takes its shared lock and its hold between processes for the
    // write itself, and cuts the stream through one window of its own.
    store::FileDescriptorSource source(wav.fd);
    const auto stored = store.write_file(source);
    if (!stored)
        return std::unexpected(fmt::format("the take could not be stored: {}; {}", store::describe(stored.error()),
                                           take_store::kept_as(file.path)));
    // The name goes at once; the blocks go with the last descriptor.
    remove_take_files(file.path);
    take_store::close_in_background(std::exchange(wav.fd, -1));

    document::StoredRecording recording;
    recording.name = take_store::take_name(song, file.track);
    recording.recording = *stored;
    recording.seconds = static_cast<double>(file.frames) / static_cast<double>(file.rate);

    const double skip_seconds = (take.count_in_seconds > 0.0 ? take.count_in_seconds : 0.0) +
                                extra_delay.value_or(0.0) + take.input_latency.value_or(0.0);
    const std::uint64_t frames = take_store::skip_frames(skip_seconds, file.rate);
    auto placed = document::place_recorded_clip(song, recording, file.track, file.start,
                                                static_cast<double>(frames) / static_cast<double>(file.rate), frames);
    if (!placed) return std::unexpected(document::describe(placed.error()));

    if (song.loop_enabled && placed->start < song.loop_range.end) {
        const auto to_loop_end = rational::checked_sub(song.loop_range.end, placed->start);
        if (to_loop_end && *to_loop_end < placed->length) placed->length = *to_loop_end;
    }
    return StoredTake{std::move(*placed), file.note, take.frames_dropped};
}

}  // namespace morvalet::takes
