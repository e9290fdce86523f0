#include "plugins/host/audio_thread.hpp"

#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "base/thread_name.hpp"
#include "platform/process/process.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {

namespace words = bridge::region_words;

namespace {

enum class Quiet { never, now, when_silent, after_tail };

struct QuietRule {
    Quiet kind = Quiet::never;
    std::uint64_t tail = 0;
};

// What the thread keeps between chunks.
struct Serving {
    std::vector<float> in_left, in_right, side_left, side_right;
    bool processing = false;
    std::int64_t steady_time = 0;
    std::uint64_t silent_frames = 0;
    bool held[128] = {};
};

template <class Event>
Event* append(ClapAudioSide& side) {
    static_assert(sizeof(Event) <= MORVALET_CLAP_EVENT_SLOT_SIZE);
    return static_cast<Event*>(side.in_events->append());
}

clap_event_header_t header(std::uint32_t size, std::uint32_t offset, std::uint16_t type) {
    return {size, offset, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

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
    if (dialect == NoteDialect::none && kind != words::parameter_value && kind != words::reset) return false;
    switch (kind) {
        case words::note_on: {
            if (key >= 128) return false;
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
            if (dialect == NoteDialect::clap) return false;
            return push_midi(side, offset, 0xB0, 64, number != 0 ? 127 : 0);
        case words::pitch_bend: {
            if (midi) {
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
            const bool any = dialect != NoteDialect::none && release_held_keys(side, serving, offset);
            if (side.plugin->reset) side.plugin->reset(side.plugin);
            return any;
        }
        default: return false;
    }
}

void fill_port(ClapPortBuffers& port, const float* left, const float* right, std::size_t n) {
    for (auto& channel : port.channels) std::fill_n(channel.begin(), n, 0.0f);
    if (port.channels.size() == 1) {
        for (std::size_t i = 0; i < n; ++i) port.channels[0][i] = 0.5f * (left[i] + right[i]);
    } else if (port.channels.size() >= 2) {
        std::copy_n(left, n, port.channels[0].begin());
        std::copy_n(right, n, port.channels[1].begin());
    }
}

void describe_ports(std::vector<ClapPortBuffers>& ports, std::vector<clap_audio_buffer_t>& descriptions) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        descriptions[i] = {ports[i].pointers.data(), nullptr, static_cast<std::uint32_t>(ports[i].channels.size()),
                           0, 0};
    }
}

// Runs the plug-in over n frames; the output is in the serving buffers'
// left and right input (reused as the output).
QuietRule run_plugin(ClapAudioSide& side, Serving& serving, std::uint32_t n) {
    const clap_plugin_t* plugin = side.plugin;
    QuietRule rule;
    if (!serving.processing) serving.processing = !plugin->start_processing || plugin->start_processing(plugin);
    if (!serving.processing || !plugin->process) {
        std::fill_n(serving.in_left.begin(), n, 0.0f);
        std::fill_n(serving.in_right.begin(), n, 0.0f);
        side.in_events->clear();
        serving.steady_time += n;
        return rule;
    }
    if (!side.inputs.empty()) fill_port(side.inputs[0], serving.in_left.data(), serving.in_right.data(), n);
    if (side.inputs.size() > 1) fill_port(side.inputs[1], serving.side_left.data(), serving.side_right.data(), n);
    for (std::size_t i = 2; i < side.inputs.size(); ++i)
        for (auto& channel : side.inputs[i].channels) std::fill_n(channel.begin(), n, 0.0f);
    describe_ports(side.inputs, side.input_descriptions);
    describe_ports(side.outputs, side.output_descriptions);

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
    side.in_events->clear();
    serving.steady_time += n;

    if (side.outputs.empty() || side.outputs[0].channels.empty()) {
        std::fill_n(serving.in_left.begin(), n, 0.0f);
        std::fill_n(serving.in_right.begin(), n, 0.0f);
    } else {
        const auto& out = side.outputs[0].channels;
        std::copy_n(out[0].begin(), n, serving.in_left.begin());
        std::copy_n(out[out.size() >= 2 ? 1 : 0].begin(), n, serving.in_right.begin());
    }

    switch (status) {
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

bool all_zero(const std::vector<float>& samples, std::size_t n) {
    return std::all_of(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(n),
                       [](float s) { return s == 0.0f; });
}

}  // namespace

std::optional<std::string> request_realtime(std::uint32_t block, double rate) {
    if (block == 0 || !std::isfinite(rate) || rate < 1.0)
        return std::string("the block or the rate is not a number a thread can be scheduled by");
    sched_param parameters{};
    parameters.sched_priority = std::min(sched_get_priority_max(SCHED_FIFO), 70);
    const int code = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &parameters);
    if (code != 0) return process::os_error_text(code);
    return std::nullopt;
}

void prepare_audio_thread(std::uint32_t block, double rate) {
    // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
    _mm_setcsr(_mm_getcsr() | 0x8040);
    if (const auto refused = request_realtime(block, rate)) {
        const std::string line = fmt::format("the audio thread kept its ordinary priority: {}\n", *refused);
        (void)::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void serve_clap_audio(ClapAudioSide& side) {
    base::name_this_thread("plugin audio");
    prepare_audio_thread(side.block, side.rate);
    bridge::Region& region = *side.region;
    std::uint64_t* w = region.words();
    const std::uint64_t capacity = region.capacity();
    const std::uint64_t mask = capacity - 1;
    const std::uint64_t slot_mask = region.slot_count() - 1;
    Serving serving;
    serving.in_left.assign(side.block, 0.0f);
    serving.in_right.assign(side.block, 0.0f);
    serving.side_left.assign(side.block, 0.0f);
    serving.side_right.assign(side.block, 0.0f);
    words::store(w, words::state, words::serving);

    while (!side.stop->load(std::memory_order_acquire) && words::load(w, words::state) != words::stopped) {
        const std::uint64_t studio = words::load(w, words::studio_position);
        std::uint64_t& position = region.host_frame_position;
        if (studio <= position) {
            if (side.host_data && HostData::take(side.host_data->flush_requested) && side.params &&
                side.params->flush) {
                side.in_events->clear();
                side.params->flush(side.plugin, side.in_events->list(), side.out_events->list());
            }
            words::store(w, words::waiting, 1, std::memory_order_seq_cst);
            if (words::load(w, words::studio_position, std::memory_order_seq_cst) == position)
                (void)words::futex_wait(w + words::studio_position, static_cast<std::uint32_t>(studio),
                                        std::chrono::milliseconds(20));
            words::store(w, words::waiting, 0);
            continue;
        }
        std::uint64_t n = studio - position;
        if (n > capacity) {
            position = studio - capacity;
            n = capacity;
        }
        n = std::min<std::uint64_t>(n, side.block);
        const std::uint64_t end = position + n;

        bool translated = false;
        const std::uint64_t written = words::load(w, words::events_written);
        std::uint64_t& read = region.host_events_read;
        while (read < written) {
            const std::uint64_t slot = region.first_slot() + (read & slot_mask) * words::slot_words;
            const std::uint64_t time = words::load(w, slot, std::memory_order_relaxed);
            if (time >= end) break;
            const std::uint64_t code = words::load(w, slot + 1, std::memory_order_relaxed);
            const double value = std::bit_cast<double>(words::load(w, slot + 2, std::memory_order_relaxed));
            const auto number = static_cast<std::uint32_t>(words::load(w, slot + 3, std::memory_order_relaxed));
            const auto offset = static_cast<std::uint32_t>(time > position ? time - position : 0);
            if (translate(side, serving, offset, words::kind_of(code), words::operand_of(code), value, number))
                translated = true;
            ++read;
        }
        words::store(w, words::events_read, read);

        const std::uint64_t* input = w + region.input_ring();
        const std::uint64_t* sidechain = w + region.sidechain_ring();
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::uint64_t frame = words::load(const_cast<std::uint64_t*>(input), (position + i) & mask,
                                                    std::memory_order_relaxed);
            const std::uint64_t side_frame = words::load(const_cast<std::uint64_t*>(sidechain),
                                                         (position + i) & mask, std::memory_order_relaxed);
            serving.in_left[i] = words::left_of(frame);
            serving.in_right[i] = words::right_of(frame);
            serving.side_left[i] = words::left_of(side_frame);
            serving.side_right[i] = words::right_of(side_frame);
        }
        const bool silent_input = !translated && all_zero(serving.in_left, n) && all_zero(serving.in_right, n) &&
                                  all_zero(serving.side_left, n) && all_zero(serving.side_right, n);
        serving.silent_frames = silent_input ? serving.silent_frames + n : 0;

        const auto started = std::chrono::steady_clock::now();
        const QuietRule rule = run_plugin(side, serving, static_cast<std::uint32_t>(n));
        for (std::uint64_t i = 0; i < n; ++i) {
            if (!std::isfinite(serving.in_left[i])) serving.in_left[i] = 0.0f;
            if (!std::isfinite(serving.in_right[i])) serving.in_right[i] = 0.0f;
        }
        const auto spent = static_cast<std::uint64_t>(
            std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - started)
                                          .count()));
        const std::uint64_t time_so_far = words::load(w, words::host_time, std::memory_order_relaxed);
        words::store(w, words::host_time, time_so_far > UINT64_MAX - spent ? UINT64_MAX : time_so_far + spent,
                     std::memory_order_relaxed);

        const bool silent_output = all_zero(serving.in_left, n) && all_zero(serving.in_right, n);
        bool quiet = false;
        switch (rule.kind) {
            case Quiet::never: break;
            case Quiet::now: quiet = true; break;
            case Quiet::when_silent: quiet = serving.silent_frames > 0 && silent_output; break;
            case Quiet::after_tail:
                quiet = serving.silent_frames > 0 && serving.silent_frames >= rule.tail && silent_output;
                break;
        }
        if (quiet && !region.host_quiet) words::store(w, words::quiet_position, end);
        if (!quiet && region.host_quiet) words::store(w, words::quiet_position, words::sounding);
        region.host_quiet = quiet;

        std::uint64_t* output = w + region.output_ring();
        for (std::uint64_t i = 0; i < n; ++i)
            words::store(output, (position + i) & mask, words::pack_frame(serving.in_left[i], serving.in_right[i]),
                         std::memory_order_relaxed);
        position = end;
        words::store(w, words::host_position, position);
    }
    if (serving.processing && side.plugin->stop_processing) side.plugin->stop_processing(side.plugin);
}

}  // namespace morvalet::plugin_host
