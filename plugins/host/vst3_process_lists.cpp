/*
 * Implements the fixed-room event list, parameter queues and parameter-change set that a VST3
 * plug-in reads during a process call. Each object is made by a static make that hands the new
 * object to Reference::adopt, and each answers queryInterface only for FUnknown and its own
 * interface. The host fills them through push and set_count, which refuse or clamp rather than
 * grow, so nothing allocates once they are made. The getters the plug-in calls check the index
 * against the filled count and answer kInvalidArgument or null beyond it.
 */
#include "plugins/host/vst3_process_lists.hpp"

#include <limits>

namespace morvalet::plugin_host::vst3 {

Reference<EventList> EventList::make(std::size_t capacity) {
    // The new object goes to adopt, which takes it over without adding a reference; the Reference
    // releases it when dropped.
    return Reference<EventList>::adopt(new EventList(capacity));
}

bool EventList::push(const Event& event) {
    // A full list refuses the event and leaves count_ as it was; events_ was sized once in make,
    // so pushing never allocates.
    if (count_ == events_.size()) return false;
    events_[count_++] = event;
    return true;
}

tresult EventList::queryInterface(const TUID iid, void** obj) {
    const bool offered = iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IEventList_iid));
    return answer_query(offered ? static_cast<IEventList*>(this) : nullptr, obj);
}

std::int32_t EventList::getEventCount() {
    // A count above the largest int32 cannot be given in the interface's type, so it is reported
    // as zero rather than wrapped to a negative number.
    return count_ > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? 0
                                                                                       : static_cast<std::int32_t>(count_);
}

tresult EventList::getEvent(std::int32_t index, Event& e) {
    // The index is checked against count_, not the vector's size, so slots past the filled events,
    // left over from an earlier call, are never read.
    if (is_null_reference(e) || index < 0 || static_cast<std::size_t>(index) >= count_) return kInvalidArgument;
    e = events_[static_cast<std::size_t>(index)];
    return kResultOk;
}

Reference<ParameterQueue> ParameterQueue::make() { return Reference<ParameterQueue>::adopt(new ParameterQueue()); }

bool ParameterQueue::push(std::int32_t sample_offset, ParamValue value) {
    // One point per frame: a plug-in may well read only the first of two
    // at one offset, and the later value is the one that holds.
    if (count_ > 0 && points_[count_ - 1].sample_offset == sample_offset) {
        // Example: pushing (0, 0.2) then (0, 0.7) leaves one point at offset 0 with 0.7, and this
        // works even when the queue is full.
        points_[count_ - 1].value = value;
        return true;
    }
    // Only a point at a new offset needs room; once 64 points are held, it is refused.
    if (count_ == point_capacity) return false;
    points_[count_++] = Point{sample_offset, value};
    return true;
}

tresult ParameterQueue::queryInterface(const TUID iid, void** obj) {
    const bool offered = iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IParamValueQueue_iid));
    return answer_query(offered ? static_cast<IParamValueQueue*>(this) : nullptr, obj);
}

tresult ParameterQueue::getPoint(std::int32_t index, std::int32_t& sample_offset, ParamValue& value) {
    if (is_null_reference(sample_offset) || is_null_reference(value) || index < 0 || static_cast<std::size_t>(index) >= count_)
        return kInvalidArgument;
    sample_offset = points_[static_cast<std::size_t>(index)].sample_offset;
    value = points_[static_cast<std::size_t>(index)].value;
    return kResultOk;
}

ParameterChanges::ParameterChanges() {
    queues_.reserve(queue_capacity);
    // Every queue is made here, at load, so queue(index) never allocates on the audio thread; the
    // reserve keeps push_back from reallocating.
    for (std::size_t i = 0; i < queue_capacity; ++i) queues_.push_back(ParameterQueue::make());
}

Reference<ParameterChanges> ParameterChanges::make() {
    return Reference<ParameterChanges>::adopt(new ParameterChanges());
}

tresult ParameterChanges::queryInterface(const TUID iid, void** obj) {
    const bool offered = iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IParameterChanges_iid));
    return answer_query(offered ? static_cast<IParameterChanges*>(this) : nullptr, obj);
}

IParamValueQueue* ParameterChanges::getParameterData(std::int32_t index) {
    // As with events, only the first count_ queues are lent, even though all of them exist.
    if (index < 0 || static_cast<std::size_t>(index) >= count_) return nullptr;
    return queues_[static_cast<std::size_t>(index)].get();
}

}  // namespace morvalet::plugin_host::vst3
