/*
 * Decides from the project's devices and the view model's instrument library whether a track plays
 * drums. It checks, in turn, the instrument's device kind, its settings' alternative, and the
 * library category of a sampled instrument.
 */
#include "views/note_editor/drums.hpp"

#include <variant>

#include "model/device.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {

bool plays_drums(const studio::ViewModel& model, model::ObjectId track) {
    if (model.project == nullptr) return false;
    const model::DeviceRecord* instrument = model::track_instrument(*model.project, track);
    if (instrument == nullptr) return false;
    if (instrument->kind == model::DeviceKind::drums) return true;
    const std::optional<model::InstrumentSettings> settings = device::instrument_settings(*instrument);
    if (!settings) return false;
    if (std::holds_alternative<model::InstrumentSettings::Drums>(settings->value)) return true;
    const auto* sampled = std::get_if<model::InstrumentSettings::Sampled>(&settings->value);
    if (sampled == nullptr) return false;
    // The first library entry with the sampled number decides; a number the library lacks falls
    // through to false.
    for (const studio::LibraryInstrument& entry : model.instruments)
        if (entry.number == sampled->instrument) return entry.category == "drums";
    return false;
}

}  // namespace morvalet::note_editor
