/*
 * Reads MIDI from the ALSA sequencer. Listing opens a short-lived client and gathers the readable
 * ports of other clients. Opening a port creates a writable port of the program's own, subscribes
 * it to the source, and starts a thread that polls the sequencer together with an eventfd. That
 * thread parses each event and hands the decoded ones to the callback. Running owns the client,
 * parser, eventfd and thread, and its destructor stops and joins the thread before the members it
 * uses are destroyed.
 */
#include "hardware/midi_input.hpp"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "base/result.hpp"
#include "base/thread_name.hpp"
#include "base/unique_fd.hpp"
#include "hardware/sequencer_event.hpp"

namespace morvalet::hardware {

// Outside the unnamed namespace: `MidiInput::Running` holds one.
struct MidiParserFree {
    void operator()(snd_midi_event_t* parser) const { snd_midi_event_free(parser); }
};
using Parser = std::unique_ptr<snd_midi_event_t, MidiParserFree>;

namespace {

// The longest message the parser rebuilds; longer system exclusive messages
// are dropped, which the studio would ignore anyway.
constexpr long parser_bytes = 256;

// Gives "client:port", the form `snd_seq_parse_address` reads back when opening, for example
// client 20, port 0 gives "20:0".
std::string port_identifier(int client, int port) { return std::to_string(client) + ":" + std::to_string(port); }

}  // namespace

void SequencerCloser::operator()(snd_seq_t* seq) const { snd_seq_close(seq); }

std::expected<SequencerClient, DeviceError> open_midi() {
    snd_seq_t* seq = nullptr;
    // Any failure here becomes `midi_unavailable`, and the client is opened nonblocking so the
    // listen loop can drain it.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return std::unexpected(midi_unavailable());
    // Wrapped before naming, so a failed naming still closes the client.
    SequencerClient client(seq);
    if (snd_seq_set_client_name(seq, sequencer_client_name) < 0) return std::unexpected(midi_unavailable());
    return client;
}

std::expected<std::vector<MidiPort>, DeviceError> list_midi_ports() {
    auto seq = MORVALET_TRY(open_midi());
    // The program's own client is skipped below, so its input port is never offered.
    const int own = snd_seq_client_id(seq.get());
    snd_seq_client_info_t* client_info = nullptr;
    snd_seq_port_info_t* port_info = nullptr;
    // Stack storage, valid only until this function returns.
    snd_seq_client_info_alloca(&client_info);
    snd_seq_port_info_alloca(&port_info);
    std::vector<MidiPort> ports;
    constexpr unsigned readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    // A client of −1 makes the first query return the first client; each query then advances.
    snd_seq_client_info_set_client(client_info, -1);
    while (snd_seq_query_next_client(seq.get(), client_info) >= 0) {
        const int client = snd_seq_client_info_get_client(client_info);
        // The system client only announces the sequencer's own changes.
        if (client == SND_SEQ_CLIENT_SYSTEM || client == own) continue;
        snd_seq_port_info_set_client(port_info, client);
        // The port cursor is reset to −1 for each client.
        snd_seq_port_info_set_port(port_info, -1);
        while (snd_seq_query_next_port(seq.get(), port_info) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port_info);
            // A port needs both read and subscribe-read to be offered; ports marked no-export are
            // skipped.
            if ((caps & readable) != readable || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0) continue;
            MidiPort entry{port_identifier(client, snd_seq_port_info_get_port(port_info)), {}};
            const char* name = snd_seq_port_info_get_name(port_info);
            // A null or empty name falls back to the identifier.
            entry.name = name != nullptr && *name != '\0' ? name : entry.identifier;
            ports.push_back(std::move(entry));
        }
    }
    return ports;
}

struct MidiInput::Running {
    MidiPort port;
    SequencerClient seq;
    Parser parser;
    base::UniqueFd wake;  // an eventfd written to stop the thread
    MidiEventCallback on_event;
    std::thread thread;
    // Set with the wake descriptor: a port that never stops sending keeps
    // the read loop below from returning to poll, so it looks here too.
    std::atomic<bool> stopping{false};

    ~Running() {
        // The thread is only joinable when `open_midi_input` got far enough to start it; earlier
        // failures destroy Running without signalling.
        if (thread.joinable()) {
            // Set before the eventfd write, so a drain loop that never returns to poll still
            // stops.
            stopping.store(true, std::memory_order_release);
            const std::uint64_t one = 1;
            [[maybe_unused]] auto written = ::write(wake.get(), &one, sizeof one);
            thread.join();
        }
    }

    void listen() {
        base::name_this_thread("midi input");
        // With no descriptors the thread returns at once and delivers nothing.
        const int count = snd_seq_poll_descriptors_count(seq.get(), POLLIN);
        if (count <= 0) return;
        std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
        // The wake descriptor sits at index 0, and the sequencer's descriptors follow it.
        fds[0] = {wake.get(), POLLIN, 0};
        snd_seq_poll_descriptors(seq.get(), fds.data() + 1, static_cast<unsigned>(count), POLLIN);
        for (;;) {
            // Blocks without a timeout; a signal retries, and any other poll error ends the
            // thread.
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Any event on the wake descriptor, error flags included, ends the thread.
            if (fds[0].revents != 0) return;
            snd_seq_event_t* event = nullptr;
            // Drains every pending event; a negative result other than −ENOSPC goes back to poll.
            for (;;) {
                if (stopping.load(std::memory_order_acquire)) return;
                const int left = snd_seq_event_input(seq.get(), &event);
                if (left == -ENOSPC) continue;  // the kernel dropped events; go on with the rest
                if (left < 0 || event == nullptr) break;
                if (auto decoded = event_from_sequencer(parser.get(), *event); decoded && on_event) on_event(*decoded);
            }
        }
    }
};

// Each step's failure returns early, and the partly built Running then frees what it already
// holds.
std::expected<MidiInput, DeviceError> open_midi_input(const MidiPort& port, MidiEventCallback on_event) {
    auto running = std::make_unique<MidiInput::Running>();
    running->port = port;
    running->on_event = std::move(on_event);
    running->seq = MORVALET_TRY(open_midi());
    snd_seq_t* seq = running->seq.get();

    // The port must be writable and subscribe-writable so the source can be connected into it.
    const int own_port = snd_seq_create_simple_port(seq, sequencer_client_name,
                                                    SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (own_port < 0) return std::unexpected(system_problem(snd_strerror(own_port)));

    snd_seq_addr_t source{};
    // Both a bad address and a failed connection are reported as the port being gone, under its
    // name.
    if (snd_seq_parse_address(seq, &source, port.identifier.c_str()) < 0 ||
        snd_seq_connect_from(seq, own_port, source.client, source.port) < 0)
        return std::unexpected(device_gone(port.name));

    snd_midi_event_t* parser = nullptr;
    if (int err = snd_midi_event_new(parser_bytes, &parser); err < 0)
        return std::unexpected(system_problem(snd_strerror(err)));
    running->parser.reset(parser);
    // Makes the parser write the status byte on every message, as `decode_midi` rejects messages
    // without one.
    snd_midi_event_no_status(parser, 1);

    running->wake.reset(::eventfd(0, EFD_CLOEXEC));
    // errno is read right after the eventfd call fails.
    if (!running->wake) return std::unexpected(system_problem(std::generic_category().message(errno)));
    try {
        // The raw pointer stays valid because Running stays on the heap when MidiInput moves, and
        // its destructor joins before it is freed.
        running->thread = std::thread([r = running.get()] { r->listen(); });
    } catch (const std::system_error& error) {
        return std::unexpected(system_problem(error.what()));
    }
    return MidiInput(std::move(running));
}

MidiInput::MidiInput(std::unique_ptr<Running> running) : running_(std::move(running)) {}
// Moves carry the pointer; `port` must not be called on a moved-from input.
MidiInput::MidiInput(MidiInput&&) noexcept = default;
MidiInput& MidiInput::operator=(MidiInput&&) noexcept = default;
// Defined here, where Running is complete, so the header can keep it opaque.
MidiInput::~MidiInput() = default;

const MidiPort& MidiInput::port() const { return running_->port; }

}  // namespace morvalet::hardware
