/*
 * Finds takes left in a folder that belong to one project: each ".wav" whose take record beside it
 * reads back with that identity, nonzero channels and rate and a valid start has its header
 * rewritten to the whole frames the file holds, and is returned. The file is sized with lstat and
 * then opened without following links and checked to be the same device and inode before it is
 * truncated and rewritten. Results are sorted by path; remove_take_files deletes a take's audio
 * and record together.
 */
#include "playback/take_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "base/unique_fd.hpp"
#include "document/whole_file.hpp"
#include "playback/take_record.hpp"

namespace morvalet::takes {
namespace {

// Exactly "wav" after the last dot, where that dot is not the name's first
// character.
bool has_wav_extension(const std::string& name) {
    // For example "a.wav" passes, while ".wav", "a.WAV" and "a.wav.bak" do not.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    return name.compare(dot + 1, std::string::npos, "wav") == 0;
}

// Rewrites the file's header to its whole frames; false when it cannot.
bool repair(const std::filesystem::path& path, const TakeRecord& record, std::uint64_t& frames) {
    // The size comes from the entry itself: a link, a folder or a device is
    // never a take, whatever it points at.
    struct stat listed {};
    if (::lstat(path.c_str(), &listed) != 0 || !S_ISREG(listed.st_mode)) return false;
    // Four bytes a sample per channel: for stereo a frame is 8 bytes, so data of 1003 bytes past
    // the header gives 125 frames and the last 3 bytes are cut off.
    const std::uint64_t frame_bytes = std::uint64_t{record.channels} * 4;
    const auto size = static_cast<std::uint64_t>(listed.st_size);
    // Less than one whole frame after the header is no take, so a take of zero frames is never
    // returned.
    if (size < wav_header_bytes + frame_bytes) return false;
    frames = (size - wav_header_bytes) / frame_bytes;
    const std::uint64_t data_bytes = frames * frame_bytes;

    // O_NOFOLLOW refuses a link and O_NONBLOCK keeps the open from waiting on a pipe, should the
    // entry have changed since lstat.
    base::UniqueFd file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!file) return false;
    // The file opened must be the one measured.
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != listed.st_dev ||
        opened.st_ino != listed.st_ino)
        return false;
    int result = 0;
    do {
        // Truncating to whole frames drops a partial last frame; retried when a signal interrupts
        // it.
        result = ::ftruncate(file.get(), static_cast<off_t>(wav_header_bytes + data_bytes));
    } while (result != 0 && errno == EINTR);
    if (result != 0) return false;
    const WavHeader header = wav_header(record.channels, record.rate, data_bytes);
    std::size_t written = 0;
    // pwrite from the start of the file, resumed after a short write or EINTR; writing nothing
    // counts as failure.
    while (written < header.size()) {
        const ssize_t n =
            ::pwrite(file.get(), header.data() + written, header.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    // The repair counts only once the data reaches the disk.
    return ::fsync(file.get()) == 0;
}

}  // namespace

// A folder that cannot be listed gives no takes; an error while listing stops with the takes found
// so far.
std::vector<TakeFile> find_unsaved_takes(const std::filesystem::path& folder, std::string_view identity) {
    std::vector<TakeFile> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return found;
    for (auto at = std::filesystem::begin(entries); at != std::filesystem::end(entries); at.increment(error)) {
        if (error) break;
        const std::filesystem::path path = at->path();
        if (!has_wav_extension(path.filename().string())) continue;
        auto text = document::read_whole_file(record_path(path));
        if (!text) continue;
        auto record = read_take_record(*text);
        // Zero channels would make a zero frame size and divide by zero in repair, so such records
        // are skipped first.
        if (!record || record->project != identity || record->channels == 0 || record->rate == 0) continue;
        std::uint64_t frames = 0;
        // The start is checked before repair, so a take that will not be returned is never
        // rewritten.
        if (!rational::from_parts(record->start) || !repair(path, *record, frames)) continue;
        const auto start = rational::from_parts(record->start);
        if (!start) continue;
        found.push_back({path, record->project, record->track, *start, record->rate, record->channels, std::nullopt,
                         frames});
    }
    // Sorted by path, so the order does not depend on the order the directory lists its entries
    // in.
    std::sort(found.begin(), found.end(),
              [](const TakeFile& a, const TakeFile& b) { return a.path.native() < b.path.native(); });
    return found;
}

void remove_take_files(const std::filesystem::path& wav) {
    // Errors are ignored, and the record is removed even when the audio file cannot be.
    std::error_code ignored;
    std::filesystem::remove(wav, ignored);
    std::filesystem::remove(record_path(wav), ignored);
}

}  // namespace morvalet::takes
