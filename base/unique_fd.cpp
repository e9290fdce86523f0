#include "base/unique_fd.hpp"

#include <unistd.h>

#include <cerrno>

namespace morvalet::base {

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    // Linux releases the descriptor even when close reports EINTR.
    return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace morvalet::base
