// Fuzz target for the signature file and the key certificate statement:
// any bytes give a value or a failure, never a crash, and a statement that
// reads is written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "announcements/signature.hpp"
#include "base/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvalet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (base::is_valid_utf8(text)) (void)announcements::split_signature_file(text);
    const auto certificate = announcements::read_key_certificate({data, size});
    if (certificate && announcements::write_key_certificate(*certificate) != text) std::abort();
    announcements::CompositePublicKey key;
    (void)announcements::verify_signed_file(key, announcements::Purpose::updates, {data, size}, text, 20000, 0,
                                            "site.example");
    return 0;
}
