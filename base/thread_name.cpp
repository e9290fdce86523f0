/*
 * Keeps each thread's full name in a thread-local string and hands the kernel the copy cut short
 * by kernel_thread_name.
 */
#include "base/thread_name.hpp"

#include <pthread.h>

namespace morvalet::base {
namespace {
thread_local std::string full_name;
constexpr std::size_t kernel_name_limit = 15;
}  // namespace

std::string kernel_thread_name(std::string_view name) {
    if (name.size() <= kernel_name_limit) return std::string(name);
    std::size_t end = kernel_name_limit;
    // Step back over continuation bytes so that no sequence is cut.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return std::string(name.substr(0, end));
}

void name_this_thread(std::string_view name) {
    full_name = std::string(name);
    pthread_setname_np(pthread_self(), kernel_thread_name(name).c_str());
}

const std::string& this_thread_name() { return full_name; }

}  // namespace morvalet::base
