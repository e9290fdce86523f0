// morvalet-plugin-host: scans a plug-in file, or runs one plug-in for the
// studio or the command-line program over standard input and output.
#include <signal.h>

#include <string_view>
#include <vector>

#include "plugins/host/entry.hpp"

int main(int argc, char** argv) {
    // Once the studio has gone, writing a reply must fail quietly rather
    // than end the host; the end of its input ends it in order.
    ::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return morvalet::plugin_host::host_main(arguments);
}
