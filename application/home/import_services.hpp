#pragma once
// What the studio uses of the import of other programs' projects: the sound
// proposed for each imported part, and audio files kept as recordings.
#include "application/studio/record/studio_services.hpp"

namespace morvalet::home {

class ImportedPartServices final : public studio::ImportServices {
public:
    document::SoundChoice instrument_for_program_name(
        const document::ImportedPart& part, const studio::ImportChoiceLookups& lookups) override;
    std::expected<document::StoredRecording, std::string> store_recording_as_clip(
        store::Store& store, std::span<const std::uint8_t> bytes, std::string_view extension,
        std::string_view name) override;
};

}  // namespace morvalet::home
