#pragma once
// For tests: a view model over the small song with the English messages and
// the dark theme, and a painter on the shared text system whose frame can be
// rasterised and probed.
#include <map>
#include <string>
#include <vector>

#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "render/painter.hpp"
#include "render/testing/image.hpp"
#include "views/view_model/earlier_value.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::views::testing {

// Key caps by command id, as a test sets them; the commands keys run come
// from the bindings the model lends (defaults first, then the person's own).
class FixedShortcuts : public studio::ShortcutLabels {
public:
    std::map<std::string, std::vector<std::string>, std::less<>> keys;
    mutable const studio::KeyBindings* bindings = nullptr;  // set by the fixture's model()
    std::vector<std::string> keys_for(std::string_view command_id) const override;
    std::optional<std::string_view> command_for_key(std::string_view code, bool shift, bool alt,
                                                    bool primary) const override;
};

class NoHistory : public studio::HistoryQueries {
public:
    std::optional<std::string> last_change(const std::vector<model::ObjectId>&) const override { return std::nullopt; }
    std::vector<studio::EarlierValue> earlier_values(const command::Field&) const override { return {}; }
};

// Owns what the view model lends; `model()` is rebuilt from the fields on
// each call, so a test changes the song or the selection and asks again.
struct ViewModelFixture {
    model::ProjectRecord song;
    localization::Localizer localizer;
    FixedShortcuts shortcuts;
    NoHistory history;
    studio::ViewModel base;  // everything else a test wants to set
    // What `model()` lends as the studio's overviews (unless `base` lends
    // others), and the peaks they lend, by recording.
    studio::AudioOverviews overviews;
    std::map<model::ContentHash, std::vector<studio::Peak>> peaks;

    ViewModelFixture();
    studio::ViewModel model() const;
    // Files `overview` for `recording`, lending it `recording_peaks`.
    void lend_overview(const model::ContentHash& recording, studio::AudioOverview overview,
                       std::vector<studio::Peak> recording_peaks);
};

// A frame of `width` × `height` logical px at `scale`.
struct TestFrame {
    std::vector<render::Instance> instances;
    render::Painter painter;
    std::uint32_t width;
    std::uint32_t height;

    TestFrame(std::uint32_t width, std::uint32_t height, float scale = 1);
    render::testing::Image rasterize() const;
};

}  // namespace morvalet::views::testing
