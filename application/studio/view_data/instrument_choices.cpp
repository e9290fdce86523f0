/*
 * Lists the instrument library's entries as choices, or none while no library is open.
 */
#include "views/view_model/instrument_choices.hpp"

#include <cmath>
#include <variant>

#include "application/studio/record/studio.hpp"
#include "playback/instrument_library.hpp"

namespace morvalet::studio {

std::vector<InstrumentChoice> Studio::list_instruments() const {
    if (!instruments) return {};
    return instrument_choices(instruments->entries(), *instruments);
}

}  // namespace morvalet::studio
