#pragma once
// One opened VST3 module: its library, its plug-in factory and the factory's
// vendor, and the listing of its audio module classes.
#include <string>
#include <string_view>
#include <vector>

#include "plugins/host/host_failure.hpp"
#include "plugins/host/vst3_interface.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

class Vst3Module {
public:
    Vst3Module() = default;
    Vst3Module(Vst3Module&& other) noexcept;
    Vst3Module& operator=(Vst3Module&& other) noexcept;
    ~Vst3Module();

    vst3::IPluginFactory& factory() const { return *factory_; }
    // The factory's vendor; empty when the factory would not say.
    const std::string& vendor() const { return vendor_; }

private:
    friend HostResult<Vst3Module> open_vst3_module(std::string_view path);
    void close() noexcept;

    void* library_ = nullptr;
    // Set once ModuleEntry answered true: its ModuleExit is then owed.
    vst3::ModuleExitFunction exit_ = nullptr;
    vst3::IPluginFactory* factory_ = nullptr;
    std::string vendor_;
};

// The library a plug-in path names: a bundle folder holds it as
// Contents/x86_64-linux/<its name without the last extension>.so;
// anything else is the library itself.
std::string vst3_library_path(std::string_view path);

// Loads the library, enters it and takes its factory.
HostResult<Vst3Module> open_vst3_module(std::string_view path);

// A class id as its 16 stored bytes in upper-case hex.
std::string vst3_class_id_text(const char (&cid)[16]);

// The factory's audio module classes, in index order.
std::vector<protocol::PluginDescriptor> list_vst3_classes(const Vst3Module& module);

// The scan answer for a VST3 file or bundle.
protocol::ScanOutcome scan_vst3_file(std::string_view path);

}  // namespace morvalet::plugin_host
