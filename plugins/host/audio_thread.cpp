/*
 * Runs a CLAP plug-in on its audio thread. serve_clap_audio prepares the thread and hands a
 * ClapRunner to serve_region, then stops processing once that returns, if processing ever began.
 * translate turns region events into CLAP note, MIDI, parameter and expression events in the
 * plug-in's dialect, and records held keys in Serving so all-notes-off and reset can release them.
 * run_plugin starts processing on first success, fills the input ports, calls process, and points
 * the serving output at the plug-in's first output port or writes silence. It then maps the
 * process status into a QuietRule.
 */
#include "plugins/host/audio_thread.hpp"

#include <stdio.h>
#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "base/thread_name.hpp"
#include "plugins/host/region_serving.hpp"
#include "plugins/protocol/region_words.hpp"
#include "plugins/protocol/realtime.hpp"

namespace morvalet::plugin_host {

namespace words = bridge::region_words;

namespace {

// What the thread keeps between chunks.
struct Serving {
    // Set once start_processing succeeds, so start is not called again and stop is called at the
    // end.
    bool processing = false;
    // Frames processed so far, advanced even for chunks the plug-in never sees.
    std::int64_t steady_time = 0;
    // One flag per MIDI key, 0 to 127.
    bool held[128] = {};
};

// Gives null when the input list has no room left; the static_assert keeps each event inside one
// fixed slot.
template <class Event>
Event* append(ClapAudioSide& side) {
    static_assert(sizeof(Event) <= MORVALET_CLAP_EVENT_SLOT_SIZE);
    return static_cast<Event*>(side.in_events->append());
}

clap_event_header_t header(std::uint32_t size, std::uint32_t offset, std::uint16_t type) {
    // Fields in order: size, frame offset within the chunk, core event space, type, and no flags.
    return {size, offset, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

// Status bytes carry channel 0 in their low nibble, on port 0.
bool push_midi(ClapAudioSide& side, std::uint32_t offset, std::uint8_t status, std::uint8_t first,
               std::uint8_t second) {
    auto* midi = append<clap_event_midi_t>(side);
    if (!midi) return false;
    midi->header = header(sizeof(clap_event_midi_t), offset, CLAP_EVENT_MIDI);
    midi->port_index = 0;
    midi->data[0] = status;
    midi->data[1] = first;
    midi->data[2] = second;
    return true;
}

bool push_note(ClapAudioSide& side, std::uint32_t offset, std::uint16_t type, std::int32_t note_id, int key,
               double velocity) {
    auto* note = append<clap_event_note_t>(side);
    if (!note) return false;
    note->header = header(sizeof(clap_event_note_t), offset, type);
    note->note_id = note_id;
    note->port_index = 0;
    note->channel = 0;
    note->key = static_cast<std::int16_t>(key);
    note->velocity = velocity;
    return true;
}

// A key's flag is cleared even when its release cannot be pushed, so a full list never retries it.
// Returns true if at least one release reached the list.
bool release_held_keys(ClapAudioSide& side, Serving& serving, std::uint32_t offset) {
    bool any = false;
    for (int key = 0; key < 128; ++key) {
        if (!serving.held[key]) continue;
        serving.held[key] = false;
        const bool pushed = side.dialect == NoteDialect::midi
                                ? push_midi(side, offset, 0x80, static_cast<std::uint8_t>(key), 0)
                                : push_note(side, offset, CLAP_EVENT_NOTE_OFF, -1, key, 0.0);
        any = any || pushed;
    }
    return any;
}

// One region event as the plug-in takes it; true when something reached
// the plug-in's event list.
bool translate(ClapAudioSide& side, Serving& serving, std::uint32_t offset, std::uint8_t kind, std::uint32_t key,
               double value, std::uint32_t number) {
    const NoteDialect dialect = side.dialect;
    const bool midi = dialect == NoteDialect::midi;
    // A plug-in with no note dialect takes only parameter values and reset.
    if (dialect == NoteDialect::none && kind != words::parameter_value && kind != words::reset) return false;
    switch (kind) {
        case words::note_on: {
            // Keys of 128 and up are outside MIDI's range and are dropped.
            if (key >= 128) return false;
            // Velocity 0.5 gives round(63.5) = 64, and 1.0 gives 127. The floor of 1 stops value 0
            // from being a MIDI note-on at velocity 0, which means note-off.
            const bool pushed =
                midi ? push_midi(side, offset, 0x90, static_cast<std::uint8_t>(key),
                                 static_cast<std::uint8_t>(std::max(1.0, std::round(std::clamp(value, 0.0, 1.0) * 127.0))))
                     : push_note(side, offset, CLAP_EVENT_NOTE_ON, static_cast<std::int32_t>(number), key, value);
            if (pushed) serving.held[key] = true;
            return pushed;
        }
        case words::note_off: {
            if (key >= 128) return false;
            const bool pushed = midi ? push_midi(side, offset, 0x80, static_cast<std::uint8_t>(key), 0)
                                     : push_note(side, offset, CLAP_EVENT_NOTE_OFF, static_cast<std::int32_t>(number),
                                                 key, 0.0);
            if (pushed) serving.held[key] = false;
            return pushed;
        }
        case words::parameter_value: {
            auto* event = append<clap_event_param_value_t>(side);
            if (!event) return false;
            event->header = header(sizeof(clap_event_param_value_t), offset, CLAP_EVENT_PARAM_VALUE);
            // number is the parameter id. The -1 fields make the value apply to every port,
            // channel, key and note.
            event->param_id = number;
            event->cookie = nullptr;
            event->note_id = -1;
            event->port_index = -1;
            event->channel = -1;
            event->key = -1;
            event->value = value;
            return true;
        }
        case words::sustain_pedal:
            // Sustain goes only as MIDI controller 64, so the CLAP dialect drops it; the none
            // dialect was already turned away.
            if (dialect == NoteDialect::clap) return false;
            return push_midi(side, offset, 0xB0, 64, number != 0 ? 127 : 0);
        case words::pitch_bend: {
            if (midi) {
                // 0 maps to 8192, the centre, and 1 to 12288. Values of 2 or more clamp to 16383,
                // and -2 or less to 0. The bytes below are the low 7 bits, then the high 7.
                const double bend = std::clamp(std::round(value * 0.5 * 8192.0 + 8192.0), 0.0, 16383.0);
                const auto v = static_cast<std::uint32_t>(bend);
                return push_midi(side, offset, 0xE0, static_cast<std::uint8_t>(v & 0x7F),
                                 static_cast<std::uint8_t>(v >> 7));
            }
            auto* event = append<clap_event_note_expression_t>(side);
            if (!event) return false;
            event->header = header(sizeof(clap_event_note_expression_t), offset, CLAP_EVENT_NOTE_EXPRESSION);
            event->expression_id = CLAP_NOTE_EXPRESSION_TUNING;
            event->note_id = -1;
            event->port_index = -1;
            event->channel = -1;
            event->key = -1;
            event->value = value;
            return true;
        }
        case words::all_notes_off: return release_held_keys(side, serving, offset);
        case words::reset: {
            // With no dialect, no keys could have been held, so only the plug-in's own reset runs.
            const bool any = dialect != NoteDialect::none && release_held_keys(side, serving, offset);
            if (side.plugin->reset) side.plugin->reset(side.plugin);
            return any;
        }
        default: return false;
    }
}

// A mono port gets the average, so left 1 and right 0 give 0.5. A port with no channels is left
// alone.
void fill_port(ClapPortBuffers& port, const float* left, const float* right, std::size_t n) {
    // Channels past the first two hear silence.
    for (std::size_t c = 2; c < port.channels.size(); ++c) std::fill_n(port.channels[c].begin(), n, 0.0f);
    if (port.channels.size() == 1) {
        for (std::size_t i = 0; i < n; ++i) port.channels[0][i] = 0.5f * (left[i] + right[i]);
    } else if (port.channels.size() >= 2) {
        std::copy_n(left, n, port.channels[0].begin());
        std::copy_n(right, n, port.channels[1].begin());
    }
}

// descriptions must already hold one element per port; latency and the constant mask are 0.
void describe_ports(std::vector<ClapPortBuffers>& ports, std::vector<clap_audio_buffer_t>& descriptions) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        descriptions[i] = {ports[i].pointers.data(), nullptr, static_cast<std::uint32_t>(ports[i].channels.size()),
                           0, 0};
    }
}

// Runs the plug-in over the n frames of the serving buffers from their
// `at`; the output is in its own first output port, where the serving
// buffers point, or silence in their input pair.
QuietRule run_plugin(ClapAudioSide& side, Serving& serving, ChunkBuffers& serving_buffers, std::uint32_t n) {
    const clap_plugin_t* plugin = side.plugin;
    QuietRule rule;
    // A missing start_processing counts as started. A refused start is asked again on the next
    // chunk.
    if (!serving.processing) serving.processing = !plugin->start_processing || plugin->start_processing(plugin);
    const auto at = static_cast<std::ptrdiff_t>(serving_buffers.at);
    // Without processing, the chunk is silence and its events are dropped, but time still advances
    // so later chunks keep their place.
    if (!serving.processing || !plugin->process) {
        std::fill_n(serving_buffers.in_left.begin() + at, n, 0.0f);
        std::fill_n(serving_buffers.in_right.begin() + at, n, 0.0f);
        side.in_events->clear();
        serving.steady_time += n;
        return rule;
    }
    if (!side.inputs.empty())
        fill_port(side.inputs[0], serving_buffers.in_left.data() + at, serving_buffers.in_right.data() + at, n);
    if (side.inputs.size() > 1)
        fill_port(side.inputs[1], serving_buffers.side_left.data() + at, serving_buffers.side_right.data() + at, n);
    // Ports past the main and sidechain inputs hear silence.
    for (std::size_t i = 2; i < side.inputs.size(); ++i)
        for (auto& channel : side.inputs[i].channels) std::fill_n(channel.begin(), n, 0.0f);
    describe_ports(side.inputs, side.input_descriptions);
    describe_ports(side.outputs, side.output_descriptions);

    // No transport is given.
    const clap_process_t process = {
        serving.steady_time,
        n,
        nullptr,
        side.input_descriptions.data(),
        side.output_descriptions.data(),
        static_cast<std::uint32_t>(side.input_descriptions.size()),
        static_cast<std::uint32_t>(side.output_descriptions.size()),
        side.in_events->list(),
        side.out_events->list(),
    };
    const clap_process_status status = plugin->process(plugin, &process);
    // Cleared at once so each event reaches the plug-in exactly once.
    side.in_events->clear();
    serving.steady_time += n;

    // A run the plug-in reports as failed leaves its output undefined: the
    // chunk is silence, and the loop counts it.
    if (status == CLAP_PROCESS_ERROR || side.outputs.empty() || side.outputs[0].channels.empty()) {
        rule.failed = status == CLAP_PROCESS_ERROR;
        std::fill_n(serving_buffers.in_left.begin() + at, n, 0.0f);
        std::fill_n(serving_buffers.in_right.begin() + at, n, 0.0f);
    } else {
        // Packed into the ring straight from the plug-in's own channels.
        const auto& out = side.outputs[0].channels;
        // These point into the plug-in's own buffers. A mono output feeds both sides from channel
        // 0.
        serving_buffers.out_left = out[0].data();
        serving_buffers.out_right = out[out.size() >= 2 ? 1 : 0].data();
    }

    switch (status) {
        // Statuses without a case, including a plain continue, keep the default rule.
        case CLAP_PROCESS_CONTINUE_IF_NOT_QUIET: rule.kind = Quiet::when_silent; break;
        case CLAP_PROCESS_TAIL:
            if (!side.tail || !side.tail->get) {
                rule.kind = Quiet::when_silent;
            } else if (const std::uint32_t tail = side.tail->get(plugin); !clap_tail_is_endless(tail)) {
                rule = {Quiet::after_tail, tail};
            }
            break;
        case CLAP_PROCESS_SLEEP: rule.kind = Quiet::now; break;
        default: break;
    }
    return rule;
}

// The CLAP runner of the region loop.
struct ClapRunner {
    ClapAudioSide& side;
    Serving serving;

    void idle() {
        // A flush runs only when requested and the plug-in has params flush. It gets an empty
        // input list, and any changes come back in the output list.
        if (side.host_data && HostData::take(side.host_data->flush_requested) && side.params && side.params->flush) {
            side.in_events->clear();
            side.params->flush(side.plugin, side.in_events->list(), side.out_events->list());
        }
    }
    bool translate(std::uint32_t offset, std::uint8_t kind, std::uint32_t key, double value, std::uint32_t number) {
        return plugin_host::translate(side, serving, offset, kind, key, value, number);
    }
    // Matches run_plugin, which feeds the side pair only into a second input port.
    bool takes_sidechain() const { return side.inputs.size() > 1; }
    QuietRule run(ChunkBuffers& buffers, std::uint32_t n) { return run_plugin(side, serving, buffers, n); }
};

}  // namespace

void prepare_audio_thread(std::uint32_t block, double rate) {
    // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
    _mm_setcsr(_mm_getcsr() | 0x8040);
    // A refusal is reported on stderr, and the thread goes on at ordinary priority.
    if (const auto refused = bridge::request_realtime(block, rate)) {
        const std::string line = fmt::format("the audio thread kept its ordinary priority: {}\n", *refused);
        (void)::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void serve_clap_audio(ClapAudioSide& side) {
    base::name_this_thread("plugin audio");
    prepare_audio_thread(side.block, side.rate);
    ClapRunner runner{side, {}};
    serve_region(*side.region, side.block, side.rate, *side.signals, runner);
    // Stop pairs with the start in run_plugin and is skipped when processing never began.
    if (runner.serving.processing && side.plugin->stop_processing) side.plugin->stop_processing(side.plugin);
}

}  // namespace morvalet::plugin_host
