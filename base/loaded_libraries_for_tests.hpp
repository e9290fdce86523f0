#pragma once
// For tests that load a graphics driver: every shared library loaded at the
// time of the call stays loaded until the program ends. A driver unloaded
// when its last instance or display goes away takes its globals with it, so
// what it still held looks like a leak of the test's when the leak check
// runs at exit.
#include <dlfcn.h>
#include <link.h>

namespace morvalet::base::testing {

inline void keep_loaded_libraries() {
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Asking again without loading marks a loaded library never to
            // be unloaded; the extra reference is never given back.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                (void)::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace morvalet::base::testing
