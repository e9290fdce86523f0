/*
 * Checks the host objects a VST3 plug-in is handed: the memory stream, the attribute list and
 * message, the host context, the plug frame and the process lists. The tests watch return codes
 * and what out-parameters hold after refused calls. They also watch reference counts, since each
 * object must keep one count across all its tables. The last tests hold the audio thread's
 * per-block work to no allocations and call every table through raw slot numbers, as a plug-in
 * built against the published interface does.
 */
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "base/allocation_counter_for_tests.hpp"
#include "platform/ring/channel.hpp"
#include "plugins/host/vst3_attributes.hpp"
#include "plugins/host/vst3_host_context.hpp"
#include "plugins/host/vst3_memory_stream.hpp"
#include "plugins/host/vst3_plug_frame.hpp"
#include "plugins/host/vst3_process_lists.hpp"

namespace morvalet::plugin_host::vst3 {
namespace {

// Calls slot `slot` of the table at `object` the way a plug-in built on the
// published interface does: through a plain function pointer with the
// interface pointer first.
template <class R, class... A>
R call_slot(void* object, int slot, A... arguments) {
    // The first word of each interface object points at its table of function pointers; the slot
    // is called with the object as its first argument.
    void** table = *static_cast<void***>(object);
    return reinterpret_cast<R (*)(void*, A...)>(table[slot])(object, arguments...);
}

// Expects the query to succeed; the answer carries an added reference that the caller must
// release.
template <class Wanted>
Wanted* ask(FUnknown* object, const Uid& iid) {
    void* answer = nullptr;
    EXPECT_EQ(object->queryInterface(uid_bytes(iid), &answer), kResultOk);
    return static_cast<Wanted*>(answer);
}

TEST(Vst3MemoryStream, ReadsWritesSeeksAndTellsAsAStream) {
    auto stream = MemoryStream::make();
    // These are starting values the stream never writes, so the tests can tell an untouched
    // out-parameter.
    std::int64_t at = -5;
    std::int32_t count = -1;
    char abc[] = "abc";
    EXPECT_EQ(stream->write(abc, 3, &count), kResultOk);
    EXPECT_EQ(count, 3);
    // A refused seek keeps the position.
    EXPECT_EQ(stream->seek(-1, IBStream::kIBSeekSet, &at), kInvalidArgument);
    EXPECT_EQ(at, -5);
    // 7 names no seek mode, so it is refused.
    EXPECT_EQ(stream->seek(1, 7, nullptr), kInvalidArgument);
    // From position 3, moving by the largest int64 would overflow, so the seek is refused.
    EXPECT_EQ(stream->seek(std::numeric_limits<std::int64_t>::max(), IBStream::kIBSeekCur, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->tell(&at), kResultOk);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(stream->seek(0, IBStream::kIBSeekEnd, &at), kResultOk);
    EXPECT_EQ(at, 3);
    // Writing beyond the end fills the gap with zeros.
    EXPECT_EQ(stream->seek(2, IBStream::kIBSeekCur, &at), kResultOk);
    EXPECT_EQ(at, 5);
    char z[] = "z";
    EXPECT_EQ(stream->write(z, 1, nullptr), kResultOk);
    EXPECT_EQ(stream->bytes(), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 'z'}));
    // Null data is refused only when bytes are asked for; with a count of 0 it writes nothing and
    // reports 0.
    EXPECT_EQ(stream->write(nullptr, 1, nullptr), kInvalidArgument);
    EXPECT_EQ(stream->write(nullptr, 0, &count), kResultOk);
    EXPECT_EQ(count, 0);

    // Reading takes what lies after the position, none past the end.
    char read[8] = {};
    // The stream is 6 bytes long, so -2 from the end lands at 4: the read gets the 0 and the 'z'.
    EXPECT_EQ(stream->seek(-2, IBStream::kIBSeekEnd, nullptr), kResultOk);
    EXPECT_EQ(stream->read(read, 8, &count), kResultOk);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(read[1], 'z');
    EXPECT_EQ(stream->read(read, 8, &count), kResultOk);
    EXPECT_EQ(count, 0);
    // A negative count reads nothing but still succeeds.
    EXPECT_EQ(stream->read(read, -3, &count), kResultOk);
    EXPECT_EQ(count, 0);
    // A position past the end is allowed; reading there gives 0 bytes.
    EXPECT_EQ(stream->seek(100, IBStream::kIBSeekSet, nullptr), kResultOk);
    EXPECT_EQ(stream->read(read, 8, &count), kResultOk);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stream->tell(nullptr), kInvalidArgument);
}

TEST(Vst3MemoryStream, AWriteFarBeyondTheDataIsRefusedInsteadOfFillingMemory) {
    auto stream = MemoryStream::make(std::vector<std::uint8_t>{1, 2});
    // The seek itself succeeds. Only the write, which would fill about 2^40 bytes with zeros, is
    // refused, and the count and the data stay as they were.
    ASSERT_EQ(stream->seek(std::int64_t{1} << 40, IBStream::kIBSeekSet, nullptr), kResultOk);
    char byte = 7;
    std::int32_t written = -1;
    EXPECT_EQ(stream->write(&byte, 1, &written), kOutOfMemory);
    EXPECT_EQ(written, -1);
    EXPECT_EQ(stream->bytes(), (std::vector<std::uint8_t>{1, 2}));
}

TEST(Vst3AttributeList, KeepsOneValueOfAnyKindPerId) {
    auto list = AttributeList::make();
    std::int64_t integer = 0;
    double real = 0;
    EXPECT_EQ(list->setInt("n", 42), kResultOk);
    EXPECT_EQ(list->getInt("n", integer), kResultOk);
    EXPECT_EQ(integer, 42);
    // An id holding an int answers kResultFalse when asked for a float.
    EXPECT_EQ(list->getFloat("n", real), kResultFalse);
    // A value of another kind replaces it.
    EXPECT_EQ(list->setFloat("n", 0.5), kResultOk);
    EXPECT_EQ(list->getInt("n", integer), kResultFalse);
    EXPECT_EQ(list->getFloat("n", real), kResultOk);
    EXPECT_EQ(real, 0.5);

    EXPECT_EQ(list->setString("s", u"Gain"), kResultOk);
    TChar one[1] = {u'x'};
    // 1 byte is less than the 2 that a lone terminator needs.
    EXPECT_EQ(list->getString("s", one, 1), kInvalidArgument);
    TChar three[3] = {};
    // sizeof three is 6 bytes, room for 2 characters and the terminator.
    EXPECT_EQ(list->getString("s", three, sizeof three), kResultOk);
    EXPECT_EQ(std::u16string(three), u"Ga");
    TChar room[16] = {};
    EXPECT_EQ(list->getString("s", room, sizeof room), kResultOk);
    EXPECT_EQ(std::u16string(room), u"Gain");
    // "n" holds a double, not a string.
    EXPECT_EQ(list->getString("n", room, sizeof room), kResultFalse);
    EXPECT_EQ(list->getString("s", nullptr, sizeof room), kInvalidArgument);

    const std::uint8_t blob[] = {9, 8, 7};
    EXPECT_EQ(list->setBinary("b", blob, sizeof blob), kResultOk);
    const void* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(list->getBinary("b", data, size), kResultOk);
    ASSERT_EQ(size, 3u);
    EXPECT_NE(data, static_cast<const void*>(blob)) << "a copy is kept";
    EXPECT_EQ(std::memcmp(data, blob, 3), 0);
    EXPECT_EQ(list->getBinary("s", data, size), kResultFalse);
    EXPECT_EQ(list->getBinary("absent", data, size), kResultFalse);
    // A null pointer with a nonzero size is refused.
    EXPECT_EQ(list->setBinary("b", nullptr, 4), kInvalidArgument);
    EXPECT_EQ(list->setInt(nullptr, 1), kInvalidArgument);
}

TEST(Vst3HostContext, NamesItselfAndMakesListsAndMessagesOnly) {
    auto context = HostContext::make();
    String128 name;
    // The buffer is filled with 0xFF so the comparison shows that getName writes its own
    // terminator.
    std::memset(name, 0xFF, sizeof name);
    EXPECT_EQ(context->getName(name), kResultOk);
    EXPECT_EQ(std::u16string(name), u"Morvalet");

    // A non-null start shows that a refused createInstance clears the out pointer.
    void* made = reinterpret_cast<void*>(1);
    TUID unknown_class = {1, 2, 3};
    TUID list_class, message_class, list_iid, message_iid, stream_iid;
    std::memcpy(list_class, IAttributeList_iid.bytes, 16);
    std::memcpy(message_class, IMessage_iid.bytes, 16);
    std::memcpy(list_iid, IAttributeList_iid.bytes, 16);
    std::memcpy(message_iid, IMessage_iid.bytes, 16);
    std::memcpy(stream_iid, IBStream_iid.bytes, 16);
    EXPECT_EQ(context->createInstance(unknown_class, list_iid, &made), kResultFalse);
    EXPECT_EQ(made, nullptr);

    ASSERT_EQ(context->createInstance(list_class, list_iid, &made), kResultOk);
    auto* list = static_cast<IAttributeList*>(made);
    EXPECT_EQ(list->setInt("x", 1), kResultOk);
    EXPECT_EQ(list->release(), 0u) << "the caller held the only reference";

    ASSERT_EQ(context->createInstance(message_class, message_iid, &made), kResultOk);
    auto* message = static_cast<IMessage*>(made);
    EXPECT_EQ(message->getMessageID(), nullptr);
    message->setMessageID("hello");
    EXPECT_STREQ(message->getMessageID(), "hello");
    message->setMessageID(nullptr);
    EXPECT_EQ(message->getMessageID(), nullptr);
    IAttributeList* attributes = message->getAttributes();
    ASSERT_NE(attributes, nullptr);
    std::int64_t value = 1;
    // The message's list is new: "x" was set on the list made earlier, which is gone.
    EXPECT_EQ(attributes->getInt("x", value), kResultFalse);
    EXPECT_EQ(message->release(), 0u);

    // A class it makes but not with the asked interface: nothing is kept.
    EXPECT_EQ(context->createInstance(message_class, stream_iid, &made), kNoInterface);
    EXPECT_EQ(made, nullptr);
}

TEST(Vst3HostContext, EditsWaitForTheAudioThreadAndReachTheLoopOnceTheSenderIsPlaced) {
    auto context = HostContext::make();
    // The handler is asked for through the application table. The added reference is released at
    // the end, which leaves the one from make.
    auto* handler = ask<IComponentHandler>(static_cast<IHostApplication*>(context.get()), IComponentHandler_iid);
    EXPECT_EQ(handler->beginEdit(3), kResultOk);
    // Before the sender is placed, the edit is kept for the audio thread but reaches no receiver.
    EXPECT_EQ(handler->performEdit(3, 0.25), kResultOk);
    EXPECT_EQ(handler->restartComponent(kIoChanged), kResultOk);

    auto [sender, receiver] = ring::make_channel<ParameterEvent>();
    EXPECT_FALSE(receiver.try_receive()) << "nothing is sent before the sender is placed";
    context->set_parameter_events(std::move(sender));
    EXPECT_EQ(handler->performEdit(3, 0.5), kResultOk);
    EXPECT_EQ(handler->endEdit(3), kResultOk);

    std::vector<PendingEdit> taken;
    ASSERT_TRUE(context->take_pending_edits(taken));
    // Edits wait whether or not a sender was placed, in the order they were made.
    EXPECT_EQ(taken, (std::vector<PendingEdit>{{3, 0.25}, {3, 0.5}}));
    // A second take finds the list emptied by the first.
    ASSERT_TRUE(context->take_pending_edits(taken));
    EXPECT_TRUE(taken.empty());

    std::vector<protocol::Reply> replies;
    append_parameter_replies(receiver, replies);
    // Only the two events sent after the sender was placed arrive; the earlier gesture and move
    // were dropped.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], (protocol::Reply{protocol::Reply::Moved{3, 0.5}}));
    EXPECT_EQ(replies[1], (protocol::Reply{protocol::Reply::Gesture{3, false}}));
    EXPECT_EQ(handler->release(), 1u);
}

TEST(Vst3HostObjects, EachOffersFUnknownAndItsInterfacesOnOneCount) {
    auto context = HostContext::make();
    auto frame = PlugFrame::make();
    struct Case {
        FUnknown* object;
        std::vector<const Uid*> offered;
    };
    auto stream = MemoryStream::make();
    auto list = AttributeList::make();
    auto message = HostMessage::make();
    auto events = EventList::make(4);
    auto changes = ParameterChanges::make();
    auto queue = ParameterQueue::make();
    const Case cases[] = {
        {static_cast<IHostApplication*>(context.get()), {&IHostApplication_iid, &IComponentHandler_iid}},
        {static_cast<IPlugFrame*>(frame.get()), {&IPlugFrame_iid, &IRunLoop_iid}},
        {stream.get(), {&IBStream_iid}},
        {list.get(), {&IAttributeList_iid}},
        {message.get(), {&IMessage_iid}},
        {events.get(), {&IEventList_iid}},
        {changes.get(), {&IParameterChanges_iid}},
        {queue.get(), {&IParamValueQueue_iid}},
    };
    for (const auto& c : cases) {
        void* answer = reinterpret_cast<void*>(1);
        // None of these objects offers IPlugView, and the refused query clears the answer.
        EXPECT_EQ(c.object->queryInterface(uid_bytes(IPlugView_iid), &answer), kNoInterface);
        EXPECT_EQ(answer, nullptr);
        auto* unknown = ask<FUnknown>(c.object, FUnknown_iid);
        EXPECT_EQ(unknown, c.object) << "FUnknown is the first table";
        // This counts make's reference plus the one added by asking for FUnknown; each offered
        // query below adds one more.
        std::uint32_t expected = 2;
        for (const Uid* iid : c.offered) {
            auto* offered = ask<FUnknown>(c.object, *iid);
            ASSERT_NE(offered, nullptr);
            ++expected;
            // Every table answers on the one count.
            EXPECT_EQ(offered->addRef(), expected + 1);
            EXPECT_EQ(offered->release(), expected);
        }
        // This drops the references the offered queries added. For the context, with two tables,
        // expected is 4 and the releases return 3 and then 2.
        for (std::size_t i = 0; i < c.offered.size(); ++i) EXPECT_EQ(c.object->release(), expected - 1 - i);
        // What remains is the reference from make.
        EXPECT_EQ(unknown->release(), 1u);
    }
}

// A plug-in's handler: counts its calls and its references.
class CountingHandler final : public ITimerHandler, public IEventHandler {
public:
    tresult queryInterface(const TUID, void** obj) override {
        *obj = nullptr;
        return kNoInterface;
    }
    // Nothing happens at 0: the handlers live on the stack, and the tests only read the count.
    std::uint32_t addRef() override { return ++count; }
    std::uint32_t release() override { return --count; }
    void onTimer() override { ++timers; }
    void onFDIsSet(FileDescriptor fd) override { last_fd = fd; }

    // 1 stands for the test's own hold, so the frame's references show as counts above 1.
    std::uint32_t count = 1;
    int timers = 0;
    int last_fd = -1;
};

TEST(Vst3PlugFrame, KeepsTimersAndDescriptorsWithTheirReferences) {
    auto frame = PlugFrame::make();
    CountingHandler fast, slow, never;
    EXPECT_EQ(frame->registerTimer(&fast, 1), kResultOk);
    EXPECT_EQ(frame->registerTimer(&slow, 10), kResultOk);
    // slow is registered twice, with a second timer at the largest interval.
    EXPECT_EQ(frame->registerTimer(&slow, std::numeric_limits<TimerInterval>::max()), kResultOk);
    using std::chrono::milliseconds;
    // 1 ms is raised to 4 ms, 10 ms stays, and the largest interval is cut to one day, 24 * 3600 *
    // 1000 ms.
    EXPECT_EQ(frame->timer_periods(),
              (std::vector<milliseconds>{milliseconds(4), milliseconds(10), milliseconds(24 * 3600 * 1000)}));
    // Each registration holds a reference: fast has one timer, slow has two.
    EXPECT_EQ(fast.count, 2u);
    EXPECT_EQ(slow.count, 3u);

    const auto now = PlugFrame::Clock::now();
    EXPECT_TRUE(frame->take_due_timers(now).empty());
    // At 5 ms only fast, with its 4 ms period, is due.
    auto due = frame->take_due_timers(now + milliseconds(5));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].get(), &fast);
    due.clear();
    EXPECT_TRUE(frame->take_due_timers(now + milliseconds(5)).empty()) << "moved on by its period";
    // By 11 ms fast is due again, and slow's 10 ms timer too; the one-day timer is not.
    EXPECT_EQ(frame->take_due_timers(now + milliseconds(11)).size(), 2u);

    // never holds no timer, so there is nothing to unregister.
    EXPECT_EQ(frame->unregisterTimer(&never), kResultFalse);
    EXPECT_EQ(frame->unregisterTimer(&slow), kResultOk);
    EXPECT_EQ(slow.count, 1u) << "both of its timers let go";
    EXPECT_EQ(frame->timer_periods(), (std::vector<milliseconds>{milliseconds(4)}));

    EXPECT_EQ(frame->registerEventHandler(&never, 7), kResultOk);
    auto watched = frame->event_handlers();
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].fd, 7);
    // The handler taken from the list reaches the registered object.
    watched[0].handler->onFDIsSet(watched[0].fd);
    EXPECT_EQ(never.last_fd, 7);
    watched.clear();
    EXPECT_EQ(frame->unregisterEventHandler(&never), kResultOk);
    // A second unregister finds nothing.
    EXPECT_EQ(frame->unregisterEventHandler(&never), kResultFalse);
    EXPECT_EQ(never.count, 1u);

    ViewRect rect{0, 0, 300, 200};
    // No resize has been asked for yet.
    EXPECT_FALSE(frame->take_resize());
    // A null rect is refused, while a null view is accepted.
    EXPECT_EQ(frame->resizeView(nullptr, nullptr), kInvalidArgument);
    EXPECT_EQ(frame->resizeView(nullptr, &rect), kResultOk);
    const auto resize = frame->take_resize();
    ASSERT_TRUE(resize);
    EXPECT_EQ(resize->right, 300);
    // The resize is handed out once.
    EXPECT_FALSE(frame->take_resize());

    // The frame still holds the fast timer; dropping it lets go.
    frame.reset();
    EXPECT_EQ(fast.count, 1u);
}

TEST(Vst3ProcessLists, LendWhatTheAudioThreadFilledAndTakeNothingBack) {
    // The list has room for one event, fixed when it is made.
    auto events = EventList::make(1);
    Event note{};
    note.type = Event::kNoteOnEvent;
    note.noteOn.pitch = 60;
    EXPECT_TRUE(events->push(note));
    EXPECT_FALSE(events->push(note)) << "no room is added on the audio thread";
    EXPECT_EQ(events->getEventCount(), 1);
    Event copy{};
    EXPECT_EQ(events->getEvent(0, copy), kResultOk);
    EXPECT_EQ(copy.noteOn.pitch, 60);
    // Indexes past the count and below 0 are both refused.
    EXPECT_EQ(events->getEvent(1, copy), kInvalidArgument);
    EXPECT_EQ(events->getEvent(-1, copy), kInvalidArgument);
    // The plug-in cannot add events to the list it is lent.
    EXPECT_EQ(events->addEvent(copy), kResultFalse);

    auto changes = ParameterChanges::make();
    changes->queue(0).reset(5);
    EXPECT_TRUE(changes->queue(0).push(16, 0.75));
    changes->set_count(1);
    EXPECT_EQ(changes->getParameterCount(), 1);
    // Index 1 lies past the count of 1 set above.
    EXPECT_EQ(changes->getParameterData(1), nullptr);
    IParamValueQueue* queue = changes->getParameterData(0);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getParameterId(), 5u);
    EXPECT_EQ(queue->getPointCount(), 1);
    std::int32_t offset = 0;
    double value = 0;
    EXPECT_EQ(queue->getPoint(0, offset, value), kResultOk);
    EXPECT_EQ(offset, 16);
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(queue->getPoint(1, offset, value), kInvalidArgument);
    std::int32_t index = 0;
    // Plug-in calls to add a point or a queue are refused.
    EXPECT_EQ(queue->addPoint(0, 0.0, index), kResultFalse);
    EXPECT_EQ(changes->addParameterData(5, index), nullptr);
    // A second point at one offset gives the first its value.
    EXPECT_TRUE(changes->queue(0).push(16, 0.25));
    EXPECT_EQ(queue->getPointCount(), 1);
    EXPECT_EQ(queue->getPoint(0, offset, value), kResultOk);
    EXPECT_EQ(value, 0.25);
    // The remaining slots are filled with points at new offsets, 17, 18 and onward.
    for (std::size_t i = 1; i < ParameterQueue::point_capacity; ++i)
        EXPECT_TRUE(changes->queue(0).push(16 + static_cast<std::int32_t>(i), 0.0));
    // A new offset no longer finds room.
    EXPECT_FALSE(changes->queue(0).push(100, 0.0));
    EXPECT_TRUE(changes->queue(0).push(16 + 63, 0.5)) << "the last offset again takes no room";
}

// What the audio thread does with the host objects in every block: take
// the waiting edits, fill the event list and the queues, and let the
// plug-in read them. None of it allocates or frees once the room exists.
TEST(Vst3ProcessLists, TheAudioThreadsWorkAllocatesNothing) {
    auto context = HostContext::make();
    auto events = EventList::make(8);
    auto changes = ParameterChanges::make();
    std::vector<PendingEdit> taken;
    // On the first take the reserved room is swapped into the context's list, so later edits and
    // takes reuse it.
    taken.reserve(4);
    for (int block = 0; block < 3; ++block) {
        context->performEdit(1, 0.5);  // on a plug-in thread, where growing is allowed
        base::testing::AllocationScope scope;
        // No plug-in thread holds the list here, so the take cannot fail.
        ASSERT_TRUE(context->take_pending_edits(taken));
        events->clear();
        Event event{};
        // Eight pushes fill the list made with room for 8.
        for (int i = 0; i < 8; ++i) events->push(event);
        // Every queue is filled with every point, the most the lists can hold.
        for (std::size_t q = 0; q < ParameterChanges::queue_capacity; ++q) {
            changes->queue(q).reset(static_cast<ParamID>(q));
            for (std::size_t p = 0; p < ParameterQueue::point_capacity; ++p)
                changes->queue(q).push(static_cast<std::int32_t>(p), 0.0);
        }
        changes->set_count(ParameterChanges::queue_capacity);
        Event copy{};
        (void)events->getEvent(7, copy);
        std::int32_t offset = 0;
        double value = 0;
        (void)changes->getParameterData(255)->getPoint(63, offset, value);
        EXPECT_EQ(scope.count(), base::testing::no_allocations) << "block " << block;
        // Each take brings only the edit made in its own block.
        EXPECT_EQ(taken.size(), 1u);
    }
}

// The slots a plug-in calls, in the published order: each host table is
// called through plain function pointers at the tabled slot numbers.
TEST(Vst3HostObjects, AnswerThroughThePublishedSlots) {
    auto context = HostContext::make();
    void* application = static_cast<IHostApplication*>(context.get());
    String128 name = {};
    // Slots 0 to 2 are queryInterface, addRef and release; slot 3 of the application table is
    // getName.
    EXPECT_EQ((call_slot<tresult, char16*>(application, 3, name)), kResultOk);
    EXPECT_EQ(std::u16string(name), u"Morvalet");
    void* handler = static_cast<IComponentHandler*>(context.get());
    EXPECT_EQ((call_slot<tresult, ParamID, double>(handler, 4, 9u, 0.125)), kResultOk);  // performEdit
    EXPECT_EQ((call_slot<tresult, std::int32_t>(handler, 6, 0)), kResultOk);             // restartComponent
    std::vector<PendingEdit> taken;
    context->take_pending_edits(taken);
    EXPECT_EQ(taken, (std::vector<PendingEdit>{{9, 0.125}}));
    // addRef through the handler table and release through the application table act on one count.
    EXPECT_EQ((call_slot<std::uint32_t>(handler, 1)), 2u);  // addRef
    EXPECT_EQ((call_slot<std::uint32_t>(application, 2)), 1u);  // release

    auto stream = MemoryStream::make();
    char bytes[] = "xyz";
    std::int32_t count = 0;
    std::int64_t at = 0;
    // The stream slots are 3 read, 4 write, 5 seek and 6 tell. The seek to 1 from the start leaves
    // "yz" to read.
    EXPECT_EQ((call_slot<tresult, void*, std::int32_t, std::int32_t*>(stream.get(), 4, bytes, 3, &count)), kResultOk);
    EXPECT_EQ((call_slot<tresult, std::int64_t, std::int32_t, std::int64_t*>(stream.get(), 5, 1, 0, &at)), kResultOk);
    EXPECT_EQ((call_slot<tresult, std::int64_t*>(stream.get(), 6, &at)), kResultOk);
    EXPECT_EQ(at, 1);
    char read[2] = {};
    EXPECT_EQ((call_slot<tresult, void*, std::int32_t, std::int32_t*>(stream.get(), 3, read, 2, &count)), kResultOk);
    EXPECT_EQ(std::string(read, 2), "yz");

    auto list = AttributeList::make();
    // List slots 3 to 10 pair each setter with its getter: int, float, string, binary.
    EXPECT_EQ((call_slot<tresult, const char*, std::int64_t>(list.get(), 3, "i", 4)), kResultOk);
    EXPECT_EQ((call_slot<tresult, const char*, double>(list.get(), 5, "f", 2.5)), kResultOk);
    EXPECT_EQ((call_slot<tresult, const char*, const char16*>(list.get(), 7, "s", u"ab")), kResultOk);
    const std::uint8_t blob[] = {1};
    EXPECT_EQ((call_slot<tresult, const char*, const void*, std::uint32_t>(list.get(), 9, "b", blob, 1u)), kResultOk);
    std::int64_t integer = 0;
    double real = 0;
    char16 text[4] = {};
    const void* data = nullptr;
    std::uint32_t size = 0;
    // A parameter declared as a reference is passed as a pointer at the slot.
    EXPECT_EQ((call_slot<tresult, const char*, std::int64_t*>(list.get(), 4, "i", &integer)), kResultOk);
    EXPECT_EQ((call_slot<tresult, const char*, double*>(list.get(), 6, "f", &real)), kResultOk);
    // 8 bytes give room for 3 characters and the terminator, enough for "ab".
    EXPECT_EQ((call_slot<tresult, const char*, char16*, std::uint32_t>(list.get(), 8, "s", text, 8u)), kResultOk);
    EXPECT_EQ((call_slot<tresult, const char*, const void**, std::uint32_t*>(list.get(), 10, "b", &data, &size)),
              kResultOk);
    EXPECT_EQ(integer, 4);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(std::u16string(text), u"ab");
    EXPECT_EQ(size, 1u);
    // A null out pointer where a reference is declared is refused.
    EXPECT_EQ((call_slot<tresult, const char*, std::int64_t*>(list.get(), 4, "i", nullptr)), kInvalidArgument);

    auto message = HostMessage::make();
    // The message slots are 3 getMessageID, 4 setMessageID and 5 getAttributes.
    call_slot<void, const char*>(message.get(), 4, "id");
    EXPECT_STREQ((call_slot<const char*>(message.get(), 3)), "id");
    EXPECT_NE((call_slot<IAttributeList*>(message.get(), 5)), nullptr);

    auto events = EventList::make(1);
    Event event{};
    event.sampleOffset = 3;
    events->push(event);
    Event copy{};
    // The event list slots are 3 the count, 4 getEvent and 5 addEvent, which stays refused.
    EXPECT_EQ((call_slot<std::int32_t>(events.get(), 3)), 1);
    EXPECT_EQ((call_slot<tresult, std::int32_t, Event*>(events.get(), 4, 0, &copy)), kResultOk);
    EXPECT_EQ(copy.sampleOffset, 3);
    // A null event pointer is refused.
    EXPECT_EQ((call_slot<tresult, std::int32_t, Event*>(events.get(), 4, 0, nullptr)), kInvalidArgument);
    EXPECT_EQ((call_slot<tresult, Event*>(events.get(), 5, &copy)), kResultFalse);

    auto changes = ParameterChanges::make();
    changes->queue(0).reset(8);
    changes->queue(0).push(1, 0.5);
    changes->set_count(1);
    // The changes slots are 3 the count, 4 getParameterData and 5 addParameterData, which gives
    // null.
    EXPECT_EQ((call_slot<std::int32_t>(changes.get(), 3)), 1);
    void* queue = call_slot<IParamValueQueue*, std::int32_t>(changes.get(), 4, 0);
    ASSERT_NE(queue, nullptr);
    ParamID id = 0;
    std::int32_t index = 0;
    EXPECT_EQ((call_slot<IParamValueQueue*, const ParamID*, std::int32_t*>(changes.get(), 5, &id, &index)), nullptr);
    // The queue slots are 3 the parameter id, 4 the point count, 5 getPoint and 6 addPoint, which
    // is refused.
    EXPECT_EQ((call_slot<ParamID>(queue, 3)), 8u);
    EXPECT_EQ((call_slot<std::int32_t>(queue, 4)), 1);
    std::int32_t offset = 0;
    EXPECT_EQ((call_slot<tresult, std::int32_t, std::int32_t*, double*>(queue, 5, 0, &offset, &real)), kResultOk);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ((call_slot<tresult, std::int32_t, double, std::int32_t*>(queue, 6, 0, 0.0, &index)), kResultFalse);

    auto frame = PlugFrame::make();
    ViewRect rect{1, 2, 3, 4};
    // Slot 3 of the frame table is resizeView.
    EXPECT_EQ((call_slot<tresult, void*, ViewRect*>(static_cast<IPlugFrame*>(frame.get()), 3, nullptr, &rect)),
              kResultOk);
    EXPECT_TRUE(frame->take_resize());
    void* run_loop = static_cast<IRunLoop*>(frame.get());
    CountingHandler timer;
    // Run-loop slots 3 and 4 register and unregister an event handler; slots 5 and 6 do the same
    // for a timer.
    EXPECT_EQ((call_slot<tresult, void*, std::uint64_t>(run_loop, 5, static_cast<ITimerHandler*>(&timer), 20u)),
              kResultOk);
    EXPECT_EQ((call_slot<tresult, void*>(run_loop, 6, static_cast<ITimerHandler*>(&timer))), kResultOk);
    EXPECT_EQ((call_slot<tresult, void*, int>(run_loop, 3, static_cast<IEventHandler*>(&timer), 4)), kResultOk);
    EXPECT_EQ((call_slot<tresult, void*>(run_loop, 4, static_cast<IEventHandler*>(&timer))), kResultOk);
    // Every registration was undone, so the frame holds no reference to the handler.
    EXPECT_EQ(timer.count, 1u);
}

}  // namespace
}  // namespace morvalet::plugin_host::vst3
