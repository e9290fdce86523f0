// Fuzz target for ML-DSA-65 verification: any key, context and signature
// bytes give true or false, never a crash. The input is cut into a context
// length byte, the context, a signature and the rest as the message, and is
// checked under a fixed key made from the input's first bytes too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/mldsa/verify.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.empty()) return 0;
    const std::size_t context_length = std::min<std::size_t>(input[0], input.size() - 1);
    const auto context = input.subspan(1, context_length);
    auto rest = input.subspan(1 + context_length);
    const std::size_t signature_length = std::min(rest.size(), morvalet::mldsa::signature_bytes);
    std::vector<std::uint8_t> signature(rest.begin(), rest.begin() + signature_length);
    signature.resize(morvalet::mldsa::signature_bytes, 0);
    const auto message = rest.subspan(signature_length);
    std::vector<std::uint8_t> key(morvalet::mldsa::public_key_bytes, 0);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 131 + size);
    (void)morvalet::mldsa::verify(key, message, context, signature);
    (void)morvalet::mldsa::verify(key, message, context, std::span(signature).first(signature_length));
    return 0;
}
