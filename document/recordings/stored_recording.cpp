#include "document/recordings/stored_recording.hpp"

#include <span>
#include <utility>

#include <fmt/format.h>

#include "document/recordings/analyse_recording.hpp"
#include "document/recordings/analysis_record.hpp"
#include "document/whole_file.hpp"
#include "base/utf8.hpp"
#include "platform/paths/path.hpp"
#include "formats/audio/decode.hpp"
#include "model/names.hpp"
#include "storage/store.hpp"

namespace morvalet::document {

std::expected<StoredRecording, std::string> store_recording_as_clip(const store::Store& store,
                                                                    std::vector<std::uint8_t> bytes,
                                                                    std::optional<std::string_view> extension,
                                                                    std::string_view name) {
    auto stored = store.write_bytes(bytes);
    if (!stored) return std::unexpected("the recording could not be stored: " + store::describe(stored.error()));
    const units::ContentHash recording = *stored;

    auto decoded = decode::decode_audio(std::move(bytes), extension);
    if (!decoded) {
        const std::string why = decode::describe(decoded.error());
        if (decoded.error().kind == decode::DecodeError::Kind::TooLong)
            return std::unexpected(fmt::format("{} cannot be used: {}", name, why));
        return std::unexpected(fmt::format("{} is not audio this studio can read: {}", name, why));
    }
    const decode::DecodedAudio& audio = *decoded;
    const double frames = audio.channels.empty() ? 0.0 : static_cast<double>(audio.channels.front().size());
    const double seconds = audio.sample_rate == 0 ? 0.0 : frames / audio.sample_rate;
    if (!(seconds > 0.0)) return std::unexpected(fmt::format("{} holds no audio", name));

    std::optional<analysis::Record> record = analysis::read_record(store.root(), recording);
    if (!record) {
        record = analysis::analyse_recording(std::span(audio.channels), audio.sample_rate);
        // The cache only saves work the next time.
        (void)analysis::write_record(store.root(), recording, *record);
    }
    return StoredRecording{model::trim_name(name).value_or("Audio"), std::move(record), recording, seconds};
}

std::expected<StoredRecording, std::string> audio_files_to_tracks(const store::Store& store,
                                                                  const std::filesystem::path& path) {
    auto read = read_whole_file_bytes(path, static_cast<std::size_t>(most_audio_file_bytes));
    if (!read)
        return std::unexpected(
            fmt::format("{} could not be read: {}", base::lossy_utf8(path.string()), describe_io_error(read.error())));

    // A name whose only dot leads it, or that has none, is the clip's name
    // whole and gives no hint.
    const std::string file_name = path.filename().string();
    const bool ordinary = !file_name.empty() && file_name != "." && file_name != ".." && base::is_valid_utf8(file_name);
    std::string name = "Audio";
    std::optional<std::string> extension;
    if (ordinary) {
        const paths::NameParts parts = paths::split_name(file_name);
        name = std::string(parts.stem);
        if (parts.extension && !parts.extension->empty()) extension = std::string(*parts.extension);
    }
    return store_recording_as_clip(store, std::move(*read), extension, name);
}

}  // namespace morvalet::document
