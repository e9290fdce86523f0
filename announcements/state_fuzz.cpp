// Fuzz target for the announcement state file: any text gives a state (the
// default one when it does not read), never a crash, and a state that was
// read writes back into the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "announcements/state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet::announcements;
    State state = read_state_text(std::string_view(reinterpret_cast<const char*>(data), size));
    State again = read_state_text(state_text(state));
    again.format = state.format;
    if (!(again == state)) std::abort();
    return 0;
}
