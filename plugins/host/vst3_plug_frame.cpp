/*
 * Serves a VST3 editor as its frame and its run loop. `resizeView` stores the latest requested
 * size under its own lock until `take_resize` hands it out once. The register calls take a
 * reference on each handler, and that reference is released again by unregister, by
 * `clear_run_loop` or by the destructor. The readers `event_handlers` and `take_due_timers` give
 * each handler a reference of its own. The caller can then call a handler after the lock is let
 * go, even if that handler unregisters itself. Descriptors, timers and the resize request each
 * have their own mutex.
 */
#include "plugins/host/vst3_plug_frame.hpp"

#include <algorithm>

namespace morvalet::plugin_host::vst3 {

namespace {

// Removes every entry of `handler`, keeping the others in order, and
// releases each removed one. The releases happen after the caller's lock
// is let go, since a handler's release may call back into the run loop.
template <class Entry, class Handler>
std::vector<Handler*> remove_entries(std::vector<Entry>& entries, Handler* handler) {
    // `std::erase_if` keeps the surviving entries in their order. A handler registered twice is
    // removed in every entry and collected once per entry.
    std::vector<Handler*> removed;
    std::erase_if(entries, [&](const Entry& entry) {
        if (entry.handler != handler) return false;
        removed.push_back(entry.handler);
        return true;
    });
    return removed;
}

template <class Handler>
tresult release_removed(const std::vector<Handler*>& removed) {
    for (Handler* handler : removed) handler->release();
    // `kResultFalse` tells the plug-in that the handler was not registered. Nothing is released in
    // that case.
    return removed.empty() ? kResultFalse : kResultOk;
}

}  // namespace

Reference<PlugFrame> PlugFrame::make() { return Reference<PlugFrame>::adopt(new PlugFrame()); }

PlugFrame::~PlugFrame() {
    // Releases the registration references of any handlers still registered when the last
    // reference to the frame goes.
    for (const Watch& watch : watches_) watch.handler->release();
    for (const Timer& timer : timers_) timer.handler->release();
}

std::optional<ViewRect> PlugFrame::take_resize() {
    std::lock_guard guard(resize_lock_);
    // Several resize requests before one take yield only the last size. The flag makes a request
    // come out exactly once.
    if (!resize_requested_) return std::nullopt;
    resize_requested_ = false;
    return resize_;
}

std::vector<PlugFrame::WatchedDescriptor> PlugFrame::event_handlers() {
    std::lock_guard guard(handlers_lock_);
    std::vector<WatchedDescriptor> watched;
    watched.reserve(watches_.size());
    for (const Watch& watch : watches_) {
        // The extra reference is owned by the returned `Reference` through `adopt`. The handler
        // therefore stays alive while it is served, even if it unregisters itself meanwhile.
        watch.handler->addRef();
        watched.push_back(WatchedDescriptor{Reference<IEventHandler>::adopt(watch.handler), watch.fd});
    }
    return watched;
}

std::vector<Reference<ITimerHandler>> PlugFrame::take_due_timers(Clock::time_point now) {
    std::lock_guard guard(timers_lock_);
    std::vector<Reference<ITimerHandler>> due;
    for (Timer& timer : timers_) {
        // A timer due exactly at `now` counts as due.
        if (timer.next_due > now) continue;
        // Counted on from this pass, so a late pass does not bunch the
        // following calls.
        timer.next_due = now + timer.period;
        timer.handler->addRef();
        due.push_back(Reference<ITimerHandler>::adopt(timer.handler));
    }
    return due;
}

std::optional<PlugFrame::Clock::time_point> PlugFrame::next_timer_due() {
    std::lock_guard guard(timers_lock_);
    // Returns empty when no timer is registered, so the caller has no deadline to wait for.
    std::optional<Clock::time_point> earliest;
    for (const Timer& timer : timers_) {
        if (!earliest || timer.next_due < *earliest) earliest = timer.next_due;
    }
    return earliest;
}

std::vector<std::chrono::milliseconds> PlugFrame::timer_periods() {
    std::lock_guard guard(timers_lock_);
    std::vector<std::chrono::milliseconds> periods;
    for (const Timer& timer : timers_) periods.push_back(timer.period);
    return periods;
}

void PlugFrame::clear_run_loop() {
    std::vector<Watch> watches;
    {
        std::lock_guard guard(handlers_lock_);
        // The lists are swapped out under the lock and released outside it. A release may call
        // `unregister*`, which takes the same non-recursive mutex.
        watches.swap(watches_);
    }
    for (const Watch& watch : watches) watch.handler->release();
    std::vector<Timer> timers;
    {
        std::lock_guard guard(timers_lock_);
        timers.swap(timers_);
    }
    for (const Timer& timer : timers) timer.handler->release();
}

tresult PlugFrame::queryInterface(const TUID iid, void** obj) {
    void* table = nullptr;
    // A null iid matches nothing. `FUnknown` is answered with the `IPlugFrame` base, so both
    // queries give the same pointer.
    if (iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IPlugFrame_iid))) {
        table = static_cast<IPlugFrame*>(this);
    } else if (iid && same_uid(iid, IRunLoop_iid)) {
        table = static_cast<IRunLoop*>(this);
    }
    return answer_query(table, obj);
}

tresult PlugFrame::resizeView(IPlugView*, ViewRect* new_size) {
    // The view argument is not used. Only the latest size matters, and it replaces any request not
    // yet taken.
    if (!new_size) return kInvalidArgument;
    std::lock_guard guard(resize_lock_);
    resize_requested_ = true;
    resize_ = *new_size;
    return kResultOk;
}

tresult PlugFrame::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
    if (!handler) return kInvalidArgument;
    // Registering the same handler twice adds two entries, each holding its own reference.
    handler->addRef();
    std::lock_guard guard(handlers_lock_);
    watches_.push_back(Watch{handler, fd});
    return kResultOk;
}

tresult PlugFrame::unregisterEventHandler(IEventHandler* handler) {
    if (!handler) return kInvalidArgument;
    std::vector<IEventHandler*> removed;
    {
        std::lock_guard guard(handlers_lock_);
        removed = remove_entries(watches_, handler);
    }
    return release_removed(removed);
}

tresult PlugFrame::registerTimer(ITimerHandler* handler, TimerInterval milliseconds) {
    if (!handler) return kInvalidArgument;
    // Periods beyond a day are kept at a day: the count would otherwise
    // overflow the clock's arithmetic, and no editor waits that long.
    const auto asked = std::chrono::milliseconds(std::min<TimerInterval>(milliseconds, 24u * 3600u * 1000u));
    const auto period = std::max(asked, shortest_period);
    handler->addRef();
    std::lock_guard guard(timers_lock_);
    // The first call comes one period after registration, not at once.
    timers_.push_back(Timer{handler, period, Clock::now() + period});
    return kResultOk;
}

tresult PlugFrame::unregisterTimer(ITimerHandler* handler) {
    if (!handler) return kInvalidArgument;
    std::vector<ITimerHandler*> removed;
    {
        std::lock_guard guard(timers_lock_);
        removed = remove_entries(timers_, handler);
    }
    return release_removed(removed);
}

}  // namespace morvalet::plugin_host::vst3
