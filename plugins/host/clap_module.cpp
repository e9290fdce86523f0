#include "plugins/host/clap_module.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/paths/path.hpp"
#include "plugins/host/bundle_names.hpp"

namespace morvalet::plugin_host {

namespace {

std::string text_or_empty(const char* text) { return text ? base::lossy_utf8(text) : std::string(); }

}  // namespace

ClapModule::ClapModule(ClapModule&& other) noexcept
    : library_(std::exchange(other.library_, nullptr)),
      entry_(std::exchange(other.entry_, nullptr)),
      factory_(std::exchange(other.factory_, nullptr)) {}

ClapModule& ClapModule::operator=(ClapModule&& other) noexcept {
    if (this != &other) {
        close();
        library_ = std::exchange(other.library_, nullptr);
        entry_ = std::exchange(other.entry_, nullptr);
        factory_ = std::exchange(other.factory_, nullptr);
    }
    return *this;
}

ClapModule::~ClapModule() { close(); }

void ClapModule::close() noexcept {
    if (entry_ && entry_->deinit) entry_->deinit();
    if (library_) ::dlclose(library_);
    library_ = nullptr;
    entry_ = nullptr;
    factory_ = nullptr;
}

std::string clap_library_path(std::string_view path) {
    const std::string whole(path);
    const auto name = paths::file_name(path);
    if (!name || !is_folder(whole) || paths::holds_nul(path)) return whole;
    return paths::join(paths::join(whole, "Contents/MacOS"), stem_of(*name));
}

HostResult<ClapModule> open_clap_module(std::string_view path) {
    const std::string library_path = clap_library_path(path);
    if (paths::holds_nul(library_path))
        return host_failure(fmt::format("{}{}.", protocol::clap_load_failure, paths::nul_in_path_text));
    // A name without a "/" would make the loader search the system's
    // library folders; the path is meant against the working folder.
    const std::string loaded = library_path.find('/') == std::string::npos ? "./" + library_path : library_path;
    void* library = ::dlopen(loaded.c_str(), RTLD_LAZY);
    if (!library) {
        const char* error = ::dlerror();
        return host_failure(fmt::format("{}{}.", protocol::clap_load_failure, error ? error : "unknown error"));
    }
    // Every failure from here on closes the library; once init succeeded,
    // the module owns it and de-initialises the entry before closing.
    const auto refuse = [&](const char* reason) {
        ::dlclose(library);
        return host_failure(reason);
    };
    const auto* entry = static_cast<const clap_plugin_entry_t*>(::dlsym(library, CLAP_ENTRY_SYMBOL));
    if (!entry) return refuse("The file is not a CLAP plugin.");
    if (entry->clap_version.major == 0) return refuse("The plugin is written to a CLAP version this host cannot run.");
    if (paths::holds_nul(path)) return refuse("The plugin's path cannot be passed to it.");
    if (!entry->init || !entry->get_factory) return refuse("The plugin's entry is incomplete.");
    // On Linux a CLAP file is a plain shared object, and init is given that
    // file's own path, which is the path as given; only a bundle folder
    // (the layout of another system) differs from its library, and its
    // entry gets the folder, as it would there.
    const std::string given(path);
    if (!entry->init(given.c_str())) return refuse("The plugin refused to start.");

    ClapModule module;
    module.library_ = library;
    module.entry_ = entry;
    module.factory_ = static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (!module.factory_) return host_failure("The plugin offers nothing to load.");
    return module;
}

protocol::PluginDescriptor clap_descriptor(const clap_plugin_descriptor_t& descriptor) {
    protocol::PluginDescriptor described;
    described.format = protocol::PluginFormat::clap;
    described.id = text_or_empty(descriptor.id);
    described.name = text_or_empty(descriptor.name);
    described.vendor = text_or_empty(descriptor.vendor);
    described.version = text_or_empty(descriptor.version);
    if (descriptor.features) {
        for (const char* const* feature = descriptor.features; *feature; ++feature) {
            if (std::strcmp(*feature, CLAP_PLUGIN_FEATURE_INSTRUMENT) == 0) described.instrument = true;
        }
    }
    return described;
}

protocol::ScanOutcome scan_clap_file(std::string_view path) {
    auto module = open_clap_module(path);
    if (!module) return protocol::ScanOutcome::failed(std::move(module.error().reason));
    const clap_plugin_factory_t& factory = module->factory();
    protocol::ScanOutcome::Plugins listed;
    const std::uint32_t count = factory.get_plugin_count ? factory.get_plugin_count(&factory) : 0;
    if (factory.get_plugin_descriptor) {
        for (std::uint32_t index = 0; index < count; ++index) {
            const clap_plugin_descriptor_t* descriptor = factory.get_plugin_descriptor(&factory, index);
            if (descriptor) listed.plugins.push_back(clap_descriptor(*descriptor));
        }
    }
    // Dropping the module de-initialises the entry, then unloads the library.
    return protocol::ScanOutcome{std::move(listed)};
}

}  // namespace morvalet::plugin_host
