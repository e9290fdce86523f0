/*
 * Builds the example take as the bytes of a WAV file in memory, and prepares the take scene from
 * it. The scene looks for the first track that is neither the master nor a track with an
 * instrument, and stores the generated file in the project's object store. It places the file
 * there as a clip at beat zero, with the tempo the import analysis gives it, and arms that track.
 * Then it gives the job results a bounded number of passes to deliver an analysis. Without any
 * analysis it still succeeds.
 */
#include "application/studio/transport/take_scene.hpp"

#include <bit>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "application/studio/imports/imported_audio.hpp"
#include "application/studio/record/studio.hpp"
#include "document/recordings/recorded_clip.hpp"
#include "document/recordings/stored_recording.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "storage/store.hpp"

namespace morvalet::studio {

namespace take_scene {

constexpr std::uint32_t sample_rate = 48000;
// 192000 frames at 48000 a second is four seconds of sound.
constexpr std::uint32_t frames = 192000;
// The wait is counted in passes: five seconds of 5 ms passes make 1000 of them.
constexpr std::chrono::seconds analysis_patience{5};
constexpr std::chrono::milliseconds pass_interval{5};

// Writes the lowest `bytes` bytes of `value`, the least significant first; 18 with two bytes gives
// 0x12 then 0x00. Callers here pass 2 or 4.
void put_little_endian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The array reference admits only a four-character literal; the terminating null it carries is
// left out of the file.
void put_tag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace take_scene

std::vector<std::uint8_t> take_scene_wav() {
    using take_scene::put_little_endian;
    using take_scene::put_tag;
    // One mono 32-bit float is 4 bytes a frame, so 192000 frames take 768000 bytes.
    constexpr std::uint32_t data_bytes = take_scene::frames * 4;
    std::vector<std::uint8_t> out;
    // Header bytes: 12 for RIFF and WAVE, 8 + 18 for "fmt ", 12 for "fact" and 8 for the "data"
    // head, 58 in all; with the samples that makes 768058.
    out.reserve(take_scene_wav_bytes);
    put_tag(out, "RIFF");
    // The RIFF size counts all that follows its own 8-byte head: 768058 − 8 = 768050.
    put_little_endian(out, static_cast<std::uint32_t>(take_scene_wav_bytes - 8), 4);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    // 18 rather than 16, because the format block ends with the two-byte extension size written
    // below.
    put_little_endian(out, 18, 4);
    put_little_endian(out, 3, 2);  // IEEE float
    put_little_endian(out, 1, 2);  // one channel
    put_little_endian(out, take_scene::sample_rate, 4);
    // The byte rate is 48000 frames × 4 bytes = 192000 a second. The 4 and 32 that follow are the
    // bytes a frame and the bits a sample.
    put_little_endian(out, take_scene::sample_rate * 4, 4);
    put_little_endian(out, 4, 2);
    put_little_endian(out, 32, 2);
    put_little_endian(out, 0, 2);  // no extension
    // A float WAV carries a "fact" chunk with its frame count, here 192000.
    put_tag(out, "fact");
    put_little_endian(out, 4, 4);
    put_little_endian(out, take_scene::frames, 4);
    put_tag(out, "data");
    put_little_endian(out, data_bytes, 4);
    for (std::uint32_t n = 0; n < take_scene::frames; ++n) {
        // Sample n lies at n / 48000 s; sample 4800 is at t = 0.1, where the envelope e^(−0.5) is
        // about 0.607. Sample 0 is sin 0 = 0.
        const double t = static_cast<double>(n) / take_scene::sample_rate;
        const double value = 0.8 * std::sin(2.0 * std::numbers::pi * 220.0 * t) * std::exp(-5.0 * t);
        const float sample = std::isfinite(value) ? static_cast<float>(value) : 0.0F;
        // bit_cast keeps the float's IEEE bit pattern, which is then written low byte first as the
        // format expects.
        put_little_endian(out, std::bit_cast<std::uint32_t>(sample), 4);
    }
    return out;
}

// Fails with one message whether there is no song, no open project or no suitable track, so the
// caller cannot tell these cases apart.
std::expected<void, std::string> Studio::prepare_take_scene() {
    const model::ProjectRecord* current = song();
    if (!current || !project.open) return std::unexpected(std::string("the take scene needs an audio track"));
    std::optional<model::ObjectId> track;
    for (const model::TrackRecord* record : model::tracks_in_order(*current)) {
        // Skips the master track and every track with an instrument; the first track left, in the
        // song's track order, takes the recording.
        if (record->id == current->master || model::track_instrument(*current, record->id)) continue;
        track = record->id;
        break;
    }
    if (!track) return std::unexpected(std::string("the take scene needs an audio track"));

    const std::vector<std::uint8_t> wav = take_scene_wav();
    // The recording goes into the open project's "objects" store, the same store the test reads it
    // back from.
    auto store = store::Store::open(project.open->folder() / "objects");
    if (!store) return std::unexpected(store::describe(store.error()));
    // Installed import services do the storing when present; otherwise the document's own storing
    // runs, and it also writes an analysis record.
    auto stored = import_services ? import_services->store_recording_as_clip(*store, wav, "wav", "Audio take 1")
                                  : document::store_recording_as_clip(*store, wav, "wav", "Audio take 1");
    if (!stored) return std::unexpected(std::move(stored.error()));
    // Placed as an imported file is: with the tempo its analysis is sure
    // enough of, following the song's when it is short and surely in time.
    const ImportedClipTempo tempo = imported_clip_tempo(*stored);
    model::AudioReferenceRecord audio;
    audio.recording = stored->recording;
    audio.tempo = tempo.tempo;
    // A take whose tempo follows the song plays stretched with its pitch kept; any other take
    // plays at the speed it was recorded.
    audio.following = tempo.follows ? model::AudioFollowing::keeping_pitch : model::AudioFollowing::as_recorded;
    // Placed at beat zero. Its length in beats comes from the song and the chosen tempo: four
    // seconds are 6 beats at 90, or 8 at the song's 120.
    auto placed = document::audio_clip_command(*stored, *track, units::Rational{},
                                               imported_clip_beats(*song(), *stored, units::Rational{}, tempo), audio);
    if (!placed) return std::unexpected(document::describe(placed.error()));
    // The edit goes in before arming, so that the track armed is the one that now holds the clip.
    apply_edit(*placed);
    toggle_arm(*track);

    // The picture shows the take's analysis once the playback side has
    // decoded it; without it the scene is drawn all the same.
    // Counted in passes rather than read off the clock, so that a studio on
    // a clock that stands still (as in tests) still stops waiting.
    const auto passes = take_scene::analysis_patience / take_scene::pass_interval;
    // The unary plus drops the const from the count's type, so `pass` can be incremented. The loop
    // stops as soon as any analysis is held, not only this take's.
    for (decltype(+passes) pass = 0; analyses.empty() && pass < passes; ++pass) {
        handle_job_results();
        clocks.sleep(take_scene::pass_interval);
    }
    // Succeeds whether or not an analysis arrived within the passes.
    return {};
}

}  // namespace morvalet::studio
