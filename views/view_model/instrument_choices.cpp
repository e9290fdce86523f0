/*
 * Derives each sampled instrument's state from the library, its running load first and then its
 * install status, and turns the catalogue's entries into the choices the views list.
 * instrument_choices calls instrument_state once per kept entry, and instrument_state_message maps
 * the resulting code to the message id shown for it.
 */
#include "views/view_model/instrument_choices.hpp"

#include <variant>

#include "playback/instrument_library.hpp"

namespace morvalet::studio {

std::optional<std::string_view> instrument_state_message(InstrumentState::Code code) {
    switch (code) {
        case InstrumentState::Code::available: return "instrument-state-available";
        case InstrumentState::Code::not_installed: return "instrument-state-not-installed";
        case InstrumentState::Code::installing: return "instrument-state-installing";
        case InstrumentState::Code::unreachable: return "instrument-state-unreachable";
        case InstrumentState::Code::loading: return "instrument-state-loading";
        // A ready instrument shows no message, so it is the only code without one.
        case InstrumentState::Code::ready: return std::nullopt;
        case InstrumentState::Code::failed: return "instrument-state-failed";
    }
    // Reached only for a value outside the enum, which also gets no message.
    return std::nullopt;
}

InstrumentState instrument_state(const instruments::Library& library, std::uint32_t number) {
    using Code = InstrumentState::Code;
    const auto& loads = library.loading_states();
    // A load entry overrides the install status, so an installed instrument that is loading shows
    // as loading, not available.
    if (const auto load = loads.find(number); load != loads.end()) {
        const instruments::LoadingState& state = load->second;
        // A failed load wins over any progress counted before it failed.
        if (state.failed) return {Code::failed};
        // Ready once every part is done, e.g. done 5 of total 5; a total of 0 never counts as
        // ready here.
        if (state.total >= 1 && state.done >= state.total) return {Code::ready};
        // A collected load with nothing to handle is over as well.
        if (!library.loading(number)) return {Code::ready};
        const float progress =
            state.total == 0 ? 0.0f : static_cast<float>(static_cast<double>(state.done) / static_cast<double>(state.total));
        return {Code::loading, progress, static_cast<std::uint8_t>(state.playable ? 1 : 0)};
    }
    const instruments::InstrumentStatus status = library.status(number);
    if (const auto* installing = std::get_if<instruments::InstrumentStatus::Installing>(&status.value))
        return {Code::installing, std::isnan(installing->progress) ? 0.0f : installing->progress};
    if (const auto* failed = std::get_if<instruments::InstrumentStatus::Failed>(&status.value))
        return {failed->kind == instruments::InstallOutcome::Kind::Unreachable ? Code::unreachable : Code::failed};
    if (std::holds_alternative<instruments::InstrumentStatus::Present>(status.value)) return {Code::available};
    // Anything else, including an unknown status, counts as not installed.
    return {Code::not_installed};
}

std::vector<InstrumentChoice> instrument_choices(std::span<const formats::CatalogEntry> entries,
                                                 const instruments::Library& library) {
    std::vector<InstrumentChoice> choices;
    // The entry count is an upper bound, as entries without a number are skipped.
    choices.reserve(entries.size());
    for (const formats::CatalogEntry& entry : entries) {
        // Number 0 marks an entry that has no instrument to offer, so it is left out.
        if (entry.number == 0) continue;
        const auto category = static_cast<std::size_t>(entry.category);
        choices.push_back(InstrumentChoice{
            .name = entry.name,
            .group = category < formats::instrument_category_names.size()
                         ? std::string(formats::instrument_category_names[category])
                         : std::string(),
            .description = entry.description,
            .source = entry.source,
            .license = entry.license,
            .license_url = entry.license_url,
            .state = instrument_state(library, entry.number),
            .number = entry.number,
        });
    }
    return choices;
}

}  // namespace morvalet::studio
