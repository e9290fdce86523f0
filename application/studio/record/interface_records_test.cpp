/*
 * Pins the order of alternatives in the interface's variant records and the numbers of the overlay
 * kinds at compile and test time. Any reordering, added alternative or renumbering then fails the
 * build or the test.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <variant>

#include "application/studio/record/place_history.hpp"
#include "views/view_model/file_purpose.hpp"
#include "views/view_model/key_binding_change.hpp"
#include "views/view_model/overlay_request.hpp"

namespace morvalet::studio {
namespace interface_records_test {

// True when the variant's alternative at `index` is exactly `Expected`.
template <class Variant, std::size_t index, class Expected>
constexpr bool holds_at = std::is_same_v<std::variant_alternative_t<index, Variant>, Expected>;

// Stored and told apart by their positions, so the orders are fixed.
using Purposes = decltype(FilePurpose::value);
// The count is checked too, so adding a tenth purpose fails to compile even if the first nine keep
// their places.
static_assert(std::variant_size_v<Purposes> == 9);
static_assert(holds_at<Purposes, 0, FilePurpose::OpenFile> && holds_at<Purposes, 1, FilePurpose::SaveCopy> &&
              holds_at<Purposes, 2, FilePurpose::Export> && holds_at<Purposes, 3, FilePurpose::ExportMidi> &&
              holds_at<Purposes, 4, FilePurpose::ImportAudio> && holds_at<Purposes, 5, FilePurpose::Import> &&
              holds_at<Purposes, 6, FilePurpose::CreateShortcut> &&
              holds_at<Purposes, 7, FilePurpose::ExportListedProject> &&
              holds_at<Purposes, 8, FilePurpose::ExportAllProjects>);

using Changes = decltype(KeyBindingChange::value);
static_assert(holds_at<Changes, 0, KeyBindingChange::Bind> && holds_at<Changes, 1, KeyBindingChange::Reset> &&
              holds_at<Changes, 2, KeyBindingChange::ResetAll> && std::variant_size_v<Changes> == 3);

using ImportActions = decltype(ImportAction::value);
static_assert(holds_at<ImportActions, 0, ImportAction::Choose> && holds_at<ImportActions, 1, ImportAction::Import> &&
              holds_at<ImportActions, 2, ImportAction::Close> && std::variant_size_v<ImportActions> == 3);

using Sounds = decltype(document::SoundChoice::value);
// Nothing sits at position 2, between Sampled and Synth, and must stay there.
static_assert(holds_at<Sounds, 0, document::SoundChoice::DrumKit> && holds_at<Sounds, 1, document::SoundChoice::Sampled> &&
              holds_at<Sounds, 2, document::SoundChoice::Nothing> && holds_at<Sounds, 3, document::SoundChoice::Synth> &&
              holds_at<Sounds, 4, document::SoundChoice::Plugin> && std::variant_size_v<Sounds> == 5);

TEST(InterfaceRecords, OverlayKindsKeepTheirNumbers) {
    const OverlayKind kinds[] = {
        OverlayKind::Palette,       OverlayKind::SettingsDialog, OverlayKind::AccountSettings,
        OverlayKind::Shortcuts,     OverlayKind::ExportDialog,   OverlayKind::OpenProjectDialog,
        OverlayKind::Divergences,   OverlayKind::NoteToSelf,     OverlayKind::PluginKnobs,
        OverlayKind::ClipTempo,     OverlayKind::TempoAt,        OverlayKind::TempoOfChange,
        OverlayKind::CrashReports,  OverlayKind::Devices,        OverlayKind::ImportReport,
    };
    // Each overlay kind's number is its position in the list above, 0 to 14.
    for (int number = 0; number < 15; ++number) EXPECT_EQ(static_cast<int>(kinds[number]), number);
    // tempo_at must carry the exact rational 3/2 as its payload.
    EXPECT_EQ(OverlayRequest::tempo_at(rational::exact(3, 2)).payload,
              (decltype(OverlayRequest::payload){rational::exact(3, 2)}));
}

}  // namespace interface_records_test
}  // namespace morvalet::studio
