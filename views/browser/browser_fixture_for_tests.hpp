#pragma once
// For the browser's tests: the small song in a pane 208 × 600 px, as the
// default layout gives it. Before the first drawing both tabs are 64 px
// wide at (4, 40) and (69, 40); on the Samples tab the load button lies at
// (8, 69, 192, 24), the link at (8, 97, 192, 24) and the list from y 125,
// on the Project tab the list from y 69; the footer from y 576.
#include "model/project.hpp"
#include "units/rational.hpp"
#include "views/browser/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::browser::testing {

using views::testing::id;

struct BrowserFixture {
    views::testing::ViewModelFixture fixture;
    BrowserView view;
    Rect pane{0, 0, 208, 600};

    BrowserFixture() {
        view.analysis = [](const views::ViewModel&, const model::ContentHash&) { return std::nullopt; };
        // As a build with the library page's address; the tests build has none.
        view.library_page = "https://samples.example/library";
    }

    studio::ViewModel model() const { return fixture.model(); }
    std::vector<studio::Action> run(std::initializer_list<views::testing::Step> steps) {
        return views::testing::play(view, model(), pane, steps);
    }

    // The middle of the list row `index` of the shown tab, unscrolled.
    float row_y(std::size_t index) const {
        const float top = view.state.tab == views::BrowserTab::Samples ? 125 : 69;
        return top + 24 * static_cast<float>(index) + 12;
    }

    // `count` recordings more, each played by one clip on Bass named
    // "Loop 1", "Loop 2" …
    void add_recordings(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            model::AudioReferenceRecord audio;
            audio.recording.bytes.fill(static_cast<std::uint8_t>(0x80 + i));
            const model::ObjectId content = id(200 + i), clip = id(300 + i);
            fixture.song.contents.emplace(content, model::ContentRecord{audio});
            const auto start = rational::exact(static_cast<std::int64_t>(i), 1);
            fixture.song.clips.emplace(clip, *model::clip_new("Loop " + std::to_string(i + 1), clip,
                                                              views::testing::bass, content, start,
                                                              rational::exact(1, 1)));
        }
    }
};

}  // namespace morvalet::browser::testing
