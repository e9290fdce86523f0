#pragma once
// The key of a device parameter: 1 to 31 bytes of kebab form, held inline so
// that fields naming a parameter stay small and copyable.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "model/rule_error.hpp"

namespace morvalet::model {

class ParameterName {
public:
    static constexpr std::size_t max_length = 31;

    // None unless `text` is 1 to 31 bytes of lowercase words joined by hyphens.
    static std::optional<ParameterName> from_text(std::string_view text);

    // For names written in code; stops the program on a name not in kebab form.
    static ParameterName builtin(std::string_view text);

    std::string_view text() const {
        return {bytes_.data(), static_cast<std::size_t>(static_cast<unsigned char>(bytes_[max_length]))};
    }

    friend bool operator==(const ParameterName& a, const ParameterName& b) { return a.text() == b.text(); }
    // Byte-wise, a proper prefix first.
    friend std::strong_ordering operator<=>(const ParameterName& a, const ParameterName& b) {
        return a.text().compare(b.text()) <=> 0;
    }

private:
    ParameterName() = default;
    std::array<char, max_length + 1> bytes_{};  // text, zero bytes, length
};

// The parameter-name rule of edited device fields.
base::Result<ParameterName, RuleError> read_parameter_name(std::string_view text);

}  // namespace morvalet::model
