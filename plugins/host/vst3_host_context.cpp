/*
 * Serves as the plug-in's host application and its component handler, on one object and one count.
 * performEdit queues an edit under edits_lock_ for the audio thread to take with
 * take_pending_edits. Like beginEdit and endEdit, it also sends an event through the sender
 * guarded by sender_lock_. createInstance makes only attribute lists and messages.
 */
#include "plugins/host/vst3_host_context.hpp"

#include <utility>

#include "plugins/host/vst3_attributes.hpp"

namespace morvalet::plugin_host::vst3 {

Reference<HostContext> HostContext::make() { return Reference<HostContext>::adopt(new HostContext()); }

void HostContext::set_parameter_events(ring::Sender<ParameterEvent> sender) {
    std::lock_guard guard(sender_lock_);
    sender_ = std::move(sender);
}

bool HostContext::take_pending_edits(std::vector<PendingEdit>& taken) {
    taken.clear();
    // try_to_lock keeps the audio thread from ever waiting on a plug-in thread; on failure taken
    // stays empty.
    std::unique_lock guard(edits_lock_, std::try_to_lock);
    if (!guard.owns_lock()) return false;
    pending_edits_.swap(taken);
    return true;
}

tresult HostContext::queryInterface(const TUID iid, void** obj) {
    void* table = nullptr;
    if (iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IHostApplication_iid))) {
        table = static_cast<IHostApplication*>(this);
    } else if (iid && same_uid(iid, IComponentHandler_iid)) {
        table = static_cast<IComponentHandler*>(this);
    }
    return answer_query(table, obj);
}

tresult HostContext::getName(String128 name) {
    if (!name) return kInvalidArgument;
    static constexpr char16 ours[] = u"Morvalet";
    // The loop copies the terminating 0 too, since the array's size counts it.
    for (std::size_t i = 0; i < sizeof ours / sizeof ours[0]; ++i) name[i] = ours[i];
    return kResultOk;
}

tresult HostContext::createInstance(TUID cid, TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    // The caller ends up with the only reference: the one its query added.
    if (same_uid(cid, IAttributeList_iid)) return AttributeList::make()->queryInterface(iid, obj);
    if (same_uid(cid, IMessage_iid)) return HostMessage::make()->queryInterface(iid, obj);
    return kResultFalse;
}

void HostContext::send(ParameterEvent event) {
    std::lock_guard guard(sender_lock_);
    if (sender_) (void)sender_.send(std::move(event));
}

tresult HostContext::beginEdit(ParamID id) {
    send(ParameterEvent{protocol::Reply::Gesture{id, true}});
    return kResultOk;
}

tresult HostContext::performEdit(ParamID id, ParamValue value_normalized) {
    {
        // The block ends before send, so edits_lock_ and sender_lock_ are never held together.
        std::lock_guard guard(edits_lock_);
        pending_edits_.push_back(PendingEdit{id, value_normalized});
    }
    send(ParameterEvent{protocol::Reply::Moved{id, value_normalized}});
    return kResultOk;
}

tresult HostContext::endEdit(ParamID id) {
    send(ParameterEvent{protocol::Reply::Gesture{id, false}});
    return kResultOk;
}

}  // namespace morvalet::plugin_host::vst3
