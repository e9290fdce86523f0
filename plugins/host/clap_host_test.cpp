/*
 * Drives the host side of one CLAP instance through the same function-pointer tables a plug-in
 * would see, then looks into HostData to see what each callback left behind. The tests cover the
 * host structure's identity fields and its exact-match extension lookup, the flag-raising
 * callbacks and their one-shot take, and timer and file-descriptor registration. They also cover
 * the answers every callback gives for a null host and the byte streams used to save and load
 * state. Last come the two event lists, with output events read back as replies from the channel
 * they were sent into.
 */
#include "plugins/host/clap_host.hpp"

#include <cstring>

#include <gtest/gtest.h>

namespace morvalet::plugin_host {
namespace {

// Looks the table up through the structure's own get_extension, passing the structure back as the
// host argument, and casts it to the table type the caller names. A table that is not offered is
// recorded as a non-fatal failure carrying the id.
template <class Table>
const Table& extension(const ClapHost& host, const char* id) {
    const void* table = host.host()->get_extension(host.host(), id);
    if (!table) ADD_FAILURE() << id << " is not offered";
    return *static_cast<const Table*>(table);
}

TEST(ClapHostStructure, NamesItselfAndOffersOnlyItsOwnExtensions) {
    ClapHost host;
    const clap_host_t& structure = *host.host();
    EXPECT_EQ(structure.clap_version.major, 1u);
    EXPECT_EQ(structure.clap_version.minor, 2u);
    EXPECT_EQ(structure.clap_version.revision, 2u);
    EXPECT_STREQ(structure.name, "Morvalet");
    EXPECT_STREQ(structure.vendor, "Morvalet");
    EXPECT_STREQ(structure.version, "0.5.1");
    EXPECT_NE(structure.url, nullptr);
    for (const char* id : {CLAP_EXT_GUI, CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_LATENCY, CLAP_EXT_TIMER_SUPPORT,
                           CLAP_EXT_POSIX_FD_SUPPORT})
        EXPECT_NE(structure.get_extension(&structure, id), nullptr) << id;
    // Ids the interface declares but this host does not offer all get null, and so do near misses
    // with a trailing dot or a change of case, so the lookup compares whole ids exactly.
    for (const char* id : {CLAP_EXT_LOG, CLAP_EXT_THREAD_CHECK, CLAP_EXT_AUDIO_PORTS, CLAP_EXT_NOTE_PORTS,
                           CLAP_EXT_TAIL, "clap.gui.", "clap.GUI", ""})
        EXPECT_EQ(structure.get_extension(&structure, id), nullptr) << id;
    // A null id and a null host structure are both answered with null rather than a table.
    EXPECT_EQ(structure.get_extension(&structure, nullptr), nullptr);
    EXPECT_EQ(structure.get_extension(nullptr, CLAP_EXT_GUI), nullptr);
}

TEST(ClapHostStructure, CallbacksRaiseTheirFlagsOnceUntilTaken) {
    ClapHost host;
    HostData& data = host.data();
    const clap_host_t* h = host.host();
    // Two requests before any take still leave a single raised flag: the flags are booleans, so
    // take reports true once and then false, however many requests came in.
    h->request_callback(h);
    h->request_callback(h);
    extension<clap_host_state_t>(host, CLAP_EXT_STATE).mark_dirty(h);
    extension<clap_host_params_t>(host, CLAP_EXT_PARAMS).request_flush(h);
    extension<clap_host_gui_t>(host, CLAP_EXT_GUI).closed(h, true);
    for (auto* flag : {&data.callback_requested, &data.state_dirty, &data.flush_requested, &data.window_closed}) {
        EXPECT_TRUE(HostData::take(*flag));
        EXPECT_FALSE(HostData::take(*flag));
    }
    // Resizing is granted, while showing or hiding the window at the plug-in's request is refused.
    const auto& gui = extension<clap_host_gui_t>(host, CLAP_EXT_GUI);
    EXPECT_TRUE(gui.request_resize(h, 10, 10));
    EXPECT_FALSE(gui.request_show(h));
    EXPECT_FALSE(gui.request_hide(h));
}

TEST(ClapHostStructure, TimersAndFileDescriptors) {
    ClapHost host;
    HostData& data = host.data();
    const clap_host_t* h = host.host();
    const auto& timers = extension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT);
    clap_id first = 99, second = 99;
    const auto before = ring::Clock::now();
    // A period of 0 ms is stored as 1 ms, as checked below. Ids come from next_timer_id in order
    // starting at 0, so the two registrations get 0 and 1.
    ASSERT_TRUE(timers.register_timer(h, 0, &first));
    ASSERT_TRUE(timers.register_timer(h, 30, &second));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    ASSERT_EQ(data.timers.size(), 2u);
    EXPECT_EQ(data.timers[0].period, std::chrono::milliseconds(1));
    EXPECT_EQ(data.timers[1].period, std::chrono::milliseconds(30));
    // next_due is set at registration to now plus the period, so it is at least the time read
    // before registering plus 30 ms.
    EXPECT_GE(data.timers[1].next_due, before + std::chrono::milliseconds(30));
    // Without somewhere to write the id, registration fails. Unregistering an id never handed out,
    // or one already removed, also answers false.
    EXPECT_FALSE(timers.register_timer(h, 5, nullptr));
    EXPECT_FALSE(timers.unregister_timer(h, 7));
    EXPECT_TRUE(timers.unregister_timer(h, 0));
    EXPECT_FALSE(timers.unregister_timer(h, 0));
    EXPECT_EQ(data.timers.size(), 1u);

    const auto& fds = extension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT);
    EXPECT_TRUE(fds.register_fd(h, 5, CLAP_POSIX_FD_READ));
    EXPECT_TRUE(fds.register_fd(h, 6, CLAP_POSIX_FD_READ));
    // Registering fd 5 again replaces its entry instead of adding a second one, and the new entry
    // goes to the end: the list reads 6 then 5, and 5 carries only the new flags.
    EXPECT_TRUE(fds.register_fd(h, 5, CLAP_POSIX_FD_WRITE | CLAP_POSIX_FD_ERROR));
    EXPECT_EQ(data.fds, (std::vector<ClapFd>{{6, CLAP_POSIX_FD_READ}, {5, CLAP_POSIX_FD_WRITE | CLAP_POSIX_FD_ERROR}}));
    // modify_fd on a registered fd changes its flags in place without adding an entry, so the
    // count stays at 2.
    EXPECT_TRUE(fds.modify_fd(h, 6, CLAP_POSIX_FD_WRITE));
    EXPECT_EQ(data.fds.size(), 2u);
    EXPECT_TRUE(fds.unregister_fd(h, 6));
    EXPECT_FALSE(fds.unregister_fd(h, 6));
    EXPECT_EQ(data.fds, (std::vector<ClapFd>{{5, CLAP_POSIX_FD_WRITE | CLAP_POSIX_FD_ERROR}}));
}

TEST(ClapHostStructure, EveryCallbackGivenNoHostAnswersFalseAndChangesNothing) {
    ClapHost host;
    const auto& timers = extension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT);
    const auto& fds = extension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT);
    const auto& gui = extension<clap_host_gui_t>(host, CLAP_EXT_GUI);
    clap_id id = 0;
    // Each callback that returns bool answers false for a null host. The void ones return quietly,
    // and the checks after them show that no timer, fd, id or flag was touched.
    EXPECT_FALSE(timers.register_timer(nullptr, 10, &id));
    EXPECT_FALSE(timers.unregister_timer(nullptr, 0));
    EXPECT_FALSE(fds.register_fd(nullptr, 1, CLAP_POSIX_FD_READ));
    EXPECT_FALSE(fds.modify_fd(nullptr, 1, CLAP_POSIX_FD_READ));
    EXPECT_FALSE(fds.unregister_fd(nullptr, 1));
    EXPECT_FALSE(gui.request_resize(nullptr, 1, 1));
    EXPECT_FALSE(gui.request_show(nullptr));
    // The flag setters and the empty callbacks take a null host quietly.
    host.host()->request_callback(nullptr);
    host.host()->request_restart(nullptr);
    host.host()->request_process(nullptr);
    gui.closed(nullptr, false);
    gui.resize_hints_changed(nullptr);
    extension<clap_host_state_t>(host, CLAP_EXT_STATE).mark_dirty(nullptr);
    extension<clap_host_params_t>(host, CLAP_EXT_PARAMS).request_flush(nullptr);
    extension<clap_host_latency_t>(host, CLAP_EXT_LATENCY).changed(nullptr);
    EXPECT_TRUE(host.data().timers.empty());
    EXPECT_TRUE(host.data().fds.empty());
    EXPECT_EQ(host.data().next_timer_id.load(), 0u);
    EXPECT_FALSE(HostData::take(host.data().callback_requested));
}

TEST(ClapStreams, SaveKeepsExactlyTheBytesAndLoadReadsWhatIsLeft) {
    std::vector<std::uint8_t> saved;
    ClapOutputStream out(saved);
    const clap_ostream_t* o = out.stream();
    // A zero-length write succeeds with 0, and an embedded zero byte is kept, so the stream is
    // byte-exact. A null buffer or a null stream gives -1 and appends nothing, leaving exactly
    // four bytes.
    EXPECT_EQ(o->write(o, "ab", 2), 2);
    EXPECT_EQ(o->write(o, "", 0), 0);
    EXPECT_EQ(o->write(o, "\0c", 2), 2);
    EXPECT_EQ(o->write(o, nullptr, 3), -1);
    EXPECT_EQ(o->write(nullptr, "x", 1), -1);
    EXPECT_EQ(saved, (std::vector<std::uint8_t>{'a', 'b', 0, 'c'}));

    ClapInputStream in(saved);
    const clap_istream_t* i = in.stream();
    char buffer[8] = {};
    // Reads advance a position through the span: 3 bytes, then a request for 8 returns the 1 byte
    // left, then 0 at the end. A null buffer or stream gives -1.
    EXPECT_EQ(i->read(i, buffer, 3), 3);
    EXPECT_EQ(std::memcmp(buffer, "ab\0", 3), 0);
    EXPECT_EQ(i->read(i, buffer, 8), 1);
    EXPECT_EQ(buffer[0], 'c');
    EXPECT_EQ(i->read(i, buffer, 8), 0);
    EXPECT_EQ(i->read(i, nullptr, 8), -1);
    EXPECT_EQ(i->read(nullptr, buffer, 8), -1);

    // A stream over no bytes is at its end from the start and reads 0.
    ClapInputStream empty({});
    EXPECT_EQ(empty.stream()->read(empty.stream(), buffer, 8), 0);
}

TEST(ClapEventLists, InputSlotsAndOutputEventsAsParameterEvents) {
    // With two slots, the first append returns a zeroed slot that is filled with a note-on at time
    // 3, and the second is left as it is. The third append returns null because the capacity is
    // fixed at construction.
    ClapInputEvents input(2);
    const clap_input_events_t* in = input.list();
    EXPECT_EQ(in->size(in), 0u);
    auto* note = static_cast<clap_event_note_t*>(input.append());
    ASSERT_NE(note, nullptr);
    note->header = {sizeof(clap_event_note_t), 3, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0};
    note->key = 60;
    ASSERT_NE(input.append(), nullptr);
    EXPECT_EQ(input.append(), nullptr) << "two slots only";
    EXPECT_EQ(in->size(in), 2u);
    EXPECT_EQ(in->get(in, 0)->time, 3u);
    EXPECT_EQ(reinterpret_cast<const clap_event_note_t*>(in->get(in, 0))->key, 60);
    // get past the count returns null. After clear the count is 0, so even slot 0 is out of range,
    // although its bytes are still there.
    EXPECT_EQ(in->get(in, 2), nullptr);
    input.clear();
    EXPECT_EQ(in->get(in, 0), nullptr);

    // All five pushes are accepted, yet only the core-space gesture begin, value and gesture end
    // reach the channel, in push order; the note and the value in space 3 are dropped. A null
    // event or a null list is refused.
    auto [sender, receiver] = ring::make_channel<ParameterEvent>();
    ClapOutputEvents output(std::move(sender));
    const clap_output_events_t* out = output.list();
    clap_event_param_value_t value{};
    value.header = {sizeof value, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    value.param_id = 7;
    value.value = 0.25;
    clap_event_param_gesture_t gesture{{sizeof gesture, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_GESTURE_BEGIN, 0},
                                       7};
    clap_event_note_t played{{sizeof played, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0}, 1, 0, 0, 60, 1.0};
    clap_event_param_value_t foreign = value;
    foreign.header.space_id = 3;
    EXPECT_TRUE(out->try_push(out, &gesture.header));
    EXPECT_TRUE(out->try_push(out, &value.header));
    EXPECT_TRUE(out->try_push(out, &played.header));
    EXPECT_TRUE(out->try_push(out, &foreign.header));
    gesture.header.type = CLAP_EVENT_PARAM_GESTURE_END;
    EXPECT_TRUE(out->try_push(out, &gesture.header));
    EXPECT_FALSE(out->try_push(out, nullptr));
    EXPECT_FALSE(out->try_push(nullptr, &value.header));

    // Reading the channel into replies turns the three ParameterEvents into a gesture start, a
    // move to 0.25 and a gesture end, all for parameter 7.
    std::vector<protocol::Reply> replies;
    append_parameter_replies(receiver, replies);
    const std::vector<protocol::Reply> expected = {
        {protocol::Reply::Gesture{7, true}}, {protocol::Reply::Moved{7, 0.25}}, {protocol::Reply::Gesture{7, false}}};
    EXPECT_EQ(replies, expected);
}

}  // namespace
}  // namespace morvalet::plugin_host
