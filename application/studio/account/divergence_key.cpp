#include "application/studio/account/divergence_key.hpp"

#include <string>

#include "platform/siphash/siphash.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/history.hpp"

namespace morvalet::studio {

std::uint64_t hash_display_text(const versioning::Divergence& divergence) {
    return hash_display_text(versioning::debug_text(divergence));
}

std::uint64_t hash_display_text(std::string_view text) {
    auto hasher = siphash::sip13(0, 0);
    hasher.write(text.data(), text.size());
    // The ending byte no UTF-8 text holds keeps a text apart from any longer
    // text it begins.
    const unsigned char end = 0xFF;
    hasher.write(&end, 1);
    return hasher.finish();
}

}  // namespace morvalet::studio
