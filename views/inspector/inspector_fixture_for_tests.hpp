#pragma once
// For the inspector's tests: the small song with real devices. Keys plays a
// synth with its catalogue defaults; Vocal has a compressor, an equaliser
// and a send to Drums and one to Bass; readings are the test's own.
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/inspector/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::inspector::testing {

using views::testing::id;

inline const model::ObjectId compressor = id(60), equalizer = id(61), to_drums = id(70), to_bass = id(71);

inline model::OrderKey order_key(std::uint8_t byte) { return *model::OrderKey::from_bytes({byte}); }

struct InspectorFixture {
    views::testing::ViewModelFixture fixture;
    InspectorView view;
    InspectorReadings data;
    Rect pane{0, 0, 300, 900};

    InspectorFixture() {
        model::ProjectRecord& song = fixture.song;
        using views::testing::keys;
        using views::testing::vocal;
        song.devices.erase(views::testing::keys_synth);
        song.devices.emplace(views::testing::keys_synth,
                             device::new_builtin(views::testing::keys_synth, keys, order_key(0x80), model::DeviceKind::synth));
        song.devices.emplace(compressor,
                             device::new_builtin(compressor, vocal, order_key(0x40), model::DeviceKind::compressor));
        song.devices.emplace(equalizer,
                             device::new_builtin(equalizer, vocal, order_key(0x60), model::DeviceKind::equalizer));
        song.sends.emplace(to_bass, model::SendRecord{to_bass, vocal, views::testing::bass, -6});
        song.sends.emplace(to_drums, model::SendRecord{to_drums, vocal, views::testing::drums, -3});
        select(vocal);
        view.readings = [this](const views::ViewModel&) { return data; };
    }

    void select(model::ObjectId track) { fixture.base.selection.tracks = {track}; }
    studio::ViewModel model() const { return fixture.model(); }
    model::DeviceRecord& device(model::ObjectId id) { return fixture.song.devices.at(id); }

    // Draws once into a throw-away frame so that the measured widths and
    // the information block's height are known, as after a real frame.
    void draw() {
        views::testing::TestFrame frame(static_cast<std::uint32_t>(pane.width), static_cast<std::uint32_t>(pane.height));
        view.draw(model(), frame.painter, pane);
    }
};

}  // namespace morvalet::inspector::testing
