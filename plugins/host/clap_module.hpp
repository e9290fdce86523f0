#pragma once
// One opened CLAP module: its library, its initialised entry and its plug-in
// factory. The entry is de-initialised exactly once and the library closed
// last when the module is dropped.
#include <string>
#include <string_view>

#include "plugins/host/clap_interface.h"
#include "plugins/host/host_failure.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::plugin_host {

class ClapModule {
public:
    ClapModule() = default;
    ClapModule(ClapModule&& other) noexcept;
    ClapModule& operator=(ClapModule&& other) noexcept;
    ~ClapModule();

    const clap_plugin_entry_t& entry() const { return *entry_; }
    const clap_plugin_factory_t& factory() const { return *factory_; }

private:
    friend HostResult<ClapModule> open_clap_module(std::string_view path);
    void close() noexcept;

    void* library_ = nullptr;
    const clap_plugin_entry_t* entry_ = nullptr;
    const clap_plugin_factory_t* factory_ = nullptr;
};

// The library a plug-in path names: a bundle folder holds it as
// Contents/MacOS/<its name without the last extension>; anything else is
// the library itself.
std::string clap_library_path(std::string_view path);

// Loads the library, checks and initialises its entry with `path` as given,
// and takes its plug-in factory.
HostResult<ClapModule> open_clap_module(std::string_view path);

// The descriptor as the protocol describes a plug-in.
protocol::PluginDescriptor clap_descriptor(const clap_plugin_descriptor_t& descriptor);

// The scan answer for a CLAP file: its descriptors in index order.
protocol::ScanOutcome scan_clap_file(std::string_view path);

}  // namespace morvalet::plugin_host
