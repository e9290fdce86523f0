/*
 * Hosts one CLAP plug-in instance taken from an opened module, together with its audio thread and
 * its main-thread duties. load_clap_plugin opens the module, creates and initialises the instance
 * and collects its extension tables. It then opens the bridge region, activates the instance,
 * builds the port buffers and the parameter list for the Loaded reply, and starts the thread that
 * serves the audio side. Afterwards wait, serve_main_thread and take_unasked_replies work from
 * shared host data: timers and descriptors under their locks, and flags that are taken and
 * cleared. Parameter events travel from the audio side's output events to the receiver kept here,
 * where they become replies. The destructor undoes these steps in reverse.
 */
#include "plugins/host/clap_plugin.hpp"

#include <poll.h>

#include <system_error>
#include <thread>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace morvalet::plugin_host {

namespace {

// A stepped parameter takes the whole numbers between its bounds: one step
// each, when the bounds are whole numbers themselves; otherwise its steps
// cannot be told and its values are taken as they come.
std::uint32_t whole_steps(double minimum, double maximum) {
    // Non-finite, empty or reversed ranges have no steps.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || maximum <= minimum) return 0;
    // A fractional bound, such as 0.5 to 4, means the steps cannot be counted, so the function
    // returns 0.
    if (std::floor(minimum) != minimum || std::floor(maximum) != maximum) return 0;
    // For example, -2 to 10 gives 12 steps; a span above what 32 bits hold gives 0 rather than a
    // wrapped count.
    const double steps = maximum - minimum;
    return steps <= 4294967295.0 ? static_cast<std::uint32_t>(steps) : 0;
}

// Reads a fixed char array up to its first NUL, or across the whole capacity when there is none,
// so the read stays inside the array even when the plug-in leaves it unterminated.
std::string text_of(const char* bytes, std::size_t capacity) {
    const void* end = std::memchr(bytes, 0, capacity);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : capacity;
    return base::lossy_utf8(std::string_view(bytes, length));
}

// The caller pairs the table type with the extension id. A plug-in without get_extension has no
// extensions at all.
template <class Table>
const Table* extension_of(const clap_plugin_t* plugin, const char* id) {
    if (!plugin->get_extension) return nullptr;
    return static_cast<const Table*>(plugin->get_extension(plugin, id));
}

// Each pointer points into its channel's own storage, which stays in place when the port and its
// outer vector are moved. Resizing a channel would leave its pointer dangling.
ClapPortBuffers port_buffers(std::uint32_t channels, std::uint32_t block) {
    ClapPortBuffers port;
    port.channels.assign(channels, std::vector<float>(block, 0.0f));
    for (auto& channel : port.channels) port.pointers.push_back(channel.data());
    return port;
}

// The channel count of every port whose information can be read; the
// defaults without the extension are a stereo input for an effect and a
// stereo output.
std::vector<std::uint32_t> port_channels(const clap_plugin_t* plugin, const clap_plugin_audio_ports_t* ports,
                                         bool is_input, bool instrument) {
    std::vector<std::uint32_t> channels;
    // Without the extension an instrument gets no input, and an effect gets one stereo input;
    // every plug-in gets one stereo output.
    if (!ports) {
        if (!is_input || !instrument) channels.push_back(2);
        return channels;
    }
    // The extension is present but has no way to be read, so the plug-in has no ports at all
    // rather than the defaults.
    if (!ports->count || !ports->get) return channels;
    const std::uint32_t count = ports->count(plugin, is_input);
    for (std::uint32_t index = 0; index < count; ++index) {
        clap_audio_port_info_t info{};
        // A port whose information cannot be read is left out, so positions in the result can
        // differ from the plug-in's port indexes.
        if (ports->get(plugin, index, is_input, &info)) channels.push_back(info.channel_count);
    }
    return channels;
}

NoteDialect dialect_of(const clap_plugin_t* plugin, const clap_plugin_note_ports_t* ports) {
    // Only the first input note port decides the dialect.
    if (!ports || !ports->count || !ports->get || ports->count(plugin, true) == 0) return NoteDialect::none;
    clap_note_port_info_t info{};
    // Unreadable port information is taken as the CLAP dialect.
    if (!ports->get(plugin, 0, true, &info)) return NoteDialect::clap;
    if (info.supported_dialects & CLAP_NOTE_DIALECT_CLAP)
        return (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI) ? NoteDialect::clap_and_midi : NoteDialect::clap;
    if (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI) return NoteDialect::midi;
    return NoteDialect::none;
}

}  // namespace

// The sender goes into the audio side's output events, and the receiver stays here for
// take_unasked_replies. audio_ is dereferenced here, so it must already hold an audio side.
ClapPlugin::ClapPlugin(ClapModule module, ring::Sender<ParameterEvent> events_sender,
                       ring::Receiver<ParameterEvent> events)
    : module_(std::move(module)), events_(std::move(events)) {
    audio_->out_events = std::make_unique<ClapOutputEvents>(std::move(events_sender));
}

// The audio thread is stopped before anything else, so the plug-in is never processing while it is
// deactivated or destroyed. The window is destroyed before deactivation, and deactivation comes
// before destroy. The audio side is freed last.
ClapPlugin::~ClapPlugin() {
    if (audio_thread_.joinable()) {
        stop_serving(*audio_->signals, audio_thread_);
        // The published signals pointer is cleared so that nothing reading host data reaches the
        // signals that audio_.reset frees below.
        host_->data().audio_signals.store(nullptr, std::memory_order_release);
    }
    events_ = ring::Receiver<ParameterEvent>();
    if (plugin_) {
        window_watch_.reset();
        if (window_created_ && extensions_.gui && extensions_.gui->destroy) extensions_.gui->destroy(plugin_);
        if (active_ && plugin_->deactivate) plugin_->deactivate(plugin_);
        if (plugin_->destroy) plugin_->destroy(plugin_);
    }
    audio_.reset();
}

// The plug-in writes through the stream into bytes, and the bytes are returned only if save
// reports success.
HostResult<std::vector<std::uint8_t>> ClapPlugin::save_state() {
    if (!extensions_.state) return host_failure("The plugin keeps no state.");
    std::vector<std::uint8_t> bytes;
    ClapOutputStream stream(bytes);
    if (!extensions_.state->save || !extensions_.state->save(plugin_, stream.stream()))
        return host_failure("The plugin could not save its state.");
    return bytes;
}

HostStatus ClapPlugin::load_state(std::span<const std::uint8_t> state) {
    if (!extensions_.state) return host_failure("The plugin keeps no state.");
    // The stream reads from the caller's span, which must stay alive for the whole load call.
    ClapInputStream stream(state);
    if (!extensions_.state->load || !extensions_.state->load(plugin_, stream.stream()))
        return host_failure("The plugin refused the saved state.");
    return {};
}

// Gives one entry per value, in order; an entry is empty when there is no conversion, when the
// plug-in refuses it or when the text is empty.
HostResult<std::vector<std::optional<std::string>>> ClapPlugin::knob_texts(std::uint32_t parameter,
                                                                           std::span<const double> values) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(values.size());
    const auto* params = extensions_.params;
    for (double value : values) {
        if (!params || !params->value_to_text) {
            texts.emplace_back();
            continue;
        }
        // The buffer is zeroed, and text_of stops at its 128 bytes, so any text the plug-in writes
        // is read safely whether or not it is terminated.
        char buffer[128] = {};
        if (!params->value_to_text(plugin_, parameter, value, buffer, sizeof buffer)) {
            texts.emplace_back();
            continue;
        }
        std::string text = text_of(buffer, sizeof buffer);
        if (text.empty()) {
            texts.emplace_back();
        } else {
            texts.emplace_back(std::move(text));
        }
    }
    return texts;
}

HostStatus ClapPlugin::show_window(const protocol::Request::ShowWindow& request) {
    const clap_plugin_gui_t* gui = extensions_.gui;
    if (!gui) return host_failure("The plugin has no window of its own.");
    // Setup runs only when the window is created; later calls on an open window only show it
    // again. The window is floating (true) on X11.
    if (!window_created_) {
        if (!gui->is_api_supported || !gui->is_api_supported(plugin_, CLAP_WINDOW_API_X11, true))
            return host_failure("The plugin cannot open its window on its own on this system.");
        if (!gui->create || !gui->create(plugin_, CLAP_WINDOW_API_X11, true))
            return host_failure("The plugin could not open its window.");
        window_created_ = true;
        // Only a finite, positive scale is passed on. The above field is given to the plug-in as
        // the X11 id of the parent window.
        if (std::isfinite(request.scale) && request.scale > 0.0 && gui->set_scale)
            (void)gui->set_scale(plugin_, request.scale);
        if (request.above && gui->set_transient) {
            clap_window_t above{};
            above.api = CLAP_WINDOW_API_X11;
            above.x11 = static_cast<unsigned long>(*request.above);
            (void)gui->set_transient(plugin_, &above);
        }
        // A title with an embedded NUL would be cut short by c_str, so it is not suggested at all.
        if (request.title.find('\0') == std::string::npos && gui->suggest_title)
            gui->suggest_title(plugin_, request.title.c_str());
    }
    // A failed show leaves the window created, so the next call retries only the show.
    if (!gui->show || !gui->show(plugin_)) return host_failure("The plugin could not show its window.");
    // Some plug-ins take their window off the screen at the desktop's close
    // without reporting it closed; the watch tells the studio all the same.
    if (!window_watch_) window_watch_ = FloatingWindowWatch::open();
    return {};
}

HostStatus ClapPlugin::hide_window() {
    const clap_plugin_gui_t* gui = extensions_.gui;
    // Gone first: the hiding asked for here is no closing by the person.
    window_watch_.reset();
    if (window_created_ && gui) {
        if (gui->hide) (void)gui->hide(plugin_);
        window_created_ = false;
        if (gui->destroy) gui->destroy(plugin_);
    }
    // The flag is also cleared when there is no gui table, and hiding always succeeds.
    window_created_ = false;
    return {};
}

std::chrono::nanoseconds ClapPlugin::wait() {
    // While a window is open the wait stays short.
    if (window_created_) return short_wait_for_plugins;
    HostData& data = host_->data();
    std::optional<ring::Clock::duration> least;
    {
        std::lock_guard guard(data.timer_lock);
        const auto now = ring::Clock::now();
        for (const ClapTimer& timer : data.timers) {
            // An overdue timer counts as zero time left, and the smallest time left over all
            // timers wins.
            const auto left = std::max(timer.next_due - now, ring::Clock::duration::zero());
            if (!least || left < *least) least = left;
        }
    }
    // With no timers the wait is idle when the audio region reports it has slept since the last
    // look, and long otherwise.
    if (!least)
        return audio_->region && audio_sleep_.asleep_since_last_look(*audio_->region) ? idle_wait_for_plugins
                                                                                      : long_wait_for_plugins;
    // For example, a timer due now is raised to the short wait, and one due far off is cut to the
    // long wait.
    return std::clamp<std::chrono::nanoseconds>(*least, short_wait_for_plugins, long_wait_for_plugins);
}

// Three duties are run in order: the callback the plug-in asked for, then due timers, then ready
// descriptors. Taking the flag clears it, so one request gives one on_main_thread call.
void ClapPlugin::serve_main_thread() {
    HostData& data = host_->data();
    if (HostData::take(data.callback_requested) && plugin_->on_main_thread) plugin_->on_main_thread(plugin_);

    if (const auto* timers = extensions_.timer_support) {
        std::vector<clap_id> due;
        const auto now = ring::Clock::now();
        {
            std::lock_guard guard(data.timer_lock);
            for (ClapTimer& timer : data.timers) {
                // For example, a 10 ms timer that was due at 0 and is seen at 35 ms fires once and
                // is next due at 45 ms.
                if (timer.next_due > now) continue;
                // Overdue by several periods still fires once, counted on
                // from this pass.
                timer.next_due = now + timer.period;
                due.push_back(timer.id);
            }
        }
        // No lock is held while the plug-in runs: it may register or
        // unregister timers from inside on_timer.
        for (clap_id id : due) {
            if (timers->on_timer) timers->on_timer(plugin_, id);
        }
    }

    if (const auto* fds = extensions_.posix_fd_support) {
        std::vector<ClapFd> watched;
        {
            std::lock_guard guard(data.fd_lock);
            // The watched list is copied under the lock so that the plug-in can change it while
            // its descriptors are polled and on_fd runs.
            watched = data.fds;
        }
        // Returning here is safe because descriptor handling is the last duty of the pass.
        if (watched.empty()) return;
        std::vector<pollfd> entries;
        for (const ClapFd& entry : watched) {
            short events = 0;
            if (entry.flags & CLAP_POSIX_FD_READ) events |= POLLIN;
            if (entry.flags & CLAP_POSIX_FD_WRITE) events |= POLLOUT;
            entries.push_back({entry.fd, events, 0});
        }
        // The timeout of 0 means the poll never blocks, and a poll error or no ready descriptor
        // calls nothing.
        if (::poll(entries.data(), entries.size(), 0) <= 0) return;
        for (const pollfd& entry : entries) {
            if (entry.revents == 0 || !fds->on_fd) continue;
            clap_posix_fd_flags_t flags = 0;
            if (entry.revents & POLLIN) flags |= CLAP_POSIX_FD_READ;
            if (entry.revents & POLLOUT) flags |= CLAP_POSIX_FD_WRITE;
            // Poll reports errors and hang-ups even when they were not asked for; both map to the
            // error flag.
            if (entry.revents & (POLLERR | POLLHUP)) flags |= CLAP_POSIX_FD_ERROR;
            fds->on_fd(plugin_, entry.fd, flags);
        }
    }
}

void ClapPlugin::take_unasked_replies(std::vector<protocol::Reply>& replies) {
    // Parameter events come first, then at most one Changed reply per pass, then the window's
    // closing.
    append_parameter_replies(events_, replies);
    HostData& data = host_->data();
    if (HostData::take(data.state_dirty)) replies.push_back({protocol::Reply::Changed{}});
    // A watch that finds the window gone is handled exactly like the plug-in reporting the window
    // closed.
    if (window_watch_ && window_created_ && window_watch_->gone()) data.window_closed.store(true);
    // The window is destroyed here, so the next show_window builds it again from scratch.
    if (HostData::take(data.window_closed)) {
        window_watch_.reset();
        if (window_created_) {
            window_created_ = false;
            if (extensions_.gui && extensions_.gui->destroy) extensions_.gui->destroy(plugin_);
        }
        replies.push_back({protocol::Reply::WindowClosed{}});
    }
}

HostResult<LoadOutcome> load_clap_plugin(const protocol::Request::Load& request) {
    auto [sender, receiver] = ring::make_channel<ParameterEvent>();
    auto module = open_clap_module(request.path);
    // Before loaded exists there is nothing to undo, so the module's error is passed on as it is.
    if (!module) return std::unexpected(std::move(module.error()));
    // From here on dropping `loaded` undoes everything done so far.
    auto loaded = std::make_unique<ClapPlugin>(std::move(*module), std::move(sender), std::move(receiver));
    // An id with an embedded NUL would reach the factory cut short by c_str.
    if (request.id.find('\0') != std::string::npos) return host_failure("The plugin's identity is not text.");

    const clap_plugin_factory_t& factory = loaded->module_.factory();
    if (!factory.create_plugin) return host_failure("The plugin offers nothing to load.");
    const clap_plugin_t* plugin = factory.create_plugin(&factory, loaded->host_->host(), request.id.c_str());
    if (!plugin) return host_failure("The file does not hold that plugin.");
    // plugin_ is not yet set, so the destructor would not destroy this instance; a refused init is
    // therefore destroyed here.
    if (!plugin->init || !plugin->init(plugin)) {
        if (plugin->destroy) plugin->destroy(plugin);
        return host_failure("The plugin refused to start.");
    }
    // Set only after a successful init, so the destructor destroys only initialised instances.
    loaded->plugin_ = plugin;

    ClapExtensions& extensions = loaded->extensions_;
    // Each missing extension stays null, and every later use checks for that before calling.
    extensions.params = extension_of<clap_plugin_params_t>(plugin, CLAP_EXT_PARAMS);
    extensions.state = extension_of<clap_plugin_state_t>(plugin, CLAP_EXT_STATE);
    extensions.latency = extension_of<clap_plugin_latency_t>(plugin, CLAP_EXT_LATENCY);
    extensions.audio_ports = extension_of<clap_plugin_audio_ports_t>(plugin, CLAP_EXT_AUDIO_PORTS);
    extensions.note_ports = extension_of<clap_plugin_note_ports_t>(plugin, CLAP_EXT_NOTE_PORTS);
    extensions.gui = extension_of<clap_plugin_gui_t>(plugin, CLAP_EXT_GUI);
    extensions.timer_support = extension_of<clap_plugin_timer_support_t>(plugin, CLAP_EXT_TIMER_SUPPORT);
    extensions.tail = extension_of<clap_plugin_tail_t>(plugin, CLAP_EXT_TAIL);
    extensions.posix_fd_support = extension_of<clap_plugin_posix_fd_support_t>(plugin, CLAP_EXT_POSIX_FD_SUPPORT);

    // The region is opened before activation, and a failure here drops loaded, which destroys the
    // initialised instance.
    auto region = bridge::Region::open(request.region);
    if (!region)
        return host_failure(
            fmt::format("The bridge to the studio could not be opened: {}.", bridge::describe(region.error())));
    ClapAudioSide& audio = *loaded->audio_;
    audio.region = std::move(*region);

    // Activation asks for between 1 and request.block frames per call. active_ is set only after
    // it succeeds, so the destructor deactivates only an active instance.
    if (!plugin->activate || !plugin->activate(plugin, request.rate, 1, request.block))
        return host_failure("The plugin could not be made ready at this rate.");
    loaded->active_ = true;

    protocol::Reply::Loaded reply;
    // Without a descriptor only the format is set, so the plug-in is treated as an effect.
    if (plugin->desc) {
        reply.descriptor = clap_descriptor(*plugin->desc);
    } else {
        reply.descriptor.format = protocol::PluginFormat::clap;
    }
    const bool instrument = reply.descriptor.instrument;

    // The whole audio side is filled in before its thread starts at the end of this function.
    audio.rate = request.rate;
    audio.block = request.block;
    audio.plugin = plugin;
    audio.params = extensions.params;
    audio.tail = extensions.tail;
    audio.host_data = &loaded->host_->data();
    audio.dialect = dialect_of(plugin, extensions.note_ports);
    const auto inputs = port_channels(plugin, extensions.audio_ports, true, instrument);
    const auto outputs = port_channels(plugin, extensions.audio_ports, false, instrument);
    for (std::uint32_t channels : inputs) audio.inputs.push_back(port_buffers(channels, request.block));
    for (std::uint32_t channels : outputs) audio.outputs.push_back(port_buffers(channels, request.block));
    // Each port gets one description slot, matching the buffers position for position.
    audio.input_descriptions.resize(audio.inputs.size());
    audio.output_descriptions.resize(audio.outputs.size());
    audio.in_events = std::make_unique<ClapInputEvents>(clap_input_event_slots);

    // reply.parameters and reply.values are pushed together, so they stay aligned index for index.
    // A parameter whose information cannot be read is left out of both.
    if (const auto* params = extensions.params; params && params->count && params->get_info) {
        const std::uint32_t count = params->count(plugin);
        for (std::uint32_t index = 0; index < count; ++index) {
            clap_param_info_t info{};
            if (!params->get_info(plugin, index, &info)) continue;
            double value = info.default_value;
            // If get_value fails or is missing, the reply carries the default value.
            if (params->get_value) (void)params->get_value(plugin, info.id, &value);
            reply.parameters.push_back({
                info.id,
                text_of(info.name, sizeof info.name),
                text_of(info.module, sizeof info.module),
                info.min_value,
                info.max_value,
                info.default_value,
                (info.flags & CLAP_PARAM_IS_STEPPED) != 0,
                (info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0,
                // A read-only parameter is the plug-in's display (a meter):
                // hidden, so it is never offered as a knob nor written.
                (info.flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY)) != 0,
                (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? whole_steps(info.min_value, info.max_value) : 0,
            });
            reply.values.push_back(value);
        }
    }
    // Without the latency extension the latency is 0.
    reply.latency = extensions.latency && extensions.latency->get ? extensions.latency->get(plugin) : 0;
    reply.stateful = extensions.state != nullptr;
    reply.windowed = extensions.gui != nullptr;
    // For example, an effect with input ports {2, 2} reports a sidechain; an instrument never
    // does.
    reply.sidechain = !instrument && inputs.size() >= 2;

    try {
        // The thread holds a raw pointer to the audio side. The destructor stops and joins the
        // thread before freeing that side, so the pointer stays valid for the thread's whole life.
        loaded->audio_thread_ = std::thread([side = loaded->audio_.get()] { serve_clap_audio(*side); });
        // Signals are published with release only after the thread has started, which pairs with
        // acquire loads of the pointer.
        loaded->host_->data().audio_signals.store(loaded->audio_->signals.get(), std::memory_order_release);
    } catch (const std::system_error& error) {
        // If the thread never started it is not joinable, so dropping loaded skips stopping it and
        // only deactivates and destroys the plug-in.
        return host_failure(fmt::format("The plugin's audio thread could not start: {}.", error.code().message()));
    }
    return LoadOutcome{std::move(loaded), std::move(reply)};
}

}  // namespace morvalet::plugin_host
