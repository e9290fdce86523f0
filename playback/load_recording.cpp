/*
 * Reads one recording by its content hash from a store folder and turns it into sample data ready
 * to play. read_recording checks the folder, opens the store, reads the bytes and decodes them.
 * Each failure is prefixed with the stage that failed. load_recording then converts the decoded
 * channels and passes on the converter's text when it fails.
 */
#include "playback/load_recording.hpp"

#include <sys/stat.h>

#include "formats/audio/decode.hpp"
#include "playback/sample_buffer.hpp"
#include "storage/store.hpp"

namespace morvalet::playback {

base::Result<decode::DecodedAudio, std::string> read_recording(const std::filesystem::path& store_folder,
                                                               const units::ContentHash& recording) {
    // Checked before opening, which would make the folder again.
    struct stat st {};
    // stat follows links. A missing path and a plain file in the folder's place both fail here, so
    // Store::open never runs for them.
    if (::stat(store_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return base::fail(std::string("the store: its folder is gone"));
    auto store = store::Store::open(store_folder);
    if (!store) return base::fail("the store: " + store::diagnostic(store.error()));
    auto bytes = store->read_file(recording);
    if (!bytes) return base::fail("reading it: " + store::diagnostic(bytes.error()));
    auto audio = decode::decode_audio(std::move(*bytes), std::nullopt);
    if (!audio) return base::fail("decoding it: " + decode::describe(audio.error()));
    // Keeps the first two channels and drops the rest before conversion. Six decoded channels, for
    // example, leave two.
    if (audio->channels.size() > 2) audio->channels.resize(2);
    return std::move(*audio);
}

base::Result<devices::SampleData, std::string> load_recording(const std::filesystem::path& store_folder,
                                                              const units::ContentHash& recording) {
    decode::DecodedAudio audio = MORVALET_TRY(read_recording(store_folder, recording));
    auto data = from_channels(audio.sample_rate, std::move(audio.channels));
    if (!data) return base::fail(std::string(describe(data.error())));
    return std::move(*data);
}

}  // namespace morvalet::playback
