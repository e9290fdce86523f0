/*
 * Reads another program's file whole, under a 1 GiB cap, hands the bytes to the given reader, then
 * looks for each recording the song names on the disk. find_recordings walks the recordings in
 * order and returns one FoundRecording per entry, so results stay aligned by index with
 * song.recordings. A recording that fails becomes a default entry plus a remark appended to the
 * song. A recording that probes as audio keeps an open descriptor, so later steps read the file
 * that was checked.
 */
#include "importing/read_file_for_import.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "base/unique_fd.hpp"
#include "base/utf8.hpp"
#include "document/io_error.hpp"
#include "document/whole_file.hpp"
#include "formats/audio/decode.hpp"

namespace morvalet::document {

namespace {

namespace fs = std::filesystem;

// Network shares and addresses are never opened from a name another
// program's file gives.
bool is_remote(std::string_view candidate) {
    return candidate.starts_with("//") || candidate.starts_with("\\\\") ||
           candidate.find("://") != std::string_view::npos;
}

// Counts the audio clips, on every part, that point at this index of song.recordings; the
// missing-recording remark reports this number.
std::uint64_t clips_playing(const ImportedSong& song, std::size_t recording) {
    std::uint64_t count = 0;
    for (const ImportedTrack& part : song.tracks)
        for (const ImportedClip& clip : part.clips)
            if (const auto* audio = std::get_if<ImportedAudio>(&clip.content);
                audio && audio->recording == recording)
                ++count;
    return count;
}

std::optional<fs::path> first_existing(const ImportedRecording& recording, const fs::path& folder) {
    // Candidates are tried in the song's order, and the first that names an existing regular file
    // wins even if it later proves not to be audio.
    for (const std::string& named : recording.candidates) {
        // Another program's spelling: read as text, bytes that are not
        // UTF-8 taken as U+FFFD.
        const std::string candidate = base::lossy_utf8(named);
        // Empty and remote names are skipped rather than failed, so a later candidate can still
        // match.
        if (candidate.empty() || is_remote(candidate)) continue;
        const fs::path path(candidate);
        std::vector<fs::path> tries;
        if (path.is_absolute()) {
            tries.push_back(path);
        } else {
            // For a file in songs/set, "Samples/kick.wav" is tried in set, then songs, then the
            // folder holding songs.
            tries = {folder / path, folder.parent_path() / path,
                     folder.parent_path().parent_path() / path};
        }
        for (const fs::path& tried : tries) {
            std::error_code ec;
            // The error code form keeps an unreadable folder from throwing; it simply counts as
            // not there.
            if (fs::is_regular_file(tried, ec)) return tried;
        }
    }
    return std::nullopt;
}

std::optional<std::string> extension_of(const fs::path& path) {
    const std::string extension = path.extension().native();
    // The extension includes its dot, so ".wav" gives "wav", while no extension or a bare "."
    // gives none.
    if (extension.size() < 2) return std::nullopt;
    return extension.substr(1);
}

}  // namespace

std::vector<FoundRecording> find_recordings(ImportedSong& song, const fs::path& imported) {
    const fs::path folder = imported.parent_path();
    std::vector<FoundRecording> found;
    for (std::size_t i = 0; i < song.recordings.size(); ++i) {
        const ImportedRecording& recording = song.recordings[i];
        FoundRecording result;
        const auto path = first_existing(recording, folder);
        if (!path) {
            song.remarks.push_back({.kind = ImportRemarkKind::recording_missing,
                                    .count = clips_playing(song, i),
                                    .name = recording.name});
            // A default entry keeps found the same length as song.recordings.
            found.push_back(result);
            continue;
        }
        std::error_code ec;
        const auto size = fs::file_size(*path, ec);
        // A size that cannot be read passes this check, but the set error then skips the probe
        // below, so the recording is remarked as not audio.
        if (!ec && size > most_recording_bytes) {
            song.remarks.push_back(
                {.kind = ImportRemarkKind::recording_too_large, .name = recording.name});
            found.push_back(result);
            continue;
        }
        base::UniqueFd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
        // The probe closes what it is given; the file itself stays open for
        // the storing step through a second descriptor.
        auto kept = std::make_shared<base::UniqueFd>(fd ? ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0) : -1);
        std::uint32_t sample_rate = 0;
        bool too_long = false;
        // If the open or the duplicate failed, the probe is skipped and the rate stays 0.
        if (fd && *kept && !ec) {
            const auto probed = decode::probe_audio(std::move(fd), extension_of(*path));
            if (probed) sample_rate = probed->sample_rate;
            else too_long = probed.error().kind == decode::DecodeError::Kind::TooLong;
        }
        // Only a TooLong probe error becomes a too-large remark; any other failure reads as not
        // audio.
        if (sample_rate == 0) {
            song.remarks.push_back({.kind = too_long ? ImportRemarkKind::recording_too_large
                                                     : ImportRemarkKind::recording_not_audio,
                                    .name = recording.name});
            found.push_back(result);
            continue;
        }
        found.push_back({true, *path, sample_rate, std::move(kept)});
    }
    return found;
}

base::Result<ImportedFile, ImportReadFailure> read_file_for_import(
    const fs::path& path, const OtherProjectReader& reader) {
    struct ::stat status {};
    // A failed stat gives no refusal, only the system's text for errno.
    if (::stat(path.c_str(), &status) != 0)
        return base::fail(
            ImportReadFailure{std::nullopt, describe_io_error(io_error_from_errno(errno))});
    // Only a regular file's size is checked up front; the read itself gets the same limit.
    if (S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) > most_imported_file_bytes)
        return base::fail(ImportReadFailure{ImportError{ImportError::TooLarge{}}, {}});
    auto bytes = read_whole_file_bytes(path, most_imported_file_bytes);
    if (!bytes)
        return base::fail(ImportReadFailure{std::nullopt, describe_io_error(bytes.error())});
    auto song = reader(*bytes);
    if (!song) return base::fail(ImportReadFailure{std::move(song.error()), {}});
    // The raw bytes are released before any recording is probed, since the song has already been
    // built from them.
    bytes->clear();
    bytes->shrink_to_fit();
    ImportedFile file;
    // find_recordings appends remarks to the song, so it must run before the song is moved into
    // the result.
    file.found = find_recordings(*song, path);
    file.song = std::move(*song);
    file.path = path;
    return file;
}

}  // namespace morvalet::document
