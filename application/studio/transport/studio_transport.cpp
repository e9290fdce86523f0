#include "application/studio/transport/studio_transport.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "commands/edit_command.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "playback/audio_input.hpp"
#include "playback/audio_output.hpp"
#include "playback/take_writer.hpp"
#include "units/note_value.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::studio {

std::optional<CountIn> count_in_length(std::uint8_t bars, const model::TimeSignatureRecord& signature,
                                       double tempo) {
    // One bar is b × 4 ÷ u quarter notes; b and bars are 8-bit, so the
    // numerator cannot overflow.
    const std::int64_t numerator = std::int64_t{bars} * signature.beats_per_bar * 4;
    const auto beats = rational::from_parts({numerator, units::note_value_divisor(signature.beat_unit)});
    if (!beats) return std::nullopt;
    CountIn count_in{*beats, 0.0};
    if (tempo > 0.0 && std::isfinite(tempo)) count_in.seconds = rational::to_beats(*beats) / (tempo / 60.0);
    return count_in;
}

namespace studio_transport {

bool output_open(const Studio& studio) { return studio.output && studio.output->output; }

void send(Studio& studio, engine::EngineMessage message) {
    if (studio.output) audio::send_message(*studio.output, std::move(message));
}

// Every request that plays, stops or moves makes the engine's last reported
// position and its loop-pass mark stale.
void forget_position(Studio& studio) {
    studio.previous_position.reset();
    studio.playhead_wrapped = false;
}

bool track_exists(const Studio& studio, model::ObjectId track) {
    const model::ProjectRecord* song = studio.song();
    return song && song->tracks.contains(track);
}

// Starts an audio take on `track` from the open input, or from one opened
// for the chosen device; a failure is pushed and playback goes on without.
void start_audio_take(Studio& studio, model::ObjectId track, units::Rational start, double count_in_seconds) {
    audio::Playback& playback = *studio.output;
    std::optional<audio::AudioInput> input = std::move(playback.input);
    playback.input.reset();
    if (!input) {
        audio::InputSetting setting;
        if (studio.settings.input_device) setting = studio.settings.input_device->identifier;
        auto opened = audio::open_input(playback, setting);
        if (!opened) {
            studio.push_status(std::move(opened).error());
            return;
        }
        if (!*opened) return;
        input = std::move(**opened);
    }
    const document::OpenProject& project = *studio.project.open;
    auto started = takes::start_take(std::move(*input), project.folder() / "takes", project.identity(), track,
                                     start.parts(), count_in_seconds);
    if (started) {
        studio.audio_take.emplace(std::move(*started));
    } else {
        playback.input = std::move(started.error().input);
        studio.push_status(std::move(started.error().text));
    }
    studio.refresh_armed_input();
}

void play(Studio& studio) {
    if (!studio.open_output_at_playhead()) {
        studio.play_once_open = studio.output && audio::opening_output(*studio.output);
        return;
    }
    studio.play_once_open = false;
    const units::Rational start = studio.cursor;
    forget_position(studio);

    // A take already running keeps recording untouched: starting a second
    // one would orphan the first one's writer and input.
    const bool recording = studio.audio_take || studio.note_take;
    std::optional<CountIn> count_in;
    if (!recording && studio.armed_track) {
        if (!track_exists(studio, *studio.armed_track)) {
            studio.armed_track.reset();
            studio.refresh_armed_input();
        } else {
            const model::ProjectRecord& song = *studio.song();
            const model::ObjectId track = *studio.armed_track;
            if (studio.settings.count_in_bars > 0)
                count_in = count_in_length(studio.settings.count_in_bars, song.time_signature, song.tempo_map.tempo);
            if (model::track_instrument(song, track)) {
                studio.note_take.emplace(
                    note_take::NoteTakeRecording{note_take::TakeClock{}, studio.clocks.monotonic(), track});
            } else {
                start_audio_take(studio, track, start, count_in ? count_in->seconds : 0.0);
                // Counting in to a take that did not start would only hold
                // playback back.
                if (!studio.audio_take) count_in.reset();
            }
        }
    }
    // The engine starts the clock once it holds the open song: a play sent
    // before the feeder's first state keeps every note at the start.
    const std::uint64_t song = studio.output->song_number;
    if (count_in)
        send(studio, engine::message::PlayAndRecord{start.parts(), count_in->beats.parts(), song});
    else
        send(studio, engine::message::Play{start.parts(), song});
}

void stop(Studio& studio) {
    studio.play_once_open = false;
    studio.finish_takes();
    forget_position(studio);
    send(studio, engine::message::Stop{});
    // The engine goes back to where playback started.
    send(studio, engine::message::Locate{studio.cursor.parts()});
}

void locate(Studio& studio, units::Rational position) {
    forget_position(studio);
    if (studio.note_take) {
        note_take::TakeClock& clock = studio.note_take->clock;
        if (clock.last) note_take::close_held_notes(clock.take, *clock.last);
        clock.last.reset();
    }
    studio.cursor = position;
    send(studio, engine::message::Locate{position.parts()});
}

}  // namespace studio_transport

bool Studio::open_output_at_playhead() {
    if (!output) return false;
    if (output->output) return true;
    if (!audio::open_output(*output)) return false;
    prepare_opened_output();
    return true;
}

void Studio::prepare_opened_output() {
    refresh_armed_input();
    // A new engine counts from zero; left there, the position shown, Play
    // and every request "at the playhead" would part ways with `cursor`.
    audio::send_message(*output, engine::message::Locate{cursor.parts()});
    // The new engine starts with the mono check as the person left it.
    if (mono) audio::send_message(*output, engine::message::SetMono{true});
}

void Studio::handle_transport_request(const TransportRequest& request) {
    using namespace studio_transport;
    std::visit(
        [this](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TransportRequest::Toggle>) {
                if (output_open(*this) && output->output->snapshot.playing)
                    stop(*this);
                else
                    play(*this);
            } else if constexpr (std::is_same_v<Kind, TransportRequest::Play>) {
                play(*this);
            } else if constexpr (std::is_same_v<Kind, TransportRequest::Stop>) {
                stop(*this);
            } else if constexpr (std::is_same_v<Kind, TransportRequest::Home>) {
                locate(*this, units::Rational());
            } else {
                locate(*this, kind.position);
            }
        },
        request.value);
}

void Studio::cycle_count_in() {
    // A stored value above 2 starts the cycle again.
    const std::uint8_t bars = settings.count_in_bars == 0 ? 1 : settings.count_in_bars == 1 ? 2 : 0;
    settings.count_in_bars = bars;
    save_settings();
    if (bars != 0)
        push_status(format("status-count-in-bars", {{"count", static_cast<std::int64_t>(bars)}}));
    else
        push_status(format("status-count-in-off"));
}

void Studio::seek_adjacent_marker(bool forward) {
    const model::ProjectRecord* current = song();
    if (!current) return;
    const std::vector<const model::Marker*> markers = model::markers_in_order(*current);
    std::optional<units::Rational> target;
    if (forward) {
        const auto after = std::find_if(markers.begin(), markers.end(),
                                        [this](const model::Marker* marker) { return marker->at > cursor; });
        if (after != markers.end()) target = (*after)->at;
    } else {
        const auto before = std::find_if(markers.rbegin(), markers.rend(),
                                         [this](const model::Marker* marker) { return marker->at < cursor; });
        if (before != markers.rend()) target = (*before)->at;
    }
    if (target) handle_transport_request({TransportRequest::Seek{*target}});
}

void Studio::tap_tempo() {
    // On the start screen there is no tempo to set.
    if (!song()) return;
    const Instant now = input_made_at.value_or(clocks.monotonic());
    if (taps.empty() || now - taps.back() >= application::tap_pause) {
        // The previous run's tempo becomes one transaction.
        taps.clear();
        if (tap_gesture_open) {
            tap_gesture_open = false;
            apply_gesture_edit(GestureStep{GestureStep::End{}});
        }
    }
    const std::optional<double> tempo = application::tempo_from_taps(taps, now);
    if (!tempo || !std::isfinite(*tempo) || *tempo < 20.0 || *tempo > 400.0) return;
    if (!tap_gesture_open) {
        apply_gesture_edit(GestureStep{GestureStep::Begin{}});
        tap_gesture_open = true;
    }
    apply_gesture_edit(GestureStep{GestureStep::Step{command::edit::SetTempo{*tempo}}});
}

void Studio::save_settings() {
    if (!home_services) return;
    if (auto saved = home_services->save_settings(settings); !saved)
        push_problem(format("status-settings-not-saved", {{"reason", saved.error()}}));
}

}  // namespace morvalet::studio

namespace morvalet::application {

std::optional<double> tempo_from_taps(std::vector<studio::Instant>& taps, studio::Instant now) {
    if (!taps.empty() && now - taps.back() >= tap_pause)
        taps.clear();
    else if (taps.size() >= most_taps)
        taps.erase(taps.begin());
    taps.push_back(now);
    if (taps.size() < 2) return std::nullopt;
    const double seconds = std::chrono::duration<double>(taps.back() - taps.front()).count();
    if (!(seconds > 0.0)) return std::nullopt;
    return std::round(static_cast<double>(taps.size() - 1) * 60.0 / seconds);
}

}  // namespace morvalet::application
