/*
 * Fills the function table from libcurl.so.4 on the first call to load, and runs curl_global_init
 * only when load_library_functions reports no failure; the function-local static makes that happen
 * once per process, and lib hands out the table.
 */
#include "platform/curl/libcurl.hpp"

namespace morvalet::libcurl {
namespace {

Functions functions;

}  // namespace

std::optional<std::string> load() {
    static const std::optional<std::string> unusable = [] {
        constexpr const char* libraries[] = {"libcurl.so.4"};
#define MORVALET_LIBCURL_WANTED(name) \
    base::LibraryFunction{#name, reinterpret_cast<void**>(&functions.name)},
        const base::LibraryFunction wanted[] = {
            MORVALET_LIBCURL_FUNCTIONS(MORVALET_LIBCURL_WANTED)};
#undef MORVALET_LIBCURL_WANTED
        auto failure = base::load_library_functions(libraries, wanted);
        if (!failure) functions.curl_global_init(CURL_GLOBAL_DEFAULT);
        return failure;
    }();
    return unusable;
}

const Functions& lib() { return functions; }

}  // namespace morvalet::libcurl
