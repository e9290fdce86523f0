#pragma once
// libcurl's functions, from the library opened when the program first talks
// to a server rather than at its start: the library brings in some thirty
// more, whose loading would cost every run of the program.
#include <curl/curl.h>

#include <optional>
#include <string>

#include "base/library_functions.hpp"

namespace morvalet::libcurl {

// clang-format off
#define MORVALET_LIBCURL_FUNCTIONS(X)                                                        \
    X(curl_global_init) X(curl_free)                                                         \
    X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt) X(curl_easy_getinfo)         \
    X(curl_easy_perform) X(curl_easy_strerror)                                               \
    X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle)                       \
    X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_poll)                     \
    X(curl_multi_info_read) X(curl_slist_append) X(curl_slist_free_all)                      \
    X(curl_url) X(curl_url_cleanup) X(curl_url_set) X(curl_url_get) X(curl_url_strerror)
// clang-format on

struct Functions {
    MORVALET_LIBCURL_FUNCTIONS(MORVALET_LIBRARY_POINTER)
};

// Opens the library and initialises it, once for the process; the reason
// when it cannot be opened. Every later call gives the first one's answer.
std::optional<std::string> load();

// The functions; only once `load` has succeeded.
const Functions& lib();

}  // namespace morvalet::libcurl
