#pragma once
// The name of a reference: the file references/<name> of a store.
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "storage/store_error.hpp"

namespace morvalet::store {

class ReferenceName {
public:
    // 1 to 128 bytes of a-z, 0-9, "-" and ".", not starting with ".", so the
    // name can never reach another folder or a hidden file.
    static base::Result<ReferenceName, StoreError> create(std::string_view text);

    const std::string& text() const { return text_; }

private:
    explicit ReferenceName(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

inline constexpr std::size_t max_reference_name_length = 128;

}  // namespace morvalet::store
