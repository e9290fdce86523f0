/*
 * Opens a VST3 shared library, runs its optional entry function, takes its plug-in factory and
 * turns the factory's audio-effect classes into plugin descriptors. Vst3Module owns the library
 * handle, the exit function, the factory reference and the vendor text. Its close undoes them in
 * reverse order: release the factory, call the exit, then unload the library. open_vst3_module
 * fills a module one step at a time, so any early return destroys the partly filled module and
 * undoes exactly the steps already taken. scan_vst3_file chains opening and listing, and the
 * module closes when it goes out of scope.
 */
#include "plugins/host/vst3_module.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "platform/paths/path.hpp"
#include "plugins/host/bundle_names.hpp"
#include "plugins/host/vst3_reference.hpp"

namespace morvalet::plugin_host {

namespace {

// A fixed text array of a factory structure, up to its first NUL; a
// plug-in that fills the whole array without one is cut at its end.
template <std::size_t N>
std::string fixed_text(const char (&text)[N]) {
    // strnlen stops at N, so the text never reads past the array even when no NUL is present.
    return base::lossy_utf8(std::string_view(text, ::strnlen(text, N)));
}

}  // namespace

// Nulling the other module's members leaves its later close with nothing to release.
Vst3Module::Vst3Module(Vst3Module&& other) noexcept
    : library_(std::exchange(other.library_, nullptr)),
      exit_(std::exchange(other.exit_, nullptr)),
      factory_(std::exchange(other.factory_, nullptr)),
      vendor_(std::move(other.vendor_)) {}

Vst3Module& Vst3Module::operator=(Vst3Module&& other) noexcept {
    if (this != &other) {
        // Anything this module already holds is closed first, so assignment does not leak a loaded
        // library.
        close();
        library_ = std::exchange(other.library_, nullptr);
        exit_ = std::exchange(other.exit_, nullptr);
        factory_ = std::exchange(other.factory_, nullptr);
        vendor_ = std::move(other.vendor_);
    }
    return *this;
}

Vst3Module::~Vst3Module() { close(); }

void Vst3Module::close() noexcept {
    if (factory_) std::exchange(factory_, nullptr)->release();
    // Modules built on the reference module code start their work in
    // ModuleEntry and stop it in ModuleExit; closing the library without
    // the exit would leave that work running inside unmapped code.
    if (exit_) (void)std::exchange(exit_, nullptr)();
    if (library_) ::dlclose(std::exchange(library_, nullptr));
    vendor_.clear();
}

std::string vst3_library_path(std::string_view path) {
    const std::string whole(path);
    // A plain file path is used unchanged. For a bundle folder named X.vst3, the library is X.so
    // inside the bundle's library folder, where X is the folder name's stem.
    if (paths::holds_nul(path) || !is_folder(whole)) return whole;
    const auto name = paths::file_name(path);
    const std::string stem = name ? base::lossy_utf8(stem_of(*name)) : std::string();
    return paths::join(paths::join(whole, vst3::bundle_library_folder), stem + ".so");
}

HostResult<Vst3Module> open_vst3_module(std::string_view path) {
    const std::string library_path = vst3_library_path(path);
    if (paths::holds_nul(library_path))
        return host_failure(fmt::format("{}{}.", protocol::vst3_load_failure, paths::nul_in_path_text));
    // A name without a "/" would make the loader search the system's
    // library folders; the path is meant against the working folder.
    const std::string loaded = library_path.find('/') == std::string::npos ? "./" + library_path : library_path;
    void* library = ::dlopen(loaded.c_str(), RTLD_LAZY);
    if (!library) {
        const char* error = ::dlerror();
        return host_failure(fmt::format("{}{}.", protocol::vst3_load_failure, error ? error : "unknown error"));
    }

    Vst3Module module;
    module.library_ = library;
    // From here on dropping `module` is the clean-up of every failure.
    if (auto entry = reinterpret_cast<vst3::ModuleEntryFunction>(::dlsym(library, vst3::module_entry_symbol))) {
        // exit_ is still null at this point, so a refused entry leads to unloading without calling
        // the exit.
        if (!entry(library)) return host_failure("The plugin refused to start on this computer.");
        // The exit symbol may be absent; close checks for null before calling it.
        module.exit_ = reinterpret_cast<vst3::ModuleExitFunction>(::dlsym(library, vst3::module_exit_symbol));
    }
    auto get_factory = reinterpret_cast<vst3::GetPluginFactoryFunction>(::dlsym(library, vst3::factory_symbol));
    if (!get_factory) return host_failure("The file is not a VST 3 plugin.");
    module.factory_ = get_factory();
    if (!module.factory_) return host_failure("The plugin gave no factory.");

    vst3::PFactoryInfo info{};
    // info is zeroed and the vendor stays empty if the factory declines.
    if (module.factory_->getFactoryInfo(&info) == vst3::kResultOk) module.vendor_ = fixed_text(info.vendor);
    return module;
}

// Each byte becomes two uppercase hex digits, high nibble first. For example, byte 0x3A gives
// "3A", and 16 bytes give 32 characters.
std::string vst3_class_id_text(const char (&cid)[16]) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(32);
    for (const char byte : cid) {
        const auto value = static_cast<unsigned char>(byte);
        text += digits[value >> 4];
        text += digits[value & 0xF];
    }
    return text;
}

std::vector<protocol::PluginDescriptor> list_vst3_classes(const Vst3Module& module) {
    vst3::IPluginFactory& factory = module.factory();
    // This may come back empty, and classes are then described from the basic class info alone.
    const auto factory2 = vst3::query<vst3::IPluginFactory2>(&factory, vst3::IPluginFactory2_iid);
    std::vector<protocol::PluginDescriptor> listed;
    const std::int32_t count = factory.countClasses();
    for (std::int32_t index = 0; index < count; ++index) {
        vst3::PClassInfo info{};
        // A class whose info cannot be read is skipped rather than ending the listing.
        if (factory.getClassInfo(index, &info) != vst3::kResultOk) continue;
        if (std::string_view(info.category, ::strnlen(info.category, sizeof info.category)) !=
            vst3::kVstAudioEffectClass)
            continue;
        protocol::PluginDescriptor described;
        described.format = protocol::PluginFormat::vst3;
        described.id = vst3_class_id_text(info.cid);
        described.name = fixed_text(info.name);
        described.vendor = module.vendor();
        vst3::PClassInfo2 info2{};
        if (factory2 && factory2->getClassInfo2(index, &info2) == vst3::kResultOk) {
            // A class's own vendor replaces the module's vendor only when it is non-empty.
            if (info2.vendor[0] != 0) described.vendor = fixed_text(info2.vendor);
            described.version = fixed_text(info2.version);
            const std::string_view subcategories(info2.subCategories,
                                                 ::strnlen(info2.subCategories, sizeof info2.subCategories));
            // This is a substring search, so a subcategory list such as "Instrument|Synth" marks
            // the class as an instrument.
            described.instrument = subcategories.find(vst3::kPlugTypeInstrument) != std::string_view::npos;
        }
        listed.push_back(std::move(described));
    }
    return listed;
}

protocol::ScanOutcome scan_vst3_file(std::string_view path) {
    auto module = open_vst3_module(path);
    // An opening failure becomes a failed scan carrying the same reason text.
    if (!module) return protocol::ScanOutcome::failed(std::move(module.error().reason));
    protocol::ScanOutcome::Plugins listed;
    listed.plugins = list_vst3_classes(*module);
    // Dropping the module releases the factory, then closes the library.
    return protocol::ScanOutcome{std::move(listed)};
}

}  // namespace morvalet::plugin_host
