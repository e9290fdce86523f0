// Fuzz target for the bus message reader: any bytes from the bus give a
// message or an error, never a crash or a read outside what arrived; the
// body's items read within it.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "application/system_appearance/bus_message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace appearance = morvalet::system_appearance;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
    // Small inputs fit the socket's buffer, so one write then closing the
    // end gives the reader exactly these bytes.
    if (size > 65536) size = 65536;
    if (size > 0 && !appearance::send_all(fds[1], std::span(data, size))) std::abort();
    ::close(fds[1]);
    appearance::BusReader reader(fds[0]);
    for (;;) {
        auto message = reader.read_message();
        if (!message) break;
        appearance::WireReader body{message->body, message->big_endian, 0};
        (void)appearance::read_string(body);
        (void)appearance::read_string(body);
        (void)appearance::read_variant_u32(body);
    }
    ::close(fds[0]);
    return 0;
}
