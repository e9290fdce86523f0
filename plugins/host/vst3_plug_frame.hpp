#pragma once
// What a VST3 editor view talks to: its frame, for resize requests, and the
// run loop on the same count, where it registers file descriptors to watch
// and timers. The window's service reads both from the request loop's
// thread and calls the handlers outside the locks, since a handler may
// unregister itself.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "plugins/host/vst3_host_object.hpp"
#include "plugins/host/vst3_reference.hpp"

namespace morvalet::plugin_host::vst3 {

class PlugFrame final : public IPlugFrame, public IRunLoop, public HostObject<PlugFrame> {
public:
    using Clock = std::chrono::steady_clock;
    // The shortest timer period given to a plug-in.
    static constexpr std::chrono::milliseconds shortest_period{4};

    static Reference<PlugFrame> make();

    // The resize asked for since the last call, once.
    std::optional<ViewRect> take_resize();

    struct WatchedDescriptor {
        Reference<IEventHandler> handler;
        FileDescriptor fd;
    };
    // The registered handlers with their descriptors, each with a reference
    // of its own, in registration order.
    std::vector<WatchedDescriptor> event_handlers();

    // The timers due at `now`, each with a reference of its own; each is
    // next due at `now` plus its period.
    std::vector<Reference<ITimerHandler>> take_due_timers(Clock::time_point now);
    // The earliest due time of any timer.
    std::optional<Clock::time_point> next_timer_due();
    // The periods of the registered timers, in registration order.
    std::vector<std::chrono::milliseconds> timer_periods();
    // Forgets every descriptor handler and then every timer, releasing
    // each; done when the editor window closes, so nothing of a removed
    // view is served again.
    void clear_run_loop();

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    tresult resizeView(IPlugView* view, ViewRect* new_size) override;

    tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) override;
    tresult unregisterEventHandler(IEventHandler* handler) override;
    tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) override;
    tresult unregisterTimer(ITimerHandler* handler) override;

private:
    friend class HostObject<PlugFrame>;
    PlugFrame() = default;
    ~PlugFrame();

    struct Watch {
        IEventHandler* handler;
        FileDescriptor fd;
    };
    struct Timer {
        ITimerHandler* handler;
        std::chrono::milliseconds period;
        Clock::time_point next_due;
    };

    std::mutex handlers_lock_;
    std::vector<Watch> watches_;
    std::mutex timers_lock_;
    std::vector<Timer> timers_;
    std::mutex resize_lock_;
    bool resize_requested_ = false;
    ViewRect resize_{};
};

}  // namespace morvalet::plugin_host::vst3
