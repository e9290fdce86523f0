// Fuzz target for project shortcuts: any file reads as a shortcut to an
// identity of 32 lowercase hexadecimal digits, as no shortcut, or as a
// ShortcutError, never a crash; the text written for a shortcut read names
// the same project.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/fuzz_input_file_for_tests.hpp"
#include "document/home/shortcut.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    static base::testing::FuzzInputFile file("Song.shortcut");
    auto target = document::read_shortcut(file.hold(data, size));
    if (!target || !*target) return 0;
    const std::string& identity = (*target)->identity;
    if (identity.size() != 32 || identity.find_first_not_of("0123456789abcdef") != std::string::npos) std::abort();
    const std::string text = document::shortcut_text(identity, (*target)->name);
    auto again = document::read_shortcut(file.hold(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!again || !*again || (*again)->identity != identity || (*again)->name != (*target)->name) std::abort();
    return 0;
}
