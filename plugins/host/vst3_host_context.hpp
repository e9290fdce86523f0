#pragma once
// The host a VST3 plug-in sees: its host application (given to initialize)
// and its component handler (given to the edit controller), on one count.
// Edits the plug-in makes itself wait here for the audio thread, and go to
// the request loop once the load has placed the sender.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/ring/channel.hpp"
#include "plugins/host/parameter_event.hpp"
#include "plugins/host/vst3_host_object.hpp"
#include "plugins/host/vst3_reference.hpp"

namespace morvalet::plugin_host::vst3 {

struct PendingEdit {
    ParamID parameter = 0;
    ParamValue value = 0.0;
    friend bool operator==(const PendingEdit&, const PendingEdit&) = default;
};

class HostContext final : public IHostApplication, public IComponentHandler, public HostObject<HostContext> {
public:
    static Reference<HostContext> make();

    // From now on edits and gestures also go to the request loop.
    void set_parameter_events(ring::Sender<ParameterEvent> sender);

    // Swaps the waiting edits into `taken` (emptied first), without waiting:
    // false, with `taken` empty, when a plug-in thread holds the list right
    // now. Swapping hands `taken`'s room to the list, so a caller that keeps
    // one vector allocates nothing once both have grown.
    bool take_pending_edits(std::vector<PendingEdit>& taken);

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    tresult getName(String128 name) override;
    tresult createInstance(TUID cid, TUID iid, void** obj) override;

    tresult beginEdit(ParamID id) override;
    tresult performEdit(ParamID id, ParamValue value_normalized) override;
    tresult endEdit(ParamID id) override;
    tresult restartComponent(std::int32_t) override { return kResultOk; }

private:
    friend class HostObject<HostContext>;
    HostContext() = default;
    ~HostContext() = default;

    void send(ParameterEvent event);

    std::mutex edits_lock_;
    std::vector<PendingEdit> pending_edits_;
    std::mutex sender_lock_;
    ring::Sender<ParameterEvent> sender_;
};

}  // namespace morvalet::plugin_host::vst3
