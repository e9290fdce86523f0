#pragma once
// The event list and the parameter changes a VST3 plug-in reads in every
// process call. They are made at load with all their room, filled by the
// host's audio thread just before the call and read by the plug-in during
// it on the same thread, so they take no lock: nothing else touches them,
// and the audio thread must neither lock nor allocate.
#include <cstdint>
#include <vector>

#include "plugins/host/vst3_host_object.hpp"
#include "plugins/host/vst3_reference.hpp"

namespace morvalet::plugin_host::vst3 {

class EventList final : public IEventList, public HostObject<EventList> {
public:
    // Room for `capacity` events; adding more is refused rather than grown.
    static Reference<EventList> make(std::size_t capacity);

    void clear() { count_ = 0; }
    bool push(const Event& event);
    std::size_t size() const { return count_; }

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    std::int32_t getEventCount() override;
    tresult getEvent(std::int32_t index, Event& e) override;
    // The host takes no events from the plug-in.
    tresult addEvent(Event&) override { return kResultFalse; }

private:
    friend class HostObject<EventList>;
    explicit EventList(std::size_t capacity) : events_(capacity) {}
    ~EventList() = default;

    std::vector<Event> events_;
    std::size_t count_ = 0;
};

class ParameterQueue final : public IParamValueQueue, public HostObject<ParameterQueue> {
public:
    static constexpr std::size_t point_capacity = 64;
    static Reference<ParameterQueue> make();

    // Empties the queue and gives it to `id`.
    void reset(ParamID id) {
        id_ = id;
        count_ = 0;
    }
    // Adds a point, or gives the last point a new value when it lies at the
    // same offset; false when the queue is full.
    bool push(std::int32_t sample_offset, ParamValue value);

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    ParamID getParameterId() override { return id_; }
    std::int32_t getPointCount() override { return static_cast<std::int32_t>(count_); }
    tresult getPoint(std::int32_t index, std::int32_t& sample_offset, ParamValue& value) override;
    // The host takes no parameter changes from the plug-in.
    tresult addPoint(std::int32_t, ParamValue, std::int32_t&) override { return kResultFalse; }

private:
    friend class HostObject<ParameterQueue>;
    ParameterQueue() = default;
    ~ParameterQueue() = default;

    struct Point {
        std::int32_t sample_offset;
        ParamValue value;
    };
    ParamID id_ = kNoParamId;
    Point points_[point_capacity] = {};
    std::size_t count_ = 0;
};

class ParameterChanges final : public IParameterChanges, public HostObject<ParameterChanges> {
public:
    static constexpr std::size_t queue_capacity = 256;
    // Makes all its queues.
    static Reference<ParameterChanges> make();

    // The queue at `index` below the capacity, to fill before the call.
    ParameterQueue& queue(std::size_t index) { return *queues_[index].get(); }
    // How many queues from the first are in use; at most the capacity.
    void set_count(std::size_t count) { count_ = count < queue_capacity ? count : queue_capacity; }

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    std::int32_t getParameterCount() override { return static_cast<std::int32_t>(count_); }
    // The queue without an added reference: it is lent for the call.
    IParamValueQueue* getParameterData(std::int32_t index) override;
    IParamValueQueue* addParameterData(const ParamID&, std::int32_t&) override { return nullptr; }

private:
    friend class HostObject<ParameterChanges>;
    ParameterChanges();
    ~ParameterChanges() = default;

    std::vector<Reference<ParameterQueue>> queues_;
    std::size_t count_ = 0;
};

}  // namespace morvalet::plugin_host::vst3
