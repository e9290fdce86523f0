#pragma once
// A key that names one listed divergence between the divergences view and the
// action that settles it.
#include <cstdint>
#include <string_view>

namespace morvalet::versioning {
struct Divergence;
}

namespace morvalet::studio {

// SipHash-1-3 with both keys 0 over the divergence's debug text and one byte
// 0xFF. Divergences with equal debug texts have equal keys.
std::uint64_t hash_display_text(const versioning::Divergence& divergence);
// The same over any text.
std::uint64_t hash_display_text(std::string_view text);

}  // namespace morvalet::studio
