/*
 * Opens every listed library before any lookup, then takes each function from the first library in
 * list order that has it. It returns the reason for the first failure, or nullopt when all are
 * found.
 */
#include "base/library_functions.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <vector>

namespace morvalet::base {

std::optional<std::string> load_library_functions(std::span<const char* const> libraries,
                                                  std::span<const LibraryFunction> functions) {
    std::vector<void*> handles;
    for (const char* library : libraries) {
        void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return fmt::format("{} could not be loaded: {}", library, ::dlerror());
        handles.push_back(handle);
    }
    for (const LibraryFunction& function : functions) {
        void* found = nullptr;
        for (void* handle : handles)
            if ((found = ::dlsym(handle, function.name)) != nullptr) break;
        if (found == nullptr)
            return fmt::format("{} is missing from {}", function.name, fmt::join(libraries, ", "));
        *function.address = found;
    }
    return std::nullopt;
}

}  // namespace morvalet::base
