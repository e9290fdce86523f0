#include "views/note_editor/drums.hpp"

#include <gtest/gtest.h>

#include "model/device.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace drums_test {

using namespace views::testing;

TEST(PlaysDrums, ByInstrumentAndLibraryCategory) {
    ViewModelFixture fixture;
    model::ProjectRecord& song = fixture.song;
    // The vocal track gets a sampled instrument 12, the bass one of 13.
    song.devices.emplace(id(23), device::new_with_settings(id(23), vocal, model::OrderKey::middle(),
                                                           {model::InstrumentSettings::Sampled{12}}));
    song.devices.erase(bass_synth);
    song.devices.emplace(id(24), device::new_with_settings(id(24), bass, model::OrderKey::middle(),
                                                           {model::InstrumentSettings::Sampled{13}}));
    fixture.base.instruments = {{13, "Upright", "keys", {}}, {12, "Brushes", "drums", {}}};
    const studio::ViewModel model = fixture.model();

    EXPECT_TRUE(plays_drums(model, drums));   // the built-in drum machine
    EXPECT_TRUE(plays_drums(model, vocal));   // a sampled kit of the drums category
    EXPECT_FALSE(plays_drums(model, bass));   // a sampled instrument of another category
    EXPECT_FALSE(plays_drums(model, keys));   // a synth
    EXPECT_FALSE(plays_drums(model, band));   // no instrument
    EXPECT_FALSE(plays_drums(model, id(999)));

    // A sampled instrument the library does not list is not taken for drums.
    fixture.base.instruments.pop_back();
    EXPECT_FALSE(plays_drums(fixture.model(), vocal));
}

}  // namespace drums_test
}  // namespace morvalet::note_editor
