// The CLAP module of the host's tests. Its factory offers a gain effect and
// a tone instrument, and reports one index more than it has descriptors,
// with nothing at index 1. Compile definitions make the variants that fail
// at each step of opening, and the module of further effects
// (MORVALET_TEST_EFFECTS): a delay that reports its 480 frames of latency,
// an envelope follower, a gain that crashes and one that hangs at the block
// MORVALET_TEST_FAULT_BLOCK names (counted from 0, default 40), a gain
// with a read-only meter, a gain that gives not-a-number for that one block
// and one that reports that block as failed (with loud output the host must
// not use), one that divides its input by a stepped knob, "Divisor", 1 to
// 5, and one with a floating window of its own that it takes off the screen
// at the desktop's close without telling the host. MORVALET_TEST_NEEDS_LIBRARY makes the module that needs a library
// of its own.
//
// When MORVALET_TEST_PLUGIN_JOURNAL names a file, the entry appends a line
// there for every init and deinit, so a test sees them paired. When
// MORVALET_TEST_PROCESS_JOURNAL names one, the effects append the length of
// every process call to it, a line each; when MORVALET_TEST_VALUE_JOURNAL
// does, they append every parameter value they are given, as "<id> <value>"
// with all its digits. When MORVALET_TEST_CHATTER is set,
// the module prints on standard output, without line feeds, as real
// plug-ins do: when it is opened, when an instance is made and activated
// (from a thread of its own too), and in every process call.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

#include "plugins/host/clap_interface.h"
#ifdef MORVALET_TEST_EFFECTS
#include <xcb/xcb.h>
#endif
#include "plugins/host/test_plugins/envelope.hpp"

#ifdef MORVALET_TEST_NEEDS_LIBRARY
extern "C" int morvalet_test_dependency();
#endif

namespace {

void note(const char* what, const char* detail) {
    const char* journal = std::getenv("MORVALET_TEST_PLUGIN_JOURNAL");
    if (!journal || !*journal) return;
    if (std::FILE* file = std::fopen(journal, "a")) {
        std::fprintf(file, "%s %s\n", what, detail);
        std::fclose(file);
    }
}

// Both through stdio, buffered and never flushed by the module, and
// straight onto descriptor 1.
void chatter(const char* where) {
    static const bool chatty = [] {
        const char* set = std::getenv("MORVALET_TEST_CHATTER");
        return set && *set;
    }();
    if (!chatty) return;
    std::printf("test plugin chatter: %s ", where);
    (void)!::write(STDOUT_FILENO, where, std::strlen(where));
}

const char* const gain_features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PORT_STEREO, nullptr};
const char* const tone_features[] = {"synthesizer", CLAP_PLUGIN_FEATURE_INSTRUMENT, nullptr};

const clap_plugin_descriptor_t gain_descriptor = {
    {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
    "org.morvalet.test.gain", "Test Gain", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
    "Scales its input", gain_features,
};
const clap_plugin_descriptor_t tone_descriptor = {
    {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
    "org.morvalet.test.tone", "Test \"Tone\"\n", nullptr, nullptr, nullptr, nullptr, "\xff" "2",
    "Plays a sine per note", tone_features,
};

#ifdef MORVALET_TEST_EFFECTS
const char* const effect_features[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PORT_STEREO, nullptr};
constexpr clap_version_t version = {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION};
const clap_plugin_descriptor_t effect_descriptors[] = {
    {version, "org.morvalet.test.delay", "Test Delay", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Delays its input by its latency", effect_features},
    {version, "org.morvalet.test.envelope", "Test Envelope", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Scales its input by its own envelope", effect_features},
    {version, "org.morvalet.test.crash", "Test Crash", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Crashes at a given block", effect_features},
    {version, "org.morvalet.test.hang", "Test Hang", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Hangs at a given block", effect_features},
    {version, "org.morvalet.test.meter", "Test Meter", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Scales its input and shows a meter", effect_features},
    {version, "org.morvalet.test.nan-block", "Test Bad Block", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Gives not-a-number for one block", effect_features},
    {version, "org.morvalet.test.process-error", "Test Failing Block", "Morvalet Tests", nullptr, nullptr, nullptr,
     "1.0.0", "Reports one block as failed", effect_features},
    {version, "org.morvalet.test.steps", "Test Steps", "Morvalet Tests", nullptr, nullptr, nullptr, "1.0.0",
     "Divides its input by a stepped knob", effect_features},
    {version, "org.morvalet.test.own-window", "Test Own Window", "Morvalet Tests", nullptr, nullptr, nullptr,
     "1.0.0", "Hides its own window at the desktop's close", effect_features},
};
#endif

// The delay's latency, in frames.
constexpr uint32_t delay_frames = 480;
// The stepped knob of "steps".
constexpr clap_id divisor_parameter = 9;

// One instance. `kind` is the id's last word and chooses how it behaves.
struct Instance {
    clap_plugin_t plugin;
    const clap_host_t* host;
    char kind[32];
    double gain_db = 0.0;
    int main_thread_calls = 0;
    int shows = 0;
    clap_id timer = CLAP_INVALID_ID;
    int sounding_key = -1;  // the tone's note, or none
    double phase = 0.0;
    double rate = 48000.0;
    int pipe_ends[2] = {-1, -1};
    float delayed[2][delay_frames] = {};  // the delay's ring, one per channel
    uint32_t delay_at = 0;
    morvalet::test_plugins::Envelope envelope;
    long blocks = 0;       // process calls so far
    long fault_block = 40;  // the crash's or the hang's
    std::atomic<int> flushes{0};  // "busy": flush calls so far (audio thread)
    std::FILE* process_journal = nullptr;
    std::FILE* value_journal = nullptr;
    double divisor = 1.0;  // "steps"
#ifdef MORVALET_TEST_EFFECTS
    // "own-window": its window, on a display connection of its own.
    xcb_connection_t* display = nullptr;
    uint32_t window = 0;
    uint32_t delete_atom = 0;
#endif
};

Instance& self(const clap_plugin_t* plugin) { return *static_cast<Instance*>(plugin->plugin_data); }
bool is(const clap_plugin_t* plugin, const char* kind) { return std::strcmp(self(plugin).kind, kind) == 0; }

template <class Table>
const Table* host_extension(const Instance& instance, const char* id) {
    return static_cast<const Table*>(instance.host->get_extension(instance.host, id));
}

// "busy" starts a 1 ms timer and watches a pipe that already holds a byte,
// so both fire on the host's first passes.
bool instance_init(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    if (is(plugin, "busy")) {
        const auto* timers = host_extension<clap_host_timer_support_t>(instance, CLAP_EXT_TIMER_SUPPORT);
        const auto* fds = host_extension<clap_host_posix_fd_support_t>(instance, CLAP_EXT_POSIX_FD_SUPPORT);
        if (!timers || !timers->register_timer(instance.host, 1, &instance.timer)) return false;
        if (!fds || ::pipe(instance.pipe_ends) != 0 || ::write(instance.pipe_ends[1], "x", 1) != 1) return false;
        if (!fds->register_fd(instance.host, instance.pipe_ends[0], CLAP_POSIX_FD_READ)) return false;
    }
    return !is(plugin, "init-refused");
}
void instance_destroy(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    note("destroy", instance.kind);
    if (instance.process_journal) std::fclose(instance.process_journal);
    if (instance.value_journal) std::fclose(instance.value_journal);
    for (int fd : instance.pipe_ends)
        if (fd >= 0) ::close(fd);
    delete &instance;
}
bool instance_activate(const clap_plugin_t* plugin, double rate, uint32_t, uint32_t) {
    Instance& instance = self(plugin);
    note("activate", instance.kind);
    chatter("activate");
    std::thread([] { chatter("a thread of its own"); }).join();
    instance.rate = rate;
    if (const char* fault = std::getenv("MORVALET_TEST_FAULT_BLOCK"); fault && *fault)
        instance.fault_block = std::strtol(fault, nullptr, 10);
    if (const char* journal = std::getenv("MORVALET_TEST_PROCESS_JOURNAL");
        journal && *journal && !instance.process_journal)
        instance.process_journal = std::fopen(journal, "a");
    if (const char* journal = std::getenv("MORVALET_TEST_VALUE_JOURNAL");
        journal && *journal && !instance.value_journal)
        instance.value_journal = std::fopen(journal, "a");
    if (is(plugin, "busy")) {
        // Three asks before the host's next pass come to one call.
        for (int i = 0; i < 3; ++i) instance.host->request_callback(instance.host);
        // And a flush, in which it reports a drag of its own.
        host_extension<clap_host_params_t>(instance, CLAP_EXT_PARAMS)->request_flush(instance.host);
    }
    return rate > 0.0;
}
void instance_deactivate(const clap_plugin_t* plugin) { note("deactivate", self(plugin).kind); }
bool instance_start_processing(const clap_plugin_t*) { return true; }
void instance_stop_processing(const clap_plugin_t*) {}
void instance_reset(const clap_plugin_t*) {}
// "midi-only" writes each MIDI message it gets into its output at the
// message's frame: the status byte on the left, the two data bytes as
// 256 x first + second on the right, so a test reads them from the region.
int32_t midi_process(const clap_process_t* process) {
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t f = 0; f < process->frames_count; ++f) process->audio_outputs[0].data32[c][f] = 0.0f;
    const uint32_t events = process->in_events->size(process->in_events);
    for (uint32_t i = 0; i < events; ++i) {
        const clap_event_header_t* event = process->in_events->get(process->in_events, i);
        if (event->type != CLAP_EVENT_MIDI || event->time >= process->frames_count) continue;
        const auto* midi = reinterpret_cast<const clap_event_midi_t*>(event);
        process->audio_outputs[0].data32[0][event->time] = midi->data[0];
        process->audio_outputs[0].data32[1][event->time] = midi->data[1] * 256.0f + midi->data[2];
    }
    return CLAP_PROCESS_CONTINUE;
}

// The gain scales its stereo input by its parameter, taking the parameter's
// events at their frames; "nan-output" gives not-a-number everywhere;
// "sleep" asks to sleep after every chunk, "tail" and "endless-tail" ask to
// ring on for their tails.
// The tone plays a sine of a quarter's level for its latest note, taking
// note events at their frames; a note off for its key (any identifier)
// ends it.
int32_t tone_process(Instance& instance, const clap_process_t* process) {
    const uint32_t events = process->in_events->size(process->in_events);
    uint32_t next = 0;
    for (uint32_t frame = 0; frame < process->frames_count; ++frame) {
        for (; next < events; ++next) {
            const clap_event_header_t* event = process->in_events->get(process->in_events, next);
            if (event->time > frame) break;
            if (event->space_id != CLAP_CORE_EVENT_SPACE_ID) continue;
            const auto* note = reinterpret_cast<const clap_event_note_t*>(event);
            if (event->type == CLAP_EVENT_NOTE_ON) instance.sounding_key = note->key;
            if (event->type == CLAP_EVENT_NOTE_OFF && note->key == instance.sounding_key) instance.sounding_key = -1;
        }
        float sample = 0.0f;
        if (instance.sounding_key >= 0) {
            const double hz = 440.0 * __builtin_pow(2.0, (instance.sounding_key - 69) / 12.0);
            sample = static_cast<float>(0.25 * __builtin_sin(instance.phase));
            instance.phase += 2.0 * 3.14159265358979 * hz / instance.rate;
        }
        for (uint32_t c = 0; c < process->audio_outputs[0].channel_count; ++c)
            process->audio_outputs[0].data32[c][frame] = sample;
    }
    return CLAP_PROCESS_CONTINUE;
}

int32_t instance_process(const clap_plugin_t* plugin, const clap_process_t* process) {
    Instance& instance = self(plugin);
    chatter("process");
    if (is(plugin, "midi-only")) return midi_process(process);
    if (is(plugin, "tone")) return tone_process(instance, process);
    if (instance.process_journal) std::fprintf(instance.process_journal, "%u\n", process->frames_count);
    const bool fault_now = instance.blocks++ == instance.fault_block;
    if (fault_now) {
        if (is(plugin, "crash")) std::raise(SIGSEGV);
        if (is(plugin, "hang"))
            for (;;) ::pause();
    }
    const bool bad_block = fault_now && is(plugin, "nan-block");
    const bool failing_block = fault_now && is(plugin, "process-error");
    // Looked up once a call, so that the gain's own work stays small beside
    // the host's, which the benchmarks measure with it.
    const bool delay = is(plugin, "delay"), envelope = is(plugin, "envelope"), steps = is(plugin, "steps");
    const bool nan_output = is(plugin, "nan-output") || bad_block;
    const auto factor_of = [](double db) { return static_cast<float>(__builtin_pow(10.0, db / 20.0)); };
    float factor = factor_of(instance.gain_db);
    const bool plain = !delay && !envelope && !steps && !nan_output && !failing_block &&
                       process->audio_inputs_count > 0 && process->audio_outputs_count > 0 &&
                       process->audio_inputs[0].channel_count >= 2 && process->audio_outputs[0].channel_count >= 2;
    const uint32_t events = process->in_events->size(process->in_events);
    uint32_t next = 0;
    for (uint32_t frame = 0; frame < process->frames_count; ++frame) {
        for (; next < events; ++next) {
            const clap_event_header_t* event = process->in_events->get(process->in_events, next);
            if (event->time > frame) break;
            if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE) {
                const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
                if (value->param_id == 7) {
                    instance.gain_db = value->value;
                    factor = factor_of(instance.gain_db);
                }
                if (value->param_id == divisor_parameter) instance.divisor = value->value;
                if (instance.value_journal)
                    std::fprintf(instance.value_journal, "%u %.17g\n", value->param_id, value->value);
            }
        }
        if (plain) {
            // Up to the next event, the gain alone, in a loop the compiler
            // can make wide.
            uint32_t until = process->frames_count;
            if (next < events) until = std::min(until, process->in_events->get(process->in_events, next)->time);
            until = std::max(until, frame + 1);
            for (uint32_t c = 0; c < 2; ++c) {
                const float* from = process->audio_inputs[0].data32[c];
                float* to = process->audio_outputs[0].data32[c];
                for (uint32_t f = frame; f < until; ++f) to[f] = from[f] * factor;
            }
            frame = until - 1;
            continue;
        }
        float in[2] = {};
        for (uint32_t c = 0; c < 2 && process->audio_inputs_count > 0; ++c)
            in[c] = process->audio_inputs[0].data32[c][frame];
        float out[2] = {in[0] * factor, in[1] * factor};
        if (steps)
            for (float& sample : out) sample = static_cast<float>(sample / instance.divisor);
        // Loud where the host is to put silence.
        if (failing_block)
            for (float& sample : out) sample = 0.9f;
        if (delay) {
            for (int c = 0; c < 2; ++c) {
                const float later = instance.delayed[c][instance.delay_at];
                instance.delayed[c][instance.delay_at] = out[c];
                out[c] = later;
            }
            instance.delay_at = (instance.delay_at + 1) % delay_frames;
        }
        if (envelope) instance.envelope.next(in[0], in[1], out[0], out[1]);
        for (uint32_t c = 0; c < 2 && process->audio_outputs_count > 0; ++c)
            process->audio_outputs[0].data32[c][frame] = nan_output ? __builtin_nanf("") : out[c];
    }
    if (failing_block) return CLAP_PROCESS_ERROR;
    if (is(plugin, "sleep")) return CLAP_PROCESS_SLEEP;
    if (is(plugin, "tail") || is(plugin, "endless-tail")) return CLAP_PROCESS_TAIL;
    return CLAP_PROCESS_CONTINUE;
}
void instance_on_main_thread(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    ++instance.main_thread_calls;
    note("main-thread", instance.kind);
    // A state change the host passes on as "changed".
    const auto* state = static_cast<const clap_host_state_t*>(instance.host->get_extension(instance.host, CLAP_EXT_STATE));
    if (state) state->mark_dirty(instance.host);
}

// The meter's read-only gain reduction, a value the plug-in shows.
constexpr clap_id reduction_parameter = 8;

uint32_t params_count(const clap_plugin_t* plugin) { return is(plugin, "meter") || is(plugin, "steps") ? 3 : 2; }
bool params_get_info(const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info) {
    if (index == 1) return false;  // unreadable: skipped
    if (index == 2 && is(plugin, "steps")) {
        *info = {};
        info->id = divisor_parameter;
        info->flags = CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_AUTOMATABLE;
        std::strcpy(info->name, "Divisor");
        info->min_value = 1.0;
        info->max_value = 5.0;
        info->default_value = 1.0;
        return true;
    }
    if (index == 2) {
        *info = {};
        info->id = reduction_parameter;
        info->flags = CLAP_PARAM_IS_READONLY;
        std::strcpy(info->name, "Gain Reduction");
        info->min_value = 0.0;
        info->max_value = 24.0;
        return true;
    }
    info->id = 7;
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    std::strcpy(info->name, "Gain");
    std::strcpy(info->module, "Main/\xff");
    info->min_value = -60.0;
    info->max_value = is(plugin, "nan-bound") ? __builtin_nan("") : 12.0;
    info->default_value = 0.0;
    return true;
}
bool params_get_value(const clap_plugin_t* plugin, clap_id id, double* value) {
    if (id == divisor_parameter && is(plugin, "steps")) {
        *value = self(plugin).divisor;
        return true;
    }
    if (id != 7) return false;
    *value = self(plugin).gain_db;
    return true;
}
bool params_value_to_text(const clap_plugin_t*, clap_id id, double value, char* text, uint32_t capacity) {
    if (id == divisor_parameter) {
        std::snprintf(text, capacity, "1/%.0f", value);
        return true;
    }
    if (id != 7) return false;
    if (value <= -60.0) return true;  // an empty text
    std::snprintf(text, capacity, "%.1f dB", value);
    return true;
}
bool params_text_to_value(const clap_plugin_t*, clap_id, const char*, double*) { return false; }
void params_flush(const clap_plugin_t* plugin, const clap_input_events_t*, const clap_output_events_t* out) {
    if (!is(plugin, "busy")) return;
    self(plugin).flushes.fetch_add(1);
    clap_event_param_gesture_t gesture{{sizeof gesture, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_GESTURE_BEGIN, 0},
                                       7};
    clap_event_param_value_t value{};
    value.header = {sizeof value, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    value.param_id = 7;
    value.value = 0.25;
    out->try_push(out, &gesture.header);
    out->try_push(out, &value.header);
    gesture.header.type = CLAP_EVENT_PARAM_GESTURE_END;
    out->try_push(out, &gesture.header);
}
const clap_plugin_params_t params = {params_count,         params_get_info,      params_get_value,
                                     params_value_to_text, params_text_to_value, params_flush};

// "big-state" keeps, after its gain, as many further bytes as
// MORVALET_TEST_STATE_BYTES says (4 MiB without it) in a pattern it checks
// when the state comes back, as a sampler keeps its samples.
uint64_t big_state_bytes() {
    const char* bytes = std::getenv("MORVALET_TEST_STATE_BYTES");
    return bytes && *bytes ? std::strtoull(bytes, nullptr, 10) : uint64_t{4} << 20;
}
unsigned char pattern_byte(uint64_t at) { return static_cast<unsigned char>((at * 31 + 7) ^ (at >> 12)); }

bool state_save(const clap_plugin_t* plugin, const clap_ostream_t* stream) {
    if (is(plugin, "empty-save")) return true;
    const double gain = self(plugin).gain_db;
    if (stream->write(stream, &gain, sizeof gain) != sizeof gain) return false;
    if (!is(plugin, "big-state")) return true;
    unsigned char chunk[65536];
    for (uint64_t at = 0, total = big_state_bytes(); at < total;) {
        const uint64_t size = total - at < sizeof chunk ? total - at : sizeof chunk;
        for (uint64_t i = 0; i < size; ++i) chunk[i] = pattern_byte(at + i);
        const int64_t wrote = stream->write(stream, chunk, size);
        if (wrote <= 0) return false;
        at += static_cast<uint64_t>(wrote);
    }
    return true;
}
bool state_load(const clap_plugin_t* plugin, const clap_istream_t* stream) {
    double gain = 0.0;
    if (stream->read(stream, &gain, sizeof gain) != sizeof gain) return false;
    if (is(plugin, "big-state")) {
        unsigned char chunk[65536];
        uint64_t at = 0;
        for (;;) {
            const int64_t got = stream->read(stream, chunk, sizeof chunk);
            if (got < 0) return false;
            if (got == 0) break;
            for (int64_t i = 0; i < got; ++i)
                if (chunk[i] != pattern_byte(at + static_cast<uint64_t>(i))) return false;
            at += static_cast<uint64_t>(got);
        }
        if (at != big_state_bytes()) return false;
    }
    self(plugin).gain_db = gain;
    return true;
}
const clap_plugin_state_t state = {state_save, state_load};

uint32_t latency_get(const clap_plugin_t* plugin) { return is(plugin, "delay") ? delay_frames : 0; }
const clap_plugin_latency_t latency = {latency_get};

uint32_t ports_count(const clap_plugin_t*, bool is_input) { return is_input ? 2 : 1; }
bool ports_get(const clap_plugin_t*, uint32_t index, bool, clap_audio_port_info_t* info) {
    info->id = index;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = CLAP_INVALID_ID;
    return true;
}
const clap_plugin_audio_ports_t audio_ports = {ports_count, ports_get};

uint32_t tail_get(const clap_plugin_t* plugin) { return is(plugin, "endless-tail") ? 2147483647u : 512u; }
const clap_plugin_tail_t tail = {tail_get};

uint32_t note_ports_count(const clap_plugin_t*, bool is_input) { return is_input ? 1 : 0; }
bool note_ports_get(const clap_plugin_t* plugin, uint32_t, bool, clap_note_port_info_t* info) {
    info->supported_dialects =
        is(plugin, "midi-only") ? CLAP_NOTE_DIALECT_MIDI : CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
    info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
    return true;
}
const clap_plugin_note_ports_t note_ports = {note_ports_count, note_ports_get};

// The gain's window is only in name: it opens no floating window. The
// "windowed" plug-in's window is one of notes only: each call is noted, and
// showing it a second time reports it closed by the person.
bool gui_is_api_supported(const clap_plugin_t* plugin, const char* api, bool floating) {
    return (!floating || is(plugin, "windowed")) && std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
}
bool gui_create(const clap_plugin_t* plugin, const char*, bool) {
    note("gui-create", self(plugin).kind);
    return true;
}
void gui_destroy(const clap_plugin_t* plugin) { note("gui-destroy", self(plugin).kind); }
bool gui_set_scale(const clap_plugin_t* plugin, double scale) {
    note(scale == 2.0 ? "gui-scale-2" : "gui-scale-other", self(plugin).kind);
    return true;
}
bool gui_set_transient(const clap_plugin_t* plugin, const clap_window_t* window) {
    const char* above = window->x11 == 77                           ? "gui-above-77"
                        : window->x11 == (1ul << 32) ? "gui-above-2^32"
                                                                  : "gui-above-other";
    note(above, self(plugin).kind);
    return true;
}
void gui_suggest_title(const clap_plugin_t* plugin, const char* title) {
    note(std::strcmp(title, "Gain") == 0 ? "gui-title" : "gui-title-other", self(plugin).kind);
}
bool gui_show(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    note("gui-show", instance.kind);
    if (++instance.shows == 2) {
        const auto* gui = host_extension<clap_host_gui_t>(instance, CLAP_EXT_GUI);
        gui->closed(instance.host, true);
    }
    return true;
}
bool gui_hide(const clap_plugin_t* plugin) {
    note("gui-hide", self(plugin).kind);
    return true;
}
const clap_plugin_gui_t gui = {gui_is_api_supported, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const clap_plugin_gui_t windowed_gui = {gui_is_api_supported, nullptr, gui_create, gui_destroy, gui_set_scale,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, gui_set_transient,
                                        gui_suggest_title, gui_show, gui_hide};

#ifdef MORVALET_TEST_EFFECTS
// "own-window" makes a floating window of its own that says it belongs to
// this process, as toolkits do, and answers the desktop's close by taking
// it off the screen, without telling the host. A timer reads its events.
uint32_t intern_atom(xcb_connection_t* display, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        display, xcb_intern_atom(display, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}
bool own_create(const clap_plugin_t* plugin, const char*, bool) {
    Instance& instance = self(plugin);
    note("gui-create", instance.kind);
    int screen_number = 0;
    instance.display = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(instance.display)) {
        xcb_disconnect(instance.display);
        instance.display = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(instance.display));
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    instance.window = xcb_generate_id(instance.display);
    xcb_create_window(instance.display, XCB_COPY_FROM_PARENT, instance.window, screens.data->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    xcb_change_property(instance.display, XCB_PROP_MODE_REPLACE, instance.window,
                        intern_atom(instance.display, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    instance.delete_atom = intern_atom(instance.display, "WM_DELETE_WINDOW");
    xcb_change_property(instance.display, XCB_PROP_MODE_REPLACE, instance.window,
                        intern_atom(instance.display, "WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1, &instance.delete_atom);
    xcb_flush(instance.display);
    const auto* timers = host_extension<clap_host_timer_support_t>(instance, CLAP_EXT_TIMER_SUPPORT);
    return timers && timers->register_timer(instance.host, 10, &instance.timer);
}
void own_destroy(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    note("gui-destroy", instance.kind);
    if (instance.timer != CLAP_INVALID_ID)
        host_extension<clap_host_timer_support_t>(instance, CLAP_EXT_TIMER_SUPPORT)
            ->unregister_timer(instance.host, instance.timer);
    instance.timer = CLAP_INVALID_ID;
    if (!instance.display) return;
    xcb_destroy_window(instance.display, instance.window);
    xcb_disconnect(instance.display);
    instance.display = nullptr;
}
bool own_show(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    note("gui-show", instance.kind);
    xcb_map_window(instance.display, instance.window);
    xcb_flush(instance.display);
    return true;
}
bool own_hide(const clap_plugin_t* plugin) {
    Instance& instance = self(plugin);
    note("gui-hide", instance.kind);
    xcb_unmap_window(instance.display, instance.window);
    xcb_flush(instance.display);
    return true;
}
bool own_is_api_supported(const clap_plugin_t*, const char* api, bool floating) {
    return floating && std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
}
const clap_plugin_gui_t own_gui = {own_is_api_supported, nullptr, own_create, own_destroy, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, own_show, own_hide};
void own_on_timer(const clap_plugin_t* plugin, clap_id) {
    Instance& instance = self(plugin);
    if (!instance.display) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(instance.display)) {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->data.data32[0] == instance.delete_atom) {
            note("gui-taken-off", instance.kind);
            xcb_unmap_window(instance.display, instance.window);
            xcb_flush(instance.display);
        }
        std::free(event);
    }
}
const clap_plugin_timer_support_t own_timer_support = {own_on_timer};
#endif

// Each fires once: the timer and the descriptor are let go from inside
// their own calls. Once the first flush is done, the timer asks for a
// second one, which comes while the audio thread, sent no block, sleeps.
void timer_on_timer(const clap_plugin_t* plugin, clap_id id) {
    Instance& instance = self(plugin);
    if (instance.flushes.load() == 0) return;
    note("timer", instance.kind);
    host_extension<clap_host_timer_support_t>(instance, CLAP_EXT_TIMER_SUPPORT)->unregister_timer(instance.host, id);
    host_extension<clap_host_params_t>(instance, CLAP_EXT_PARAMS)->request_flush(instance.host);
}
const clap_plugin_timer_support_t timer_support = {timer_on_timer};

void fd_on_fd(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags) {
    Instance& instance = self(plugin);
    char byte = 0;
    if ((flags & CLAP_POSIX_FD_READ) && ::read(fd, &byte, 1) == 1) note("fd", instance.kind);
    host_extension<clap_host_posix_fd_support_t>(instance, CLAP_EXT_POSIX_FD_SUPPORT)->unregister_fd(instance.host, fd);
}
const clap_plugin_posix_fd_support_t posix_fd_support = {fd_on_fd};

// The gain keeps a state, a window and its ports; the tone instrument only
// takes notes; "busy" asks for the main thread; the rest are the gain with
// one fault each.
const void* instance_get_extension(const clap_plugin_t* plugin, const char* id) {
    const bool tone = is(plugin, "tone");
    if (std::strcmp(id, CLAP_EXT_NOTE_PORTS) == 0 && is(plugin, "midi-only")) return &note_ports;
    if (std::strcmp(id, CLAP_EXT_TAIL) == 0) return &tail;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return tone ? nullptr : &params;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return tone ? nullptr : &state;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return tone ? nullptr : &latency;
    if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return tone ? nullptr : &audio_ports;
    if (std::strcmp(id, CLAP_EXT_NOTE_PORTS) == 0) return tone ? &note_ports : nullptr;
#ifdef MORVALET_TEST_EFFECTS
    if (std::strcmp(id, CLAP_EXT_GUI) == 0 && is(plugin, "own-window")) return &own_gui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0 && is(plugin, "own-window")) return &own_timer_support;
#endif
    if (std::strcmp(id, CLAP_EXT_GUI) == 0) return tone ? nullptr : is(plugin, "windowed") ? &windowed_gui : &gui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return is(plugin, "busy") ? &timer_support : nullptr;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return is(plugin, "busy") ? &posix_fd_support : nullptr;
    return nullptr;
}

const char* const kinds[] = {"gain",     "tone",        "init-refused", "no-activate", "nan-bound",
                             "empty-save", "busy",     "nan-output",  "sleep",        "tail",
                             "endless-tail", "midi-only", "windowed",  "delay",        "envelope",
                             "crash",    "hang",       "meter",        "big-state",    "nan-block",
                             "process-error", "steps", "own-window"};
constexpr const char* id_prefix = "org.morvalet.test.";

#ifdef MORVALET_TEST_EFFECTS
uint32_t plugin_count(const clap_plugin_factory_t*) { return sizeof effect_descriptors / sizeof effect_descriptors[0]; }

const clap_plugin_descriptor_t* plugin_descriptor(const clap_plugin_factory_t* factory, uint32_t index) {
    return index < plugin_count(factory) ? &effect_descriptors[index] : nullptr;
}

const clap_plugin_descriptor_t* descriptor_of(const char* id) {
    for (const auto& descriptor : effect_descriptors)
        if (std::strcmp(descriptor.id, id) == 0) return &descriptor;
    return nullptr;
}
#else
uint32_t plugin_count(const clap_plugin_factory_t*) { return 3; }

const clap_plugin_descriptor_t* plugin_descriptor(const clap_plugin_factory_t*, uint32_t index) {
    switch (index) {
        case 0: return &gain_descriptor;
        case 2: return &tone_descriptor;
        default: return nullptr;
    }
}

const clap_plugin_descriptor_t* descriptor_of(const char* id) {
    return std::strcmp(id, tone_descriptor.id) == 0 ? &tone_descriptor : &gain_descriptor;
}
#endif

const clap_plugin_t* create_plugin(const clap_plugin_factory_t*, const clap_host_t* host, const char* id) {
    if (!host || !id || std::strncmp(id, id_prefix, std::strlen(id_prefix)) != 0) return nullptr;
    const char* kind = id + std::strlen(id_prefix);
    for (const char* known : kinds) {
        if (std::strcmp(kind, known) != 0) continue;
        const clap_plugin_descriptor_t* descriptor = descriptor_of(id);
        if (!descriptor) return nullptr;
        auto* instance = new Instance{};
        instance->host = host;
        std::snprintf(instance->kind, sizeof instance->kind, "%s", kind);
        instance->plugin = {descriptor,
                            instance,
                            instance_init,
                            instance_destroy,
                            std::strcmp(kind, "no-activate") == 0 ? nullptr : instance_activate,
                            instance_deactivate,
                            instance_start_processing,
                            instance_stop_processing,
                            instance_reset,
                            instance_process,
                            instance_get_extension,
                            instance_on_main_thread};
        note("create", kind);
        chatter("create");
        return &instance->plugin;
    }
    return nullptr;
}

const clap_plugin_factory_t factory = {plugin_count, plugin_descriptor, create_plugin};

bool entry_init(const char* path) {
    note("init", path);
    chatter("init");
#ifdef MORVALET_TEST_NEEDS_LIBRARY
    if (morvalet_test_dependency() != 1) return false;
#endif
#ifdef MORVALET_TEST_INIT_REFUSED
    return false;
#else
    return true;
#endif
}

void entry_deinit() { note("deinit", "-"); }

const void* entry_get_factory(const char* id) {
#ifdef MORVALET_TEST_NO_FACTORY
    (void)id;
    return nullptr;
#else
    return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
#endif
}

}  // namespace

// Without the entry's symbol the module is no CLAP plug-in at all.
#ifdef MORVALET_TEST_NO_ENTRY
#define MORVALET_TEST_ENTRY_NAME other_entry
#else
#define MORVALET_TEST_ENTRY_NAME clap_entry
#endif

extern "C" __attribute__((visibility("default"))) const clap_plugin_entry_t MORVALET_TEST_ENTRY_NAME = {
#ifdef MORVALET_TEST_VERSION_ZERO
    {0, 9, 0},
#else
    {CLAP_VERSION_MAJOR, CLAP_VERSION_MINOR, CLAP_VERSION_REVISION},
#endif
    entry_init,
    entry_deinit,
    entry_get_factory,
};
