// Fuzz target for the frames the chat client sends: any bytes on the socket
// are read as whole frames until one fails, never more than a frame's bound
// at a time, and every frame body is looked into as a reply.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "presence/ipc_frame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace presence = morvalet::presence;
    // More than the socket's buffer would block the write; two whole frames
    // of the largest size show everything the reader does.
    if (size > 2 * (presence::max_frame_body + presence::frame_header_size)) return 0;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
    morvalet::base::UniqueFd writer(ends[0]);
    presence::IpcSocket socket{morvalet::base::UniqueFd(ends[1]), 0};
    if (size > 0 && ::send(writer.get(), data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) std::abort();
    writer.reset();  // the reader then meets the end of the stream
    std::size_t read = 0;
    while (auto frame = presence::read_frame(socket)) {
        if (frame->body.size() > presence::max_frame_body) std::abort();
        read += presence::frame_header_size + frame->body.size();
        if (read > size) std::abort();
        const auto reply = presence::read_reply_body(frame->body);
        if (reply.object && !reply.json) std::abort();
    }
    return 0;
}
