/*
 * Describes an InstrumentFileError by visiting its variant. Format defers to formats::describe,
 * Mismatch and WrongSize give fixed sentences, and Damaged and Refused put a fixed prefix before
 * the reader's text.
 */
#include "formats/instruments/instrument_file_error.hpp"

#include <fmt/format.h>

namespace morvalet::archive {

std::string describe(const InstrumentFileError& error) {
    struct Describe {
        std::string operator()(const InstrumentFileError::Format& e) const { return formats::describe(e.error); }
        std::string operator()(const InstrumentFileError::Mismatch&) const {
            return "the instrument file does not match the catalogue";
        }
        std::string operator()(const InstrumentFileError::WrongSize& e) const {
            return fmt::format("the instrument file is {} bytes, the catalogue says {}", e.received, e.expected);
        }
        std::string operator()(const InstrumentFileError::Damaged& e) const {
            return fmt::format("the instrument file is damaged: {}", e.text);
        }
        std::string operator()(const InstrumentFileError::Refused& e) const {
            return fmt::format("the instrument file was refused: {}", e.text);
        }
    };
    // Describe has one overload per alternative, so adding an alternative without one fails to
    // compile instead of falling through silently.
    return std::visit(Describe{}, error.error);
}

}  // namespace morvalet::archive
