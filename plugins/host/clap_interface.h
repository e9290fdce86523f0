/* The CLAP plug-in interface, version 1.2.2, as this host and the test
 * plug-ins of this repository declare it. Plain C, shared by both sides.
 *
 * The test plug-ins are built from these same declarations, so they cannot
 * catch a wrong layout on their own: every structure, offset and constant
 * the host relies on is therefore checked below against the measured binary
 * layout of the published interface on Linux x86-64. A correction is one
 * edit here. */
#ifndef MORVALET_PLUGINS_HOST_CLAP_INTERFACE_H
#define MORVALET_PLUGINS_HOST_CLAP_INTERFACE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
/* In C++ the checks use static_assert and in C the C11 _Static_assert, so the same checks run
   whichever side includes the header. The message is the condition's own text, so a failing check
   names the exact size or offset that differs. */
#define MORVALET_CLAP_ASSERT(condition) static_assert(condition, #condition)
#else
#define MORVALET_CLAP_ASSERT(condition) _Static_assert(condition, #condition)
#endif

/* Pins a type's size and alignment in one use; __alignof__ is the GCC and Clang spelling, accepted
   in both C and C++. A failing layout check means a field was added, removed, reordered or
   retyped. */
#define MORVALET_CLAP_LAYOUT(type, size, alignment) \
    MORVALET_CLAP_ASSERT(sizeof(type) == (size));    \
    MORVALET_CLAP_ASSERT(__alignof__(type) == (alignment))
/* Pins one field's byte offset through offsetof. The first field of a structure is at 0 by the
   language rules, so only later fields are checked. */
#define MORVALET_CLAP_AT(type, field, offset) MORVALET_CLAP_ASSERT(offsetof(type, field) == (offset))

/* Ids are 32-bit unsigned. The invalid id is the all-ones value, and the assertion below pins it
   at 4294967295 so it cannot differ between the two sides. */
typedef uint32_t clap_id;
#define CLAP_INVALID_ID UINT32_MAX
/* Fixed character array sizes, held inline in the info structures, so they set the offsets of the
   fields after them; for example, module starts at 16 + 256 = 272 in clap_param_info_t. */
#define CLAP_NAME_SIZE 256
#define CLAP_PATH_SIZE 1024
MORVALET_CLAP_ASSERT(CLAP_INVALID_ID == 4294967295u);

/* Versions */

typedef struct clap_version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
} clap_version_t;
/* Three 32-bit fields make 12 bytes with alignment 4. Placed at the start of a structure holding
   pointers, it leaves 4 bytes of padding, which is why the next field sits at 16. */
MORVALET_CLAP_LAYOUT(clap_version_t, 12, 4);
MORVALET_CLAP_AT(clap_version_t, minor, 4);
MORVALET_CLAP_AT(clap_version_t, revision, 8);

/* The version the host reports in its own structure; the host test expects 1.2.2. */
#define CLAP_VERSION_MAJOR 1
#define CLAP_VERSION_MINOR 2
#define CLAP_VERSION_REVISION 2

/* Entry and factory */

typedef struct clap_plugin_entry {
    clap_version_t clap_version;
    bool (*init)(const char* plugin_path);
    void (*deinit)(void);
    const void* (*get_factory)(const char* factory_id);
} clap_plugin_entry_t;
/* 40 bytes: the 12-byte version padded to 16, then three 8-byte function pointers at 16, 24 and
   32. */
MORVALET_CLAP_LAYOUT(clap_plugin_entry_t, 40, 8);
MORVALET_CLAP_AT(clap_plugin_entry_t, init, 16);
MORVALET_CLAP_AT(clap_plugin_entry_t, deinit, 24);
MORVALET_CLAP_AT(clap_plugin_entry_t, get_factory, 32);

/* The name under which a plug-in library exports its clap_plugin_entry_t. */
#define CLAP_ENTRY_SYMBOL "clap_entry"

typedef struct clap_plugin_descriptor {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features;
} clap_plugin_descriptor_t;
/* The version padded to 16, then nine 8-byte pointers: 16 + 9 × 8 = 88. features points to an
   array of string pointers. */
MORVALET_CLAP_LAYOUT(clap_plugin_descriptor_t, 88, 8);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, id, 16);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, name, 24);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, vendor, 32);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, url, 40);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, manual_url, 48);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, support_url, 56);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, version, 64);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, description, 72);
MORVALET_CLAP_AT(clap_plugin_descriptor_t, features, 80);

/* Declared ahead so the factory's function pointers can name both structures before they are
   defined. */
struct clap_host;
struct clap_plugin;

typedef struct clap_plugin_factory {
    uint32_t (*get_plugin_count)(const struct clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const struct clap_plugin_factory* factory,
                                                             uint32_t index);
    const struct clap_plugin* (*create_plugin)(const struct clap_plugin_factory* factory,
                                               const struct clap_host* host, const char* plugin_id);
} clap_plugin_factory_t;
/* Three function pointers in 24 bytes. create_plugin receives the host structure, which is how the
   plug-in comes to hold the host's address. */
MORVALET_CLAP_LAYOUT(clap_plugin_factory_t, 24, 8);
MORVALET_CLAP_AT(clap_plugin_factory_t, get_plugin_descriptor, 8);
MORVALET_CLAP_AT(clap_plugin_factory_t, create_plugin, 16);

/* Host and plug-in */

typedef struct clap_host {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const struct clap_host* host, const char* extension_id);
    void (*request_restart)(const struct clap_host* host);
    void (*request_process)(const struct clap_host* host);
    void (*request_callback)(const struct clap_host* host);
} clap_host_t;
/* 88 bytes: the version padded to 16, host_data at 16, four string pointers at 24 to 48 and four
   function pointers at 56 to 80. The host test checks the strings and version numbers set in these
   fields. */
MORVALET_CLAP_LAYOUT(clap_host_t, 88, 8);
MORVALET_CLAP_AT(clap_host_t, host_data, 16);
MORVALET_CLAP_AT(clap_host_t, name, 24);
MORVALET_CLAP_AT(clap_host_t, vendor, 32);
MORVALET_CLAP_AT(clap_host_t, url, 40);
MORVALET_CLAP_AT(clap_host_t, version, 48);
MORVALET_CLAP_AT(clap_host_t, get_extension, 56);
MORVALET_CLAP_AT(clap_host_t, request_restart, 64);
MORVALET_CLAP_AT(clap_host_t, request_process, 72);
MORVALET_CLAP_AT(clap_host_t, request_callback, 80);

/* Referred to only by pointer from process, so it can be declared here and defined below. */
struct clap_process;

typedef struct clap_plugin {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (*init)(const struct clap_plugin* plugin);
    void (*destroy)(const struct clap_plugin* plugin);
    bool (*activate)(const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count,
                     uint32_t max_frames_count);
    void (*deactivate)(const struct clap_plugin* plugin);
    bool (*start_processing)(const struct clap_plugin* plugin);
    void (*stop_processing)(const struct clap_plugin* plugin);
    void (*reset)(const struct clap_plugin* plugin);
    int32_t (*process)(const struct clap_plugin* plugin, const struct clap_process* process);
    const void* (*get_extension)(const struct clap_plugin* plugin, const char* id);
    void (*on_main_thread)(const struct clap_plugin* plugin);
} clap_plugin_t;
/* Twelve 8-byte pointers make 96 bytes, with no padding since the structure starts with pointers. */
MORVALET_CLAP_LAYOUT(clap_plugin_t, 96, 8);
MORVALET_CLAP_AT(clap_plugin_t, plugin_data, 8);
MORVALET_CLAP_AT(clap_plugin_t, init, 16);
MORVALET_CLAP_AT(clap_plugin_t, destroy, 24);
MORVALET_CLAP_AT(clap_plugin_t, activate, 32);
MORVALET_CLAP_AT(clap_plugin_t, deactivate, 40);
MORVALET_CLAP_AT(clap_plugin_t, start_processing, 48);
MORVALET_CLAP_AT(clap_plugin_t, stop_processing, 56);
MORVALET_CLAP_AT(clap_plugin_t, reset, 64);
MORVALET_CLAP_AT(clap_plugin_t, process, 72);
MORVALET_CLAP_AT(clap_plugin_t, get_extension, 80);
MORVALET_CLAP_AT(clap_plugin_t, on_main_thread, 88);

/* Events */

typedef struct clap_event_header {
    uint32_t size;
    uint32_t time;
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
} clap_event_header_t;
/* 16 bytes with alignment 4: two 32-bit fields, two 16-bit fields sharing bytes 8 to 11, then
   flags. size is the whole event's byte count, header included; the tests set it to sizeof of the
   full event. */
MORVALET_CLAP_LAYOUT(clap_event_header_t, 16, 4);
MORVALET_CLAP_AT(clap_event_header_t, time, 4);
MORVALET_CLAP_AT(clap_event_header_t, space_id, 8);
MORVALET_CLAP_AT(clap_event_header_t, type, 10);
MORVALET_CLAP_AT(clap_event_header_t, flags, 12);

/* The host's output list forwards only events in this core space and drops the rest, which the
   event test checks with a space id of 3. */
#define CLAP_CORE_EVENT_SPACE_ID 0
/* Header flag bits, which may be combined. */
#define CLAP_EVENT_IS_LIVE 1
#define CLAP_EVENT_DONT_RECORD 2

/* Event type numbers within the core space. Param value (5) and gesture begin and end (7 and 8)
   are the types the host's output list forwards. */
#define CLAP_EVENT_NOTE_ON 0
#define CLAP_EVENT_NOTE_OFF 1
#define CLAP_EVENT_NOTE_CHOKE 2
#define CLAP_EVENT_NOTE_END 3
#define CLAP_EVENT_NOTE_EXPRESSION 4
#define CLAP_EVENT_PARAM_VALUE 5
#define CLAP_EVENT_PARAM_MOD 6
#define CLAP_EVENT_PARAM_GESTURE_BEGIN 7
#define CLAP_EVENT_PARAM_GESTURE_END 8
#define CLAP_EVENT_TRANSPORT 9
#define CLAP_EVENT_MIDI 10
#define CLAP_EVENT_MIDI_SYSEX 11
#define CLAP_EVENT_MIDI2 12

typedef struct clap_event_note {
    clap_event_header_t header;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double velocity;
} clap_event_note_t;
/* After the 16-byte header come note_id at 16 and three 16-bit fields at 20, 22 and 24. Then 6
   bytes of padding put the double velocity at 32, for 40 bytes in all. */
MORVALET_CLAP_LAYOUT(clap_event_note_t, 40, 8);
MORVALET_CLAP_AT(clap_event_note_t, note_id, 16);
MORVALET_CLAP_AT(clap_event_note_t, port_index, 20);
MORVALET_CLAP_AT(clap_event_note_t, channel, 22);
MORVALET_CLAP_AT(clap_event_note_t, key, 24);
MORVALET_CLAP_AT(clap_event_note_t, velocity, 32);

/* Values for expression_id in clap_event_note_expression_t. */
#define CLAP_NOTE_EXPRESSION_VOLUME 0
#define CLAP_NOTE_EXPRESSION_PAN 1
#define CLAP_NOTE_EXPRESSION_TUNING 2
#define CLAP_NOTE_EXPRESSION_VIBRATO 3
#define CLAP_NOTE_EXPRESSION_EXPRESSION 4
#define CLAP_NOTE_EXPRESSION_BRIGHTNESS 5
#define CLAP_NOTE_EXPRESSION_PRESSURE 6

typedef struct clap_event_note_expression {
    clap_event_header_t header;
    int32_t expression_id;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_note_expression_t;
/* Like the note event but with expression_id first, so note_id moves to 20 and key to 28. The 4
   bytes after key pad value to 32, again 40 bytes. */
MORVALET_CLAP_LAYOUT(clap_event_note_expression_t, 40, 8);
MORVALET_CLAP_AT(clap_event_note_expression_t, expression_id, 16);
MORVALET_CLAP_AT(clap_event_note_expression_t, note_id, 20);
MORVALET_CLAP_AT(clap_event_note_expression_t, port_index, 24);
MORVALET_CLAP_AT(clap_event_note_expression_t, channel, 26);
MORVALET_CLAP_AT(clap_event_note_expression_t, key, 28);
MORVALET_CLAP_AT(clap_event_note_expression_t, value, 32);

typedef struct clap_event_param_value {
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_param_value_t;
/* The largest event here at 56 bytes. param_id at 16 is followed by 4 bytes of padding so that the
   cookie pointer sits at 24. note_id, port_index, channel and key fill 32 to 41, and value is
   padded to 48. */
MORVALET_CLAP_LAYOUT(clap_event_param_value_t, 56, 8);
MORVALET_CLAP_AT(clap_event_param_value_t, param_id, 16);
MORVALET_CLAP_AT(clap_event_param_value_t, cookie, 24);
MORVALET_CLAP_AT(clap_event_param_value_t, note_id, 32);
MORVALET_CLAP_AT(clap_event_param_value_t, port_index, 36);
MORVALET_CLAP_AT(clap_event_param_value_t, channel, 38);
MORVALET_CLAP_AT(clap_event_param_value_t, key, 40);
MORVALET_CLAP_AT(clap_event_param_value_t, value, 48);

typedef struct clap_event_param_gesture {
    clap_event_header_t header;
    clap_id param_id;
} clap_event_param_gesture_t;
/* A header plus one 32-bit id make 20 bytes; with alignment 4 there is no trailing padding. */
MORVALET_CLAP_LAYOUT(clap_event_param_gesture_t, 20, 4);
MORVALET_CLAP_AT(clap_event_param_gesture_t, param_id, 16);

typedef struct clap_event_midi {
    clap_event_header_t header;
    uint16_t port_index;
    uint8_t data[3];
} clap_event_midi_t;
/* port_index sits at 16 and the three data bytes at 18 to 20, ending at 21; the structure is
   padded to 24 to keep alignment 4. */
MORVALET_CLAP_LAYOUT(clap_event_midi_t, 24, 4);
MORVALET_CLAP_AT(clap_event_midi_t, port_index, 16);
MORVALET_CLAP_AT(clap_event_midi_t, data, 18);

/* The input event list's slots hold any event the host sends. */
#define MORVALET_CLAP_EVENT_SLOT_SIZE 56
/* Ties the slot size to the param-value event, the largest event declared here, so every event
   above fits in one slot of ClapInputEvents. Changing either side without the other stops the
   build. */
MORVALET_CLAP_ASSERT(sizeof(clap_event_param_value_t) == MORVALET_CLAP_EVENT_SLOT_SIZE);

typedef struct clap_input_events {
    void* ctx;
    uint32_t (*size)(const struct clap_input_events* list);
    const clap_event_header_t* (*get)(const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;
/* A context pointer and two function pointers make 24 bytes. The host's list answers get with null
   for any index at or past its count. */
MORVALET_CLAP_LAYOUT(clap_input_events_t, 24, 8);
MORVALET_CLAP_AT(clap_input_events_t, size, 8);
MORVALET_CLAP_AT(clap_input_events_t, get, 16);

typedef struct clap_output_events {
    void* ctx;
    bool (*try_push)(const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;
/* try_push returns whether the event was accepted. The host's list also accepts events it does not
   forward, and refuses only a null event or a null list. */
MORVALET_CLAP_LAYOUT(clap_output_events_t, 16, 8);
MORVALET_CLAP_AT(clap_output_events_t, try_push, 8);

/* Processing */

typedef int32_t clap_process_status;
/* The values process returns; the status type is a 32-bit integer, matching the return type of the
   plug-in's process pointer. */
#define CLAP_PROCESS_ERROR 0
#define CLAP_PROCESS_CONTINUE 1
#define CLAP_PROCESS_CONTINUE_IF_NOT_QUIET 2
#define CLAP_PROCESS_TAIL 3
#define CLAP_PROCESS_SLEEP 4

typedef struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
} clap_audio_buffer_t;
/* 32 bytes: two pointers to arrays of per-channel sample pointers, one for each sample width, then
   channel_count and latency sharing bytes 16 to 23, and a 64-bit constant_mask at 24. */
MORVALET_CLAP_LAYOUT(clap_audio_buffer_t, 32, 8);
MORVALET_CLAP_AT(clap_audio_buffer_t, data64, 8);
MORVALET_CLAP_AT(clap_audio_buffer_t, channel_count, 16);
MORVALET_CLAP_AT(clap_audio_buffer_t, latency, 20);
MORVALET_CLAP_AT(clap_audio_buffer_t, constant_mask, 24);

/* Used only through a pointer, so its layout is neither needed nor checked here. */
struct clap_event_transport;

typedef struct clap_process {
    int64_t steady_time;
    uint32_t frames_count;
    const struct clap_event_transport* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
} clap_process_t;
/* 64 bytes: steady_time takes 8 bytes and frames_count sits at 8, with 4 bytes of padding so the
   transport pointer lands at 16. The two counts are packed at 40 and 44, and the two event list
   pointers sit at 48 and 56. */
MORVALET_CLAP_LAYOUT(clap_process_t, 64, 8);
MORVALET_CLAP_AT(clap_process_t, frames_count, 8);
MORVALET_CLAP_AT(clap_process_t, transport, 16);
MORVALET_CLAP_AT(clap_process_t, audio_inputs, 24);
MORVALET_CLAP_AT(clap_process_t, audio_outputs, 32);
MORVALET_CLAP_AT(clap_process_t, audio_inputs_count, 40);
MORVALET_CLAP_AT(clap_process_t, audio_outputs_count, 44);
MORVALET_CLAP_AT(clap_process_t, in_events, 48);
MORVALET_CLAP_AT(clap_process_t, out_events, 56);

/* Streams */

typedef struct clap_istream {
    void* ctx;
    int64_t (*read)(const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;
/* A context pointer and read make 16 bytes. The host's ClapInputStream answers with the number of
   bytes copied, 0 at the end, and -1 for a null buffer or stream. */
MORVALET_CLAP_LAYOUT(clap_istream_t, 16, 8);
MORVALET_CLAP_AT(clap_istream_t, read, 8);

typedef struct clap_ostream {
    void* ctx;
    int64_t (*write)(const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;
/* Same shape as the input stream; the host's write answers with the number of bytes appended, or
   -1. */
MORVALET_CLAP_LAYOUT(clap_ostream_t, 16, 8);
MORVALET_CLAP_AT(clap_ostream_t, write, 8);

/* Extension ids */

#define CLAP_PLUGIN_FACTORY_ID "clap.plugin-factory"
/* Extension ids are compared as whole strings, so each must match its counterpart exactly; the
   host test shows that a trailing dot or a change of case finds nothing. */
#define CLAP_EXT_PARAMS "clap.params"
#define CLAP_EXT_STATE "clap.state"
#define CLAP_EXT_LATENCY "clap.latency"
#define CLAP_EXT_AUDIO_PORTS "clap.audio-ports"
#define CLAP_EXT_NOTE_PORTS "clap.note-ports"
#define CLAP_EXT_GUI "clap.gui"
#define CLAP_EXT_TIMER_SUPPORT "clap.timer-support"
#define CLAP_EXT_TAIL "clap.tail"
#define CLAP_EXT_POSIX_FD_SUPPORT "clap.posix-fd-support"
#define CLAP_EXT_LOG "clap.log"
#define CLAP_EXT_THREAD_CHECK "clap.thread-check"
/* The window api name passed to the gui calls, then plug-in feature strings and port type names. */
#define CLAP_WINDOW_API_X11 "x11"
#define CLAP_PLUGIN_FEATURE_INSTRUMENT "instrument"
#define CLAP_PLUGIN_FEATURE_AUDIO_EFFECT "audio-effect"
#define CLAP_PORT_MONO "mono"
#define CLAP_PORT_STEREO "stereo"

/* A mistyped id is a silent refusal at run time; the lengths pin them. */
MORVALET_CLAP_ASSERT(sizeof(CLAP_PLUGIN_FACTORY_ID) - 1 == 19);
/* sizeof a string literal counts its terminating zero, hence the -1: the 11 characters of the
   params id give a sizeof of 12. */
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_PARAMS) - 1 == 11);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_STATE) - 1 == 10);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_LATENCY) - 1 == 12);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_AUDIO_PORTS) - 1 == 16);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_NOTE_PORTS) - 1 == 15);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_GUI) - 1 == 8);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_TIMER_SUPPORT) - 1 == 18);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_TAIL) - 1 == 9);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_POSIX_FD_SUPPORT) - 1 == 21);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_LOG) - 1 == 8);
MORVALET_CLAP_ASSERT(sizeof(CLAP_EXT_THREAD_CHECK) - 1 == 17);
MORVALET_CLAP_ASSERT(sizeof(CLAP_WINDOW_API_X11) - 1 == 3);
MORVALET_CLAP_ASSERT(sizeof(CLAP_PLUGIN_FEATURE_INSTRUMENT) - 1 == 10);
MORVALET_CLAP_ASSERT(sizeof(CLAP_PLUGIN_FEATURE_AUDIO_EFFECT) - 1 == 12);

/* Extension: params */

#define CLAP_PARAM_IS_STEPPED (1u << 0)
/* Parameter flag bits, combined in clap_param_info_t::flags. */
#define CLAP_PARAM_IS_PERIODIC (1u << 1)
#define CLAP_PARAM_IS_HIDDEN (1u << 2)
#define CLAP_PARAM_IS_READONLY (1u << 3)
#define CLAP_PARAM_IS_BYPASS (1u << 4)
#define CLAP_PARAM_IS_AUTOMATABLE (1u << 5)
#define CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID (1u << 6)
#define CLAP_PARAM_IS_AUTOMATABLE_PER_KEY (1u << 7)
#define CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL (1u << 8)
#define CLAP_PARAM_IS_AUTOMATABLE_PER_PORT (1u << 9)
#define CLAP_PARAM_IS_MODULATABLE (1u << 10)
#define CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID (1u << 11)
#define CLAP_PARAM_IS_MODULATABLE_PER_KEY (1u << 12)
#define CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL (1u << 13)
#define CLAP_PARAM_IS_MODULATABLE_PER_PORT (1u << 14)
#define CLAP_PARAM_REQUIRES_PROCESS (1u << 15)
#define CLAP_PARAM_IS_ENUM (1u << 16)
/* The flags are written as bits; their values as the interface numbers them. */
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_STEPPED == 1 && CLAP_PARAM_IS_PERIODIC == 2 && CLAP_PARAM_IS_HIDDEN == 4);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_READONLY == 8 && CLAP_PARAM_IS_BYPASS == 16 && CLAP_PARAM_IS_AUTOMATABLE == 32);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID == 64 && CLAP_PARAM_IS_AUTOMATABLE_PER_KEY == 128);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL == 256 && CLAP_PARAM_IS_AUTOMATABLE_PER_PORT == 512);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_MODULATABLE == 1024 && CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID == 2048);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_MODULATABLE_PER_KEY == 4096 && CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL == 8192);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_MODULATABLE_PER_PORT == 16384 && CLAP_PARAM_REQUIRES_PROCESS == 32768);
MORVALET_CLAP_ASSERT(CLAP_PARAM_IS_ENUM == 65536);

/* Two separate flag sets, the first for rescan and the second for clear in clap_host_params_t, so
   CLEAR_ALL and RESCAN_VALUES share the value 1 without clashing. */
#define CLAP_PARAM_RESCAN_VALUES (1u << 0)
#define CLAP_PARAM_RESCAN_TEXT (1u << 1)
#define CLAP_PARAM_RESCAN_INFO (1u << 2)
#define CLAP_PARAM_RESCAN_ALL (1u << 3)
#define CLAP_PARAM_CLEAR_ALL (1u << 0)
#define CLAP_PARAM_CLEAR_AUTOMATIONS (1u << 1)
#define CLAP_PARAM_CLEAR_MODULATIONS (1u << 2)
MORVALET_CLAP_ASSERT(CLAP_PARAM_RESCAN_VALUES == 1 && CLAP_PARAM_RESCAN_TEXT == 2 && CLAP_PARAM_RESCAN_INFO == 4);
MORVALET_CLAP_ASSERT(CLAP_PARAM_RESCAN_ALL == 8 && CLAP_PARAM_CLEAR_ALL == 1 && CLAP_PARAM_CLEAR_AUTOMATIONS == 2);
MORVALET_CLAP_ASSERT(CLAP_PARAM_CLEAR_MODULATIONS == 4);

typedef struct clap_param_info {
    clap_id id;
    uint32_t flags;
    void* cookie;
    char name[CLAP_NAME_SIZE];
    char module[CLAP_PATH_SIZE];
    double min_value;
    double max_value;
    double default_value;
} clap_param_info_t;
/* 1320 bytes: id and flags share 0 to 7 and cookie sits at 8. name's 256 chars run from 16 to 272
   and module's 1024 from 272 to 1296. The three doubles then sit at 1296, 1304 and 1312, needing
   no padding. */
MORVALET_CLAP_LAYOUT(clap_param_info_t, 1320, 8);
MORVALET_CLAP_AT(clap_param_info_t, flags, 4);
MORVALET_CLAP_AT(clap_param_info_t, cookie, 8);
MORVALET_CLAP_AT(clap_param_info_t, name, 16);
MORVALET_CLAP_AT(clap_param_info_t, module, 272);
MORVALET_CLAP_AT(clap_param_info_t, min_value, 1296);
MORVALET_CLAP_AT(clap_param_info_t, max_value, 1304);
MORVALET_CLAP_AT(clap_param_info_t, default_value, 1312);

typedef struct clap_plugin_params {
    uint32_t (*count)(const clap_plugin_t* plugin);
    bool (*get_info)(const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
    bool (*get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    bool (*value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer,
                          uint32_t out_buffer_capacity);
    bool (*text_to_value)(const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text,
                          double* out_value);
    void (*flush)(const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
} clap_plugin_params_t;
/* Six function pointers make 48 bytes. flush takes an input and an output event list, the same
   list types process uses. */
MORVALET_CLAP_LAYOUT(clap_plugin_params_t, 48, 8);
MORVALET_CLAP_AT(clap_plugin_params_t, get_info, 8);
MORVALET_CLAP_AT(clap_plugin_params_t, get_value, 16);
MORVALET_CLAP_AT(clap_plugin_params_t, value_to_text, 24);
MORVALET_CLAP_AT(clap_plugin_params_t, text_to_value, 32);
MORVALET_CLAP_AT(clap_plugin_params_t, flush, 40);

/* Calling request_flush on the host raises the flush flag the audio thread takes, as the host test
   checks. rescan and clear take the flag sets above. */
typedef struct clap_host_params {
    void (*rescan)(const clap_host_t* host, uint32_t flags);
    void (*clear)(const clap_host_t* host, clap_id param_id, uint32_t flags);
    void (*request_flush)(const clap_host_t* host);
} clap_host_params_t;
MORVALET_CLAP_LAYOUT(clap_host_params_t, 24, 8);
MORVALET_CLAP_AT(clap_host_params_t, clear, 8);
MORVALET_CLAP_AT(clap_host_params_t, request_flush, 16);

/* Extension: state */

typedef struct clap_plugin_state {
    bool (*save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (*load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;
/* save writes through an output stream and load reads through an input stream, so bytes saved by
   one can be handed back to the other unchanged; 16 bytes. */
MORVALET_CLAP_LAYOUT(clap_plugin_state_t, 16, 8);
MORVALET_CLAP_AT(clap_plugin_state_t, load, 8);

/* Calling mark_dirty on the host raises the state-dirty flag for the request loop. */
typedef struct clap_host_state {
    void (*mark_dirty)(const clap_host_t* host);
} clap_host_state_t;
MORVALET_CLAP_LAYOUT(clap_host_state_t, 8, 8);

/* Extensions: latency and tail */

typedef struct clap_plugin_latency {
    uint32_t (*get)(const clap_plugin_t* plugin);
} clap_plugin_latency_t;
MORVALET_CLAP_LAYOUT(clap_plugin_latency_t, 8, 8);

typedef struct clap_host_latency {
    void (*changed)(const clap_host_t* host);
} clap_host_latency_t;
MORVALET_CLAP_LAYOUT(clap_host_latency_t, 8, 8);

/* Same single-getter shape as latency; the host offers no tail extension of its own, so its lookup
   of this id gives null. */
typedef struct clap_plugin_tail {
    uint32_t (*get)(const clap_plugin_t* plugin);
} clap_plugin_tail_t;
MORVALET_CLAP_LAYOUT(clap_plugin_tail_t, 8, 8);

/* Extension: audio-ports */

#define CLAP_AUDIO_PORT_IS_MAIN (1u << 0)
/* Audio port flag bits for clap_audio_port_info_t::flags. */
#define CLAP_AUDIO_PORT_SUPPORTS_64BITS (1u << 1)
#define CLAP_AUDIO_PORT_PREFERS_64BITS (1u << 2)
#define CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE (1u << 3)
MORVALET_CLAP_ASSERT(CLAP_AUDIO_PORT_IS_MAIN == 1 && CLAP_AUDIO_PORT_SUPPORTS_64BITS == 2);
MORVALET_CLAP_ASSERT(CLAP_AUDIO_PORT_PREFERS_64BITS == 4 && CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE == 8);

typedef struct clap_audio_port_info {
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    clap_id in_place_pair;
} clap_audio_port_info_t;
/* 288 bytes: name's 256 chars follow the 4-byte id and end at 260, and flags and channel_count
   take 260 to 267. 4 bytes of padding put port_type at 272, and in_place_pair at 280 is followed
   by 4 bytes of trailing padding. */
MORVALET_CLAP_LAYOUT(clap_audio_port_info_t, 288, 8);
MORVALET_CLAP_AT(clap_audio_port_info_t, name, 4);
MORVALET_CLAP_AT(clap_audio_port_info_t, flags, 260);
MORVALET_CLAP_AT(clap_audio_port_info_t, channel_count, 264);
MORVALET_CLAP_AT(clap_audio_port_info_t, port_type, 272);
MORVALET_CLAP_AT(clap_audio_port_info_t, in_place_pair, 280);

/* count and get take is_input to choose the input or the output side; get fills the caller's info
   structure for one index. */
typedef struct clap_plugin_audio_ports {
    uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;
MORVALET_CLAP_LAYOUT(clap_plugin_audio_ports_t, 16, 8);
MORVALET_CLAP_AT(clap_plugin_audio_ports_t, get, 8);

/* Extension: note-ports */

#define CLAP_NOTE_DIALECT_CLAP (1u << 0)
/* Note dialect bits: supported_dialects holds a set of them, preferred_dialect one of them. */
#define CLAP_NOTE_DIALECT_MIDI (1u << 1)
#define CLAP_NOTE_DIALECT_MIDI_MPE (1u << 2)
#define CLAP_NOTE_DIALECT_MIDI2 (1u << 3)
MORVALET_CLAP_ASSERT(CLAP_NOTE_DIALECT_CLAP == 1 && CLAP_NOTE_DIALECT_MIDI == 2);
MORVALET_CLAP_ASSERT(CLAP_NOTE_DIALECT_MIDI_MPE == 4 && CLAP_NOTE_DIALECT_MIDI2 == 8);

typedef struct clap_note_port_info {
    clap_id id;
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
} clap_note_port_info_t;
/* 268 bytes with alignment 4: three 32-bit fields, then the 256-char name, leaving no padding. */
MORVALET_CLAP_LAYOUT(clap_note_port_info_t, 268, 4);
MORVALET_CLAP_AT(clap_note_port_info_t, supported_dialects, 4);
MORVALET_CLAP_AT(clap_note_port_info_t, preferred_dialect, 8);
MORVALET_CLAP_AT(clap_note_port_info_t, name, 12);

typedef struct clap_plugin_note_ports {
    uint32_t (*count)(const clap_plugin_t* plugin, bool is_input);
    bool (*get)(const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
} clap_plugin_note_ports_t;
MORVALET_CLAP_LAYOUT(clap_plugin_note_ports_t, 16, 8);
MORVALET_CLAP_AT(clap_plugin_note_ports_t, get, 8);

/* Extension: gui */

typedef struct clap_window {
    const char* api;
    union {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
} clap_window_t;
MORVALET_CLAP_LAYOUT(clap_window_t, 16, 8);
MORVALET_CLAP_AT(clap_window_t, x11, 8);
MORVALET_CLAP_AT(clap_window_t, ptr, 8);
/* The X11 member is an unsigned long; pinning it at 8 bytes keeps it the same width as the pointer
   members sharing the union. */
MORVALET_CLAP_ASSERT(sizeof(unsigned long) == 8);

/* Passed only by pointer to get_resize_hints, so its layout is not declared here. */
struct clap_gui_resize_hints;

typedef struct clap_plugin_gui {
    bool (*is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
    bool (*create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
    void (*destroy)(const clap_plugin_t* plugin);
    bool (*set_scale)(const clap_plugin_t* plugin, double scale);
    bool (*get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin_t* plugin);
    bool (*get_resize_hints)(const clap_plugin_t* plugin, struct clap_gui_resize_hints* hints);
    bool (*adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
    bool (*set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
    bool (*set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
    void (*suggest_title)(const clap_plugin_t* plugin, const char* title);
    bool (*show)(const clap_plugin_t* plugin);
    bool (*hide)(const clap_plugin_t* plugin);
} clap_plugin_gui_t;
/* Fifteen function pointers make 120 bytes. */
MORVALET_CLAP_LAYOUT(clap_plugin_gui_t, 120, 8);
MORVALET_CLAP_AT(clap_plugin_gui_t, get_preferred_api, 8);
MORVALET_CLAP_AT(clap_plugin_gui_t, create, 16);
MORVALET_CLAP_AT(clap_plugin_gui_t, destroy, 24);
MORVALET_CLAP_AT(clap_plugin_gui_t, set_scale, 32);
MORVALET_CLAP_AT(clap_plugin_gui_t, get_size, 40);
MORVALET_CLAP_AT(clap_plugin_gui_t, can_resize, 48);
MORVALET_CLAP_AT(clap_plugin_gui_t, get_resize_hints, 56);
MORVALET_CLAP_AT(clap_plugin_gui_t, adjust_size, 64);
MORVALET_CLAP_AT(clap_plugin_gui_t, set_size, 72);
MORVALET_CLAP_AT(clap_plugin_gui_t, set_parent, 80);
MORVALET_CLAP_AT(clap_plugin_gui_t, set_transient, 88);
MORVALET_CLAP_AT(clap_plugin_gui_t, suggest_title, 96);
MORVALET_CLAP_AT(clap_plugin_gui_t, show, 104);
MORVALET_CLAP_AT(clap_plugin_gui_t, hide, 112);

typedef struct clap_host_gui {
    void (*resize_hints_changed)(const clap_host_t* host);
    bool (*request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
    bool (*request_show)(const clap_host_t* host);
    bool (*request_hide)(const clap_host_t* host);
    void (*closed)(const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;
/* Five function pointers make 40 bytes. The host's closed raises the window-closed flag,
   request_resize answers true, and request_show and request_hide answer false, as the host test
   checks. */
MORVALET_CLAP_LAYOUT(clap_host_gui_t, 40, 8);
MORVALET_CLAP_AT(clap_host_gui_t, request_resize, 8);
MORVALET_CLAP_AT(clap_host_gui_t, request_show, 16);
MORVALET_CLAP_AT(clap_host_gui_t, request_hide, 24);
MORVALET_CLAP_AT(clap_host_gui_t, closed, 32);

/* Extension: timer-support */

typedef struct clap_plugin_timer_support {
    /* on_timer receives the id that register_timer wrote through its out pointer. */
    void (*on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;
MORVALET_CLAP_LAYOUT(clap_plugin_timer_support_t, 8, 8);

typedef struct clap_host_timer_support {
    /* register_timer writes the new id through timer_id and returns whether it did. The host's
       version stores a period of 0 as 1 ms and fails when timer_id is null. */
    bool (*register_timer)(const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer)(const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;
MORVALET_CLAP_LAYOUT(clap_host_timer_support_t, 16, 8);
MORVALET_CLAP_AT(clap_host_timer_support_t, unregister_timer, 8);

/* Extension: posix-fd-support */

typedef uint32_t clap_posix_fd_flags_t;
/* Readiness bits for register_fd, modify_fd and on_fd; they can be combined, as the host test does
   with write and error. */
#define CLAP_POSIX_FD_READ (1u << 0)
#define CLAP_POSIX_FD_WRITE (1u << 1)
#define CLAP_POSIX_FD_ERROR (1u << 2)
MORVALET_CLAP_ASSERT(CLAP_POSIX_FD_READ == 1 && CLAP_POSIX_FD_WRITE == 2 && CLAP_POSIX_FD_ERROR == 4);

typedef struct clap_plugin_posix_fd_support {
    /* Receives the fd and the readiness bits that apply to it. */
    void (*on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
} clap_plugin_posix_fd_support_t;
MORVALET_CLAP_LAYOUT(clap_plugin_posix_fd_support_t, 8, 8);

typedef struct clap_host_posix_fd_support {
    bool (*register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    bool (*modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
    /* On the host, registering an fd already present replaces its entry, modify_fd changes the
       flags in place, and unregister_fd answers false once the fd is gone. */
    bool (*unregister_fd)(const clap_host_t* host, int fd);
} clap_host_posix_fd_support_t;
MORVALET_CLAP_LAYOUT(clap_host_posix_fd_support_t, 24, 8);
MORVALET_CLAP_AT(clap_host_posix_fd_support_t, modify_fd, 8);
MORVALET_CLAP_AT(clap_host_posix_fd_support_t, unregister_fd, 16);

/* Every offset above is computed from these base sizes: a one-byte bool, a four-byte int and
   eight-byte pointers. On a target with other sizes the checks fail at build time instead of
   misplacing fields at run time. */
MORVALET_CLAP_ASSERT(sizeof(bool) == 1 && sizeof(int) == 4 && sizeof(void*) == 8);

#ifdef __cplusplus
}
#endif

#endif
